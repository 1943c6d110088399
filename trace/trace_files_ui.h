// The DOSYA commands of the trace screen that move data between files and the
// simulated machine: pickers, the start-address dialog, the redraw after each.
// Called by the trace menu commands.
#pragma once

namespace tz {

struct Workbench;

// "Sanal makinayı yükle...", "Sanal makinayı sakla...", "Belleğe prog/veri
// yükle...". Each ends by drawing the whole trace screen again.
void LoadMachineStateCommand(Workbench& wb);
void SaveMachineStateCommand(Workbench& wb);
void LoadBinaryCommand(Workbench& wb);

}  // namespace tz
