// The host command for a batch line: one /bin/sh call whose script refers to the answers by
// position, so that no character of an answer is ever read as shell code.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "launcher/batch_text.h"

namespace velmora {

inline constexpr const char* kHostShell = "/bin/sh";

// What an answer becomes on its way to the command: a DOS path turns into its host path.
using AnswerConverter = std::function<std::string(const std::string& answer)>;

// The argument vector /bin/sh -c SCRIPT velmora P1 ... P9 P0 [more]. SCRIPT is the line from
// position from on, with every replaced parameter written as a reference to its positional
// parameter in the quoting context it stands in ("${1}" outside quotes, ${1} inside double
// quotes, '"${1}"' inside single quotes); %0 is ${10}, and variables and parts of parameters
// get positions from ${11} on. An empty parameter adds nothing, as it adds nothing in DOS.
// parameters holds %0 to %9 (missing ones are empty).
std::vector<std::string> HostCommand(const BatchText& line, size_t from,
                                     const std::vector<std::string>& parameters,
                                     const AnswerConverter& convert);

// True when the answer has the form of a DOS path: a drive letter, a colon, a backslash.
bool LooksLikeDosPath(const std::string& answer);

}  // namespace velmora
