// The DOSYA commands of the trace screen that move data between files and the
// simulated machine: pickers, the start-address dialog, the redraw after each.
// Called by the trace menu commands.
#pragma once

namespace tz {

struct TraceView;

// "Sanal makinayı yükle...", "Sanal makinayı sakla...", "Belleğe prog/veri
// yükle...". Each ends by drawing the whole trace screen again.
void LoadMachineStateCommand(const TraceView& tv);
void SaveMachineStateCommand(const TraceView& tv);
void LoadBinaryCommand(const TraceView& tv);

}  // namespace tz
