// DOS system services: version, the program's own path, the equipment word, the exit code.
#include "console/dos_call.h"
#include "console/dos_services.h"
#include "platform/machine.h"

namespace velmora {

int DosVersion() {
  DosCall call;
  return Machine::kDosMajor * 100 + Machine::kDosMinor;
}

std::string ProgramPath() {
  DosCall call;
  return Dos().ProgramPath();
}

std::string DosPathOfHost(const std::string& hostPath) {
  DosCall call;
  return Dos().DosPathOf(hostPath);
}

void Equipment(int& floppies, int& printers, int& serialPorts) {
  DosCall call;
  uint16_t word = TheMachine().Peek16(bda::kEquipment);
  floppies = ((word >> 6) & 3) + 1;
  printers = (word >> 14) & 3;
  serialPorts = (word >> 9) & 7;
}

void SetExitCode(int code) {
  DosCall call;
  TheMachine().exitCode = code;
}

}  // namespace velmora
