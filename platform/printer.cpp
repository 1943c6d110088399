#include "platform/printer.h"

#include <sys/wait.h>

#include <csignal>

namespace tz {

PrinterPipe::~PrinterPipe() {
  if (pipe_ != nullptr) Close();
}

bool PrinterPipe::Open() {
  // A print command that ends early must not end the workbench with SIGPIPE.
  oldPipeHandler_ = std::signal(SIGPIPE, SIG_IGN);
  std::fflush(nullptr);
  pipe_ = ::popen("lpr", "w");
  if (pipe_ == nullptr) {
    std::signal(SIGPIPE, oldPipeHandler_);
    return false;
  }
  return true;
}

bool PrinterPipe::Write(std::string_view bytes) {
  if (pipe_ == nullptr) return false;
  return std::fwrite(bytes.data(), 1, bytes.size(), pipe_) == bytes.size();
}

bool PrinterPipe::Close() {
  if (pipe_ == nullptr) return false;
  const int status = ::pclose(pipe_);
  pipe_ = nullptr;
  std::signal(SIGPIPE, oldPipeHandler_);
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace tz
