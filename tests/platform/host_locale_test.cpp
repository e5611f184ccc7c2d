// LocaleIsUtf8: the locale's character set as the environment names it.
#include "platform/host_locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

namespace velmora {
namespace {

TEST(HostLocale, TheCharacterSetComesFromTheEnvironmentAtEachCall) {
  struct Case {
    const char* lcAll;
    const char* lang;
    bool utf8;
  } cases[] = {
      {"C.UTF-8", nullptr, true},
      {"C", nullptr, false},
      {"POSIX", "C.UTF-8", false},  // LC_ALL wins over LANG
      {nullptr, "C.UTF-8", true},
  };
  for (const Case& c : cases) {
    unsetenv("LC_ALL");
    unsetenv("LANG");
    unsetenv("LC_CTYPE");
    if (c.lcAll) setenv("LC_ALL", c.lcAll, 1);
    if (c.lang) setenv("LANG", c.lang, 1);
    EXPECT_EQ(LocaleIsUtf8(), c.utf8)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lang ? c.lang : "-");
  }
  unsetenv("LC_ALL");
  unsetenv("LANG");
  std::setlocale(LC_CTYPE, "C");
}

}  // namespace
}  // namespace velmora
