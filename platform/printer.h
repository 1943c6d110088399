// The printer: a pipe to the print command (lpr, found on PATH). The compile
// commands print listings through it.
#pragma once

#include <string>
#include <string_view>

namespace tz {

class PrinterPipe {
 public:
  PrinterPipe() = default;
  PrinterPipe(const PrinterPipe&) = delete;
  PrinterPipe& operator=(const PrinterPipe&) = delete;
  ~PrinterPipe();

  // Starts the print command, with no shell in between; false when it cannot
  // be started (errno says why). Its standard output and standard error never
  // reach the terminal: the error text is kept for ErrorLine. source is the
  // path of the file printed from (empty for an unnamed text): the web
  // edition hands the listing over under its name.
  bool Open(const std::string& source = {});
  // False when the bytes could not be handed to the command.
  bool Write(std::string_view bytes);
  // Waits for the command; true when it ran and reported success.
  bool Close();
  // The first line the command wrote to its standard error (UTF-8 as it came,
  // without the line end); empty when it wrote none.
  const std::string& ErrorLine() const { return errorLine_; }

 private:
  int input_ = -1;     // the command's standard input (the web edition: its file)
  int errorFile_ = -1;  // an unlinked file that takes its standard error
  int pid_ = -1;
  std::string errorLine_;
  std::string source_;
  void (*oldPipeHandler_)(int) = nullptr;
};

}  // namespace tz
