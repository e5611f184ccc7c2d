// The terminal backend end to end with velmora-screen: characters, colours, adapters, the
// cursor, the pointer, a screen too small, and the terminal restored on every way out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "harness/pty_session.h"

namespace velmora::e2e {
namespace {

const std::string kScreen = std::string(VELMORA_BIN_DIR) + "/velmora-screen";
const std::string kDialogs = std::string(VELMORA_BIN_DIR) + "/velmora-dialogs";
// Start and the redraw checks wait for this text as the sign that the program has drawn its
// screen, so it must match the program's own title exactly.
constexpr const char* kTitle = "velmora-screen: characters and colours";
// With the default session this is the whole of row 24, and the same line has to remain on the
// normal screen after Esc ends the program.
constexpr const char* kStatusVga = "velmora-screen: adapter code 7, 25 rows";

// Screen positions of velmora-screen's tables.
int CharRow(int byte) {
  // The character table has 32 bytes to a row and starts at row 4, column 5, with a blank column
  // after each character. Byte 0xC4 is 196: row 4 + 6 = 10, column 5 + 2 * 4 = 13.
  return 4 + byte / 32;
}
int CharCol(int byte) {
  return 5 + 2 * (byte % 32);
}
int ColourRow(int attr) {
  // Attributes without bit 0x80 fill rows 14 to 21 by their high digit; those with the bit share
  // row 22 whatever their background. So 0x1E is at row 15, column 5 + 3 * 14 = 47, and 0x8F at
  // row 22, column 50.
  return attr & 0x80 ? 22 : 14 + (attr >> 4);
}
int ColourCol(int attr) {
  return 5 + 3 * (attr & 0x0F);
}

// Turns a cell into one string so that a single comparison covers colours and styles, and a
// failure shows both in words. The expected strings must keep this order: fg, bg, bold, underline,
// reverse, blink.
std::string Describe(const ScreenCell& c) {
  char text[96];
  std::snprintf(text, sizeof text, "fg %d bg %d%s%s%s%s", c.fg, c.bg, c.bold ? " bold" : "",
                c.underline ? " underline" : "", c.reverse ? " reverse" : "",
                c.blink ? " blink" : "");
  return text;
}

// Brings a session to the point where its cells can be read. A failed ASSERT here leaves only this
// helper; the calling test still goes on.
void Start(PtySession& session) {
  ASSERT_TRUE(session.Started());
  ASSERT_TRUE(session.WaitForText(kTitle)) << session.Dump();
  // The title alone does not prove that the tables have arrived too, so the rest of the output
  // gets a moment before cells are read.
  session.Settle(50);
}

TEST(TerminalScreen, CodePage437CharactersInUnicodeOrAsciiStandIns) {
  PtySession session({kScreen});
  Start(session);
  struct Case {
    int byte;
    const char* text;
  };
  // 0x01, 0x0D and 0x1B are control codes to a terminal but characters in code page 437. They must
  // arrive as their pictures: a raw 0x1B would start an escape sequence and spoil the cells after
  // it.
  const Case cases[] = {
      {0x00, " "},      {0x01, "\u263A"}, {0x0D, "\u266A"}, {0x1B, "\u2190"},
      {0x41, "A"},      {0x7F, "\u2302"}, {0x82, "\u00E9"}, {0xB0, "\u2591"},
      {0xC4, "\u2500"}, {0xC9, "\u2554"}, {0xDB, "\u2588"}, {0xE1, "\u00DF"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(session.Cell(CharRow(c.byte), CharCol(c.byte)).text, c.text)
        << "byte 0x" << std::hex << c.byte << "\n"
        << session.Dump();
}

TEST(TerminalScreen, OutsideUtf8TheAlternateCharacterSetDrawsWhatItCan) {
  // The terminal's line-drawing set for what it has, ASCII stand-ins for the rest: the list
  // box's track (0xB0) and thumb (0xDB) stay apart.
  struct Case {
    int byte;
    const char* text;
    bool reverse;
  };
  const Case cases[] = {
      {0xC4, "\u2500", false}, {0xB3, "\u2502", false}, {0xDA, "\u250C", false},
      {0xCD, "\u2500", false}, {0xC5, "\u253C", false}, {0xB1, "\u2592", false},
      {0xF8, "\u00B0", false}, {0xB0, ".", false},       {0xB2, "#", false},
      {0xDB, " ", true},        {0x41, "A", false},       {0x82, "e", false},
  };
  for (const char* terminal : {"xterm", "vt100"}) {
    SessionOptions plain;
    // LC_ALL overrides the other locale variables, so the program sees a locale that is not UTF-8
    // whatever the machine running the test uses.
    plain.env["LC_ALL"] = "C";
    plain.env["TERM"] = terminal;
    PtySession session({kScreen}, plain);
    Start(session);
    // The loop variable is unsigned on purpose: where plain char is signed, a byte such as 0xC4
    // would be negative and pass the comparison with 0x80.
    for (unsigned char c : session.Output()) ASSERT_LT(c, 0x80) << "a byte outside ASCII was sent";
    for (const Case& c : cases) {
      // Only ASCII was sent, yet the cells hold Unicode: the emulator itself turns the codes of
      // the line-drawing set into the characters they draw.
      ScreenCell cell = session.Cell(CharRow(c.byte), CharCol(c.byte));
      EXPECT_EQ(cell.text, c.text) << terminal << " byte 0x" << std::hex << c.byte << "\n"
                                   << session.Dump();
      EXPECT_EQ(cell.reverse, c.reverse) << terminal << " byte 0x" << std::hex << c.byte;
    }
    // Searching backwards from position 0 can match only at the start of the row, so this is a
    // prefix test. Had the line-drawing set stayed switched on, lower-case letters here would show
    // as line pieces. The adapter number is left open.
    EXPECT_EQ(session.Row(24).rfind("velmora-screen: adapter code", 0), 0u)
        << terminal << ": text after line pieces is text again\n"
        << session.Dump();
  }
}

TEST(TerminalScreen, ColoursOnColourAndEightColourTerminalsAndMonochromeRules) {
  struct Case {
    const char* terminal;  // TERM, or "NO_COLOR" for xterm-256color with NO_COLOR=1
    // The low digit is the foreground and the next three bits the background, in PC order, where
    // blue is 1 and red is 4; curses swaps these. 0x1E is foreground 14 on background 1: with 256
    // colours that gives fg 11 bg 4, while eight colours leave fg 3 with bold for the brightness.
    // 0x8F has the top bit set and so blinks on background 0.
    int attr;
    const char* expected;
  };
  // libvterm reports palette indexes as sent: curses order, 0 black 1 red 2 green 3 yellow
  // 4 blue 5 magenta 6 cyan 7 white, 8-15 bright; -1 the terminal's default.
  const Case cases[] = {
      {"xterm-256color", 0x1E, "fg 11 bg 4"},
      {"xterm-256color", 0x04, "fg 1 bg 0"},
      {"xterm-256color", 0x30, "fg 0 bg 6"},
      {"xterm-256color", 0x60, "fg 0 bg 3"},
      {"xterm-256color", 0x8F, "fg 15 bg 0 blink"},
      {"xterm", 0x1E, "fg 3 bg 4 bold"},
      {"xterm", 0x08, "fg 0 bg 0 bold"},
      {"NO_COLOR", 0x07, "fg -1 bg -1"},
      {"NO_COLOR", 0x01, "fg -1 bg -1 underline"},
      {"NO_COLOR", 0x0F, "fg -1 bg -1 bold"},
      {"NO_COLOR", 0x70, "fg -1 bg -1 reverse"},
      {"NO_COLOR", 0x17, "fg -1 bg -1"},
  };
  for (const char* terminal : {"xterm-256color", "xterm", "NO_COLOR"}) {
    SessionOptions options;
    if (std::string(terminal) == "NO_COLOR") {
      options.env["NO_COLOR"] = "1";
    } else {
      options.env["TERM"] = terminal;
    }
    PtySession session({kScreen}, options);
    Start(session);
    for (const Case& c : cases) {
      // The cases of the three terminals share one table, and each session checks its own. The
      // conversion to std::string makes this compare the text and not two pointers.
      if (std::string(c.terminal) != terminal) continue;
      EXPECT_EQ(Describe(session.Cell(ColourRow(c.attr), ColourCol(c.attr))), c.expected)
          << terminal << " attribute 0x" << std::hex << c.attr;
    }
    // Without colour the program must also report another adapter: code 1 where the default colour
    // session reports 7.
    if (std::string(terminal) == "NO_COLOR") {
      EXPECT_TRUE(session.WaitForText("adapter code 1")) << session.Dump();
    }
  }
}

TEST(TerminalScreen, VelmadapterChoosesTheAdapterAndABadValueIsNamed) {
  SessionOptions cga;
  cga.env["VELMADAPTER"] = "CGA";
  PtySession first({kScreen}, cga);
  Start(first);
  EXPECT_TRUE(first.WaitForText("adapter code 3, 25 rows")) << first.Dump();

  // The warning comes before the screen is taken over, wrapped at blanks, and stays until a
  // key (which the program never sees) or a few seconds.
  SessionOptions bad;
  bad.env["VELMADAPTER"] = "SVGA";
  PtySession second({kScreen}, bad);
  ASSERT_TRUE(second.WaitForText("VELMADAPTER=SVGA")) << second.Dump();
  second.Settle(100);
  EXPECT_FALSE(second.AltScreen()) << "the screen was taken over at once";
  // The text wraps at the last blank that fits 80 columns: this row has 76 characters, and a blank
  // with "CGA," would make 81.
  EXPECT_EQ(second.Row(1),
            "velmora-screen: VELMADAPTER=SVGA names no adapter (use one of MDA, HERCULES,");
  EXPECT_EQ(second.Row(2), "CGA, EGA, EGAMONO, VGA, VGAMONO, MCGA); using VGA");
  // Esc is chosen because it ends the program when it gets through. If the pause passed the key
  // on, the session would end, and the check for status -1, which means still running, would fail.
  second.Send("\x1b");
  Start(second);
  EXPECT_TRUE(second.WaitForText(kStatusVga)) << second.Dump();
  second.Settle(100);
  EXPECT_EQ(second.ExitStatus(), -1) << "the key that ended the pause reached the program";
}

// Resizes the program's terminal from outside, as a window manager would: the kernel then
// sends SIGWINCH. (libvterm keeps rendering at the session's own size.)
bool ResizeTerminal(PtySession& session, int rows, int cols) {
  // Descriptor 0 of the program is its terminal, and Linux lets another process reach it through
  // /proc. This works only while the program is running.
  std::string slave = "/proc/" + std::to_string(session.Pid()) + "/fd/0";
  // O_NOCTTY keeps the program's terminal from becoming the controlling terminal of the test
  // process.
  int fd = open(slave.c_str(), O_RDWR | O_NOCTTY);
  if (fd < 0) return false;
  struct winsize size = {};
  size.ws_row = uint16_t(rows);
  size.ws_col = uint16_t(cols);
  bool done = ioctl(fd, TIOCSWINSZ, &size) == 0;
  close(fd);
  return done;
}

// Counts the bell characters in the output recorded so far. Tests call ClearOutput first, so that
// only the bells of the step under test are counted.
size_t Bells(const PtySession& session) {
  size_t bells = 0;
  for (char c : session.Output()) bells += c == '\a';
  return bells;
}

TEST(TerminalScreen, TooSmallForTheModeShowsANoticeAndDropsWhatIsTypedUntilItFits) {
  SessionOptions options;
  options.rows = 30;  // larger than 25 rows, smaller than 50
  PtySession session({kScreen}, options);
  Start(session);
  // Row 25 is the last row of the 25-row screen. With rows 26 to 30 empty below it, the screen was
  // neither centred nor stretched to the taller terminal.
  EXPECT_EQ(session.Row(25).substr(0, 9), " 2, 4, 5:") << "the screen sits at the top left";
  for (int row = 26; row <= 30; ++row) EXPECT_EQ(session.Row(row), "") << session.Dump();

  // This key switches the program to 50 rows, which no longer fit into the 30 of the terminal.
  session.Send("5");
  ASSERT_TRUE(session.WaitForText("This screen needs 80 x 50 characters;")) << session.Dump();
  EXPECT_TRUE(session.WaitForText("the terminal has 80 x 30.")) << session.Dump();
  EXPECT_FALSE(session.CursorVisible());
  // The sequence asks the terminal to resize its window to 50 rows by 80 columns.
  EXPECT_EQ(session.Output().find("\x1b[8;50;80t"), std::string::npos)
      << "only a terminal that starts too small is asked to grow";

  session.Settle(50);
  session.ClearOutput();
  session.Send("2");  // 25 rows again, typed at a screen nobody sees: dropped with a bell
  session.Settle(100);
  EXPECT_EQ(Bells(session), 1u);
  ASSERT_TRUE(ResizeTerminal(session, 50, 80));
  ASSERT_TRUE(session.WaitForText(kTitle)) << session.Dump();
  EXPECT_TRUE(session.WaitForTextGone("This screen needs")) << session.Dump();
  // The emulator still shows just its own 30 rows, so the check uses a cell near the top: 0xC4 is
  // at row 10.
  EXPECT_EQ(session.Cell(CharRow(0xC4), CharCol(0xC4)).text, "\u2500") << session.Dump();
  // Still 50 rows: back at 30 the notice returns, where 25 rows would have fitted.
  ASSERT_TRUE(ResizeTerminal(session, 30, 80));
  ASSERT_TRUE(session.WaitForText("This screen needs 80 x 50 characters;")) << session.Dump();
}

TEST(TerminalScreen, StartingTooSmallAsksToGrowAndNothingActsBlind) {
  // 80 x 24 is the default size of most terminals: the dialogs must not be answered unseen.
  SessionOptions options;
  options.rows = 24;
  PtySession session({kDialogs}, options);
  ASSERT_TRUE(session.WaitForText("This screen needs 80 x 25 characters;")) << session.Dump();
  EXPECT_TRUE(session.WaitForText("the terminal has 80 x 24.")) << session.Dump();
  EXPECT_NE(session.Output().find("\x1b[8;25;80t"), std::string::npos) << "asked to grow";
  session.Settle(50);
  session.ClearOutput();
  for (int i = 0; i < 5; ++i) {
    session.Send("\x1b");
    // The pause after each Esc keeps the keys apart; ESC bytes sent in one go could be read as the
    // start of a longer key sequence.
    session.Settle(60);
  }
  session.Click(12, 40);
  session.Settle(60);
  // Five keys and one click make six bells. The output was cleared before the first key, so
  // earlier bells do not count.
  EXPECT_EQ(Bells(session), 6u) << "a bell for each key and click dropped";
  EXPECT_EQ(session.ExitStatus(), -1) << "the keys answered the dialogs nobody saw";
  EXPECT_EQ(session.Output().find("\x1b[8;25;80t"), std::string::npos) << "asked only once";

  ASSERT_TRUE(ResizeTerminal(session, 25, 80));  // the terminal does as asked
  // Esc closes this first message box, so finding it still open proves that none of the five Esc
  // keys was kept and delivered late.
  ASSERT_TRUE(session.WaitForText("A message box: Enter or Esc closes it.")) << session.Dump();
  session.Settle(50);
  session.Send("\r");
  ASSERT_TRUE(session.WaitForText("Go on to the input boxes?")) << session.Dump();

  // At the end the terminal gets its old size back; an ending signal still ends at once.
  session.ClearOutput();
  session.Signal(SIGTERM);
  ASSERT_TRUE(session.WaitForExit()) << session.Dump();
  EXPECT_EQ(session.ExitStatus(), 128 + SIGTERM);
  // The terminal did take the 25 rows it was asked for, so on the way out it is asked to return to
  // the 24 it started with.
  EXPECT_NE(session.Output().find("\x1b[8;24;80t"), std::string::npos);
}

TEST(TerminalScreen, AnEndingSignalEndsTheWaitBehindTheNotice) {
  SessionOptions options;
  options.rows = 24;
  PtySession session({kScreen}, options);
  ASSERT_TRUE(session.WaitForText("This screen needs 80 x 25 characters;")) << session.Dump();
  session.Signal(SIGHUP);
  ASSERT_TRUE(session.WaitForExit()) << session.Dump();
  // The status is 128 plus the signal number, as shells report it: SIGHUP is 1, which gives 129.
  EXPECT_EQ(session.ExitStatus(), 128 + SIGHUP);
  EXPECT_FALSE(session.AltScreen());
  // The terminal never took the size asked for, so there is nothing to put back.
  EXPECT_EQ(session.Output().find("\x1b[8;24;80t"), std::string::npos);
}

TEST(TerminalScreen, AResizeBelowTheScreenShowsTheNoticeAndBackRedrawsInFull) {
  PtySession session({kScreen});
  Start(session);
  ASSERT_TRUE(ResizeTerminal(session, 20, 70));
  ASSERT_TRUE(session.WaitForText("the terminal has 70 x 20.")) << session.Dump();
  // Watches for a while and not just once, so that a late redraw over the notice would be caught.
  EXPECT_FALSE(session.WaitForText(kTitle, 200)) << session.Dump();
  session.ClearOutput();
  ASSERT_TRUE(ResizeTerminal(session, 25, 80));
  ASSERT_TRUE(session.WaitForText(kTitle)) << session.Dump();
  session.Settle(50);
  EXPECT_EQ(session.Row(24), kStatusVga) << session.Dump();
  EXPECT_EQ(session.Cell(CharRow(0xC4), CharCol(0xC4)).text, "\u2500") << session.Dump();
  EXPECT_FALSE(session.WaitForText("the terminal has", 0)) << session.Dump();
}

TEST(TerminalScreen, CursorAndPointerFollowTheProgram) {
  PtySession session({kScreen});
  Start(session);
  EXPECT_FALSE(session.CursorVisible());
  session.ClearOutput();
  session.Send("c");  // thin
  ASSERT_TRUE(session.WaitUntil([&] { return session.CursorVisible(); })) << session.Dump();
  // Row 4, column 5 is the first cell of the character table, the place of byte 0x00.
  EXPECT_EQ(session.CursorRow(), 4);
  EXPECT_EQ(session.CursorCol(), 5);
  session.Settle(50);
  // "ESC [ 3 q" selects an underline cursor and "ESC [ 1 q" a block. The cursor stays visible
  // between the two, so the second step waits for the sequence and not for visibility.
  EXPECT_NE(session.Output().find("\x1b[3 q"), std::string::npos);
  session.Send("c");  // block
  ASSERT_TRUE(
      session.WaitUntil([&] { return session.Output().find("\x1b[1 q") != std::string::npos; }));
  session.Settle(50);  // a key typed before the program waits again is thrown away
  session.Send("c");   // hidden
  ASSERT_TRUE(session.WaitUntil([&] { return !session.CursorVisible(); })) << session.Dump();

  // The pointer appears with the first mouse report and inverts the blank cell under it.
  session.Send(PtySession::SgrMouse(3, 12, 40, true, true));
  // Row 12 lies between the tables: characters end at row 4 + 255 / 32 = 11 and colours start at
  // row 14. The cell is therefore blank on background 0, and inverting it gives background 7.
  ASSERT_TRUE(session.WaitUntil([&] { return session.Cell(12, 40).bg == 7; })) << session.Dump();
  session.Send(PtySession::SgrMouse(3, 12, 42, true, true));
  ASSERT_TRUE(session.WaitUntil([&] { return session.Cell(12, 42).bg == 7; })) << session.Dump();
  EXPECT_EQ(session.Cell(12, 40).bg, 0) << "the cell the pointer left is itself again";
}

TEST(TerminalScreen, OneBellPerTuneUnlessSilenced) {
  for (bool silenced : {false, true}) {
    SessionOptions options;
    if (silenced) options.env["VELMSOUND"] = "off";
    PtySession session({kScreen}, options);
    Start(session);
    session.ClearOutput();
    session.Send("b");
    // Long enough for further notes of the tune to sound, so that a bell for each note would be
    // counted.
    session.Settle(400);
    size_t bells = 0;
    for (char c : session.Output()) bells += c == '\a';
    EXPECT_EQ(bells, silenced ? 0u : 1u) << (silenced ? "VELMSOUND=off" : "sound on");
  }
}

TEST(TerminalWaysOut, TheFinalScreenStaysReadableOnTheNormalScreen) {
  for (bool mouseUsed : {false, true}) {
    SCOPED_TRACE(mouseUsed ? "the terminal reported the mouse" : "no mouse report");
    PtySession session({kScreen});
    Start(session);
    session.Send("\x03\x1a\x1c");  // Ctrl+C, Ctrl+Z, Ctrl+\ typed are keys, not signals
    if (mouseUsed) session.Send(PtySession::SgrMouse(3, 5, 5, true, true));
    session.Settle(100);
    EXPECT_EQ(session.ExitStatus(), -1);
    EXPECT_TRUE(session.AltScreen());
    session.Send("\x1b");
    ASSERT_TRUE(session.WaitForExit()) << session.Dump();
    EXPECT_EQ(session.ExitStatus(), 0);
    EXPECT_FALSE(session.AltScreen());
    EXPECT_TRUE(session.CursorVisible());
    // The status line moves from row 24 of the program's screen to the first row of the normal
    // one, and the cursor waits below it for the shell.
    EXPECT_EQ(session.Row(1), kStatusVga) << session.Dump();
    EXPECT_EQ(session.CursorRow(), 2);
    // Mouse reporting and keypad mode went off before the drain, the screen after it; the
    // drain asks for a cursor report only when mouse reports may still be on their way.
    const std::string& out = session.Output();
    // The last occurrence is taken, since the same sequences may also have been sent earlier,
    // while the terminal was set up. They turn off mouse reports, ask for the cursor position and
    // leave the alternate screen.
    size_t mouseOff = out.rfind("\x1b[?1003l");
    size_t report = out.rfind("\x1b[6n");
    size_t normal = out.rfind("\x1b[?1049l");
    ASSERT_NE(mouseOff, std::string::npos);
    // npos is the largest possible value, so the order check below would also pass if this
    // sequence were absent; it has to be found first.
    ASSERT_NE(normal, std::string::npos);
    EXPECT_LT(mouseOff, normal);
    if (!mouseUsed) {
      EXPECT_EQ(report, std::string::npos);
      continue;
    }
    ASSERT_NE(report, std::string::npos);
    EXPECT_LT(mouseOff, report);
    EXPECT_LT(report, normal);
  }
}

TEST(TerminalWaysOut, WithoutAnAlternateScreenTheMenusAreClearedFirst) {
  SessionOptions options;
  options.env["TERM"] = "linux";  // the Linux console has no alternate screen
  PtySession session({kScreen}, options);
  Start(session);
  EXPECT_FALSE(session.AltScreen());
  session.Send("\x1b");
  ASSERT_TRUE(session.WaitForExit()) << session.Dump();
  EXPECT_EQ(session.ExitStatus(), 0);
  EXPECT_EQ(session.Row(1), kStatusVga) << session.Dump();
  // The program drew on the only screen there is, so anything it did not clear would still be in
  // these rows.
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(session.Row(row), "") << session.Dump();
}

TEST(TerminalWaysOut, EndingSignalsRestoreTheTerminalAndLeaveNothing) {
  for (int signo : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    PtySession session({kScreen});
    Start(session);
    session.Signal(signo);
    ASSERT_TRUE(session.WaitForExit()) << "signal " << signo;
    EXPECT_EQ(session.ExitStatus(), 128 + signo) << "signal " << signo;
    EXPECT_FALSE(session.AltScreen()) << "signal " << signo;
    EXPECT_TRUE(session.CursorVisible()) << "signal " << signo;
    // Unlike the exit by Esc, an ending signal leaves no status line behind.
    EXPECT_EQ(session.Row(1), "") << "signal " << signo << "\n" << session.Dump();
    EXPECT_NE(session.Output().find("\x1b[?1003l"), std::string::npos) << "signal " << signo;
  }
}

TEST(TerminalWaysOut, CrashSignalsRestoreTheTerminalFirst) {
  for (int signo : {SIGSEGV, SIGABRT}) {
    PtySession session({kScreen});
    Start(session);
    session.Signal(signo);
    ASSERT_TRUE(session.WaitForExit()) << "signal " << signo;
    // Any status but 0 will do here; the test fixes only that the crash is not reported as
    // success.
    EXPECT_NE(session.ExitStatus(), 0) << "signal " << signo;
    EXPECT_FALSE(session.AltScreen()) << "signal " << signo;
    EXPECT_TRUE(session.CursorVisible()) << "signal " << signo;
    EXPECT_NE(session.Output().find("\x1b[?1003l"), std::string::npos) << "signal " << signo;
  }
}

TEST(TerminalWaysOut, StopsFromOutsideComeBackWithTheWholeScreen) {
  // SIGTSTP: the terminal is handed back, then set up again. SIGSTOP cannot be caught: on
  // SIGCONT everything is set up and drawn again in case the modes were changed meanwhile.
  for (int signo : {SIGTSTP, SIGSTOP}) {
    PtySession session({kScreen});
    Start(session);
    session.ClearOutput();
    session.Signal(signo);
    // Only SIGSTOP needs a SIGCONT from the test; after SIGTSTP the screen has to come back
    // without one sent from here.
    if (signo == SIGSTOP) session.Signal(SIGCONT);
    // Waits on the newly recorded output and not on the screen: the emulator still shows the old
    // picture, so a search for the title there would succeed at once.
    ASSERT_TRUE(session.WaitUntil([&] {
      return session.Output().find("\x1b[?1049h") != std::string::npos &&
             session.Output().find(kTitle) != std::string::npos;
    })) << "signal "
        << signo;
    session.Settle(50);
    EXPECT_TRUE(session.AltScreen());
    EXPECT_EQ(session.Row(24), kStatusVga) << session.Dump();
    EXPECT_NE(session.Output().find("\x1b[?1003h"), std::string::npos) << "mouse reporting again";
    session.Send("\x1b");
    ASSERT_TRUE(session.WaitForExit());
    EXPECT_EQ(session.ExitStatus(), 0);
  }
}

TEST(TerminalWaysOut, NoTerminalOrAnUnusableOneIsRefusedWithoutDrawing) {
  // exec replaces the shell with the program, so pclose returns the program's own status. Input is
  // not a terminal and output is a pipe; errors join the pipe so that the message can be read.
  std::string command = "exec " + kScreen + " < /dev/null 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string text;
  char buffer[256];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
  int status = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 125) << status;
  EXPECT_EQ(text, "velmora-screen: standard input and output must be a terminal\n");

  SessionOptions options;
  options.env["TERM"] = "dumb";
  PtySession session({kScreen}, options);
  // Start is not used here, because the title it waits for must never appear.
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 125);
  EXPECT_EQ(session.Row(1), "velmora-screen: the terminal type 'dumb' cannot place the cursor");
  // Drawing needs escape sequences, so output without a single ESC byte can hold nothing but the
  // plain message.
  EXPECT_EQ(session.Output().find('\x1b'), std::string::npos) << "nothing drawn";
}

}  // namespace
}  // namespace velmora::e2e
