// The printer: a pipe to the print command (lpr, found on PATH). The compile
// commands print listings through it.
#pragma once

#include <cstdio>
#include <string_view>

namespace tz {

class PrinterPipe {
 public:
  PrinterPipe() = default;
  PrinterPipe(const PrinterPipe&) = delete;
  PrinterPipe& operator=(const PrinterPipe&) = delete;
  ~PrinterPipe();

  // Starts the print command; false when it cannot be started.
  bool Open();
  // False when the bytes could not be handed to the command.
  bool Write(std::string_view bytes);
  // Waits for the command; true when it ran and reported success.
  bool Close();

 private:
  std::FILE* pipe_ = nullptr;
  void (*oldPipeHandler_)(int) = nullptr;
};

}  // namespace tz
