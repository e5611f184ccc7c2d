// Test fixture: temporary drives for code that shows boxes, the dialog engine fresh and the mouse
// reset for each test.
#pragma once

#include "console/mouse.h"
#include "dialogic/engine.h"
#include "support/temp_drives.h"

namespace velmora {

// The machine installed now made ready for boxes: nothing left of earlier dialogs, and the mouse
// as a program's start finds it.
inline void ResetForBoxes() {
  ResetDialogEngine();
  int present = 0;
  MouseReset(present);
}

class BoxesTest : public DrivesTest {
 protected:
  void SetUp() override {
    DrivesTest::SetUp();
    ResetForBoxes();
  }
  void TearDown() override {
    ResetDialogEngine();
    DrivesTest::TearDown();
  }
};

}  // namespace velmora
