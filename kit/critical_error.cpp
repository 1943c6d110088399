/*
 * Maps a failed call's errno to a DOS error code, shows a box with four numbered choices and turns
 * the digit typed into the answer. The handler made for a file ties these together: it passes
 * retry, ignore and cancel back to its caller and ends the program on exit.
 */
#include "kit/critical_error.h"

#include <cerrno>

#include "core/core.h"
#include "kit/keys.h"
#include "kit/screen.h"
#include "kit/kit.h"
#include "text/convert.h"
#include "text/texts.h"

namespace tz {

namespace {
// Indexed by code, 0 to 15; code 14 shares the text of 13. The table holds the addresses of the
// text pointers, which are read when a text is asked for.
const char* const* const kDosErrorTexts[16] = {
    &text::kDosError0,  &text::kDosError1,  &text::kDosError2,  &text::kDosError3,
    &text::kDosError4,  &text::kDosError5,  &text::kDosError6,  &text::kDosError7,
    &text::kDosError8,  &text::kDosError9,  &text::kDosError10, &text::kDosError11,
    &text::kDosError12, &text::kDosError13, &text::kDosError13, &text::kDosError15,
};

constexpr int kWriteProtected = 0, kNotReady = 2, kWriteFault = 10, kReadFault = 11,
              kGeneralFailure = 12;
constexpr int kPlaceWidth = 21;  // columns 30 .. 50 inside the disk box

}  // namespace

// A missing device is tested first, whatever the direction. After that any failed read is a read
// fault, so EACCES gives 11 on reading but 0 on writing.
int DosErrorCodeForErrno(int err, bool writing) {
  if (err == ENODEV || err == ENXIO) return kNotReady;
  if (!writing) return kReadFault;
  switch (err) {
    case EROFS:
    case EACCES:
    case EPERM:
      return kWriteProtected;
    case ENOSPC:
    case EDQUOT:
      return kWriteFault;
    default:
      return kGeneralFailure;
  }
}

const char* DosErrorText(int code) {
  if (code < 0 || code > 15) return text::kDosError13;
  return *kDosErrorTexts[code];
}

CriticalChoice AskCriticalError(Kit& kit, bool device, const std::string& place,
                                int dosErrorCode) {
  Screen& s = kit.screen;
  const CursorPos cur = GetCursor(s);
  SavedRows saved;
  SaveRows(s, 0, 25, saved);
  HideCursor(s);
  // The device box has no place and no error line, so its choices start two rows higher.
  int choiceRow;
  if (device) {
    DrawFrame(s, 10, 28, 5, 22, text::kDeviceErrorTitle, s.pal.BoxText, s.pal.BoxFrame, true,
              false);
    choiceRow = 11;
  } else {
    DrawFrame(s, 10, 28, 7, 23, text::kDiskErrorTitle, s.pal.BoxText, s.pal.BoxFrame, true, false);
    const std::string shown = ShortenFromFront(place, kPlaceWidth);
    PutText(s, 11, 30, shown.c_str(), s.pal.BoxText);
    PutText(s, 12, 30, DosErrorText(dosErrorCode), s.pal.BoxText);
    choiceRow = 13;
  }
  const char* const choices[] = {text::kCriticalChoiceExit, text::kCriticalChoiceRetry,
                                 text::kCriticalChoiceIgnore, text::kCriticalChoiceCancel};
  for (int i = 0; i < 4; ++i) PutText(s, choiceRow + i, 30, choices[i], s.pal.BoxPrompt);
  // Keys typed before the box appeared must not answer it.
  DiscardTypeAhead(kit);
  uint8_t key = 0;
  // Other keys, Esc included, are ignored: the box closes only on a choice.
  while (key < '1' || key > '4') {
    const KeyEvent k = WaitRawKey(kit);
    if (k.ch == 0 && k.scan == scan::kF1) OpenContextHelp(kit, kHelpDeviceError);
    key = k.ch;
  }
  RestoreRows(s, saved);
  SetCursor(s, cur.row, cur.col);
  // The enumerators must keep the values of the digits and the order of the lines shown: '3' gives
  // 3, kIgnore.
  return static_cast<CriticalChoice>(key - '0');
}

FileErrorHandler DiskErrorHandler(Kit& kit, Core& core, const std::string& fsPath) {
  // The directory is worked out once and held by value, but kit and core are held by reference and
  // must outlive the handler.
  return [&kit, &core, place = Utf8ToCp857(DirectoryOfPath(fsPath))](int err, bool writing) {
    switch (AskCriticalError(kit, false, place, DosErrorCodeForErrno(err, writing))) {
      case CriticalChoice::kRetry:
        return FileErrorChoice::kRetry;
      case CriticalChoice::kIgnore:
        return FileErrorChoice::kIgnore;
      case CriticalChoice::kCancel:
        core.operationCancelled = true;
        return FileErrorChoice::kCancel;
      // Leaves the switch for ExitProgram below; the lambda has no value to return after it and
      // relies on that call not coming back.
      case CriticalChoice::kExit:
        break;
    }
    // Ending here must not lose the text: it goes to a recovery file, named
    // on standard error once the terminal is restored.
    kit.app->ExitProgram(true);
  };
}

}  // namespace tz
