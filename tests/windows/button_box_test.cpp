// Button boxes: layout, keys, hotkeys, clicks and the DOS error box.
#include "windows/button_box.h"

#include <gtest/gtest.h>

#include <functional>

#include "console/dos_services.h"
#include "console/screen.h"
#include "windows/framed_window.h"
#include "windows_fixture.h"

namespace velmora {
namespace {

class ButtonBoxTest : public WindowsTest {};

// The looks run inside the callback, while the box is open and waiting; Enter then closes it. The
// frame spans rows 11 to 15 and columns 31 to 49, so the 15 characters of the message, in columns
// 33 to 47, are centred on column 40.
TEST_F(ButtonBoxTest, OkBoxLayoutOnTwentyFiveRows) {
  const std::vector<uint16_t> before = Screen();
  host().WhenIdle([&] {
    EXPECT_EQ(Char(11, 31), 0xDB);
    EXPECT_EQ(Char(15, 49), 0xDB);
    EXPECT_EQ(Text(12, 33, 15), "File Not Found!");
    EXPECT_EQ(Text(13, 32, 17), std::string(17, '\xC4'));
    EXPECT_EQ(Text(14, 37, 6), "\xDE Ok \xDD");
    EXPECT_EQ(Attr(14, 38), kWinFocus);
    EXPECT_EQ(Attr(14, 37), kWinFrame);
    // The shadow is two columns wide to the right of the frame, 50 and 51, and one row deep below
    // it; column 52 must be untouched.
    EXPECT_EQ(Attr(12, 50), kWinShadow);
    EXPECT_EQ(Attr(12, 51), kWinShadow);
    EXPECT_EQ(Attr(16, 33), kWinShadow);
    EXPECT_NE(Attr(12, 52), kWinShadow);
    Key('\r');
  });
  OkBox("File Not Found!");
  // The box has to put back every cell it covered, shadow included.
  EXPECT_EQ(Screen(), before);
}

TEST_F(ButtonBoxTest, RetryCancelAnswers) {
  struct Case {
    const char* name;
    std::function<void(HeadlessBackend&)> act;
    int result;
  } cases[] = {
      {"c chooses Cancel", [](HeadlessBackend& t) { t.Key(CharKey('c')); }, 2},
      {"Alt+C chooses Cancel", [](HeadlessBackend& t) { t.Key(AltKey('c')); }, 2},
      {"Enter chooses the focused button", [](HeadlessBackend& t) { t.Key(CharKey('\r')); }, 1},
      {"x chooses the focused button", [](HeadlessBackend& t) { t.Key(CharKey('x')); }, 1},
      {"Tab then Enter", [](HeadlessBackend& t) {
         t.Key(CharKey('\t'));
         t.Pause(50'000);  // the box discards keys typed ahead of each wait
         t.Key(CharKey('\r'));
       }, 2},
      {"Tab wraps from the last button to the first", [](HeadlessBackend& t) {
         t.Key(CharKey('\t'));
         t.Pause(50'000);
         t.Key(CharKey('\t'));
         t.Pause(50'000);
         t.Key(CharKey('\r'));
       }, 1},
      {"Shift+Tab wraps backwards", [](HeadlessBackend& t) {
         // Shift+Tab arrives as an extended key with Tab's scan code, not as character 9.
         t.Key(ExtendedKey(scan::kTab));
         t.Pause(50'000);
         t.Key(CharKey(' '));
       }, 2},
      {"Esc", [](HeadlessBackend& t) { t.Key(CharKey(27)); }, 0},
      {"a click outside the buttons chooses the focused one", [](HeadlessBackend& t) {
         t.Mouse(2, 2, 1);
         t.Pause(30'000);
         t.Mouse(2, 2, 0);
       }, 1},
      {"a right click", [](HeadlessBackend& t) {
         t.Mouse(2, 2, 2);
         t.Pause(30'000);
         t.Mouse(2, 2, 0);
       }, 0},
  };
  // Each action is played twice, each time on a fresh machine: once against the error box for
  // error 71 and once against a plain ChoiceBox with the same two buttons.
  for (Case& c : cases) {
    Reset(Adapter::Vga);
    Prepare();
    host().WhenIdle([&] { c.act(host()); });
    SetDosError(71);
    // DosErrorBox turns Cancel, button 2, into 0, the same answer as Esc; Retry stays 1.
    EXPECT_EQ(DosErrorBox(), c.result == 2 ? 0 : c.result) << c.name;
    EXPECT_EQ(DosErrorFlag(), 0) << c.name;

    Reset(Adapter::Vga);
    Prepare();
    host().WhenIdle([&] { c.act(host()); });
    // The row is set to a known value so that the check below can tell that the box puts the
    // cursor row back.
    SetCursorPos(8, 1);
    EXPECT_EQ(ChoiceBox("Drive not ready", "Retry", "Cancel"), c.result) << c.name;
    EXPECT_EQ(CursorRow(), 8) << c.name;
  }
}

TEST_F(ButtonBoxTest, AClickOnAButtonChoosesIt) {
  // Retry/Cancel on 25 rows: the message is the wider, w = 15, g = (15 - 11 - 8) div 3.
  SetCursorPos(10, 1);
  host().WhenIdle([&] {
    // Find the Cancel button on the screen and click inside its hot area.
    for (int col = 1; col <= 75; ++col) {
      if (Text(13, col, 6) == "Cancel") {
        Click(13, col + 2);
        return;
      }
    }
    // Without the button there is nothing to click, so Esc ends the box; otherwise ChoiceBox would
    // go on waiting and the test would hang.
    ADD_FAILURE() << "no Cancel button on row 13: " << Row(13);
    Key(27);
  });
  EXPECT_EQ(ChoiceBox("Drive not ready", "Retry", "Cancel"), 2);
}

TEST_F(ButtonBoxTest, DosErrorBoxByNumber) {
  struct Case {
    int number;
    const char* message;
    char key;
    int result;
  } cases[] = {
      {53, "File Not Found.  Continue?", 'y', 99},
      {53, "File Not Found.  Continue?", 'n', 0},
      {71, "Drive not ready", 'r', 1},
      {75, "Access denied", '\r', 0},
  };
  for (const Case& c : cases) {
    Reset(Adapter::Vga);
    Prepare();
    // The message is gone once the box has closed, so the callback notes whether it was there and
    // the check follows after the return.
    bool seen = false;
    host().WhenIdle([&] {
      for (int row = 1; row <= 25 && !seen; ++row) seen = Row(row).find(c.message) != std::string::npos;
      // The key is sent even when the message was not found, so that the box ends and the failure
      // is reported.
      Key(uint8_t(c.key));
    });
    SetDosError(c.number);
    EXPECT_EQ(DosErrorBox(), c.result) << c.number << " " << c.key;
    EXPECT_TRUE(seen) << c.message;
    EXPECT_EQ(DosErrorFlag(), 0);
  }
}

}  // namespace
}  // namespace velmora
