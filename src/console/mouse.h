// The mouse driver's services: presence, pointer, position, buttons, presses, speed, limits.
#pragma once

namespace velmora {

void MouseReset(int& present);
bool MousePresent();
void MouseShow();
void MouseHide();
void MouseState(int& x, int& y, int& buttons);
void MousePresses(int button, int& status, int& presses, int& x, int& y);
void MouseSpeed(int ratio);
void MouseTextPointer(int charSpec, int colourSpec);
void MouseLimits(int top, int left, int bottom, int right);
void MouseCall(int& ax, int& bx, int& cx, int& dx);
void MouseCellSize(int& cw, int& ch);

// Hides the pointer for its lifetime, so every hide is paired with one show.
class MouseHidden {
 public:
  MouseHidden() { MouseHide(); }
  ~MouseHidden() { MouseShow(); }
  MouseHidden(const MouseHidden&) = delete;
  MouseHidden& operator=(const MouseHidden&) = delete;
};

}  // namespace velmora
