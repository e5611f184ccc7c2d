// VELMORA.CNF: the record's layout and round trip, the upgrade, corrupt files, attributes, keys.
#include "shell/settings_file.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "console/dos_services.h"
#include "console/mouse.h"
#include "console/text_utils.h"
#include "dialogic/engine.h"
#include "platform/keys.h"
#include "platform/program_end.h"
#include "runwide/program_paths.h"
#include "runwide/settings.h"
#include "support/boxes_test.h"
#include "support/temp_drives.h"
#include "support/untrusted_files.h"

namespace velmora {
namespace {

// Checks how a 256-byte configuration record is saved, loaded, upgraded and refused, using real
// files on temporary drives. The code under test passes its values through the shared
// TheSettings() object, so the round-trip tests save a known Settings, put the defaults back and
// load: what they compare must then come from the file. Scrambled() turns file bytes into the
// plain record and back, which lets a test inspect or plant single fields. Paths that end the
// program throw ProgramEnd, and RunToEnd() turns that into an exit code. Two derived fixtures also
// press Enter in the windows shown on the way out.
const std::string kConfig = "C:\\VELMORA.CNF";

class ConfigFileTest : public BoxesTest {
 protected:
  void SetUp() override {
    BoxesTest::SetUp();
    // A key variable set outside the tests would replace the built-in key, so both are removed
    // before anything is saved.
    unsetenv("VELMCNFKEY1");
    unsetenv("VELMCNFKEY2");
  }
  void TearDown() override {
    // The environment belongs to the whole process: keys set by a test would otherwise still be in
    // force for the next one.
    unsetenv("VELMCNFKEY1");
    unsetenv("VELMCNFKEY2");
    BoxesTest::TearDown();
  }

  // The record as the file holds it, and back: the keys in force now.
  static std::string Scrambled(std::string record) {
    // The same two passes serve both directions. This relies on a pass undoing itself when
    // repeated and on the order of the two not mattering. The keys are fetched on each call, so a
    // changed environment variable takes effect at once.
    ScrambleText(record, ConfigScrambleKey(1));
    ScrambleText(record, ConfigScrambleKey(2));
    return record;
  }
  std::string FileRecord() { return Scrambled(drives().Read('C', "VELMORA.CNF")); }
  void WriteRecord(const std::string& record) {
    // Goes round SaveSettings, so a test can plant a record of any length or content.
    drives().Write('C', "VELMORA.CNF", Scrambled(record));
  }

  // Words at 1-based byte positions, low byte first.
  static int Word(const std::string& record, int position) {
    // Position 87 reads record[86] and record[87]. The uint8_t casts keep a byte above 127 from
    // spreading its sign into the other half, and int16_t gives the word its sign back: FE FF
    // reads as -2.
    return int16_t(uint8_t(record[position - 1]) | uint8_t(record[position]) << 8);
  }
  static void PutWord(std::string& record, int position, int value) {
    record[position - 1] = char(value & 0xFF);
    record[position] = char((value >> 8) & 0xFF);
  }

  mode_t Mode() {
    // Zeroed first, so a failed stat is reported and then yields mode 0 instead of stray memory.
    struct stat info {};
    EXPECT_EQ(stat(drives().Host('C', "VELMORA.CNF").c_str(), &info), 0);
    return info.st_mode & 0777;
  }
  // Looks at the owner's write bit instead of trying to write, since root may write to a read-only
  // file.
  bool ReadOnly() { return (Mode() & S_IWUSR) == 0; }
  bool Exists() { return std::filesystem::exists(drives().Host('C', "VELMORA.CNF")); }

  // Runs what must end the program; its exit code, -1 when it returned.
  int RunToEnd(const std::function<void()>& run) {
    try {
      run();
    } catch (const ProgramEnd& end) {
      return end.exitCode;
    }
    // No test here expects -1 as an exit code, so it can stand for a normal return.
    return -1;
  }

  // Every field different from its default and from the others.
  static Settings Distinct() {
    Settings s;
    s.ColourNormal = 31;
    s.ColourHelpLine = 32;
    s.ColourTitleLine = 33;
    s.ColourInactive = 34;
    s.ColourHiliteBar = 35;
    s.ColourHotKey = 36;
    s.ColourHiliteHotKey = 37;
    s.BackgroundColour = 38;
    s.BackgroundChar = 219;
    s.BlankMinutes = 42;
    s.MouseMode = 3;
    s.ScreenLines = 2;
    s.BlankerFlag = 0;
    s.NumLockOffOnEntry = 0;
    s.ResumeEnabled = 0;
    // The text fields have fixed widths, and each literal is filled up to its own: 10 + 40 and 11
    // + 39 make 50 for the passwords, 13 + 67 make 80 for ReservedText, 20 + 14 make 34 for
    // ReservedBlock.
    s.OptionsPassword = "opt secret" + std::string(40, ' ');
    s.ExitPassword = "exit secret" + std::string(39, ' ');
    s.TitleBar = -1;
    s.HelpLines = -1;
    s.Reserved1 = -2;
    // Two unequal bytes, so a swapped byte order would show; -32768 below tests the sign bit.
    s.Reserved2 = 0x1234;
    s.Reserved3 = -32768;
    s.ReservedText = "reserved text" + std::string(67, '.');
    s.Reserved4 = 77;
    s.ReservedBlock = "the block at the end" + std::string(14, '#');
    return s;
  }
};

TEST_F(ConfigFileTest, SavedRecordHasTheLayoutAndLoadsBackUnchanged) {
  const Settings saved = Distinct();
  TheSettings() = saved;
  SaveSettings(kConfig);

  const std::string raw = drives().Read('C', "VELMORA.CNF");
  // Fatal on a wrong size, because the reads below index up to the last byte.
  ASSERT_EQ(raw.size(), 256u);
  EXPECT_EQ(raw.find("secret"), std::string::npos) << "the passwords are scrambled";
  const std::string record = Scrambled(raw);
  struct {
    int position;
    int value;
  } words[] = {{1, -2},    {3, 0x1234}, {5, -32768}, {87, 31},  {89, 34},  {91, 35},  {93, 36},
               {95, 37},   {97, 38},    {99, 219},   {101, 42}, {103, 77}, {105, 3},  {107, 2},
               {109, 0},   {111, 0},    {113, 0},    {215, 32}, {217, 33}, {219, -1}, {221, -1}};
  for (const auto& w : words) EXPECT_EQ(Word(record, w.position), w.value) << "byte " << w.position;
  // The substr offsets count from 0, one less than the positions in the table. The parts fill the
  // record without a gap: 21 words take 42 bytes, and 42 + 80 + 50 + 50 + 34 = 256.
  EXPECT_EQ(record.substr(6, 80), saved.ReservedText);
  EXPECT_EQ(record.substr(114, 50), saved.OptionsPassword);
  EXPECT_EQ(record.substr(164, 50), saved.ExitPassword);
  EXPECT_EQ(record.substr(222, 34), saved.ReservedBlock);

  // Without this reset, a load that did nothing would still pass the comparison.
  TheSettings() = Settings{};
  LoadSettings(kConfig);
  EXPECT_EQ(TheSettings(), saved);
}

TEST_F(ConfigFileTest, AnyRecordLoadedAndSavedAgainKeepsEveryByte) {
  // Reserved data of another writer, and values outside the usual ranges, all survive.
  for (unsigned seed : {1u, 2u, 3u}) {
    // A fixed seed gives the same bytes on each run, so a failure can be repeated from the seed in
    // its message.
    std::mt19937 random(seed);
    std::string record(256, '\0');
    for (char& c : record) c = char(random());
    // Offset 214 is position 215, the first of the four bytes whose blanks mark missing line
    // colours. Four blanks there by chance would make the load put defaults in their place, and
    // the bytes would differ after the save.
    record[214] = 'x';  // not the blanks of an old file
    WriteRecord(record);
    LoadSettings(kConfig);
    SaveSettings(kConfig);
    EXPECT_EQ(FileRecord(), record) << "seed " << seed;
  }
}

TEST_F(ConfigFileTest, OldFileWithoutLineColoursTakesTheirDefaults) {
  // Bytes 215-218 blank: whatever 219-222 hold, both display flags are off.
  TheSettings() = Distinct();
  SaveSettings(kConfig);
  std::string record = FileRecord();
  record.replace(214, 4, "    ");
  // Both flags are stored as on, so finding them off after the load shows that the stored words
  // were ignored.
  PutWord(record, 219, -1);
  PutWord(record, 221, -1);
  WriteRecord(record);

  TheSettings() = Settings{};
  LoadSettings(kConfig);
  // Starting from Distinct() also proves that the remaining fields still come from the file.
  Settings expected = Distinct();
  expected.ColourHelpLine = 11;
  expected.ColourTitleLine = 15;
  expected.TitleBar = 0;
  expected.HelpLines = 0;
  EXPECT_EQ(TheSettings(), expected);
}

TEST_F(ConfigFileTest, A104ByteFileIsUpgradedAndLoaded) {
  // The old layout ends with the ninth word: 87 + 2 * 8 = 103, which takes bytes 103 and 104.
  std::string old(104, ' ');
  PutWord(old, 1, 5);
  old.replace(6, 13, "from old file");
  const int oldWords[] = {30, 40, 50, 60, 70, 2, 178, 7, -1};  // ColourNormal .. reserved word
  for (int i = 0; i < 9; ++i) PutWord(old, 87 + 2 * i, oldWords[i]);
  WriteRecord(old);

  // Non-default values beforehand, so a field the upgrade failed to set would show up below.
  TheSettings() = Distinct();
  LoadSettings(kConfig);
  const Settings& s = TheSettings();
  // The upgrade also rewrites the file on disk, at the full length and read-only.
  EXPECT_EQ(drives().Read('C', "VELMORA.CNF").size(), 256u);
  EXPECT_TRUE(ReadOnly());
  EXPECT_EQ(s.Reserved1, 5);
  EXPECT_EQ(s.ReservedText.substr(0, 13), "from old file");
  const int loaded[] = {s.ColourNormal,       s.ColourInactive,   s.ColourHiliteBar,
                        s.ColourHotKey,       s.ColourHiliteHotKey, s.BackgroundColour,
                        s.BackgroundChar,     s.BlankMinutes,     s.Reserved4};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(loaded[i], oldWords[i]) << "old word " << i + 1;
  // These two differ from the 11 and 15 that a 256-byte file with blank line colours gets: the two
  // upgrade paths have separate defaults.
  EXPECT_EQ(s.ColourHelpLine, 23);
  EXPECT_EQ(s.ColourTitleLine, 11);
  EXPECT_EQ(s.MouseMode, 1);
  EXPECT_EQ(s.ScreenLines, 1);
  EXPECT_EQ(s.BlankerFlag, -1);
  EXPECT_EQ(s.NumLockOffOnEntry, -1);
  EXPECT_EQ(s.ResumeEnabled, -1);
  EXPECT_EQ(s.OptionsPassword, std::string(50, ' '));
  EXPECT_EQ(s.ExitPassword, std::string(50, ' '));
  EXPECT_EQ(s.TitleBar, 0);
  EXPECT_EQ(s.HelpLines, 0);
  EXPECT_EQ(s.ReservedBlock, std::string(34, ' '));
}

TEST_F(ConfigFileTest, AFileOfAnyOtherLengthIsCorruptAndDeleted) {
  // One byte either side of the current length, an empty file, and one byte more than the old
  // length of 104.
  for (int size : {255, 257, 0, 105}) {
    drives().Write('C', "VELMORA.CNF", std::string(size_t(size), 'c'));
    // Deleting has to work although the file carries the read-only attribute.
    SetAttributes(kConfig, kAttrReadOnly);
    EXPECT_EQ(RunToEnd([] { LoadSettings(kConfig); }), 1) << size << " bytes";
    EXPECT_EQ(Row(1), "Configuration file corrupt....") << size << " bytes";
    EXPECT_EQ(Row(2), "");
    EXPECT_FALSE(Exists()) << size << " bytes";
    EXPECT_EQ(machine().exitCode, 1);
  }
}

TEST_F(ConfigFileTest, ReadOnlyBetweenAccessesOwnerOnlyAlways) {
  TheSettings() = Distinct();
  SaveSettings(kConfig);
  EXPECT_EQ(Mode(), 0400) << "read-only, and no one else may read the passwords";

  // A file another tool left writable is read-only after a load ...
  std::filesystem::permissions(drives().Host('C', "VELMORA.CNF"),
                               std::filesystem::perms(0644));
  // Mode 0644 lets others read but not write, so this file is loaded, unlike those
  // UntrustedConfigTest plants.
  LoadSettings(kConfig);
  EXPECT_TRUE(ReadOnly());
  // ... and owner-only after a save, which works on the read-only file.
  TheSettings().ColourNormal = 30;
  SaveSettings(kConfig);
  EXPECT_EQ(Mode(), 0400);
  TheSettings() = Settings{};
  LoadSettings(kConfig);
  EXPECT_EQ(TheSettings().ColourNormal, 30);
  EXPECT_EQ(Mode(), 0400);
}

TEST_F(ConfigFileTest, ScrambleKeysComeFromTheEnvironment) {
  const std::string builtIn1 = ConfigScrambleKey(1), builtIn2 = ConfigScrambleKey(2);
  EXPECT_EQ(builtIn1.size(), 37u);
  EXPECT_EQ(builtIn2.size(), 42u);
  EXPECT_NE(builtIn1, builtIn2);

  setenv("VELMCNFKEY1", "our site's first key", 1);
  setenv("VELMCNFKEY2", "and its second", 1);
  TheSettings() = Distinct();
  SaveSettings(kConfig);
  std::string withSiteKeys = drives().Read('C', "VELMORA.CNF");
  // Unscrambling with the literal texts, not through ConfigScrambleKey, shows that the variables'
  // own text is the key.
  ScrambleText(withSiteKeys, "our site's first key");
  ScrambleText(withSiteKeys, "and its second");
  EXPECT_EQ(Word(withSiteKeys, 87), 31);
  EXPECT_EQ(withSiteKeys.substr(114, 10), "opt secret");
  TheSettings() = Settings{};
  LoadSettings(kConfig);
  EXPECT_EQ(TheSettings(), Distinct());

  // A key ScrambleText would not use falls back to the built-in one, never to no scrambling.
  setenv("VELMCNFKEY1", "", 1);
  // One character over the longest key allowed; the empty key above is the other end of the range.
  setenv("VELMCNFKEY2", std::string(kMaxScrambleKey + 1, 'k').c_str(), 1);
  EXPECT_EQ(ConfigScrambleKey(1), builtIn1);
  EXPECT_EQ(ConfigScrambleKey(2), builtIn2);
}

TEST_F(ConfigFileTest, DefaultColoursFollowTheDisplay) {
  struct Case {
    Adapter adapter;
    bool mono;
    int hiliteBar, hotKey, background, fill;
  } cases[] = {
      {Adapter::Vga, false, 11, 113, 1, 176},
      {Adapter::Cga, false, 11, 113, 1, 176},
      {Adapter::VgaMono, false, 11, 113, 1, 176},
      {Adapter::Mda, true, 7, 127, 7, 177},
      {Adapter::Hercules, true, 7, 127, 7, 177},
  };
  for (const Case& c : cases) {
    Reset(c.adapter);
    TheSettings() = Distinct();
    // The result tells a monochrome display from a colour one, and VgaMono counts as colour here.
    EXPECT_EQ(DefaultColours(), c.mono) << int(c.adapter);
    const Settings& s = TheSettings();
    const int got[] = {s.ColourNormal,       s.ColourInactive, s.ColourHiliteBar,
                       s.ColourHotKey,       s.ColourHiliteHotKey, s.BackgroundColour,
                       s.BackgroundChar,     s.ColourHelpLine, s.ColourTitleLine};
    // In the same order as got. The entries written as plain numbers are the same on all five
    // displays.
    const int want[] = {112, 120, c.hiliteBar, c.hotKey, 15, c.background, c.fill, 11, 15};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(got[i], want[i]) << int(c.adapter) << " field " << i;
    EXPECT_EQ(s.BlankMinutes, 42) << "only the colours change";
  }
}

// Fixture for errors that open a help window before ending. The idle handler supplies the key that
// window waits for and copies the screen first, because the final messages are read from the
// screen afterwards.
class ConfigFatalTest : public ConfigFileTest {
 protected:
  // Runs to the end, closing the help window FatalExit opens; keeps what it showed.
  int RunFatal(const std::function<void()>& run) {
    host().WhenIdle([&] {
      for (int row = 1; row <= 25; ++row) helpScreen += Row(row) + "\n";
      host().Key(CharKey('\r'));
    });
    return RunToEnd(run);
  }
  std::string helpScreen;
};

TEST_F(ConfigFatalTest, UpgradeThatCannotOpenFindsItsTopicWhateverThePath) {
  std::filesystem::copy_file(std::string(VELMORA_SOURCE_DIR) + "/examples/SYSTEM.HLP",
                             drives().Host('C', "SYSTEM.HLP"));
  const std::string name = "D:\\CFG\\VELMORA.CNF";  // path 5 D:\CFG\, the file gone meanwhile
  // D:\CFG is never created, so opening fails on the path and not on the file name.
  EXPECT_EQ(RunFatal([&] { CnfUpgrade(name); }), kErrPathNotFound);
  EXPECT_NE(helpScreen.find("The shell found a configuration file in the older"),
            std::string::npos)
      << helpScreen;
  // The message keeps the full path, while the topic in SYSTEM.HLP starts with the bare
  // VELMORA.CNF. Finding its text above shows that the lookup leaves the path out.
  EXPECT_EQ(Row(2), "%D:\\CFG\\VELMORA.CNF FATAL ERROR: CnfUpgrade() FOpen() *> Path not found");
}

TEST_F(ConfigFatalTest, LoadThatCannotOpenOrSaveThatCannotWriteEndsThroughTheFatalExit) {
  struct Case {
    const char* name;
    std::function<void()> run;
    int code;
    const char* detail;
  } cases[] = {
      {"load", [] { LoadSettings("C:\\VELMORA.CNF"); }, kErrFileNotFound, "File not found"},
      {"save", [] { SaveSettings("C:\\NOSUCH\\VELMORA.CNF"); }, kErrPathNotFound,
       "Path not found"},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh machine and empty drives, so C: holds no configuration file for the
    // load to find.
    Reset(Adapter::Vga);
    TempDrives tree;
    ResetForBoxes();
    EXPECT_EQ(RunFatal(c.run), c.code) << c.name;
    EXPECT_EQ(Row(2), std::string("%Error Handling VELMORA.CNF *> ") + c.detail) << c.name;
  }
}

// The configuration holds the passwords and the options: one someone else could have written
// is refused with a box naming it and why, before anything of it is taken or rewritten.
class UntrustedConfigTest : public ConfigFileTest {
 protected:
  // Plants a file, spoils it in the given way and expects the load to stop with access denied,
  // once for each record length.
  void ExpectRefused(const UntrustedWay& way) {
    struct Case {
      const char* name;
      size_t size;  // 104: the older layout, which a load would upgrade and save over
    } cases[] = {{"a record", 256}, {"an old record", 104}};
    for (const Case& c : cases) {
      const std::string what = std::string(c.name) + ", " + way.name;
      // The file of the previous round still has its altered mode or owner, so it is removed
      // before a new one is written.
      std::filesystem::remove(drives().Host('C', "VELMORA.CNF"));
      if (c.size == 256) {
        TheSettings() = Distinct();
        SaveSettings(kConfig);
      } else {
        WriteRecord(std::string(c.size, ' '));
      }
      // Applied last, since a save would set the file back to owner-only.
      way.apply(drives().Host('C', "VELMORA.CNF"));
      const std::string planted = drives().Read('C', "VELMORA.CNF");
      TheSettings() = Settings{};
      std::string refusalScreen;
      // Two waits follow each other: the refusal box, then the help window. The second handler is
      // set from inside the first, after its key, so each Enter answers its own window.
      host().WhenIdle([&] {
        for (int row = 1; row <= 25; ++row) refusalScreen += Row(row) + "\n";
        host().Key(CharKey('\r'));
        host().WhenIdle([&] { host().Key(CharKey('\r')); });  // the fatal exit's help window
      });
      EXPECT_EQ(RunToEnd([] { LoadSettings(kConfig); }), kErrAccessDenied) << what;
      EXPECT_NE(refusalScreen.find("FILE NOT TRUSTED: C:\\VELMORA.CNF"), std::string::npos)
          << what << "\n" << refusalScreen;
      EXPECT_NE(refusalScreen.find(std::string("Not used: ") + way.reason), std::string::npos)
          << what << "\n" << refusalScreen;
      EXPECT_EQ(Row(2), "%Error Handling VELMORA.CNF *> Access denied") << what;
      EXPECT_EQ(TheSettings(), Settings{}) << what << ": nothing of the file is taken";
      // For the 104-byte file this proves that the check comes before the upgrade, which would
      // have grown it to 256 bytes.
      EXPECT_EQ(drives().Read('C', "VELMORA.CNF"), planted) << what << ": the file is left alone";
    }
  }
};

TEST_F(UntrustedConfigTest, AConfigurationOthersMayWriteIsRefused) {
  for (const UntrustedWay& way : kWritableByOthers) ExpectRefused(way);
}

TEST_F(UntrustedConfigTest, AnotherUsersConfigurationIsRefused) {
  // Giving a file to another user takes root rights.
  SKIP_UNLESS_ROOT();
  ExpectRefused(kOwnedByAnotherUser);
}

}  // namespace
}  // namespace velmora
