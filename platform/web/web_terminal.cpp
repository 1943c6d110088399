#include "platform/web/web_terminal.h"

#include <emscripten.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/browser_keys.h"
#include "text/cp857.h"

namespace tz {

namespace {

// The page's side (web/tezgah.js): one row of cells, the cursor, the bell, the
// key queue.
EM_JS(void, JsPutRow, (int row, const char* utf8, const uint8_t* attrs, int count), {
  Module.tezgahScreen.putRow(row, UTF8ToString(utf8), HEAPU8.subarray(attrs, attrs + count));
});
EM_JS(void, JsSetRows, (int rows), { Module.tezgahScreen.setRows(rows); });
EM_JS(void, JsSetCursor, (int row, int col, int insert), {
  Module.tezgahScreen.setCursor(row, col, insert != 0);
});
EM_JS(void, JsBeep, (), { Module.tezgahScreen.beep(); });
EM_JS(int, JsMonochrome, (), { return Module.tezgahScreen.monochrome ? 1 : 0; });
EM_JS(int, JsKeyWaiting, (), { return Module.tezgahScreen.keys.length; });
EM_JS(void, JsDiscardKeys, (), { Module.tezgahScreen.keys.length = 0; });
// Takes the oldest key: writes KeyboardEvent.key and .code into the buffers and
// returns the modifiers (1 Shift, 2 Ctrl, 4 Alt, 8 AltGr), or -1 when none.
EM_JS(int, JsTakeKey, (char* key, int keySize, char* code, int codeSize), {
  var k = Module.tezgahScreen.keys.shift();
  if (!k) return -1;
  stringToUTF8(k.key, key, keySize);
  stringToUTF8(k.code, code, codeSize);
  return (k.shift ? 1 : 0) | (k.ctrl ? 2 : 0) | (k.alt ? 4 : 0) | (k.altGraph ? 8 : 0);
});

// Lets the browser run its events and come straight back (a message to
// ourselves, not a timer, which the browser holds back for 4 ms and more).
EM_JS(void, JsYield, (), {
  Asyncify.handleSleep(function(wakeUp) {
    var channel = Module.tezgahYieldChannel;
    if (!channel) {
      channel = Module.tezgahYieldChannel = new MessageChannel();
      channel.port1.onmessage = function() {
        var w = Module.tezgahYieldWake;
        Module.tezgahYieldWake = null;
        if (w) w();
      };
    }
    Module.tezgahYieldWake = wakeUp;
    channel.port2.postMessage(0);
  });
});

constexpr int kPollMs = 15;
// The scan codes the workbench reads as the page's copy and paste keys
// (Ctrl-Shift-C, Ctrl-Shift-V): none a PC keyboard sends.
constexpr uint8_t kPageCopyScan = 0xB0, kPagePasteScan = 0xB1;  // a key check while idle; the page redraws meanwhile

class WebTerminal : public Terminal {
 public:
  WebTerminal() { JsSetRows(25); }

  void Present(const TextPage& page, int lastRow, int cursorRow, int cursorCol) override {
    if (lastRow + 1 != rows_) {
      rows_ = lastRow + 1;
      JsSetRows(rows_);
      sentValid_ = false;
    }
    for (int r = 0; r <= lastRow && r < TextPage::kRows; ++r) {
      bool changed = !sentValid_;
      for (int c = 0; c < TextPage::kCols && !changed; ++c) changed = !(page.At(r, c) == sent_.At(r, c));
      if (!changed) continue;
      std::string text;
      uint8_t attrs[TextPage::kCols];
      for (int c = 0; c < TextPage::kCols; ++c) {
        const Cell& cell = page.At(r, c);
        sent_.At(r, c) = cell;
        const char32_t cp = cell.box && cell.ch >= 0xB0 && cell.ch <= 0xDF
                                ? kCp437Box[cell.ch - 0xB0]
                                : kCp857ToUnicode[cell.ch];
        AppendUtf8(text, cp == 0 ? U' ' : cp);
        attrs[c] = cell.attr;
      }
      JsPutRow(r, text.c_str(), attrs, TextPage::kCols);
    }
    sentValid_ = true;
    JsSetCursor(cursorRow <= lastRow ? cursorRow : -1, cursorCol, insert_ ? 1 : 0);
  }

  bool ReadKey(KeyEvent& key, int timeoutMs) override {
    int waited = 0;
    for (;;) {
      while (JsKeyWaiting() > 0) {
        if (TakeKey(key)) return true;
      }
      if (timeoutMs >= 0 && waited >= timeoutMs) {
        // A poll during a run: let the page breathe before saying no, about
        // every 10 ms however often the run looks (a yield is not free).
        if (timeoutMs == 0) {
          const auto now = std::chrono::steady_clock::now();
          if (now - lastYield_ >= std::chrono::milliseconds(10)) {
            JsYield();
            lastYield_ = std::chrono::steady_clock::now();
          }
        }
        if (JsKeyWaiting() > 0) continue;
        return false;
      }
      emscripten_sleep(kPollMs);
      waited += kPollMs;
    }
  }

  void DiscardInput() override { JsDiscardKeys(); }
  void Beep() override { JsBeep(); }
  void SetCursorShape(bool insert) override { insert_ = insert; }
  int Rows() const override { return 50; }

 private:
  std::chrono::steady_clock::time_point lastYield_{};

  bool TakeKey(KeyEvent& key) {
    char name[64];
    char code[32];
    const int mods = JsTakeKey(name, sizeof name, code, sizeof code);
    if (mods < 0) return false;
    // The page's clipboard keys come as names of their own.
    if (std::string_view(code) == "TezgahCopy" || std::string_view(code) == "TezgahPaste") {
      key = KeyEvent{0, std::string_view(code) == "TezgahCopy" ? kPageCopyScan : kPagePasteScan, false};
      return true;
    }
    BrowserKey in;
    in.key = name;
    in.code = code;
    in.shift = (mods & 1) != 0;
    in.ctrl = (mods & 2) != 0;
    in.alt = (mods & 4) != 0;
    in.altGraph = (mods & 8) != 0;
    return DecodeBrowserKey(in, key);
  }

  TextPage sent_;
  bool sentValid_ = false;
  int rows_ = 25;
  bool insert_ = true;
};

}  // namespace

std::unique_ptr<Terminal> OpenWebTerminal() {
  return std::make_unique<WebTerminal>();
}

bool WebWantsMonochrome() {
  return JsMonochrome() != 0;
}

}  // namespace tz
