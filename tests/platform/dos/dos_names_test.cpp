// DOS names of host files: which names are 8.3, the aliases of the others, wildcard matching.
#include "platform/dos/dos_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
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
            (std::vector<std::string>{"README.TXT", "RE42B3~1.TXT", "MENU.DEF", "RE5D2C~1.TXT"}));
}

// The alias a host name gets in a directory of its own.
std::string AliasAlone(const std::string& host) {
  return AssignDosNames({host})[0];
}

TEST(DosNames, LongAndOddNamesGetUniqueAliases) {
  std::vector<std::string> host = {".bashrc",          "Caf\xc3\xa9 \xe2\x82\xac.txt",
                                   "Documents",        "LongFileName.html",
                                   "LongFileTwo.html", "my file.tar.gz",
                                   "no~ext.",          "x+y=z.c"};
  std::vector<std::string> dos = AssignDosNames(host);
  EXPECT_EQ(dos, (std::vector<std::string>{"BA68CA~1", "CAA40A~1.TXT", "DO3886~1", "LOA84A~1.HTM",
                                           "LO29E7~1.HTM", "MYB3D4~1.GZ", "NOC387~1",
                                           "X_19FE~1.C"}));
  for (size_t i = 0; i < host.size(); ++i) {
    EXPECT_TRUE(IsValid83(dos[i])) << dos[i];
    // Each alias comes from its own host name: the neighbours change nothing.
    EXPECT_EQ(AliasAlone(host[i]), dos[i]) << host[i];
  }
}

TEST(DosNames, AliasesDependOnlyOnTheirOwnNameAndThoseGivenBefore) {
  std::vector<std::string> before = {"LongFileName.text"};
  std::string alias = AssignDosNames(before)[0];
  std::vector<std::string> after = {"LongFileAardvark.text", "LongFileName.text",
                                    "LongFileName2.text"};
  EXPECT_EQ(AssignDosNames(after)[1], alias);

  // Two names that meet on one alias: the ~ digit parts them, in host order when nothing was
  // given yet; once an alias was given, its file keeps it when the other one appears.
  std::map<std::string, std::string> seen;
  std::string first, second;
  for (int n = 0; second.empty(); ++n) {
    std::string name = "Report " + std::to_string(n) + ".txt";
    auto [it, fresh] = seen.emplace(AliasAlone(name), name);
    if (!fresh) first = it->second, second = name;
  }
  std::vector<std::string> pair = {first, second};
  std::sort(pair.begin(), pair.end());
  std::vector<std::string> fresh = AssignDosNames(pair);
  ASSERT_EQ(fresh[0], AliasAlone(pair[0])) << pair[0] << " / " << pair[1];
  EXPECT_EQ(fresh[1], fresh[0].substr(0, 7) + "2" + fresh[0].substr(8));

  GivenAliases given;
  EXPECT_EQ(AssignDosNames({pair[1]}, &given), (std::vector<std::string>{fresh[0]}));
  EXPECT_EQ(AssignDosNames(pair, &given), (std::vector<std::string>{fresh[1], fresh[0]}));
  EXPECT_EQ(given.size(), 2u);
}

TEST(DosNames, AliasesAvoidPlainNamesAndStayUnique) {
  // Host files literally called like the alias keep their names; the long name moves on, and
  // beyond nine the hash gives up a digit so the alias stays within eight characters.
  std::string alias = AliasAlone("Documents");
  ASSERT_EQ(alias.substr(6), "~1");
  std::vector<std::string> host;
  for (int n = 1; n <= 9; ++n) host.push_back(alias.substr(0, 6) + "~" + std::to_string(n));
  host.push_back("Documents");
  std::vector<std::string> dos = AssignDosNames(host);
  EXPECT_EQ(dos.back(), alias.substr(0, 5) + "~10");
  std::set<std::string> unique(dos.begin(), dos.end());
  EXPECT_EQ(unique.size(), host.size());
  for (const std::string& name : dos) EXPECT_TRUE(IsValid83(name)) << name;
  EXPECT_EQ(AssignDosNames(host), dos);  // the same listing gives the same aliases
}

TEST(DosNames, AFinalDotIsNoExtension) {
  struct Case {
    const char* part;
    const char* dosForm;
  } cases[] = {
      {"AB.", "AB"}, {"ab.", "ab"}, {"AB", "AB"},     {"AB.C", "AB.C"},
      {".", "."},    {"..", ".."},  {"A.B.", "A.B."}, {"*.", "*"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithoutFinalDot(c.part), c.dosForm) << c.part;
}

}  // namespace
}  // namespace velmora
