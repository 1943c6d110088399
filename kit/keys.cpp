/*
 * Turns terminal keys into the bytes the screens read. An extended key takes two reads: ReadKey
 * returns 0 and queues the scan code, which the next call returns. WaitRawKey presents the page
 * before it blocks, so drawn changes show by then.
 */
#include "kit/keys.h"

#include "kit/dialogs.h"
#include "kit/kit.h"
#include "text/texts.h"

namespace tz {

KeyEvent WaitRawKey(Kit& kit) {
  Present(kit.screen);
  KeyEvent k;
  while (!kit.term->ReadKey(k, -1)) {
  }
  kit.keys.shift = k.shift;
  return k;
}

void OpenContextHelp(Kit& kit, int helpContext) {
  if (kit.app != nullptr) kit.app->OpenHelp(helpContext);
}

void DiscardTypeAhead(Kit& kit) {
  kit.term->DiscardInput();
}

uint8_t ReadKey(Kit& kit, int helpContext) {
  KeyReader& q = kit.keys;
  // Queued bytes are returned unexamined, so a queued F1 code reaches the caller instead of
  // opening help.
  if (q.count > 0) {
    uint8_t k = q.queue[0];
    for (int i = 1; i < q.count; ++i) q.queue[i - 1] = q.queue[i];
    --q.count;
    return k;
  }
  for (;;) {
    KeyEvent k = WaitRawKey(kit);
    if (k.ch != 0) return k.ch;
    if (k.scan == scan::kF1) {
      OpenContextHelp(kit, helpContext);
      continue;
    }
    TUSEKLE(kit, k.scan);
    return 0;
  }
}

void TUSEKLE(Kit& kit, uint8_t key) {
  KeyReader& q = kit.keys;
  if (q.count >= KeyReader::kQueueSize) return;  // full: the key is dropped
  q.queue[q.count++] = key;
  if (q.count == KeyReader::kQueueSize) MessageBox(kit, text::kKeyQueueOverflow);
}

bool ShiftHeld(const Kit& kit) {
  return kit.keys.shift;
}

}  // namespace tz
