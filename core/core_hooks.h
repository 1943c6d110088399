// What the core asks of whoever runs it: the workbench shows these on the
// screen, the batch command line prints or ignores them. Every method has a
// do-nothing default, so a test can override only what it watches.
#pragma once

namespace tz {

// What to do when writing output (a listing file, the printer) failed.
enum class OutputFailureChoice { kRetry, kIgnore, kCancel };

class CoreHooks {
 public:
  virtual ~CoreHooks() = default;
  // A message the user must see (a message box in the workbench; standard
  // error in batch mode). Text in code page 857.
  virtual void Message(const char* /*text*/) {}
  // The compile window's live numbers: line just handled, error count.
  virtual void CompileProgress(int /*line*/) {}
  virtual void CompileErrorCount(int /*count*/) {}
  // Writing output failed with errnoValue (printer: the printer command).
  // Cancel sets OperationCancelled.
  virtual OutputFailureChoice OutputFailed(bool /*printer*/, int /*errnoValue*/) {
    return OutputFailureChoice::kCancel;
  }
};

}  // namespace tz
