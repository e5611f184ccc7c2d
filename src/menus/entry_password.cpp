// Entry passwords: a PASS= line's password in plain text or as a crypt(3) hash, checked against
// what the user typed, and the hash of a new one.
#include "menus/entry_password.h"

#include <crypt.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/terminal/cp437.h"

namespace velmora {

namespace {

// The characters of every crypt method's settings and hashes.
bool IsHashCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::strchr("./$=,", c) != nullptr;
}

// "$method$" and at least two more "$"-separated parts, of hash characters only.
bool WrittenLikeHash(const std::string& text) {
  if (text.size() < 4 || text[0] != '$') return false;
  int dollars = 0;
  for (char c : text) {
    if (!IsHashCharacter(c)) return false;
    dollars += c == '$';
  }
  return dollars >= 3 && text[1] != '$';
}

// No early return at the first difference: how long a wrong guess takes tells nothing.
bool SameBytes(std::string_view a, std::string_view b) {
  unsigned difference = a.size() != b.size();
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) difference |= unsigned(uint8_t(a[i]) ^ uint8_t(b[i]));
  return difference == 0;
}

// crypt's result for the phrase with the stored hash as its setting; "" when crypt fails.
std::string CryptWith(const std::string& phrase, const std::string& setting) {
  auto data = std::make_unique<crypt_data>();  // zeroed, as crypt_rn wants it first
  const char* result = crypt_rn(phrase.c_str(), setting.c_str(), data.get(), int(sizeof(crypt_data)));
  std::string hash = result ? result : "";
  std::memset(data.get(), 0, sizeof(crypt_data));  // it held the phrase
  return hash;
}

}  // namespace

PasswordForm FormOfPassword(const std::string& stored) {
  if (!WrittenLikeHash(stored)) return PasswordForm::Plain;
  const int check = crypt_checksalt(stored.c_str());
  if (check != CRYPT_SALT_OK && check != CRYPT_SALT_METHOD_LEGACY && check != CRYPT_SALT_TOO_CHEAP)
    return PasswordForm::Unusable;
  // A whole hash gives back a hash as long as itself; a setting alone (salt, no hash) a longer one.
  if (CryptWith("", stored).size() != stored.size()) return PasswordForm::Unusable;
  return check == CRYPT_SALT_OK ? PasswordForm::Hash : PasswordForm::WeakHash;
}

bool PasswordMatches(const std::string& typed, const std::string& stored) {
  if (!WrittenLikeHash(stored)) return SameBytes(typed, stored);
  // One crypt only: a setting without its hash, an unknown or a disabled method gives no result
  // equal to the stored text, so such a line opens nothing (and is never taken as plain text).
  std::string phrase = Cp437TextToUtf8(typed);
  const std::string hash = CryptWith(phrase, stored);
  phrase.assign(phrase.size(), ' ');
  return !hash.empty() && SameBytes(hash, stored);
}

std::string UnusablePasswordReason(std::string_view password) {
  if (password.empty()) return "the password is empty";
  // The password box hands over what was typed without blanks at either end.
  if (password.front() == ' ' || password.back() == ' ') return "the password begins or ends with a blank";
  int characters = 0;
  for (size_t at = 0; at < password.size(); ++characters) {
    const Utf8Sequence character = ReadUtf8Sequence(password.substr(at));
    if (!character.Complete()) return "the password is not UTF-8 text";
    at += character.length;
    // Keys that type a character of the set; the PC's symbols for the control codes are none.
    const int byte = UnicodeToCp437(character.codePoint);
    if (byte < 0x20 || byte == 0x7F || Cp437ToUnicode(uint8_t(byte)) != character.codePoint)
      return "the password holds a character the menus cannot take (one beyond the PC's character set, or a control code)";
  }
  if (characters > kPasswordLength)
    return "the password is longer than " + std::to_string(kPasswordLength) + " characters";
  return "";
}

bool HashPassword(const std::string& password, std::string& hash, std::string& error) {
  char setting[CRYPT_GENSALT_OUTPUT_SIZE];
  // No prefix: crypt's preferred method; no random bytes given: crypt takes them from the system.
  if (!crypt_gensalt_rn(nullptr, 0, nullptr, 0, setting, int(sizeof setting))) {
    error = std::string("no salt: ") + std::strerror(errno);
    return false;
  }
  hash = CryptWith(password, setting);
  if (hash.empty() || hash[0] == '*') {
    error = std::string("crypt failed: ") + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace velmora
