// LocaleIsUtf8: the locale's character set from the environment.
#include "platform/host_locale.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>

namespace velmora {

bool LocaleIsUtf8() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

}  // namespace velmora
