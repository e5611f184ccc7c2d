// The configuration file VELMORA.CNF: the 256-byte record, its scrambling, load, upgrade, save.
#include "runwide/config_file.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/dos_services.h"
#include "console/text_utils.h"
#include "runwide/settings.h"
#include "runwide/shell_strings.h"

namespace velmora {

namespace {

constexpr int kRecordSize = 256;
constexpr int kOldRecordSize = 104;  // the layout before the options and passwords came

// The built-in keys; a site may choose its own through the environment.
constexpr std::string_view kBuiltInKey1 = "Velmora keeps its colours on the disk";
constexpr std::string_view kBuiltInKey2 = "and scrambles them twice, so none reads it";
constexpr const char* kKeyVariables[] = {"", "VELMCNFKEY1", "VELMCNFKEY2"};
static_assert(kBuiltInKey1.size() == 37 && kBuiltInKey2.size() == 42);

constexpr int kAttrNormal = 0;

// Where each field lives in the record: 0-based offsets, words little-endian.
struct WordField {
  int offset;
  int Settings::*field;
};
constexpr WordField kWordFields[] = {
    {0, &Settings::Reserved1},
    {2, &Settings::Reserved2},
    {4, &Settings::Reserved3},
    {86, &Settings::ColourNormal},
    {88, &Settings::ColourInactive},
    {90, &Settings::ColourHiliteBar},
    {92, &Settings::ColourHotKey},
    {94, &Settings::ColourHiliteHotKey},
    {96, &Settings::BackgroundColour},
    {98, &Settings::BackgroundChar},
    {100, &Settings::BlankMinutes},
    {102, &Settings::Reserved4},
    {104, &Settings::MouseMode},
    {106, &Settings::ScreenLines},
    {108, &Settings::BlankerFlag},
    {110, &Settings::NumLockOffOnEntry},
    {112, &Settings::ResumeEnabled},
    {214, &Settings::ColourHelpLine},
    {216, &Settings::ColourTitleLine},
    {218, &Settings::TitleBar},
    {220, &Settings::HelpLines},
};
struct TextField {
  int offset;
  int width;
  std::string Settings::*field;
};
constexpr TextField kTextFields[] = {
    {6, 80, &Settings::ReservedText},
    {114, 50, &Settings::OptionsPassword},
    {164, 50, &Settings::ExitPassword},
    {222, 34, &Settings::ReservedBlock},
};
// Bytes 215-218 (help and title line colours) are blanks in a file written before them.
constexpr int kLineColoursOffset = 214;

// A buffer that held the passwords in the clear is overwritten before it is let go.
void Wipe(std::string& buffer) {
  volatile char* p = buffer.data();
  for (size_t i = 0; i < buffer.size(); ++i) p[i] = 0;
}

void Scramble(std::string& record) {
  ScrambleText(record, ConfigScrambleKey(1));
  ScrambleText(record, ConfigScrambleKey(2));
}

std::string EncodeSettings(const Settings& s) {
  std::string record(kRecordSize, ' ');
  for (const WordField& w : kWordFields) {
    const uint16_t word = uint16_t(s.*w.field);
    record[size_t(w.offset)] = char(word & 0xFF);
    record[size_t(w.offset) + 1] = char(word >> 8);
  }
  for (const TextField& t : kTextFields) {
    const std::string& text = s.*t.field;
    for (int i = 0; i < t.width; ++i)
      record[size_t(t.offset + i)] = i < int(text.size()) ? text[size_t(i)] : ' ';
  }
  return record;
}

// Takes every field that lies wholly within the first `size` bytes of the record.
void DecodeSettings(const std::string& record, int size, Settings& s) {
  for (const WordField& w : kWordFields) {
    if (w.offset + 2 > size) continue;
    const uint8_t low = uint8_t(record[size_t(w.offset)]);
    const uint8_t high = uint8_t(record[size_t(w.offset) + 1]);
    s.*w.field = int16_t(uint16_t(low | high << 8));
  }
  for (const TextField& t : kTextFields) {
    if (t.offset + t.width > size) continue;
    std::string& text = s.*t.field;
    Wipe(text);
    text = record.substr(size_t(t.offset), size_t(t.width));
  }
}

}  // namespace

std::string ConfigScrambleKey(int n) {
  const char* value = std::getenv(kKeyVariables[n == 2 ? 2 : 1]);
  if (value && *value && std::string_view(value).size() <= size_t(kMaxScrambleKey)) return value;
  return std::string(n == 2 ? kBuiltInKey2 : kBuiltInKey1);
}

ConfigStatus ReadSettingsFile(const std::string& configFileName, std::string& distrust) {
  distrust.clear();
  SetAttributes(configFileName, kAttrNormal);
  if (FileSizeByName(configFileName) == kOldRecordSize) {
    const ConfigStatus upgraded = UpgradeSettingsFile(configFileName, distrust);
    if (upgraded != ConfigStatus::Done) return upgraded;
  }

  int handle = -1;
  FOpen(configFileName, handle);
  if (DosErrorFlag()) return ConfigStatus::Failed;
  // The configuration holds the passwords and the options that decide what the user may do:
  // one that someone else could have written is not used.
  if (!FileTrusted(handle, distrust)) return ConfigStatus::Untrusted;

  std::string record(kRecordSize, '\0');
  ReadString(handle, record);
  const bool readFailed = DosErrorFlag();
  const int32_t length = FileLength(handle);
  CloseFile(handle);
  if (readFailed || length != kRecordSize) {
    Wipe(record);
    return ConfigStatus::Corrupt;
  }

  Scramble(record);
  Settings& settings = TheSettings();
  DecodeSettings(record, kRecordSize, settings);
  if (record.compare(kLineColoursOffset, 4, "    ") == 0) {
    settings.ColourHelpLine = 11;
    settings.ColourTitleLine = 15;
    settings.TitleBar = 0;
    settings.HelpLines = 0;
  }

  Wipe(record);
  SetAttributes(configFileName, kAttrReadOnly);
  return ConfigStatus::Done;
}

ConfigStatus WriteSettingsFile(const std::string& configFileName) {
  SetAttributes(configFileName, kAttrNormal);  // a file not there yet is no error here
  std::string record = EncodeSettings(TheSettings());
  Scramble(record);
  // Owner-only: the passwords in it are only scrambled.
  SaveFileAtomically(configFileName, record, true);
  Wipe(record);
  if (DosErrorFlag()) return ConfigStatus::Failed;
  SetAttributes(configFileName, kAttrReadOnly);
  return ConfigStatus::Done;
}

ConfigStatus UpgradeSettingsFile(const std::string& configFileName, std::string& distrust) {
  distrust.clear();
  int handle = -1;
  FOpen(configFileName, handle);
  if (DosErrorFlag()) return ConfigStatus::UpgradeFailed;
  // The configuration holds the passwords and the options that decide what the user may do:
  // one that someone else could have written is not used.
  if (!FileTrusted(handle, distrust)) return ConfigStatus::Untrusted;
  std::string record(kOldRecordSize, '\0');
  ReadString(handle, record);
  const bool readFailed = DosErrorFlag();
  CloseFile(handle);
  if (readFailed) {
    Wipe(record);
    return ConfigStatus::Failed;
  }
  Scramble(record);

  // What the old layout lacks takes the values of a new file, except the line colours.
  Settings& settings = TheSettings();
  settings = Settings{};
  DecodeSettings(record, kOldRecordSize, settings);
  Wipe(record);
  settings.ColourHelpLine = 23;
  settings.ColourTitleLine = 11;

  const ConfigStatus saved = WriteSettingsFile(configFileName);
  if (saved != ConfigStatus::Done) return saved;
  SetAttributes(configFileName, kAttrNormal);
  return ConfigStatus::Done;
}

bool DefaultColours() {
  Settings& s = TheSettings();
  const bool mono = IsMono();
  s.ColourNormal = 112;
  s.ColourInactive = 120;
  s.ColourHiliteBar = mono ? 7 : 11;
  s.ColourHotKey = mono ? 127 : 113;
  s.ColourHiliteHotKey = 15;
  s.BackgroundColour = mono ? 7 : 1;
  s.BackgroundChar = mono ? 177 : 176;
  s.ColourHelpLine = 11;
  s.ColourTitleLine = 15;
  return mono;
}

}  // namespace velmora
