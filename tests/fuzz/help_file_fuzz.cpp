// Feeds arbitrary bytes to the help viewer as the help file TEZ.YRD: the index
// reader, and the page drawing of every section it found, from several first
// lines, must end and write only inside the page. Message boxes get a key at
// once.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "help/help_viewer.h"
#include "kit/kit.h"
#include "kit/screen.h"
#include "platform/terminal.h"

namespace {

// Answers every key read with Esc; shows nothing.
class EscTerminal final : public tz::Terminal {
 public:
  void Present(const tz::TextPage&, int, int, int) override {}
  bool ReadKey(tz::KeyEvent& key, int) override {
    key = tz::KeyEvent{27, 0, false};
    return true;
  }
  void DiscardInput() override {}
  void Beep() override {}
  void SetCursorShape(bool) override {}
  int Rows() const override { return 50; }
};

const std::string& ScratchFile() {
  static const std::string path = [] {
    char name[] = "/tmp/tezgah_help_fuzz_XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) std::abort();
    close(fd);
    return std::string(name);
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static EscTerminal term;
  static tz::Kit kit = [] {
    tz::Kit k;
    k.term = &term;
    return k;
  }();
  const std::string& path = ScratchFile();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  tz::HelpIndex index;
  tz::LoadHelpIndex(kit, index, path);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const tz::HelpEntry& e : index.entries) {
    if (e.pos < 0 || static_cast<std::size_t>(e.pos) > size) __builtin_trap();
    tz::HelpPage page{bytes.substr(static_cast<std::size_t>(e.pos), tz::kHelpTextBytes)};
    for (int top : {0, 1, 3, static_cast<int>(e.height), 40}) {
      const int shown = tz::DrawHelpPage(kit.screen, e, page, top);
      if (shown != top && shown != page.shownTop) __builtin_trap();
    }
  }
  // And through the viewer, which reads the file itself.
  tz::ShowContextHelp(kit, index, static_cast<int>(size % 12));
  return 0;
}
