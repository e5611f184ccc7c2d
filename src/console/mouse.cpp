// The mouse driver's services: presence, pointer, position, buttons, presses, speed, limits.
#include "console/mouse.h"

#include "console/screen.h"
#include "platform/machine.h"

namespace velmora {

namespace {

// Without a driver, out comes back cleared, so callers see no buttons or presses rather than stale
// values. MouseReset sets the flag tested here and so has to run first.
void Call(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx, Regs& out) {
  out = Regs{ax, bx, cx, dx};
  if (MousePresent()) {
    TheMachine().Int33(out);
  } else {
    out = Regs{};
  }
}

}  // namespace

void MouseReset(int& present) {
  Machine& m = TheMachine();
  present = 0;
  // Int33 is called directly because Call would consult the flag this method is still working out.
  if (m.Peek16(bda::kInt33Vector) != 0) {
    Regs r;
    m.Int33(r);
    present = r.ax == 0xFFFF ? -1 : 0;
  }
  m.console.mousePresent = present != 0;
}

bool MousePresent() {
  return TheMachine().console.mousePresent;
}

void MouseShow() {
  Regs r;
  Call(1, 0, 0, 0, r);
}

void MouseHide() {
  Regs r;
  Call(2, 0, 0, 0, r);
}

void MouseState(int& x, int& y, int& buttons) {
  Regs r;
  Call(3, 0, 0, 0, r);
  buttons = r.bx;
  x = r.cx;
  y = r.dx;
}

void MousePresses(int button, int& status, int& presses, int& x, int& y) {
  Regs r;
  // Buttons count from 1 here but from 0 in the driver.
  Call(5, uint16_t(button - 1), 0, 0, r);
  status = r.ax;
  presses = r.bx;
  x = r.cx;
  y = r.dx;
}

void MouseSpeed(int ratio) {
  Regs r;
  Call(0x0F, 0, uint16_t(ratio), uint16_t(ratio), r);
}

void MouseTextPointer(int charSpec, int colourSpec) {
  // The driver ANDs the cell with screenMask, then XORs it with pointerMask; the low byte 0xFF
  // keeps the character. For either colour -1 keeps it and -2 inverts it, so -2 for both gives
  // 0x77FF and 0x7700.
  uint16_t screenMask = 0x00FF, pointerMask = 0x0000;
  if (charSpec == -1) {
    screenMask |= 0x0F00;
  } else if (charSpec == -2) {
    screenMask |= 0x0700;
    pointerMask |= 0x0700;
  } else {
    pointerMask |= uint16_t((charSpec & 0xFF) << 8);
  }
  if (colourSpec == -1) {
    screenMask |= 0xF000;
  } else if (colourSpec == -2) {
    screenMask |= 0x7000;
    pointerMask |= 0x7000;
  } else {
    pointerMask |= uint16_t((colourSpec & 7) << 12);
  }
  Regs r;
  Call(0x0A, 0, screenMask, pointerMask, r);
}

void MouseLimits(int top, int left, int bottom, int right) {
  int cw, ch;
  MouseCellSize(cw, ch);
  Regs r;
  // Cells count from 1 and the driver's coordinates from 0: with 8-wide cells, right = 80 becomes
  // 79 * 8 = 632.
  Call(7, 0, uint16_t((left - 1) * cw), uint16_t((right - 1) * cw), r);
  Call(8, 0, uint16_t((top - 1) * ch), uint16_t((bottom - 1) * ch), r);
}

void MouseCall(int& ax, int& bx, int& cx, int& dx) {
  Regs r;
  Call(uint16_t(ax), uint16_t(bx), uint16_t(cx), uint16_t(dx), r);
  ax = r.ax;
  bx = r.bx;
  cx = r.cx;
  dx = r.dx;
}

void MouseCellSize(int& cw, int& ch) {
  Machine& m = TheMachine();
  // This must precede the videoSegment test below, because detection fills that field in.
  int adapter = DetectAdapter();
  Regs r;
  r.ax = 0x0F00;
  m.Int10(r);
  cw = r.ah() == 80 ? 8 : 16;
  ch = 8;
  if (m.console.videoSegment != 0xB000 && adapter >= 4 && m.Peek8(bda::kRowsMinusOne) > 42 &&
      Machine::kDosMajor >= 10)
    ch = 7;
}

}  // namespace velmora
