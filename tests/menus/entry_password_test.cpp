// Entry passwords: which PASS= texts are hashes, what opens them, and new hashes.
#include "menus/entry_password.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

// Made by crypt(3) with these settings, for "Open Sesame" (and "sésame" in UTF-8).
const std::string kYescrypt = "$y$j9T$F5Jx5fExrKuPp53xLKQ..1$XAMs.8CddJv9ch4T0AAy2W.KvNfmuPEmQ/Zpy.dXN90";
const std::string kSha512Accented =
    "$6$rounds=1000$pepperpepper$V9HyNTTe4s2cSMJMdVBMsZIjaC7ytX/Jq56ZTtXK2ViTC9pcPL11xFnisZpRepFdV6klZtawADe7Q5vdyFw4N.";
const std::string kBcrypt = "$2b$04$abcdefghijklmnopqrstuu.KOxjsE1BCa1OCcRD0qwP3M6ycq9TLS";
const std::string kMd5 = "$1$saltsalt$sXxA/npjPJ7ngd9BoIdov1";

// A dollar sign at the start does not make a hash: "$ecret$" and "$a$b c$d" remain Plain.
// "$zz$salt$hash" has a hash's shape but a method crypt does not know, so it is Unusable, as are a
// hash five characters short and a bare salt.
TEST(EntryPasswordTest, WhatAPassLineHolds) {
  struct Case {
    const char* name;
    std::string stored;
    PasswordForm form;
  } cases[] = {
      {"a plain password", "Open Sesame", PasswordForm::Plain},
      {"a plain one with dollars", "$ecret$", PasswordForm::Plain},
      {"a plain one with a blank", "$a$b c$d", PasswordForm::Plain},
      {"yescrypt", kYescrypt, PasswordForm::Hash},
      {"sha512 with rounds", kSha512Accented, PasswordForm::Hash},
      {"bcrypt", kBcrypt, PasswordForm::Hash},
      {"md5, kept for old hashes only", kMd5, PasswordForm::WeakHash},
      {"a hash cut short", kYescrypt.substr(0, kYescrypt.size() - 5), PasswordForm::Unusable},
      {"a salt without its hash", "$y$j9T$F5Jx5fExrKuPp53xLKQ..1$", PasswordForm::Unusable},
      {"a method crypt does not know", "$zz$salt$hash", PasswordForm::Unusable},
  };
  for (const Case& c : cases) EXPECT_EQ(FormOfPassword(c.stored), c.form) << c.name << ": " << c.stored;
}

// Plain texts must agree in full, so "Open" and "Open Sesame!" both fail against "Open Sesame". A
// hash opens on the password it was made from; typing the hash itself is refused, or reading the
// menu file would be enough to open the entry.
TEST(EntryPasswordTest, WhatOpensAnEntry) {
  struct Case {
    const char* name;
    std::string stored, typed;  // typed: code page 437, as the password box returns it
    bool opens;
  } cases[] = {
      {"plain, the same", "Open Sesame", "Open Sesame", true},
      {"plain, letter case counts", "Open Sesame", "open sesame", false},
      {"plain, a longer text", "Open Sesame", "Open Sesame!", false},
      {"plain, a shorter text", "Open Sesame", "Open", false},
      {"yescrypt, the password", kYescrypt, "Open Sesame", true},
      {"yescrypt, another", kYescrypt, "Open sesame", false},
      {"yescrypt, nothing", kYescrypt, "", false},
      {"the hash itself typed", kYescrypt, kYescrypt, false},
      {"bcrypt", kBcrypt, "Open Sesame", true},
      {"md5", kMd5, "Open Sesame", true},
      // The PC's e acute is 0x82; the hash was made over the UTF-8 the keys sent.
      {"an accented letter", kSha512Accented, "s\x82same", true},
      {"an accented letter's base", kSha512Accented, "sesame", false},
      // Everybody can read it: as a plain password it would open for anyone.
      {"an unusable hash typed as written", "$zz$salt$hash", "$zz$salt$hash", false},
  };
  // The typed text goes first and the stored one second. Both are strings, so a swapped call still
  // compiles.
  for (const Case& c : cases) EXPECT_EQ(PasswordMatches(c.typed, c.stored), c.opens) << c.name;
}

// HashPassword is given UTF-8 and PasswordMatches code page 437: the same e acute is \xc3\xa9 in
// the first and \x82 in the second. They can match only if both end up hashing the same bytes.
TEST(EntryPasswordTest, ANewHashHasAFreshSaltAndOpensOnItsPasswordOnly) {
  std::string first, second, error;
  ASSERT_TRUE(HashPassword("s\xc3\xa9same 2", first, error)) << error;
  ASSERT_TRUE(HashPassword("s\xc3\xa9same 2", second, error)) << error;
  // Both calls hash the same password, so the difference comes from the salt; equal results would
  // show in the file which entries share a password.
  EXPECT_NE(first, second);
  for (const std::string& hash : {first, second}) {
    EXPECT_EQ(FormOfPassword(hash), PasswordForm::Hash) << hash;
    EXPECT_TRUE(PasswordMatches("s\x82same 2", hash)) << hash;
    // The typed text lacks the final " 2", so a match on the beginning of the password alone would
    // show up here.
    EXPECT_FALSE(PasswordMatches("s\x82same", hash)) << hash;
  }
}

// The limit of sixty counts characters and not bytes: 59 times x and a two-byte e acute make 61
// bytes but sixty characters and pass, while 61 times x fails.
TEST(EntryPasswordTest, ANewPasswordMustBeOneTheBoxCanTake) {
  struct Case {
    const char* name;
    std::string password;
    bool usable;
  } cases[] = {
      {"ASCII", "Open Sesame", true},
      {"letters of the PC's set", "s\xc3\xa9same \xc3\x9f", true},
      {"sixty characters", std::string(59, 'x') + "\xc3\xa9", true},
      {"sixty-one", std::string(61, 'x'), false},
      {"empty", "", false},
      {"a blank at the start", " sesame", false},
      {"a blank at the end", "sesame ", false},
      {"a character beyond the set", "sesame \xe2\x82\xac", false},
      {"a symbol the set shows for a control code", "\xe2\x98\xba", false},
      {"a control code", "ses\tame", false},
      {"not UTF-8", "s\xe9same", false},
      {"a cut sequence", "sesame\xc3", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UnusablePasswordReason(c.password).empty(), c.usable)
        << c.name << ": " << UnusablePasswordReason(c.password);
}

}  // namespace
}  // namespace velmora
