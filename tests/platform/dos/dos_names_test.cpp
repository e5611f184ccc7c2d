// DOS names of host files: which names are 8.3, the aliases of the others, wildcard matching.
#include "platform/dos/dos_names.h"

#include <gtest/gtest.h>

#include <set>

namespace velmora {
namespace {

TEST(DosNames, Valid83Names) {
  struct Case {
    const char* name;
    bool valid;
  } cases[] = {
      {"README.TXT", true},   {"readme.txt", true}, {"A", true},
      {"ABCDEFGH.ABC", true}, {"FOO~1", true},      {"$X{}.@_!", true},
      {"ABCDEFGHI", false},   {"A.ABCD", false},    {"A.B.C", false},
      {".bashrc", false},     {"FOO.", false},      {"", false},
      {"MY FILE", false},     {"a+b.txt", false},   {"caf\xc3\xa9", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValid83(c.name), c.valid) << c.name;
}

TEST(DosNames, WildcardsFollowDosRules) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "README.TXT", true},
      {"*.*", "MAKEFILE", true},
      {"*.TXT", "README.TXT", true},
      {"*.txt", "README.TXT", true},
      {"*.TXT", "README.DOC", false},
      {"*", "MAKEFILE", true},
      {"*", "README.TXT", false},
      {"R*.T*", "README.TXT", true},
      {"A?", "A", true},
      {"A?", "AB", true},
      {"A?", "ABC", false},
      {"?.M", "READ.ME", false},
      {"????.ME", "READ.ME", true},
      {"*X.TXT", "README.TXT", true},  // text after * is ignored
      {"README.TXT", "README.TXT", true},
      {"READ*", "READ", true},
      {"*.", "MAKEFILE", true},
      {"*.", "README.TXT", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

TEST(DosNames, PlainNamesUpperCasedAndCaseTwinsAliased) {
  // Host order is byte order: upper case sorts first and keeps the plain name.
  std::vector<std::string> host = {"README.TXT", "Readme.txt", "menu.def", "readme.txt"};
  std::vector<std::string> dos = AssignDosNames(host);
  EXPECT_EQ(dos,
            (std::vector<std::string>{"README.TXT", "README~1.TXT", "MENU.DEF", "README~2.TXT"}));
}

TEST(DosNames, LongAndOddNamesGetUniqueAliases) {
  std::vector<std::string> host = {".bashrc",          "Caf\xc3\xa9 \xe2\x82\xac.txt",
                                   "Documents",        "LongFileName.html",
                                   "LongFileTwo.html", "my file.tar.gz",
                                   "no~ext.",          "x+y=z.c"};
  std::vector<std::string> dos = AssignDosNames(host);
  EXPECT_EQ(dos,
            (std::vector<std::string>{"BASHRC~1", "CAF__~1.TXT", "DOCUME~1", "LONGFI~1.HTM",
                                      "LONGFI~2.HTM", "MYFILE~1.GZ", "NO~EXT~1", "X_Y_Z~1.C"}));
  for (const std::string& name : dos) EXPECT_TRUE(IsValid83(name)) << name;
}

TEST(DosNames, AliasesAvoidPlainNamesAndStayUnique) {
  // A host file literally called DOCUME~1 keeps it; the long name moves on to ~2.
  std::vector<std::string> host = {"DOCUME~1", "Documents"};
  EXPECT_EQ(AssignDosNames(host), (std::vector<std::string>{"DOCUME~1", "DOCUME~2"}));

  // Beyond nine collisions the base shrinks so the alias stays within eight characters.
  std::vector<std::string> many;
  for (int i = 0; i < 12; ++i) many.push_back("Collision" + std::to_string(100 + i) + ".txt");
  std::vector<std::string> dos = AssignDosNames(many);
  std::set<std::string> unique(dos.begin(), dos.end());
  EXPECT_EQ(unique.size(), many.size());
  EXPECT_EQ(dos[0], "COLLIS~1.TXT");
  EXPECT_EQ(dos[9], "COLLI~10.TXT");
  for (const std::string& name : dos) EXPECT_TRUE(IsValid83(name)) << name;
  EXPECT_EQ(AssignDosNames(many), dos);  // the same listing gives the same aliases
}

}  // namespace
}  // namespace velmora
