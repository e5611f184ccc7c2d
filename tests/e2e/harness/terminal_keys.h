// End-to-end helper: what a terminal of a given TERM sends for its keys, from its terminfo entry.
#pragma once

#include <string>

namespace velmora::e2e {

// The bytes the terminal sends for the key named by a terminfo capability ("kcuu1", "kf1",
// "khome" ...), in keypad-transmit mode where the entry has one. A vt220 has no Home or End
// key: its Find and Select keys stand where they stand on a PC keyboard. Throws
// std::runtime_error when the entry is missing or the terminal has no such key.
std::string KeySequence(const std::string& term, const std::string& capability);

}  // namespace velmora::e2e
