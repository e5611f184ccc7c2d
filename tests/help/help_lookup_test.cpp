// Help lookup: the chunked search, the line reader, and the topics and windows AutoHelp builds.
#include <string>
#include <vector>

#include "console/dos_services.h"
#include "help/autohelp.h"
#include "support/temp_drives.h"

namespace velmora {
namespace {

// Runs the help functions on files written to temporary drives. Lookup joins lines into bytes,
// LookupBytes stores them as TOPICS.HLP and calls AutoHelp, and the accessors read what it left in
// items and lines. These fields, like firstLine, live as long as the test, so a second lookup
// starts from the results of the first.
class HelpLookupTest : public DrivesTest {
 protected:
  // Opens a help file written with the given bytes; closed when the test ends.
  int Open(const std::string& bytes) {
    // Each call overwrites the same file and the same handle_. A test that opens several files
    // must close each one first, since TearDown knows only the last handle.
    drives().Write('C', "HELP.HLP", bytes);
    FOpen("C:\\HELP.HLP", handle_);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_GE(handle_, 0);
    return handle_;
  }
  void TearDown() override {
    // The handle is closed before the base class cleans up. Tests that close it themselves and do
    // not open another set handle_ to -1, so that it is not closed twice.
    if (handle_ >= 0) CloseFile(handle_);
    DrivesTest::TearDown();
  }

  // AutoHelp on a file written with the given lines (each followed by CR LF).
  int Lookup(const std::vector<std::string>& fileLines, const std::string& pattern, int rows = 25,
             int maxLines = 50) {
    std::string bytes;
    for (const std::string& line : fileLines) bytes += line + "\r\n";
    return LookupBytes(bytes, pattern, rows, maxLines);
  }
  int LookupBytes(const std::string& bytes, const std::string& pattern, int rows = 25,
                  int maxLines = 50) {
    drives().Write('C', "TOPICS.HLP", bytes);
    int status = -1;
    AutoHelp(rows, firstLine, "TOPICS.HLP", pattern, maxLines, 1, status, items, lines);
    return status;
  }

  // AutoHelp describes its window as dialog 1: the window, the list box and the button in entries
  // 1 to 3, then an end marker in entry 4.
  const DialogItem& Window() const { return items[1][1]; }
  const DialogItem& List() const { return items[1][2]; }
  const DialogItem& Button() const { return items[1][3]; }
  // The stored text lines, without their padding.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    // Extra is the index of the first text line and LastLine that of the last, both included. With
    // Extra 50 and LastLine 52 three lines are returned.
    for (int n = List().Extra; n <= List().LastLine; ++n) {
      std::string line = lines[size_t(n)];
      EXPECT_EQ(line.size(), 256u) << "line " << n << " is not padded";
      // For a line of blanks only, find_last_not_of returns npos, and adding 1 wraps to 0, so the
      // whole line is erased and an empty string remains. Blanks that end a help line cannot be
      // told from padding here.
      line.erase(line.find_last_not_of(' ') + 1);
      out.push_back(line);
    }
    return out;
  }

  int handle_ = -1;
  // Goes to AutoHelp by reference and may come back changed: a value below 1 returns as 1.
  int firstLine = 1;
  DialogItems items{};
  ListLines lines = ListLines(51);
};

std::vector<std::string> Numbered(const std::string& stem, int count) {
  std::vector<std::string> out;
  for (int n = 1; n <= count; ++n) out.push_back(stem + std::to_string(n));
  return out;
}

// --- FindInFile ---

TEST_F(HelpLookupTest, FindInFileCases) {
  struct Case {
    const char* name;
    std::string bytes, pattern;
    // Positions count from 1. In "ab%Edit%Edit" the matches start at 3 and 8, so a search from 4
    // skips the first and returns 8.
    int start;
    // 0 comes with notFound set, when the file was searched in vain. -1 comes with notFound clear,
    // when there was nothing to search: the pattern is longer than the file, or the start lies
    // beyond its end, such as 6 in the five bytes of "%Edit".
    int expected;
    bool notFound;
  };
  const Case cases[] = {
      {"first occurrence", "ab%Edit%Edit", "%Edit", 1, 3, false},
      {"from a start position", "ab%Edit%Edit", "%Edit", 4, 8, false},
      {"a start below 1 counts as 1", "%Edit", "%Edit", -5, 1, false},
      {"letter case counts", "%edit%EDIT%Edit", "%Edit", 1, 11, false},
      {"? matches any one character", "%Exit%Edit", "%E?it", 2, 6, false},
      {"a pattern of wildcards fits at the start", "abc", "??", 1, 1, false},
      {"at the last byte", "abc%", "%", 1, 4, false},
      {"not found", "%Editor", "%Edits", 1, 0, true},
      {"pattern longer than the file", "%Ed", "%Edit", 1, -1, false},
      {"start beyond the end", "%Edit", "%Edit", 6, -1, false},
  };
  for (const Case& c : cases) {
    int handle = Open(c.bytes);
    // Starts as the opposite of the expected value, so a search that leaves the flag alone fails
    // the test.
    bool notFound = !c.notFound;
    EXPECT_EQ(FindInFile(handle, c.pattern, c.start, notFound), c.expected) << c.name;
    EXPECT_EQ(notFound, c.notFound) << c.name;
    CloseFile(handle);
    handle_ = -1;
  }
}

TEST_F(HelpLookupTest, FindInFileRefusesAnEmptyFileAndAPendingError) {
  bool notFound = false;
  int handle = Open("");
  EXPECT_EQ(FindInFile(handle, "%", 1, notFound), -1);
  EXPECT_FALSE(notFound);
  CloseFile(handle);
  handle = Open("%Edit");
  // The error is set after the file was opened and the text would match at position 1, so only the
  // pending error can cause the -1.
  SetDosError(kErrFileNotFound);
  EXPECT_EQ(FindInFile(handle, "%Edit", 1, notFound), -1);
}

TEST_F(HelpLookupTest, FindInFileFindsMatchesAcrossEveryChunkBorder) {
  // Three and a half chunks of filler; the pattern is placed at every position around the
  // first and second borders, where one chunk's overlap with the next decides.
  const std::string pattern = "%Border Topic";
  const int width = int(pattern.size());
  std::vector<int> positions;
  // The pattern has 13 characters. Placed at kHelpChunk - 12 it ends with the chunk's last byte;
  // the 12 positions after that split it across the border, and the last two of the loop put it
  // wholly behind.
  for (int p = kHelpChunk - 2 * width; p <= kHelpChunk + 2; ++p) positions.push_back(p);
  // This range begins one width earlier than the first, because chunks that overlap make the
  // second border fall before 2 * kHelpChunk.
  for (int p = 2 * kHelpChunk - 3 * width; p <= 2 * kHelpChunk + 2; ++p) positions.push_back(p);
  for (int position : positions) {
    std::string bytes(size_t(3.5 * kHelpChunk), 'x');
    // Positions count from 1 and string indexes from 0. The filler letter does not occur in the
    // pattern, so no other place can match.
    bytes.replace(size_t(position - 1), pattern.size(), pattern);
    int handle = Open(bytes);
    bool notFound = true;
    EXPECT_EQ(FindInFile(handle, pattern, 1, notFound), position) << "placed at " << position;
    EXPECT_FALSE(notFound);
    CloseFile(handle);
    handle_ = -1;
  }
}

TEST_F(HelpLookupTest, FindInFileReadsNoFurtherThanTheEnd) {
  // A file of exactly two chunks with the pattern missing, then in its last bytes.
  std::string bytes(size_t(2 * kHelpChunk), 'x');
  int handle = Open(bytes);
  bool notFound = false;
  EXPECT_EQ(FindInFile(handle, "%End", 1, notFound), 0);
  EXPECT_TRUE(notFound);
  CloseFile(handle);
  bytes.replace(bytes.size() - 4, 4, "%End");
  handle = Open(bytes);
  // The four bytes of the pattern end at position 2 * kHelpChunk and so start three before it. The
  // error flag must still be 0 afterwards: reaching the end of the file exactly is no error.
  EXPECT_EQ(FindInFile(handle, "%End", 1, notFound), 2 * kHelpChunk - 3);
  EXPECT_EQ(DosErrorFlag(), 0);
}

// --- ReadHelpLine ---

TEST_F(HelpLookupTest, ReadHelpLineSplitsLinesAndLongRuns) {
  const std::string run255(255, 'a'), run256(256, 'b'), run300(300, 'c');
  int handle = Open("one\r\n\r\n" + run255 + "\r\n" + run256 + "\r\n" + run300 + "\r\nlast");
  struct Step {
    std::string line;
    int position;  // after the read
  };
  int32_t position = 1;
  // Each position is that of the next unread byte. "one" and its CR LF are 5 bytes, so reading
  // goes on at 6. A read stops after 256 characters without looking at what follows, so run256
  // leaves its CR LF for the next read, while run300 is split into 256 and 44 characters.
  const Step steps[] = {
      {"one", 6},
      {"", 8},
      {run255, 8 + 257},
      {run256, 8 + 257 + 256},
      {"", 8 + 257 + 258},  // the CR LF after a full run is a line of its own
      {run300.substr(0, 256), 8 + 257 + 258 + 256},
      {run300.substr(256), 8 + 257 + 258 + 302},
      {"last", 8 + 257 + 258 + 302 + 4},  // no CR LF: still a line of its own
      {"", 8 + 257 + 258 + 302 + 4},      // the end: nothing moves
  };
  for (const Step& step : steps) {
    // The read changes position, so the old value is kept for the failure messages.
    const int32_t before = position;
    EXPECT_EQ(ReadHelpLine(handle, position), step.line) << "read at " << before;
    EXPECT_EQ(position, step.position) << "read at " << before;
  }
}

TEST_F(HelpLookupTest, ReadHelpLineTakesLfAloneAsALineEnd) {
  const std::string run255(255, 'a'), run256(256, 'b');
  int handle = Open("one\n\n" + run255 + "\n" + run256 + "\nmixed\r\nlone\rcr\nlast");
  struct Step {
    std::string line;
    int position;  // after the read
  };
  int32_t position = 1;
  // Each line end now counts one byte: "one" ends at 5, and the 255 characters take 256. In
  // "lone\rcr" the CR is part of the text, which makes 7 characters and the LF, 8 bytes in all.
  const Step steps[] = {
      {"one", 5},
      {"", 6},
      {run255, 6 + 256},
      {run256, 6 + 256 + 256},
      {"", 6 + 256 + 257},  // the LF after a full run is a line of its own, as CR LF is
      {"mixed", 6 + 256 + 257 + 7},
      {"lone\rcr", 6 + 256 + 257 + 7 + 8},  // a CR alone ends no help line
      {"last", 6 + 256 + 257 + 7 + 8 + 4},
  };
  for (const Step& step : steps) {
    const int32_t before = position;
    EXPECT_EQ(ReadHelpLine(handle, position), step.line) << "read at " << before;
    EXPECT_EQ(position, step.position) << "read at " << before;
  }
}

// --- AutoHelp: topics ---

TEST_F(HelpLookupTest, FirstOccurrenceWinsWithCaseCounting) {
  // "%Edit" also matches "%Editor" before it; reading starts two bytes past the match.
  ASSERT_EQ(Lookup({"%edit", "lower case", "###", "%Editor", "Editor text", "###", "%Edit",
                    "Edit text", "###"},
                   "%Edit"),
            HelpFound);
  // The match covers "%Edit" of "%Editor". The two bytes skipped after it, which are CR LF behind
  // an exact topic line, are "or" here, so the first line read is the empty rest of the topic
  // line. The caption comes from the pattern without its "%", not from the line found.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"", "Editor text"}));
  EXPECT_EQ(Window().Caption.Trimmed(), "Edit");
}

TEST_F(HelpLookupTest, TopicRules) {
  struct Case {
    const char* name;
    std::vector<std::string> file;
    std::vector<std::string> shown;
  };
  // 79 characters, with the digit 0 as the 70th. A cut one place too early or too late would lose
  // that 0 or show a 1.
  const std::string longLine = std::string(69, 'L') + "0123456789";
  const Case cases[] = {
      {"ends at ###", {"%Topic", "one", "two", "###", "after"}, {"one", "two"}},
      {"without ### runs to the end", {"%Topic", "one", "", "two"}, {"one", "", "two"}},
      {"comments are not shown", {"%Topic", "'note", "one", "'before end", "###"}, {"one"}},
      {"a comment at the end of the file", {"%Topic", "one", "'last"}, {"one"}},
      {"only an exact ### ends it", {"%Topic", "### more", " ###", "###"}, {"### more", " ###"}},
      {"lines are cut to 70", {"%Topic", longLine}, {longLine.substr(0, 70)}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Lookup(c.file, "%Topic"), HelpFound) << c.name;
    EXPECT_EQ(Shown(), c.shown) << c.name;
  }
}

TEST_F(HelpLookupTest, TopicsInAFileOfLfLines) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string pattern;
    std::vector<std::string> shown;
  };
  // Behind a topic line that ends in LF alone just that one byte is skipped; skipping two would
  // turn "one" into "ne". The third case also shows that "###" ends the topic without a line end
  // of its own.
  const Case cases[] = {
      {"LF alone", "%Other\nx\n###\n%Topic\none\ntwo\n###\nafter\n", "%Topic", {"one", "two"}},
      {"CR LF and LF mixed", "%Topic\r\none\ntwo\r\n'note\n###\n", "%Topic", {"one", "two"}},
      {"the topic line's LF, then CR LF", "%Topic\none\r\n###", "%Topic", {"one"}},
      {"a longer topic line first", "%Editor\nEditor text\n###\n%Edit\nEdit\n", "%Edit",
       {"", "Editor text"}},
      {"read from inside the topic line", "%Edit menus\ntext\n", "%Edit", {"enus", "text"}},
      {"no line end after the text", "%Topic\none\nlast", "%Topic", {"one", "last"}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(LookupBytes(c.bytes, c.pattern), HelpFound) << c.name;
    EXPECT_EQ(Shown(), c.shown) << c.name;
  }
}

TEST_F(HelpLookupTest, ALastLineWithoutLineEndIsShown) {
  ASSERT_EQ(LookupBytes("%Topic\r\none\r\nlast", "%Topic"), HelpFound);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"one", "last"}));
}

TEST_F(HelpLookupTest, ATopicLineLongerThanThePatternIsReadFromInside) {
  ASSERT_EQ(Lookup({"%Edit menus", "text"}, "%Edit"), HelpFound);
  // After "%Edit" the two skipped bytes are the blank and the "m" of "menus", so "enus" becomes
  // the first line shown.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"enus", "text"}));
}

TEST_F(HelpLookupTest, ALongTopicShowsTheLineLimit) {
  std::vector<std::string> file = {"%Long"};
  for (const std::string& line : Numbered("line ", 60)) file.push_back(line);
  ASSERT_EQ(Lookup(file, "%Long"), HelpFound);
  EXPECT_EQ(Shown(), Numbered("line ", 50));
  ASSERT_EQ(Lookup(file, "%Long", 25, 0), HelpFound) << "0 means 50";
  EXPECT_EQ(List().LastLine, 50);
  ASSERT_EQ(Lookup(file, "%Long", 25, 5), HelpFound);
  EXPECT_EQ(Shown(), Numbered("line ", 5));
}

TEST_F(HelpLookupTest, ATopicAcrossAChunkBorder) {
  // The topic line starts 3 bytes before the first chunk ends.
  std::string bytes = "%Other\r\n" + std::string(kHelpChunk - 8 - 5, '.') + "\r\n";
  // The first topic line takes 8 bytes, the dots kHelpChunk - 13 and their CR LF 2, together
  // kHelpChunk - 3. Only "%Cr" therefore falls into the first chunk.
  bytes += "%Crossing\r\nfirst\r\nsecond\r\n###\r\n";
  ASSERT_EQ(LookupBytes(bytes, "%Crossing"), HelpFound);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(HelpLookupTest, AUtf8FileIsReadAsUtf8AndAnyOtherAsCodePage) {
  // The file is read a chunk at a time: characters and a letter's mark fall across the borders.
  const size_t kRead = kHelpChunk;
  struct Case {
    const char* name;
    std::string bytes;
    bool utf8;
  } cases[] = {
      {"UTF-8", "%Cr\u00E8me\r\nTr\u00E8s bon\r\n", true},
      {"ASCII", "%Topic\r\ntext\r\n", false},
      {"code page", "%Cr\x8Ame\r\n\xC9\xCD\xBB\r\n", false},
      {"a character across the border", std::string(kRead - 1, 'x') + "\u00E9 ok", true},
      {"a mark across the border", std::string(kRead - 1, 'e') + "\u0301 ok", true},
      {"cut off at the end", std::string(kRead - 1, 'x') + "\u00E9\xC3", false},
      {"a code page byte in the second chunk", "\u00E9" + std::string(kRead, '.') + "\x82", false},
  };
  // A file counts as UTF-8 only if it holds characters beyond ASCII and is valid to its last byte.
  // Hence the lone \xC3 at the end and the \x82 in the second chunk both turn the answer to false,
  // although a valid character came before them.
  for (const Case& c : cases) {
    EXPECT_EQ(HelpFileIsUtf8(Open(c.bytes)), c.utf8) << c.name;
    CloseFile(handle_);
    handle_ = -1;
  }
  // The topic of a UTF-8 file is found by its letters, and its text comes in code page 437.
  ASSERT_EQ(Lookup({"%Cr\u00E8me br\u00FBl\u00E9e", "Tr\u00E8s bon \u2014 5 \u20AC", "###"},
                   "%Cr\x8Ame br\x96l\x82"
                   "e"),
            HelpFound);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Tr\x8As bon \xFE 5 \xFE"}));
  // The literal is split because a hex escape takes in all hex digits that follow: "\x82e" would
  // be read as one number too large for a char.
  EXPECT_EQ(Window().Caption.Trimmed(),
            "Cr\x8Ame br\x96l\x82"
            "e");
  // An ASCII topic's UTF-8 lines too.
  ASSERT_EQ(Lookup({"%Topic", "Tr\u00E8s", "###"}, "%Topic"), HelpFound);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Tr\x8As"}));
  // A code page file's bytes are its text, as they always were.
  ASSERT_EQ(Lookup({"%Cr\x8Ame", "\xC9\xCD\xBB \xC3\xA9", "###"}, "%Cr\x8Ame"), HelpFound);
  // \xC3\xA9 would be one letter in UTF-8, but the bytes before it are not valid UTF-8, so the
  // whole file is taken as code page text and both bytes stay.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"\xC9\xCD\xBB \xC3\xA9"}));
}

TEST_F(HelpLookupTest, TextGoesFromTheFirstLineOnAndGrowsTheArray) {
  firstLine = -3;  // becomes 1
  ASSERT_EQ(Lookup({"%T", "a"}, "%T"), HelpFound);
  EXPECT_EQ(firstLine, 1);
  firstLine = 50;
  ASSERT_EQ(Lookup({"%T", "a", "b", "c"}, "%T"), HelpFound);
  EXPECT_EQ(List().Extra, 50);
  // Three lines from 50 on end at 52, past the last index of 50 the array started with, so
  // AutoHelp had to enlarge it.
  EXPECT_EQ(List().LastLine, 52);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"a", "b", "c"}));
}

// --- AutoHelp: statuses ---

TEST_F(HelpLookupTest, StatusesWithoutATopic) {
  DialogItem untouched;
  untouched.Caption = "untouched";
  // Fills the window's entry beforehand. The last check of the test then shows that no failed
  // lookup wrote to it.
  items[1][1] = untouched;
  int status = -1;
  AutoHelp(25, firstLine, "MISSING.HLP", "%Topic", 50, 1, status, items, lines);
  EXPECT_EQ(status, HelpNoFile);
  EXPECT_EQ(LookupBytes("", "%Topic"), HelpEmptyFile);
  EXPECT_EQ(LookupBytes("%Other\r\n", "%Topic"), HelpNotFound);
  // FindInFile answers -1 and not 0 for such a file, yet AutoHelp must report it like any other
  // missing topic and not as an empty file.
  EXPECT_EQ(LookupBytes("%T", "%Topic"), HelpNotFound) << "pattern longer than the file";
  // The pattern matches the very last byte, so no text can follow it; this has a status of its
  // own.
  EXPECT_EQ(LookupBytes("text %", "%"), HelpAtLastByte);
  EXPECT_EQ(items[1][1].Caption.Trimmed(), "untouched");
}

TEST_F(HelpLookupTest, TheFileIsClosedOnEveryPath) {
  // Twenty lookups of each kind would run out of handles if one path left its file open.
  for (int n = 0; n < 20; ++n) {
    EXPECT_EQ(LookupBytes("%Topic\r\ntext\r\n", "%Topic"), HelpFound);
    EXPECT_EQ(LookupBytes("%Other\r\n", "%Topic"), HelpNotFound);
    EXPECT_EQ(LookupBytes("", "%Topic"), HelpEmptyFile);
  }
  int handle = -1;
  FOpen("TOPICS.HLP", handle);
  // The lowest file handle is free again, so none of the sixty lookups still holds one.
  EXPECT_EQ(handle, DosState::kFirstFileHandle);
  CloseFile(handle);
}

// --- AutoHelp: the window ---

TEST_F(HelpLookupTest, TheWindowDescription) {
  // 20 lines on 25 rows: 16 visible; the longest line (30 characters) gives width 31.
  std::vector<std::string> file = {"%Printing"};
  for (int n = 1; n <= 20; ++n) file.push_back(n == 7 ? std::string(30, 'w') : "short");
  ASSERT_EQ(Lookup(file, "%Printing"), HelpFound);

  const DialogItem& w = Window();
  EXPECT_EQ(w.Kind, ItemWindow);
  EXPECT_EQ(w.Row, 0);
  EXPECT_EQ(w.Col, 0);
  // The list shows at most 16 lines on 25 rows, and the window adds 6 rows around it. On 50 rows
  // the 20 lines fit, which gives 20 + 6 = 26.
  EXPECT_EQ(w.Height, 16 + 6);
  EXPECT_EQ(w.Width, 31 + 7);
  EXPECT_EQ(w.Style, -1);
  EXPECT_EQ(w.ColourA, -112);
  EXPECT_EQ(w.Colour, -112);
  EXPECT_EQ(w.Caption.Trimmed(), "Printing");
  EXPECT_EQ(w.CaptionColour, 113);
  EXPECT_EQ(w.ColourB, 112);
  EXPECT_EQ(w.Extra, 25);

  const DialogItem& l = List();
  EXPECT_EQ(l.Kind, ItemListBox);
  EXPECT_EQ(l.Row, 2);
  EXPECT_EQ(l.Col, 3);
  EXPECT_EQ(l.Height, 16);
  EXPECT_EQ(l.Width, 1);
  // The text width of the list box is in MaxLength, 30 + 1 = 31, while its Width is 1. The
  // window's own width is this 31 plus 7.
  EXPECT_EQ(l.MaxLength, 31);
  EXPECT_EQ(l.HotColour, 0);
  EXPECT_EQ(l.Style, 2);
  EXPECT_EQ(l.Link, 0);
  EXPECT_EQ(l.CaptionRow, 0);
  EXPECT_EQ(l.CaptionCol, 0);
  for (int colour : {l.Colour, l.ColourA, l.ColourB, l.ColourC, l.CaptionColour})
    EXPECT_EQ(colour, 112);
  EXPECT_EQ(l.ColourD, 3);
  EXPECT_EQ(l.Extra, 1);
  EXPECT_EQ(l.LastLine, 20);
  EXPECT_EQ(l.Value, 1);

  const DialogItem& b = Button();
  EXPECT_EQ(b.Kind, ItemButton);
  // The button's place follows from the window's size: one row above its height of 22, and two
  // columns left of the middle of its width of 38, which is column 17.
  EXPECT_EQ(b.Row, 22 - 1);
  EXPECT_EQ(b.Col, 38 / 2 - 2);
  EXPECT_EQ(b.Caption.Trimmed(), "~OK");
  EXPECT_EQ(b.ColourA, 116);
  EXPECT_EQ(b.Colour, 112);
  EXPECT_EQ(b.ColourC, 7);
  EXPECT_EQ(b.HotColour, 127);
  EXPECT_EQ(b.ColourB, 127);
  EXPECT_EQ(b.Value, -1);
  EXPECT_EQ(b.Text[0], '\r');

  EXPECT_EQ(items[1][4].Kind, ItemEnd);

  // On 50 rows all 20 lines fit.
  ASSERT_EQ(Lookup(file, "%Printing", 50), HelpFound);
  EXPECT_EQ(List().Height, 20);
  EXPECT_EQ(Window().Height, 26);
}

TEST_F(HelpLookupTest, WindowWidths) {
  struct Case {
    const char* name;
    std::vector<std::string> file;
    std::string pattern;
    int textWidth;
  };
  const Case cases[] = {
      {"short lines: the 14-column minimum", {"%Tip", "ok"}, "%Tip", 14},
      {"a line's length + 1", {"%Tip", std::string(40, 'x')}, "%Tip", 41},
      {"at most 70", {"%Tip", std::string(69, 'x'), std::string(200, 'y')}, "%Tip", 70},
      {"a topic name wider than the text",
       {"%A rather long topic name", "ok"},
       "%A rather long topic name",
       25 + 8},
      {"a topic name too wide for the screen",
       {"%" + std::string(75, 'N'), "ok"},
       "%" + std::string(75, 'N'),
       73},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Lookup(c.file, c.pattern), HelpFound) << c.name;
    EXPECT_EQ(List().MaxLength, c.textWidth) << c.name;
    EXPECT_EQ(Window().Width, c.textWidth + 7) << c.name;
  }
}

}  // namespace
}  // namespace velmora
