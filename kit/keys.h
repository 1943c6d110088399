// The key reader: every interactive read goes through ReadKey, which serves the
// queue of synthetic keys first and catches F1 for the caller's help section.
#pragma once

#include <array>
#include <cstdint>

#include "platform/terminal.h"

namespace tz {

struct Kit;

// Help contexts: which screen reads.
enum HelpContextId : int16_t {
  kHelpNone = -1,
  kHelpEditor = 0,
  kHelpTrace = 1,
  kHelpMenu = 2,
  kHelpErrors = 3,
  kHelpInput = 4,
  kHelpAbout = 5,
  kHelpRunning = 6,
  kHelpRegisters = 7,
  kHelpFlags = 8,
  kHelpStack = 9,
  kHelpMemory = 10,
  kHelpPicker = 11,
  kHelpChecks = 12,
  // The boxes and dialogs, each with a page about itself.
  kHelpCompileResult = 13,
  kHelpQuestion = 14,
  kHelpMessage = 15,
  kHelpDeviceError = 16,
  kHelpAddWatch = 17,
  kHelpStackAddress = 18,
  kHelpBreakpointAddress = 19,
  kHelpLoadAddress = 20,
  kHelpNewValue = 21,
  kHelpGoToAddress = 22,
  kHelpContextCount = 23,  // one past the last context: the sections of the help file
};

// Scan codes of the extended keys the workbench names.
namespace scan {
inline constexpr uint8_t kShiftTab = 0x0F, kAltE = 0x12, kAltR = 0x13, kAltS = 0x1F, kAltD = 0x20,
                         kAltK = 0x25, kAltI = 0x28, kAltM = 0x32, kAltC = 0x34, kAltX = 0x2D,
                         kAltA = 0x1E, kAltB = 0x30;
inline constexpr uint8_t kF1 = 0x3B, kF2 = 0x3C, kF3 = 0x3D, kF4 = 0x3E, kF5 = 0x3F, kF6 = 0x40,
                         kF7 = 0x41, kF8 = 0x42, kF9 = 0x43, kF10 = 0x44;
inline constexpr uint8_t kHome = 0x47, kUp = 0x48, kPgUp = 0x49, kLeft = 0x4B, kRight = 0x4D,
                         kEnd = 0x4F, kDown = 0x50, kPgDn = 0x51, kIns = 0x52, kDel = 0x53;
inline constexpr uint8_t kShiftF1 = 0x54, kCtrlF1 = 0x5E, kCtrlF2 = 0x5F, kCtrlF5 = 0x62,
                         kAltF7 = 0x6E, kAltF8 = 0x6F,
                         kAltF9 = 0x70, kCtrlLeft = 0x73, kCtrlRight = 0x74, kCtrlEnd = 0x75,
                         kCtrlPgDn = 0x76, kCtrlHome = 0x77, kCtrlPgUp = 0x84, kCtrlIns = 0x92,
                         kCtrlDel = 0x93;
// The web page's clipboard keys (Ctrl-Shift-C, Ctrl-Shift-V), which no PC
// keyboard sends.
inline constexpr uint8_t kPageCopy = 0xB0, kPagePaste = 0xB1;
}  // namespace scan

struct KeyReader {
  static constexpr int kQueueSize = 10;
  std::array<uint8_t, kQueueSize> queue{};
  int16_t count = 0;
  bool shift = false;  // Shift state of the key being processed
};

// Reads one key byte: 0 announces an extended key, whose scan code the next
// read returns. F1 from the keyboard opens the help of helpContext instead.
uint8_t ReadKey(Kit& kit, int helpContext);
// Appends a key to the queue; the push that fills it shows the overflow message.
// A push into a full queue is dropped.
void TUSEKLE(Kit& kit, uint8_t key);
// True when the key being processed came with Shift.
bool ShiftHeld(const Kit& kit);
// Opens the help section of a context (F1); nothing while no viewer is set.
void OpenContextHelp(Kit& kit, int helpContext);
// Reads one key from the terminal, past the queue (the message boxes do this).
KeyEvent WaitRawKey(Kit& kit);
// Discards every key waiting at the terminal.
void DiscardTypeAhead(Kit& kit);

}  // namespace tz
