// DOS names of host files: valid 8.3 names, stable NAME~N.EXT aliases, DOS wildcard matching.
#include "platform/dos/dos_names.h"

#include <set>

namespace velmora {

namespace {

constexpr int kBaseLength = 8;
constexpr int kExtLength = 3;
constexpr int kAliasLead = 2;  // characters of the host name kept in front of the hash

bool ValidNameChar(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(char(c)) != std::string_view::npos;
}

char UpperChar(char c) {
  return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// The 11-character FCB form of a name or a pattern: base and extension padded with blanks,
// a "*" turned into "?" up to the end of its field.
std::string FcbForm(std::string_view name) {
  std::string fcb(kBaseLength + kExtLength, ' ');
  size_t dot = name.find('.');
  std::string_view fields[2] = {name.substr(0, dot),
                                dot == std::string_view::npos ? "" : name.substr(dot + 1)};
  const int widths[2] = {kBaseLength, kExtLength};
  int at = 0;
  for (int f = 0; f < 2; ++f) {
    std::string_view field = fields[f];
    for (int i = 0; i < widths[f] && i < int(field.size()); ++i) {
      if (field[i] == '*') {
        for (int j = i; j < widths[f]; ++j) fcb[at + j] = '?';
        break;
      }
      fcb[at + i] = UpperChar(field[i]);
    }
    at += widths[f];
  }
  return fcb;
}

// What a name that is no 8.3 name keeps in its alias: valid characters upper-cased, blanks and
// dots dropped, anything else (a UTF-8 character as a whole) as "_".
std::string AliasPart(std::string_view part, size_t limit) {
  std::string out;
  for (unsigned char c : part) {
    if (out.size() >= limit) break;
    if (c == ' ' || c == '.' || (c & 0xC0) == 0x80) continue;
    out += ValidNameChar(c) ? UpperChar(char(c)) : '_';
  }
  return out;
}

// FNV-1a over the host name's bytes, folded to 16 bits: the same on every machine and run.
uint16_t NameHash(std::string_view host) {
  uint32_t hash = 2166136261u;
  for (unsigned char c : host) hash = (hash ^ c) * 16777619u;
  return uint16_t(hash ^ hash >> 16);
}

std::string MakeAlias(std::string_view host, const std::set<std::string>& taken) {
  std::string_view name = host.substr(std::min(host.find_first_not_of('.'), host.size()));
  size_t dot = name.rfind('.');
  std::string base = AliasPart(name.substr(0, dot), kAliasLead);
  std::string ext =
      dot == std::string_view::npos ? "" : AliasPart(name.substr(dot + 1), kExtLength);
  if (base.empty()) base = "_";
  static constexpr char kHex[] = "0123456789ABCDEF";
  uint16_t hash = NameHash(host);
  for (int shift = 12; shift >= 0; shift -= 4) base += kHex[(hash >> shift) & 0xF];
  for (int n = 1;; ++n) {
    std::string tail = "~" + std::to_string(n);
    std::string candidate = base.substr(0, kBaseLength - tail.size()) + tail;
    if (!ext.empty()) candidate += "." + ext;
    if (!taken.count(candidate)) return candidate;
  }
}

}  // namespace

bool IsValid83(std::string_view name) {
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > kBaseLength || ext.size() > kExtLength) return false;
  if (dot != std::string_view::npos && ext.empty()) return false;
  for (unsigned char c : base)
    if (!ValidNameChar(c)) return false;
  for (unsigned char c : ext)
    if (!ValidNameChar(c)) return false;
  return true;
}

std::string UpperAscii(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = UpperChar(c);
  return out;
}

bool HasWildcards(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

bool MatchesWildcard(std::string_view pattern, std::string_view dosName) {
  std::string p = FcbForm(pattern);
  std::string n = FcbForm(dosName);
  for (size_t i = 0; i < p.size(); ++i)
    if (p[i] != '?' && p[i] != n[i]) return false;
  return true;
}

std::string_view WithoutFinalDot(std::string_view part) {
  if (part.size() >= 2 && part.back() == '.' && part.find('.') == part.size() - 1)
    part.remove_suffix(1);
  return part;
}

std::vector<std::string> AssignDosNames(const std::vector<std::string>& hostNames,
                                        GivenAliases* given) {
  std::vector<std::string> dosNames(hostNames.size());
  std::set<std::string> taken;
  // Plain names first, so an alias never takes a name that a host file has as it is.
  for (size_t i = 0; i < hostNames.size(); ++i) {
    if (!IsValid83(hostNames[i])) continue;
    std::string upper = UpperAscii(hostNames[i]);
    if (taken.insert(upper).second) dosNames[i] = upper;
  }
  // An alias given before stays with its file, so a name kept from a listing still reaches it.
  if (given) {
    for (size_t i = 0; i < hostNames.size(); ++i) {
      if (!dosNames[i].empty()) continue;
      auto it = given->find(hostNames[i]);
      if (it != given->end() && taken.insert(it->second).second) dosNames[i] = it->second;
    }
  }
  for (size_t i = 0; i < hostNames.size(); ++i) {
    if (!dosNames[i].empty()) continue;
    dosNames[i] = MakeAlias(hostNames[i], taken);
    taken.insert(dosNames[i]);
    if (given) (*given)[hostNames[i]] = dosNames[i];
  }
  return dosNames;
}

}  // namespace velmora
