// The only file that includes curses. Shows the in-memory text page through
// ncursesw (changed cells only) and turns terminal input into BIOS key form.
#include "platform/curses_terminal.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <term.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/key_decode.h"
#include "text/cp857.h"

#undef Beep  // term.h has no such macro, but keep our names free of curses ones

namespace tz {

bool DecodeCursesKey(int code, KeyEvent& key);

namespace {

volatile std::sig_atomic_t g_pendingSignal = 0;
bool g_open = false;

// Every signal whose default action ends the program ends it the orderly way,
// as SIGTERM does (SIGKILL and SIGSTOP cannot be caught).
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                                  SIGFPE,  SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                                  SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS,
#ifdef SIGSTKFLT
                                  SIGSTKFLT,
#endif
};

bool IsFault(int sig) {
  return sig == SIGILL || sig == SIGTRAP || sig == SIGBUS || sig == SIGFPE || sig == SIGSEGV ||
         sig == SIGSYS;
}

void OnSignal(int sig, siginfo_t* info, void*) {
  const bool sentByKernel = info != nullptr && info->si_code > 0;
  if (IsFault(sig) && sentByKernel) {
    // A fault of the program itself: returning would repeat it forever, so
    // the default action takes over when the instruction runs again.
    signal(sig, SIG_DFL);
    return;
  }
  // A write past the file-size limit or into a closed pipe: the write itself
  // fails and the caller reports it; the program goes on.
  if ((sig == SIGXFSZ || sig == SIGPIPE) && info != nullptr && info->si_pid == getpid()) return;
  g_pendingSignal = sig;
}

void SendRaw(const char* s) {
  std::fputs(s, stdout);
  std::fflush(stdout);
}

// CGA colour number -> ANSI colour number (1<->4 and 3<->6 swap).
constexpr short kCgaToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

class CursesTerminal final : public Terminal {
 public:
  explicit CursesTerminal(std::string notice) : notice_(std::move(notice)) {
    colours_ = has_colors() && !MonochromeRequested();
    if (colours_) {
      start_color();
      use_default_colors();
      sixteen_ = COLORS >= 16 && COLOR_PAIRS > 256;
      if (sixteen_) {
        for (int bg = 0; bg < 16; ++bg) {
          for (int fg = 0; fg < 16; ++fg) {
            init_pair(static_cast<short>(bg * 16 + fg + 1), Ansi16(fg), Ansi16(bg));
          }
        }
      } else {
        for (int bg = 0; bg < 8; ++bg) {
          for (int fg = 0; fg < 8; ++fg) {
            int pair = bg * 8 + (7 - fg);
            if (pair == 0 || pair >= COLOR_PAIRS) continue;
            init_pair(static_cast<short>(pair), kCgaToAnsi[fg], kCgaToAnsi[bg]);
          }
        }
      }
    }
    shown_.assign(TextPage::kCols * TextPage::kRows, Cell{0, 0, false});
    RegisterKeySequences();
  }

  void Present(const TextPage& page, int lastRow, int cursorRow, int cursorCol) override {
    if (!BigEnough(lastRow)) {
      lastPage_ = &page;
      lastRow_ = lastRow;
      cursorRow_ = cursorRow;
      cursorCol_ = cursorCol;
      ShowTooSmallNotice();
      return;
    }
    if (lastRow != lastRow_) {
      full_ = true;  // the line mode changed: rows below the page must go
      erase();
    }
    for (int r = 0; r <= lastRow && r < TextPage::kRows; ++r) {
      for (int c = 0; c < TextPage::kCols; ++c) {
        const Cell& cell = page.At(r, c);
        Cell& old = shown_[static_cast<size_t>(r * TextPage::kCols + c)];
        if (cell == old && !full_) continue;
        old = cell;
        DrawCell(r, c, cell);
      }
    }
    full_ = false;
    if (cursorRow > lastRow || cursorRow < 0) {
      curs_set(0);
    } else {
      curs_set(1);
      move(cursorRow, cursorCol);
    }
    refresh();
    lastPage_ = &page;
    lastRow_ = lastRow;
    cursorRow_ = cursorRow;
    cursorCol_ = cursorCol;
  }

  bool ReadKey(KeyEvent& key, int timeoutMs) override {
    for (;;) {
      CheckSignal();
      long value = 0;
      Input kind = NextInput(timeoutMs < 0 ? 100 : timeoutMs, value);
      if (kind == Input::kNothing) {
        if (timeoutMs >= 0) return false;
        if (getppid() == 1 && !isatty(STDIN_FILENO)) throw TerminalLost{SIGHUP};
        continue;
      }
      if (kind == Input::kDropped) continue;
      if (kind == Input::kKeyCode) {
        if (value == KEY_RESIZE) {
          HandleResize();
          continue;
        }
        if (DecodeKeyCode(static_cast<int>(value), key) && BigEnough(lastRow_)) return true;
        continue;  // a key the workbench does not know, or typed behind the notice
      }
      if (value == 27) {
        if (DecodeEscape(key) && BigEnough(lastRow_)) return true;
        continue;
      }
      if (DecodeCharacter(static_cast<char32_t>(value), key) && BigEnough(lastRow_)) return true;
    }
  }

  void DiscardInput() override { flushinp(); }
  void Beep() override { beep(); }
  void SetCursorShape(bool insert) override { SendRaw(insert ? "\x1b[4 q" : "\x1b[2 q"); }
  int Rows() const override { return LINES; }

  void Suspend() override {
    def_prog_mode();
    endwin();
  }
  void Resume() override {
    reset_prog_mode();
    full_ = true;
    clear();
    refresh();
  }

 private:
  static short Ansi16(int cga) { return static_cast<short>(kCgaToAnsi[cga & 7] + (cga & 8)); }

  static bool MonochromeRequested() {
    const char* nc = std::getenv("NO_COLOR");
    return nc != nullptr && nc[0] != 0;
  }

  // The page needs 80 columns and its rows (25, or 50 in the 50-line mode).
  static bool BigEnough(int lastRow) {
    return COLS >= TextPage::kCols && LINES >= (lastRow < 24 ? 24 : lastRow) + 1;
  }

  void ShowTooSmallNotice(const std::string& hint = {}) {
    erase();
    char line[256];
    const int rows = (lastRow_ < 24 ? 24 : lastRow_) + 1;
    std::snprintf(line, sizeof line, notice_.c_str(), TextPage::kCols, rows, COLS, LINES);
    auto centred = [](int row, const char* text) {
      int width = 0;
      for (const char* p = text; *p != 0; ++p) width += (*p & 0xC0) != 0x80;
      mvaddstr(row, COLS > width ? (COLS - width) / 2 : 0, text);
    };
    centred(LINES / 2, line);
    if (!hint.empty() && LINES > 2) centred(LINES / 2 + 1, hint.c_str());
    curs_set(0);
    refresh();
    full_ = true;
  }

 public:
  // At start-up: the notice until the terminal has grown to the page; false
  // when the user ends the wait with Esc or Ctrl-C, or a signal ends it.
  bool WaitUntilBigEnough(const std::string& hint) {
    while (!BigEnough(lastRow_)) {
      ShowTooSmallNotice(hint);
      if (g_pendingSignal != 0) return false;
      long value = 0;
      const Input kind = NextInput(100, value);
      if (kind == Input::kCodePoint && (value == 27 || value == 3)) return false;
    }
    full_ = true;
    erase();
    return true;
  }

 private:

  void HandleResize() {
    full_ = true;
    clear();
    if (lastPage_ != nullptr) Present(*lastPage_, lastRow_, cursorRow_, cursorCol_);
  }

  void CheckSignal() {
    if (g_pendingSignal != 0) {
      int sig = g_pendingSignal;
      g_pendingSignal = 0;
      throw TerminalLost{sig};
    }
  }

  attr_t MonoAttr(uint8_t a) const {
    int fg = a & 0x0F, bg = (a >> 4) & 0x07;
    attr_t out = A_NORMAL;
    if (bg != 0) out |= A_REVERSE;
    if (a == 0x08) return A_DIM;  // the shadow: dark, still readable
    if (fg & 8) out |= A_BOLD;
    if (bg == 0 && (fg & 7) == 1) out |= A_UNDERLINE;
    if (fg == 0 && bg == 0 && (a & 0x08) == 0) out |= A_INVIS;
    return out;
  }

  void DrawCell(int r, int c, const Cell& cell) {
    char32_t cp = cell.box && cell.ch >= 0xB0 && cell.ch <= 0xDF ? kCp437Box[cell.ch - 0xB0]
                                                                 : kCp857ToUnicode[cell.ch];
    wchar_t wstr[2] = {static_cast<wchar_t>(cp), 0};
    attr_t attrs = A_NORMAL;
    short pair = 0;
    if (colours_) {
      int fg = cell.attr & 0x0F, bg = (cell.attr >> 4) & 0x0F;
      if (sixteen_) {
        pair = static_cast<short>(bg * 16 + fg + 1);
      } else {
        pair = static_cast<short>((bg & 7) * 8 + (7 - (fg & 7)));
        if (fg & 8) attrs |= A_BOLD;
      }
    } else {
      attrs = MonoAttr(cell.attr);
    }
    cchar_t cc;
    setcchar(&cc, wstr, attrs, pair, nullptr);
    mvadd_wch(r, c, &cc);
  }

  // Key sequences of modified keys that a terminfo entry may lack, in xterm form.
  void RegisterKeySequences() {
    // Codes of our own, far above those curses gives the terminfo entry's
    // extended keys (which start at KEY_MAX + 1).
    int next = 20000;
    auto add = [&](const std::string& seq, KeyEvent ev) {
      int code = key_defined(seq.c_str());
      if (code <= 0) {
        code = next++;
        if (define_key(seq.c_str(), code) != OK) return;
      }
      extra_.emplace(code, ev);
    };
    for (const KeySequence& ks : XtermKeySequences()) add(ks.sequence, ks.key);
    // Extended terminfo names of modified cursor keys (kLFT5 ...).
    for (const KeyName& kn : ExtendedKeyNames()) {
      char* s = tigetstr(const_cast<char*>(kn.name.c_str()));
      if (s == nullptr || s == reinterpret_cast<char*>(-1)) continue;
      int code = key_defined(s);
      if (code > 0) extra_.emplace(code, kn.key);
    }
  }

  bool DecodeKeyCode(int code, KeyEvent& key) {
    auto it = extra_.find(code);
    if (it != extra_.end()) {
      key = it->second;
      return true;
    }
    return tz::DecodeCursesKey(code, key);
  }

  // After Esc: a lone Esc, Alt+letter, or an unknown sequence to be dropped.
  // Curses has already waited its escape delay for what follows the Esc, so
  // whatever came with it is buffered: looking needs no second wait.
  bool DecodeEscape(KeyEvent& key) {
    long value = 0;
    Input kind = NextInput(0, value);
    if (kind == Input::kNothing) {
      key = KeyEvent{27, 0, false};
      return true;
    }
    if (kind == Input::kDropped) return false;
    if (kind == Input::kKeyCode) return DecodeKeyCode(static_cast<int>(value), key);
    if (value == '[' || value == 'O') {
      // An unknown control sequence: swallow it up to its final byte.
      for (int n = 0; n < 16; ++n) {
        if (NextInput(25, value) != Input::kCodePoint) break;
        if (value >= 0x40 && value <= 0x7E && !(n == 0 && value == '[')) break;
      }
      return false;
    }
    return DecodeAlt(static_cast<char32_t>(value), key);
  }

  enum class Input { kNothing, kKeyCode, kCodePoint, kDropped };

  // One unit of input: a curses key code, or a code point decoded here from
  // the UTF-8 bytes (curses' own decoder would swallow the bytes that follow
  // an invalid sequence). Invalid bytes come back as kDropped.
  Input NextInput(int timeoutMs, long& value) {
    int c = pending_;
    pending_ = -1;
    if (c < 0) {
      timeout(timeoutMs);
      c = getch();
    }
    if (c == ERR) return Input::kNothing;
    if (c > 0xFF) {
      value = c;
      return Input::kKeyCode;
    }
    if (c < 0x80) {
      value = c;
      return Input::kCodePoint;
    }
    const int len = Utf8SequenceLength(static_cast<unsigned char>(c));
    if (len == 0) return Input::kDropped;
    unsigned char bytes[4] = {static_cast<unsigned char>(c)};
    for (int k = 1; k < len; ++k) {
      timeout(25);
      int b = getch();
      if (b == ERR) return Input::kDropped;
      if (b > 0xFF || (b & 0xC0) != 0x80) {
        pending_ = b;  // not a continuation: it starts the next unit
        return Input::kDropped;
      }
      bytes[k] = static_cast<unsigned char>(b);
    }
    std::size_t i = 0;
    value = DecodeUtf8(bytes, static_cast<std::size_t>(len), i);
    return value < 0 ? Input::kDropped : Input::kCodePoint;
  }

  std::string notice_;
  int pending_ = -1;
  bool colours_ = false;
  bool sixteen_ = false;
  bool full_ = true;
  std::vector<Cell> shown_;
  std::unordered_map<int, KeyEvent> extra_;
  const TextPage* lastPage_ = nullptr;
  int lastRow_ = 24, cursorRow_ = 0, cursorCol_ = 0;
};

}  // namespace

// Keys that curses decodes itself (terminfo's own capabilities).
bool DecodeCursesKey(int code, KeyEvent& key) {
  struct Entry {
    int code;
    KeyEvent key;
  };
  static const Entry kTable[] = {
      {KEY_UP, NavKeyEvent(NavKey::kUp, 1)},
      {KEY_DOWN, NavKeyEvent(NavKey::kDown, 1)},
      {KEY_LEFT, NavKeyEvent(NavKey::kLeft, 1)},
      {KEY_RIGHT, NavKeyEvent(NavKey::kRight, 1)},
      {KEY_HOME, NavKeyEvent(NavKey::kHome, 1)},
      {KEY_END, NavKeyEvent(NavKey::kEnd, 1)},
      {KEY_PPAGE, NavKeyEvent(NavKey::kPgUp, 1)},
      {KEY_NPAGE, NavKeyEvent(NavKey::kPgDn, 1)},
      {KEY_IC, NavKeyEvent(NavKey::kIns, 1)},
      {KEY_DC, NavKeyEvent(NavKey::kDel, 1)},
      {KEY_SR, NavKeyEvent(NavKey::kUp, 2)},
      {KEY_SF, NavKeyEvent(NavKey::kDown, 2)},
      {KEY_SLEFT, NavKeyEvent(NavKey::kLeft, 2)},
      {KEY_SRIGHT, NavKeyEvent(NavKey::kRight, 2)},
      {KEY_SHOME, NavKeyEvent(NavKey::kHome, 2)},
      {KEY_SEND, NavKeyEvent(NavKey::kEnd, 2)},
      {KEY_SPREVIOUS, NavKeyEvent(NavKey::kPgUp, 2)},
      {KEY_SNEXT, NavKeyEvent(NavKey::kPgDn, 2)},
      {KEY_SIC, NavKeyEvent(NavKey::kIns, 2)},
      {KEY_SDC, NavKeyEvent(NavKey::kDel, 2)},
      {KEY_BTAB, KeyEvent{0, 0x0F, true}},
      {KEY_BACKSPACE, KeyEvent{8, 0, false}},
      {KEY_ENTER, KeyEvent{13, 0, false}},
      {KEY_A1, NavKeyEvent(NavKey::kHome, 1)},
      {KEY_A3, NavKeyEvent(NavKey::kPgUp, 1)},
      {KEY_C1, NavKeyEvent(NavKey::kEnd, 1)},
      {KEY_C3, NavKeyEvent(NavKey::kPgDn, 1)},
  };
  for (const Entry& e : kTable) {
    if (e.code == code) {
      key = e.key;
      return true;
    }
  }
  // Function keys: curses numbers F13.. as the modified forms (Shift +12,
  // Ctrl +24, Ctrl-Shift +36, Alt +48, Alt-Shift +60).
  if (code >= KEY_F(1) && code <= KEY_F(63)) {
    int n = code - KEY_F(0) - 1;
    static constexpr int kModifier[6] = {1, 2, 5, 6, 3, 4};
    key = FunctionKeyEvent(n % 12 + 1, kModifier[n / 12]);
    return true;
  }
  return false;
}

std::unique_ptr<Terminal> OpenCursesTerminal(OpenResult& result, const std::string& tooSmallNotice,
                                             const std::string& startHint) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    result = OpenResult::kNotATerminal;
    return nullptr;
  }
  // Ask terminfo first, so that an unknown TERM gets our message, not curses'.
  int known = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &known) != OK) {
    result = OpenResult::kUnknownTerminal;
    return nullptr;
  }
  del_curterm(cur_term);
  std::setlocale(LC_ALL, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
  SCREEN* scr = newterm(nullptr, stdout, stdin);
  if (scr == nullptr) {
    result = OpenResult::kUnknownTerminal;
    return nullptr;
  }
  set_term(scr);
  // A terminal that cannot place the cursor (TERM=dumb) cannot show the page.
  const char* cup = tigetstr(const_cast<char*>("cup"));
  if (cup == nullptr || cup == reinterpret_cast<char*>(-1)) {
    endwin();
    result = OpenResult::kNoTerminal;
    return nullptr;
  }
  g_open = true;
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  set_escdelay(25);
  struct sigaction sa {};
  sa.sa_sigaction = OnSignal;
  sa.sa_flags = SA_SIGINFO;
  sigemptyset(&sa.sa_mask);
  for (int sig : kEndingSignals) sigaction(sig, &sa, nullptr);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaction(sig, &sa, nullptr);
  auto term = std::make_unique<CursesTerminal>(tooSmallNotice);
  if (!term->WaitUntilBigEnough(startHint)) {
    term.reset();
    CloseCursesTerminal();
    result = OpenResult::kTooSmall;
    return nullptr;
  }
  result = OpenResult::kOk;
  return term;
}

void CloseCursesTerminal() {
  if (!g_open) return;
  g_open = false;
  SendRaw("\x1b[0 q");
  curs_set(1);
  endwin();
}

bool CursesWantsMonochrome() {
  const char* nc = std::getenv("NO_COLOR");
  if (nc != nullptr && nc[0] != 0) return true;
  return g_open && !has_colors();
}

}  // namespace tz
