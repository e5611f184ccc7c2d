// Entry passwords: a PASS= line's password in plain text or as a crypt(3) hash, checked against
// what the user typed, and the hash of a new one.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

enum class PasswordForm {
  Plain,     // the password itself: every user who can read the menu file can read it
  Hash,      // a crypt(3) hash ($y$..., $6$...) that this system's crypt verifies
  WeakHash,  // the same, of a method crypt keeps for old hashes only ($1$, ...)
  Unusable,  // written like a hash, but not one this system's crypt can verify: never matches
};

// What a PASS= line's text is. A text in the "$method$...$" form of a crypt hash is never taken
// as a plain password, since everybody can read it: one crypt cannot verify opens nothing.
PasswordForm FormOfPassword(const std::string& stored);

// Whether the typed text (code page 437, as the input box returns it) is the stored password.
// A hash is checked over the typed text in UTF-8, what the user's keys sent in a UTF-8 locale
// (and the same bytes in ASCII), so that it matches a hash made by velmora-check from the same
// keys. Both comparisons take the same time wherever the texts differ.
bool PasswordMatches(const std::string& typed, const std::string& stored);

// The longest password the shell's password box takes, in characters.
inline constexpr int kPasswordLength = 60;

// Checks a new password, in UTF-8, for what the password box can take: not empty, at most
// kPasswordLength characters, each one a key that types a character of the PC's set. "" when it
// can be used, else the reason.
std::string UnusablePasswordReason(std::string_view password);

// A crypt(3) hash of the password (UTF-8) with a fresh salt of crypt's preferred method. False,
// with the reason in error, when crypt fails.
bool HashPassword(const std::string& password, std::string& hash, std::string& error);

}  // namespace velmora
