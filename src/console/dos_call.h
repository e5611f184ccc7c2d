// The frame every DOS service runs in: error cleared on entry, name checked, outcome recorded.
#pragma once

#include <string_view>

#include "platform/dos/dos_state.h"

namespace velmora {

DosState& Dos();  // the machine's DOS

// The error number of a failure code, and of a critical-error code.
int FailureErrorNumber(int failure);
int CriticalErrorNumber(int code);

// One run of a service: clears the error number and the critical flag when it starts; each
// outcome it is given sets the error number when something failed.
class DosCall {
 public:
  DosCall();
  // False, with failure 19, for an empty name or one longer than 64 characters.
  bool NameOk(std::string_view name);
  // True when the host call succeeded; otherwise its failure or critical error is pending.
  bool Ok(const DosStatus& status);
  // Sets the error number of the failure code; always false, so callers can return it.
  bool Fail(int failure);
};

}  // namespace velmora
