// DOS services over temporary drives C: and D:: error numbers, handles, names, listings, drives.
#include "console/dos_services.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/machine.h"
#include "support/temp_drives.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Services hand back their result as a return value or through a reference, and report failure
// separately in the DOS error number, so the tests check both after a call. Files are put on the
// host side through drives() and reached through DOS names, or the other way round. The host side
// is where the tests see what really happened to a file.
class DosServicesTest : public DrivesTest {};

TEST_F(DosServicesTest, ErrorTexts) {
  struct Case {
    int number;
    const char* text;
  } cases[] = {
      {7, "Out of memory"},       {52, "Bad file number"},
      {53, "File not found"},     {62, "Input past end"},
      {64, "Bad filename"},       {71, "Drive not ready"},
      {77, "Invalid drive spec"}, {84, "Current directory renamed"},
      {87, "Read-only conflict"}, {100, "Insufficient number of elements"},
      {0, "Undefined error"},     {127, "Undefined error"},
      {200, "Undefined error"},   {-1, "Undefined error"},
      {99, "Undefined error"},
  };
  // Numbers without a text of their own give "Undefined error", whether they lie between known
  // ones, such as 99, or outside them, such as -1 and 200.
  for (const Case& c : cases) EXPECT_EQ(ErrorText(c.number), c.text) << c.number;
}

TEST_F(DosServicesTest, ErrorNumberIsClearedBySetDosErrorAndByTheNextService) {
  SetDosError(53);
  EXPECT_EQ(DosErrorFlag(), -1);
  EXPECT_EQ(DosErrorNumber(), 53);
  // A service that succeeds clears the earlier error, so the number must be read before the next
  // call. 622 stands for version 6.22.
  EXPECT_EQ(DosVersion(), 622);
  EXPECT_EQ(DosErrorFlag(), 0);
  SetDosError(53);
  SetDosError(0);
  EXPECT_EQ(DosErrorFlag(), 0);
}

TEST_F(DosServicesTest, NameLengthLimits) {
  // 65 characters is one too many. The name is refused as bad before the question of a missing
  // file arises.
  EXPECT_EQ(FileExists(std::string(65, 'A')), 0);
  EXPECT_EQ(DosErrorNumber(), 64);
  EXPECT_EQ(ErrorText(DosErrorNumber()), "Bad filename");
  // 64 characters is a name like any other: missing, with no error.
  EXPECT_EQ(FileExists("C:\\" + std::string(61, 'A')), 0);
  EXPECT_EQ(DosErrorNumber(), 0);
  // The handle starts at 0, so -1 shows that a failed open writes to it.
  int handle = 0;
  FOpen("", handle);
  EXPECT_EQ(handle, -1);
  EXPECT_EQ(DosErrorNumber(), 64);
}

TEST_F(DosServicesTest, MissingFilesAndPaths) {
  // To the existence test and the count, a missing file is an answer and leaves no error. Calls
  // that need the file report 53. A missing directory gives 76 for both kinds.
  EXPECT_EQ(FileExists("C:\\NOSUCH.TXT"), 0);
  EXPECT_EQ(DosErrorNumber(), 0);
  EXPECT_EQ(CountFiles("C:\\*.TXT"), 0);
  EXPECT_EQ(DosErrorNumber(), 0);
  EXPECT_EQ(FileSizeByName("C:\\NOSUCH.TXT"), -1);
  EXPECT_EQ(DosErrorNumber(), 53);
  int handle = 0;
  FOpen("C:\\NOSUCH.TXT", handle);
  EXPECT_EQ(handle, -1);
  EXPECT_EQ(DosErrorNumber(), 53);
  FOpen("C:\\NODIR\\FILE.TXT", handle);
  EXPECT_EQ(DosErrorNumber(), 76);
  EXPECT_EQ(FileExists("C:\\NODIR\\*.*"), 0);
  EXPECT_EQ(DosErrorNumber(), 76);
  CreateFile("C:\\NODIR\\NEW.TXT");
  EXPECT_EQ(DosErrorNumber(), 76);
  DeleteFile("C:\\NOSUCH.TXT");
  EXPECT_EQ(DosErrorNumber(), 53);
}

TEST_F(DosServicesTest, HandlesWriteSeekReadAndLength) {
  CreateFile("C:\\DATA.BIN");
  ASSERT_EQ(DosErrorNumber(), 0);
  int handle = -1;
  FOpen("C:\\DATA.BIN", handle);
  ASSERT_EQ(DosErrorNumber(), 0);
  EXPECT_EQ(handle, 5);  // 0 to 4 are the standard devices
  WriteString(handle, "Hello, DOS!\r\n");
  EXPECT_EQ(DosErrorNumber(), 0);
  // Eleven characters and the two of the line end.
  EXPECT_EQ(FilePos(handle), 13);
  SeekFile(handle, 7);
  EXPECT_EQ(FileLength(handle), 13);
  EXPECT_EQ(FilePos(handle), 7);  // the length leaves the position alone
  // The length of the buffer sets how many bytes are read. From position 7 these three are "DOS",
  // which leaves the last three for ReadFar.
  std::string buffer(3, ' ');
  ReadString(handle, buffer);
  EXPECT_EQ(buffer, "DOS");
  // The fourth byte stays zero and ends the string for the comparison.
  char far[4] = {};
  ReadFar(handle, far, 3);
  EXPECT_EQ(std::string(far), "!\r\n");
  EXPECT_EQ(AtEof(handle), -1);
  EXPECT_EQ(DosErrorNumber(), 0);
  // One byte is left at position 12, so this is not yet the end; at 13 it was.
  SeekFile(handle, 12);
  EXPECT_EQ(AtEof(handle), 0);
  EXPECT_EQ(FilePos(handle), 12);  // the byte looked at is still to be read
  CloseFile(handle);
  EXPECT_EQ(DosErrorNumber(), 0);
  // The bytes reach the host file unchanged, line end included.
  EXPECT_EQ(drives().Read('C', "DATA.BIN"), "Hello, DOS!\r\n");

  // A closed handle is a bad file number everywhere.
  EXPECT_EQ(FilePos(handle), -1);
  EXPECT_EQ(DosErrorNumber(), 52);
  CloseFile(handle);
  EXPECT_EQ(DosErrorNumber(), 52);
}

TEST_F(DosServicesTest, HandleFailures) {
  // The standard devices' handles are refused by the file services just as an unopened handle is.
  CloseFile(2);
  EXPECT_EQ(DosErrorNumber(), 52);
  EXPECT_EQ(ErrorText(DosErrorNumber()), "Bad file number");
  SeekFile(0, 0);
  EXPECT_EQ(DosErrorNumber(), 52);

  drives().Write('C', "TEN.TXT", "0123456789ABCD");
  int handle = -1;
  FOpen("C:\\TEN.TXT", handle);
  SeekFile(handle, 10);
  // Ten bytes are asked for, but 14 - 10 = 4 are left. Those four are delivered, the rest of the
  // buffer keeps its content, and the call still reports an error.
  std::string buffer = "..........";
  ReadString(handle, buffer);
  EXPECT_EQ(DosErrorNumber(), 62);
  EXPECT_EQ(ErrorText(DosErrorNumber()), "Input past end");
  EXPECT_EQ(buffer, "ABCD......");

  // A length of zero is an error for reads and writes alike, not a call that does nothing.
  std::string empty;
  ReadString(handle, empty);
  EXPECT_EQ(DosErrorNumber(), 83);
  WriteString(handle, "");
  EXPECT_EQ(DosErrorNumber(), 83);
  ReadFar(handle, buffer.data(), 0);
  EXPECT_EQ(DosErrorNumber(), 83);
  CloseFile(handle);

  // FILES=20: fifteen files at once, the sixteenth finds no handle.
  std::vector<int> open;
  // Five of the 20 handles belong to the standard devices, which leaves 15. The same file can be
  // opened repeatedly, and each open takes a handle of its own.
  for (int i = 0; i < 15; ++i) {
    FOpen("C:\\TEN.TXT", handle);
    ASSERT_EQ(DosErrorNumber(), 0) << i;
    open.push_back(handle);
  }
  FOpen("C:\\TEN.TXT", handle);
  EXPECT_EQ(handle, -1);
  EXPECT_EQ(DosErrorNumber(), 78);
  for (int h : open) CloseFile(h);
}

TEST_F(DosServicesTest, ReadOnlyIsDecidedByTheAttributeEvenForRoot) {
  drives().Write('C', "CONFIG.CNF", "keep me");
  SetAttributes("C:\\CONFIG.CNF", kAttrReadOnly);
  ASSERT_EQ(DosErrorNumber(), 0);
  // The attribute is kept on the host as a missing write permission for the owner. Root may write
  // to such a file in spite of it, so the services have to check the attribute themselves.
  EXPECT_EQ(fs::status(drives().Host('C', "CONFIG.CNF")).permissions() & fs::perms::owner_write,
            fs::perms::none);

  CreateFile("C:\\CONFIG.CNF");
  // The same attribute gives different numbers: 87 when creating over the file, 75 when deleting
  // it or writing to it.
  EXPECT_EQ(DosErrorNumber(), 87);
  EXPECT_EQ(ErrorText(DosErrorNumber()), "Read-only conflict");
  DeleteFile("C:\\CONFIG.CNF");
  EXPECT_EQ(DosErrorNumber(), 75);
  EXPECT_EQ(drives().Read('C', "CONFIG.CNF"), "keep me");

  // It still opens for reading; writing through it is refused.
  int handle = -1;
  FOpen("C:\\CONFIG.CNF", handle);
  ASSERT_EQ(DosErrorNumber(), 0);
  std::string buffer(7, ' ');
  ReadString(handle, buffer);
  EXPECT_EQ(buffer, "keep me");
  WriteString(handle, "lost");
  EXPECT_EQ(DosErrorNumber(), 75);
  CloseFile(handle);
  EXPECT_EQ(drives().Read('C', "CONFIG.CNF"), "keep me");

  SetAttributes("C:\\CONFIG.CNF", 0);
  // With the attribute cleared, creating over an existing file empties it.
  CreateFile("C:\\CONFIG.CNF");
  EXPECT_EQ(DosErrorNumber(), 0);
  EXPECT_EQ(drives().Read('C', "CONFIG.CNF"), "");
  // A file cannot be turned into a directory through its attributes.
  SetAttributes("C:\\CONFIG.CNF", kAttrDirectory);
  EXPECT_EQ(DosErrorNumber(), 75);
}

TEST_F(DosServicesTest, MixedCaseAndLongHostNamesThroughDosNames) {
  // Two host files whose names differ in case alone are one name to DOS. The one in upper case
  // keeps the plain name and the other gets an alias.
  drives().Write('C', "Menus/velmora.def", "lower");
  drives().Write('C', "Menus/VELMORA.DEF", "upper");
  drives().Write('C', "Menus/Accounting Menu.def", "long");
  drives().Write('C', "Menus/.profile", "hidden");

  // Element 0 holds the search pattern, and the names go into the elements after it, filled with
  // blanks to the length of the slot.
  std::vector<std::string> list = {"C:\\menus\\*.*", std::string(12, ' '), std::string(12, ' '),
                                   std::string(12, ' '), std::string(14, ' ')};
  EXPECT_EQ(CountFiles(list[0]), 4);
  ReadFileNames(list, 0);
  EXPECT_EQ(DosErrorNumber(), 0);
  EXPECT_EQ(list[1], "PR6839~1    ");
  EXPECT_EQ(list[2], "AC6918~1.DEF");
  EXPECT_EQ(list[3], "VELMORA.DEF ");
  EXPECT_EQ(list[4], "VED201~1.DEF  ");  // a longer slot keeps its length

  struct Case {
    const char* dosName;
    const char* content;
  } cases[] = {
      {"C:\\MENUS\\VELMORA.DEF", "upper"},
      {"c:/menus/velmora.def", "upper"},
      {"C:\\Menus\\VED201~1.DEF", "lower"},
      {"C:\\MENUS\\AC6918~1.DEF", "long"},
      {"C:\\MENUS\\accounting menu.DEF", "long"},
      {"C:\\MENUS\\PR6839~1", "hidden"},
      {"C:\\MENUS\\..\\MENUS\\.\\VELMORA.DEF", "upper"},
      {"C:\\MENUS.\\VELMORA.DEF", "upper"},
  };
  for (const Case& c : cases) {
    int handle = -1;
    FOpen(c.dosName, handle);
    ASSERT_EQ(DosErrorNumber(), 0) << c.dosName;
    std::string buffer(std::string(c.content).size(), ' ');
    ReadString(handle, buffer);
    EXPECT_EQ(buffer, c.content) << c.dosName;
    CloseFile(handle);
  }

  // A new file keeps the name it was given; the name then finds it in any case.
  CreateFile("C:\\MENUS\\NewMenu.def");
  EXPECT_EQ(DosErrorNumber(), 0);
  // The host sees the case as typed, although the DOS side ignores case.
  EXPECT_TRUE(fs::exists(drives().Host('C', "Menus/NewMenu.def")));
  EXPECT_EQ(FileExists("C:\\MENUS\\NEWMENU.DEF"), -1);
  DeleteFile("c:\\menus\\newmenu.def");
  EXPECT_EQ(DosErrorNumber(), 0);
  EXPECT_FALSE(fs::exists(drives().Host('C', "Menus/NewMenu.def")));
}

TEST_F(DosServicesTest, ANameEndingInADotNamesTheFileWithoutExtension) {
  // The file-load dialog appends "." to a name without extension.
  drives().Write('C', "Menus/AB", "four");
  EXPECT_EQ(FileExists("C:\\MENUS\\AB."), -1);
  EXPECT_EQ(DosErrorNumber(), 0);
  EXPECT_EQ(FileSizeByName("c:\\menus\\ab."), 4);
  EXPECT_EQ(DosErrorNumber(), 0);
  int handle = -1;
  FOpen("C:\\MENUS\\AB.", handle);
  ASSERT_EQ(DosErrorNumber(), 0);
  std::string buffer(4, ' ');
  ReadString(handle, buffer);
  EXPECT_EQ(buffer, "four");
  CloseFile(handle);

  // A new file named so gets no dot on the host either.
  CreateFile("C:\\MENUS\\NEW.");
  EXPECT_EQ(DosErrorNumber(), 0);
  EXPECT_TRUE(fs::exists(drives().Host('C', "Menus/NEW")));
  EXPECT_FALSE(fs::exists(drives().Host('C', "Menus/NEW.")));
  DeleteFile("C:\\MENUS\\NEW.");
  EXPECT_EQ(DosErrorNumber(), 0);
  EXPECT_FALSE(fs::exists(drives().Host('C', "Menus/NEW")));
}

TEST_F(DosServicesTest, AnAliasKeepsNamingItsFileWhileNeighboursComeAndGo) {
  drives().Write('C', "Docs/LongFileName.text", "mine");
  drives().Write('C', "Docs/LongFileBefore.text", "before");
  std::vector<std::string> list(4, std::string(12, ' '));
  list[0] = "C:\\DOCS\\LONGFI*.*";
  // Patterns are matched against the DOS alias, not the long host name.
  EXPECT_EQ(CountFiles(list[0]), 0);  // the aliases do not begin with LONGFI
  // The extension in an alias is cut to three letters, so .text is found as TEX.
  list[0] = "C:\\DOCS\\LO*.TEX";
  ReadFileNames(list, 0);
  ASSERT_EQ(DosErrorNumber(), 0);
  const std::string alias = "C:\\DOCS\\LO8D10~1.TEX";
  EXPECT_TRUE(list[1] == "LO8D10~1.TEX" || list[2] == "LO8D10~1.TEX") << list[1] << list[2];

  auto contentOf = [&](const std::string& name) {
    int handle = -1;
    FOpen(name, handle);
    // A failure comes back as text, so that a failed comparison shows the error number. The files
    // must not be empty, because reading into an empty buffer is an error.
    if (DosErrorFlag()) return std::string("error ") + std::to_string(DosErrorNumber());
    std::string buffer(size_t(FileLength(handle)), ' ');
    ReadString(handle, buffer);
    CloseFile(handle);
    return buffer;
  };
  EXPECT_EQ(contentOf(alias), "mine");
  // Neighbours that sort before and after it appear, one goes away: the alias stays.
  drives().Write('C', "Docs/LongFileAardvark.text", "aardvark");
  drives().Write('C', "Docs/LongFileZebra.text", "zebra");
  fs::remove(drives().Host('C', "Docs/LongFileBefore.text"));
  EXPECT_EQ(contentOf(alias), "mine");
  EXPECT_EQ(FileExists(alias), -1);
  // A write through the alias reaches the same file, and so does a delete.
  CreateFile(alias);
  EXPECT_EQ(DosErrorNumber(), 0);
  EXPECT_EQ(drives().Read('C', "Docs/LongFileName.text"), "");
  EXPECT_EQ(drives().Read('C', "Docs/LongFileAardvark.text"), "aardvark");
  DeleteFile(alias);
  EXPECT_EQ(DosErrorNumber(), 0);
  EXPECT_FALSE(fs::exists(drives().Host('C', "Docs/LongFileName.text")));
  EXPECT_TRUE(fs::exists(drives().Host('C', "Docs/LongFileAardvark.text")));
  EXPECT_TRUE(fs::exists(drives().Host('C', "Docs/LongFileZebra.text")));
}

TEST_F(DosServicesTest, ListingsAndWildcards) {
  drives().Write('C', "a.txt", "1");
  drives().Write('C', "B.TXT", "22");
  drives().Write('C', "readme", "333");
  drives().Write('C', ".hidden.txt", "4444");
  drives().MakeDir('C', "SUBDIR");
  drives().MakeDir('C', "other");
  drives().MakeDir('C', ".config");
  drives().MakeDir('C', "dir.txt");

  struct Case {
    // ".hidden.txt" counts as a file, but the directory ".config" is left out of the counts. "*"
    // matches names without an extension, here README, SUBDIR and OTHER, while "*.*" matches all
    // that are listed.
    const char* spec;
    int files;
    int dirs;
  } cases[] = {
      {"C:\\*.*", 4, 3},   {"C:\\*.TXT", 3, 1},  {"C:\\*", 1, 2},     {"C:\\?.TXT", 2, 0},
      {"C:\\B.TXT", 1, 0}, {"C:\\SUBDIR", 0, 1}, {"C:\\*.XYZ", 0, 0}, {"*.*", 4, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CountFiles(c.spec), c.files) << c.spec;
    EXPECT_EQ(CountDirs(c.spec), c.dirs) << c.spec;
    EXPECT_EQ(DosErrorNumber(), 0) << c.spec;
  }
  EXPECT_EQ(FileSizeByName("C:\\B.TXT"), 2);
  EXPECT_EQ(FileSizeByName("C:\\README"), 3);
  EXPECT_EQ(FileExists("C:\\SUBDIR"), 0);  // directories are no files

  // Four slots for three directories: the last one must keep its filler, which shows that the
  // listing stops after the final name.
  std::vector<std::string> list(5, std::string(12, '#'));
  list[0] = "C:\\*.*";
  ReadDirNames(list, 0);
  EXPECT_EQ(DosErrorNumber(), 0);
  EXPECT_EQ((std::vector<std::string>(list.begin() + 1, list.begin() + 4)),
            (std::vector<std::string>{"SUBDIR      ", "DIR.TXT     ", "OTHER       "}));
  EXPECT_EQ(list[4], std::string(12, '#'));

  // Slots too short or too few end the listing with "Buffer too small".
  std::vector<std::string> tooShort = {"C:\\*.TXT", std::string(12, ' '), std::string(11, ' ')};
  // The first slot is filled before the second, one character too short, stops the listing, so
  // names already stored remain valid to read.
  ReadFileNames(tooShort, 0);
  EXPECT_EQ(DosErrorNumber(), 83);
  EXPECT_EQ(tooShort[1], "HIE65F~1.TXT");
  std::vector<std::string> tooFew = {"C:\\*.TXT", std::string(12, ' ')};
  ReadFileNames(tooFew, 0);
  EXPECT_EQ(DosErrorNumber(), 83);

  // A listing that finds nothing reports 53, although the count for the same pattern gives 0
  // without an error.
  std::vector<std::string> none = {"C:\\*.XYZ", std::string(12, ' ')};
  ReadDirNames(none, 0);
  EXPECT_EQ(DosErrorNumber(), 53);
}

TEST_F(DosServicesTest, CurrentDirectoriesPerDrive) {
  drives().MakeDir('C', "Projects/Long Directory Name");
  drives().MakeDir('D', "MENUS");
  EXPECT_EQ(CurrentDir(""), "\\");
  EXPECT_EQ(CurrentDir("c"), "\\");

  // Relative to the root, in any case, and by alias. The current directory is then reported in
  // upper case with the alias.
  ChangeDir("\\projects\\LO2A65~1");
  EXPECT_EQ(DosErrorNumber(), 0);
  EXPECT_EQ(CurrentDir("C"), "\\PROJECTS\\LO2A65~1");
  // The host follows the current drive's directory, so relative names agree.
  EXPECT_EQ(fs::current_path(), fs::canonical(drives().Host('C', "Projects/Long Directory Name")));
  ChangeDir("..");
  EXPECT_EQ(CurrentDir(""), "\\PROJECTS");
  // A root has no parent directory: going above it is a path that is not there, and the
  // current directory stays where it was.
  ChangeDir("..\\..\\..");
  EXPECT_EQ(DosErrorNumber(), 76);
  EXPECT_EQ(CurrentDir(""), "\\PROJECTS");
  ChangeDir("..");
  EXPECT_EQ(DosErrorNumber(), 0);
  EXPECT_EQ(CurrentDir(""), "\\");
  ChangeDir("..");
  EXPECT_EQ(DosErrorNumber(), 76);
  ChangeDir("C:\\..");
  EXPECT_EQ(DosErrorNumber(), 76);
  EXPECT_EQ(CurrentDir(""), "\\");
  // Going above the root is refused inside a longer path too, even though PROJECTS exists.
  EXPECT_EQ(FileExists("C:\\..\\PROJECTS\\*.*"), 0);
  EXPECT_EQ(DosErrorNumber(), 76);

  // A drive letter in the path changes that drive's own directory without selecting the drive, so
  // the host's directory stays on C:.
  ChangeDir("D:MENUS");
  EXPECT_EQ(DosErrorNumber(), 0);
  EXPECT_EQ(CurrentDir("d"), "\\MENUS");
  EXPECT_EQ(CurrentDrive(), 'C');
  EXPECT_EQ(fs::current_path(), fs::canonical(drives().Host('C')));
  drives().Write('D', "MENUS/MAIN.DEF", "x");
  EXPECT_EQ(FileExists("D:MAIN.DEF"), -1);  // relative to D:'s own current directory

  SelectDrive("d");
  EXPECT_EQ(DosErrorNumber(), 0);
  EXPECT_EQ(CurrentDrive(), 'D');
  EXPECT_EQ(fs::current_path(), fs::canonical(drives().Host('D', "MENUS")));
  EXPECT_EQ(FileExists("MAIN.DEF"), -1);

  ChangeDir("C:\\NOWHERE");
  EXPECT_EQ(DosErrorNumber(), 76);
  // A wildcard is not resolved to a directory, although one would match here.
  ChangeDir("C:\\PROJECTS\\*");
  EXPECT_EQ(DosErrorNumber(), 76);
}

TEST_F(DosServicesTest, DrivesInvalidAndWithoutDisk) {
  // The highest drive letter in use, not the number of drives.
  EXPECT_EQ(LastDrive(), 'D');
  // An unknown letter gives 77, while a known drive without a disk gives 71. An empty drive name
  // is a third case, 82.
  EXPECT_EQ(CurrentDir("Q"), "");
  EXPECT_EQ(DosErrorNumber(), 77);
  EXPECT_EQ(ErrorText(DosErrorNumber()), "Invalid drive spec");
  SelectDrive("Q");
  EXPECT_EQ(DosErrorNumber(), 77);
  EXPECT_EQ(CurrentDrive(), 'C');
  SelectDrive("");
  EXPECT_EQ(DosErrorNumber(), 82);

  // A: is the floppy drive with no disk in it: every access is "Drive not ready", no prompt.
  EXPECT_EQ(FileExists("A:\\*.*"), 0);
  EXPECT_EQ(DosErrorNumber(), 71);
  EXPECT_TRUE(TheMachine().dos.criticalFlag);
  EXPECT_EQ(ErrorText(DosErrorNumber()), "Drive not ready");
  EXPECT_EQ(CurrentDir("A"), "");
  EXPECT_EQ(DosErrorNumber(), 71);
  CreateFile("A:\\NEW.TXT");
  EXPECT_EQ(DosErrorNumber(), 71);
  int bps, spc, freeClusters, total;
  DiskFree("a", bps, spc, freeClusters, total);
  EXPECT_EQ(DosErrorNumber(), 71);
  SelectDrive("A");  // selecting it works, as on DOS
  EXPECT_EQ(DosErrorNumber(), 0);
  EXPECT_EQ(CurrentDrive(), 'A');
  // A name without a drive goes to the selected drive, so it now meets the empty floppy drive.
  EXPECT_EQ(FileExists("X.TXT"), 0);
  EXPECT_EQ(DosErrorNumber(), 71);
  EXPECT_EQ(LastDrive(), 'D');
}

TEST_F(DosServicesTest, DiskFree) {
  int bps = 0, spc = 0, freeClusters = 0, total = 0;
  DiskFree("", bps, spc, freeClusters, total);
  EXPECT_EQ(DosErrorNumber(), 0);
  EXPECT_EQ(bps, 512);
  EXPECT_GT(spc, 0);
  EXPECT_GT(total, 0);
  // The cluster counts must fit in 16 bits however large the host's disk is.
  EXPECT_LE(total, 65535);
  EXPECT_LE(freeClusters, total);
  DiskFree("Z", bps, spc, freeClusters, total);
  EXPECT_EQ(DosErrorNumber(), 77);
  // The variables still hold the first call's values, so the zero sum shows that a failed call
  // clears them.
  EXPECT_EQ(bps + spc + freeClusters + total, 0);
}

TEST_F(DosServicesTest, SystemServices) {
  EXPECT_EQ(DosVersion(), 622);
  int floppies = 0, printers = 0, serialPorts = 0;
  Equipment(floppies, printers, serialPorts);
  EXPECT_EQ(floppies, 1);
  EXPECT_EQ(printers, 1);
  EXPECT_EQ(serialPorts, 1);
  SetExitCode(53);
  EXPECT_EQ(TheMachine().exitCode, 53);

  // The test program lies outside the mapped drives until a drive holds its directory.
  EXPECT_EQ(ProgramPath(), "");
  fs::path self = fs::read_symlink("/proc/self/exe");
  // Drives are numbered from A: as 0, so E: is 4.
  TheMachine().dos.MapDrive('E' - 'A', self.parent_path().string());
  std::string path = ProgramPath();
  EXPECT_EQ(path.substr(0, 3), "E:\\") << path;
  // The mapped directory is the one that holds the program, so the path has no further backslash
  // after "E:\".
  EXPECT_EQ(path.find('\\', 3), std::string::npos) << path;
  // The path must work as a DOS name in the other services, even where the program's host name is
  // too long and gets an alias.
  EXPECT_EQ(FileExists(path), -1) << path;
  EXPECT_EQ(FileSizeByName(path), int32_t(fs::file_size(self)));
}

TEST_F(DosServicesTest, SaveFileAtomicallyReplacesTheWholeFileAndLeavesNoTemporaryFile) {
  drives().Write('C', "velmres.fil", "old");
  fs::path host = drives().Host('C', "velmres.fil");
  // The name is given in upper case for a host file in lower case, so the save has to find that
  // file and not add a second one beside it.
  SaveFileAtomically("C:\\VELMRES.FIL", std::string("new contents\r\n"), true);
  ASSERT_EQ(DosErrorFlag(), 0);
  // The existing host file keeps its name; nothing else is left in the directory.
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(drives().Host('C'))) {
    (void)entry;
    ++entries;
  }
  // One entry means that neither a temporary file nor a duplicate in the other case is left.
  EXPECT_EQ(entries, 1);
  EXPECT_EQ(fs::file_size(host), 14u);
  // With true as the last argument, the file ends up readable and writable by its owner alone.
  EXPECT_EQ(fs::status(host).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  SetAttributes("C:\\VELMRES.FIL", kAttrReadOnly);
  // Replacing a file by renaming another over it depends on the directory's permissions, not the
  // file's, so the read-only attribute needs a check of its own. The old 14 bytes must survive.
  SaveFileAtomically("C:\\VELMRES.FIL", "x", true);
  EXPECT_EQ(DosErrorNumber(), kErrAccessDenied);
  EXPECT_EQ(fs::file_size(host), 14u);

  // The file need not exist beforehand.
  SaveFileAtomically("C:\\NEW.BAT", "MENU\r\n", false);
  EXPECT_EQ(DosErrorFlag(), 0);
  EXPECT_TRUE(fs::exists(drives().Host('C', "NEW.BAT")));
}

}  // namespace
}  // namespace velmora
