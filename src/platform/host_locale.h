// The host's character set, as the locale names it.
#pragma once

namespace velmora {

// True when the locale's character set (LC_ALL, LC_CTYPE or LANG) is UTF-8: the one test of
// what the terminal is sent and what the launcher prints. Takes the character-set category from
// the environment (numbers and messages stay as they are) and asks again at every call.
bool LocaleIsUtf8();

}  // namespace velmora
