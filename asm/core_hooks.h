// What the core asks of whoever runs it: the workbench shows these on the
// screen, the batch command line prints or ignores them. Every method has a
// do-nothing default, so a test can override only what it watches.
#pragma once

namespace tz {

class CoreHooks {
 public:
  virtual ~CoreHooks() = default;
  // A message the user must see (a message box in the workbench; standard
  // error in batch mode). Text in code page 857.
  virtual void Message(const char* /*text*/) {}
  // The compile window's live numbers: line just handled, error count.
  virtual void CompileProgress(int /*line*/) {}
  virtual void CompileErrorCount(int /*count*/) {}
};

}  // namespace tz
