// The file-load dialog over temporary drives C: and D:: listing, typed names, the list, buttons.
#include "windows/file_load_dialog.h"

#include <gtest/gtest.h>

#include <functional>

#include "console/dos_services.h"
#include "console/keyboard.h"
#include "console/mouse.h"
#include "console/screen.h"
#include "console/timing.h"
#include "platform/keys.h"
#include "support/temp_drives.h"
#include "windows/framed_window.h"

namespace velmora {
namespace {

// Checks the directory listing, the name helpers and the whole dialog against a small tree on
// temporary drives C: and D:, with C:\WORK current. The listing and name tests call their
// functions directly. The dialog tests hand Run a list of steps, and since FileLoadDialog returns
// only when the dialog ends, keys, clicks and looks at the screen all happen inside those steps.
// What a step saw goes into locals captured by reference and is mostly checked after Run returns,
// together with the result and spec_.
std::string Entry(const std::string& name) {
  // Names may have at most 12 characters, the length of an 8.3 name; a longer one would wrap the
  // unsigned subtraction.
  return name + std::string(12 - name.size(), ' ');
}

class FileLoadDialogTest : public DrivesTest {
 protected:
  // The base SetUp comes first because it installs the machine and maps the drives that the later
  // calls use. ChangeDir comes last, when C:\WORK exists. Host names mix upper and lower case so
  // the tests can see which case the dialog gives back.
  void SetUp() override {
    DrivesTest::SetUp();
    int present = 0;
    MouseReset(present);
    drives().MakeDir('C', "work/Alpha");
    drives().MakeDir('C', "work/beta");
    drives().Write('C', "work/b.txt", "b");
    drives().Write('C', "work/A.TXT", "a");
    drives().Write('C', "work/readme", "r");
    drives().Write('C', "work/REPORT.TXT", "report");
    drives().Write('D', "top.txt", "t");
    ChangeDir("C:\\WORK");
  }
  // Runs the dialog; each step runs when the dialog next waits with nothing left to read.
  std::string Run(std::vector<std::function<void()>> steps, std::string spec = "*.*") {
    // The counter and the steps sit behind shared pointers, so every copy of the hook carries on
    // from the same place.
    auto next = std::make_shared<size_t>(0);
    auto shared = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
    std::function<void()> hook = [this, next, shared, &hook] {
      // With the steps used up the hook sends nothing and does not arm itself again, so the last
      // step must give the input that ends the dialog.
      if (*next >= shared->size()) return;
      (*shared)[(*next)++]();
      // The next step looks at the screen only once this step's input has been worked off.
      host().Pause(200'000);
      host().WhenIdle(hook);
    };
    host().WhenIdle(hook);
    std::string result;
    FileLoadDialog("Load a file", spec, result);
    spec_ = spec;
    return result;
  }
  void Keys(const std::string& text) { host().Keys(text); }
  void Key(const KeyStroke& key) { host().Key(key); }
  // The button is held for 30 ms, so press and release arrive as separate events.
  void Click(int row, int col) {
    host().Mouse(row, col, 1);
    host().Pause(30'000);
    host().Mouse(row, col, 0);
  }
  // Reads columns 19 to 73 of row 5. For an all-blank field find_last_not_of gives npos, npos + 1
  // is 0, and the erase leaves an empty string.
  std::string NameField() {
    std::string text = Text(5, 19, 55);
    return text.erase(text.find_last_not_of(' ') + 1);
  }
  std::string spec_;
};

TEST_F(FileLoadDialogTest, ListingOrderDrivesParentDirectoriesFiles) {
  std::vector<std::string> entries;
  int d = 0, files = 0;
  std::string spec = "*.*";
  ASSERT_EQ(ReadDirectoryList('D', spec, entries, d, files), 0);
  EXPECT_EQ(spec, "C:\\WORK\\*.*");
  // Three drives, "..", ALPHA and BETA make 6; with the 4 files and the empty entry at index 0 the
  // list has 11 entries.
  EXPECT_EQ(d, 6);
  EXPECT_EQ(files, 4);
  const std::vector<std::string> expected{"",           Entry("[-A-]"), Entry("[-C-]"), Entry("[-D-]"),
                                          Entry(".."),  Entry("ALPHA"), Entry("BETA"),  Entry("a.txt"),
                                          Entry("b.txt"), Entry("readme"), Entry("report.txt")};
  EXPECT_EQ(entries, expected);

  spec = "D:\\*.*";
  ASSERT_EQ(ReadDirectoryList('D', spec, entries, d, files), 0) << DosErrorNumber();
  EXPECT_EQ(spec, "D:\\*.*");
  spec = "C:\\*.*";
  ASSERT_EQ(ReadDirectoryList('D', spec, entries, d, files), 0);
  EXPECT_EQ(d, 4);  // three drives and WORK, no ".." at a root
  // Index 0 is the empty entry and 1 to 3 are the drives, so the first directory is at 4.
  EXPECT_EQ(entries[4], Entry("WORK"));

  // One floppy drive: B: is refused and the list stays as it was.
  const std::vector<std::string> before = entries;
  spec = "b:\\*.*";
  EXPECT_NE(ReadDirectoryList('D', spec, entries, d, files), 0);
  EXPECT_EQ(entries, before);
}

// DirPart keeps the closing backslash or colon, so directory and name join again without a
// separator. FullPath fills in the current directory of the drive named: C:\WORK for C:, the root
// for D:.
TEST_F(FileLoadDialogTest, NameOperations) {
  EXPECT_EQ(DirPart("D:\\DOCS\\*.TXT"), "D:\\DOCS\\");
  EXPECT_EQ(NamePart("D:\\DOCS\\*.TXT"), "*.TXT");
  EXPECT_EQ(DirPart("D:X.TXT"), "D:");
  EXPECT_EQ(DirPart("X.TXT"), "");
  std::string name = "REPORT.TXT";
  FullPath(name);
  EXPECT_EQ(name, "C:\\WORK\\REPORT.TXT");
  name = "D:TOP.TXT";
  FullPath(name);
  EXPECT_EQ(name, "D:\\TOP.TXT");
}

// A typed directory does not end the dialog: it is listed with the old pattern added, so a second
// step has to leave with Esc.
TEST_F(FileLoadDialogTest, TypedDriveRootListsItWithThePattern) {
  std::string shown;
  const std::string result = Run({[&] { Keys("D:\\\r"); }, [&] {
                                    shown = NameField();
                                    Key(CharKey(27));
                                  }});
  EXPECT_EQ(shown, "D:\\*.*");
  EXPECT_EQ(result, "");
  EXPECT_EQ(spec_, "D:\\*.*");
}

TEST_F(FileLoadDialogTest, TypedNameGetsThePatternsExtensionAndItsFullPath) {
  EXPECT_EQ(Run({[&] { Keys("report\r"); }}, "*.TXT"), "C:\\WORK\\REPORT.TXT");
}

// A typed name comes back only as a file that exists, in the form the list gives it.
TEST_F(FileLoadDialogTest, ATypedNameComesBackAsTheFileItNames) {
  drives().Write('C', "etc/hostname", "h");
  drives().Write('C', "etc/notes.txt", "n");
  const std::string cHost = drives().Host('C').string(), dHost = drives().Host('D').string();
  struct Case {
    const char* name;
    std::string pattern, typed, result;  // result "": "File Not Found!", then Esc
  } cases[] = {
      {"a name without extension under *.*", "*.*", "C:\\ETC\\HOSTNAME", "C:\\ETC\\HOSTNAME"},
      {"found as typed before the pattern's extension", "*.TXT", "readme", "C:\\WORK\\README"},
      {"the pattern's extension when that gives a file", "*.TXT", "report", "C:\\WORK\\REPORT.TXT"},
      {"a wildcard extension is never added", "*.T?T", "report", ""},
      {"a relative path made absolute", "*.*", "..\\ETC\\notes.txt", "C:\\ETC\\NOTES.TXT"},
      {"a host path inside drive C:", "*.*", cHost + "/etc/hostname", "C:\\ETC\\HOSTNAME"},
      {"a host path inside drive D:", "*.*", dHost + "/top.txt", "D:\\TOP.TXT"},
      {"a host path outside every drive", "*.*", "/etc/hostname", ""},
      {"a missing host file inside a drive", "*.*", cHost + "/etc/nothere", ""},
  };
  for (const Case& c : cases) {
    // Every case starts in C:\WORK, so relative names such as ..\ETC\notes.txt do not depend on
    // the run before.
    ChangeDir("C:\\WORK");
    // Host paths contain the temporary directory, whose length varies; 55 is the width of the name
    // field as NameField reads it.
    ASSERT_LE(c.typed.size(), 55u) << c.name;
    bool boxSeen = false;
    std::vector<std::function<void()>> steps{[&] { Keys(c.typed + "\r"); }};
    // A refused name takes two more steps: Enter closes the message box, then Esc closes the
    // dialog, which is still open.
    if (c.result.empty()) {
      steps.push_back([&] {
        boxSeen = Row(12).find("File Not Found!") != std::string::npos;
        Keys("\r");
      });
      steps.push_back([&] { Key(CharKey(27)); });
    }
    EXPECT_EQ(Run(steps, c.pattern), c.result) << c.name << ": " << c.typed;
    // Checked both ways: the box must appear for a refused name and must not for an accepted one.
    EXPECT_EQ(boxSeen, c.result.empty()) << c.name << ": " << c.typed;
  }
}

TEST_F(FileLoadDialogTest, AMissingNameShowsFileNotFoundAndListsThePatternAgain) {
  bool boxSeen = false;
  std::string shown;
  Run({[&] { Keys("nothere.txt\r"); },
       [&] {
         boxSeen = Row(12).find("File Not Found!") != std::string::npos;
         Keys("\r");
       },
       [&] {
         shown = NameField();
         Key(CharKey(27));
       }});
  EXPECT_TRUE(boxSeen);
  EXPECT_EQ(shown, "C:\\WORK\\*.*");
}

// Tab moves from the name field to the list, where "r" goes to readme, listed before report.txt. A
// name picked there gets a closing dot, while the same name typed comes back without one.
TEST_F(FileLoadDialogTest, EnterOnAFileWithoutExtensionAddsADot) {
  const std::string result = Run({[&] {
    Keys("\t");
    host().Pause(50'000);
    Keys("r\r");
  }});
  EXPECT_EQ(result, "C:\\WORK\\README.");
  EXPECT_EQ(spec_, "C:\\WORK\\*.*");
}

// The spec stays "*.*" as passed in, without the full path that picking a file gives it, and no
// key may be left over for the program to read.
TEST_F(FileLoadDialogTest, AltNLoadsNoFileAndTheSpecHoldsThePattern) {
  const std::string result = Run({[&] { Key(AltKey('n')); }});
  EXPECT_EQ(result, kLoadNoFile);
  EXPECT_EQ(spec_, "*.*");
  EXPECT_EQ(KeysWaiting(), 0);
}

TEST_F(FileLoadDialogTest, CancelClickWaitsTwoTicks) {
  uint32_t clicked = 0;
  const std::string result = Run({[&] {
    // Taken before the press is queued, so the difference covers the whole click.
    clicked = TickCount();
    Click(21, 55);
  }});
  EXPECT_EQ(result, "");
  EXPECT_GE(TickCount() - clicked, 2u);
}

TEST_F(FileLoadDialogTest, LoadOnADirectoryOpensIt) {
  std::string shown, listed;
  Run({[&] {
         Keys("\t");
         host().Pause(50'000);
         Keys("a");  // ALPHA, the first entry starting with A after ".."
       },
       [&] { Click(21, 24); },
       [&] {
         shown = NameField();
         // The list starts at row 9 with [-A-], so row 12 is its fourth entry.
         listed = Row(12);  // [-A-], [-C-], [-D-], then ".."
         Key(CharKey(27));
       }});
  EXPECT_EQ(shown, "C:\\WORK\\ALPHA\\*.*");
  EXPECT_NE(listed.find(".."), std::string::npos);
}

// The whole screen is compared as character and attribute words, so a shadow left behind at column
// 77, just outside the frame, would show as well.
TEST_F(FileLoadDialogTest, TheWindowAndItsRestore) {
  std::vector<uint16_t> before;
  for (int i = 0; i < 80 * 25; ++i) before.push_back(TheMachine().VideoWord(i));
  Run({[&] {
    EXPECT_EQ(Char(3, 5), 0xDB);
    EXPECT_EQ(Char(22, 76), 0xDB);
    // The title with its blanks is 13 wide, so starting 6 columns before 41 centres it there.
    EXPECT_EQ(Text(3, 41 - 6, 13), " Load a file ");
    EXPECT_EQ(Attr(3, 36), kWinTitle);
    EXPECT_EQ(Text(5, 7, 11), "File Name: ");
    EXPECT_EQ(Text(21, 21, 8), "< Load >");
    EXPECT_EQ(Text(21, 51, 10), "< Cancel >");
    EXPECT_EQ(Attr(21, 22), kWinFocus);
    EXPECT_EQ(Text(9, 9, 5), "[-A-]");
    EXPECT_EQ(Text(12, 9, 2), "..");
    EXPECT_EQ(Attr(12, 9), kWinFrame);  // the current entry
    EXPECT_EQ(Attr(10, 77), kWinShadow);
    Key(CharKey(27));
  }});
  std::vector<uint16_t> after;
  for (int i = 0; i < 80 * 25; ++i) after.push_back(TheMachine().VideoWord(i));
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace velmora
