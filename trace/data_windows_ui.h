// The data windows of the trace screen — watched symbols, memory, stack — and
// the four editors of the focus ring (registers, flags, stack, memory) with the
// change-value and go-to dialogs. Drawn by the trace screen's value refresh;
// the editors are entered from its key loop and hand other keys back to it.
#pragma once

#include <cstdint>

namespace tz {

struct TraceView;

// The keys that open each editor from the trace key loop (Tab, Ctrl-A, Ctrl-B,
// Ctrl-C); an editor that hands keys back re-opens itself with its own.
inline constexpr uint8_t kOpenRegisters = 9;
inline constexpr uint8_t kOpenFlags = 1;
inline constexpr uint8_t kOpenStack = 2;
inline constexpr uint8_t kOpenMemory = 3;


// Focus loops; each returns when the keyboard goes back to the code window or
// keys were handed back through the session's PendingKeys.
void RegisterEditor(const TraceView& tv);
void FlagEditor(const TraceView& tv);
void StackEditor(const TraceView& tv);
void MemoryEditor(const TraceView& tv);

// "Yeni sembol ekle": asks for a symbol and a size and adds it to the watch
// list; a full second column takes a row from the code window.
void AddWatch(const TraceView& tv);
// "Tüm sembolleri sil": empties the list and redraws the screen.
void ClearWatches(const TraceView& tv);

// The change-value dialog: shows value (size 1 or 2 bytes) under label and
// reads a new one into it; false when cancelled. Not recorded for stepping back.
bool ChangeValue(const TraceView& tv, const char* label, int size, uint16_t& value);
// "Adrese Git": reads an address into target; false (target unchanged) on Esc.
bool GoToDialog(const TraceView& tv, uint16_t& target);

}  // namespace tz
