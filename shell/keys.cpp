/*
 * Turns terminal events into single key codes. ReadKey returns a character as itself, but an
 * extended key as 0 first and its scan code on the next call. The queue in wb.keys carries that
 * second half, and it is emptied before the terminal is asked again.
 */
#include "shell/keys.h"

#include "shell/dialogs.h"
#include "shell/workbench.h"
#include "text/texts.h"

namespace tz {

KeyEvent WaitRawKey(Workbench& wb) {
  Present(wb.screen);
  KeyEvent k;
  while (!wb.term->ReadKey(k, -1)) {
  }
  wb.keys.shift = k.shift;
  return k;
}

void OpenContextHelp(Workbench& wb, int helpContext) {
  if (wb.openHelp) wb.openHelp(wb, helpContext);
}

void DiscardTypeAhead(Workbench& wb) {
  wb.term->DiscardInput();
}

uint8_t ReadKey(Workbench& wb, int helpContext) {
  KeyReader& q = wb.keys;
  if (q.count > 0) {
    uint8_t k = q.queue[0];
    for (int i = 1; i < q.count; ++i) q.queue[i - 1] = q.queue[i];
    --q.count;
    return k;
  }
  for (;;) {
    KeyEvent k = WaitRawKey(wb);
    if (k.ch != 0) return k.ch;
    if (k.scan == scan::kF1) {
      OpenContextHelp(wb, helpContext);
      continue;
    }
    TUSEKLE(wb, k.scan);
    return 0;
  }
}

void TUSEKLE(Workbench& wb, uint8_t key) {
  KeyReader& q = wb.keys;
  if (q.count >= KeyReader::kQueueSize) return;  // full: the key is dropped
  q.queue[q.count++] = key;
  // The key that fills the last place is still stored; the message appears once, at that moment.
  if (q.count == KeyReader::kQueueSize) MessageBox(wb, text::kKeyQueueOverflow);
}

bool ShiftHeld(const Workbench& wb) {
  return wb.keys.shift;
}

}  // namespace tz
