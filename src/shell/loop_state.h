// What the main loop owns and lends to the routines it calls: the menus, the place in them, the
// dialog arrays.
#pragma once

#include "dialogic/dialog_item.h"
#include "menus/menu_model.h"
#include "platform/per_run.h"

namespace velmora {

struct LoopState {
  MenuModel Menus;
  MenuSource Source;
  int CurrentMenu = 0;
  int CurrentEntry = 0;
  int RestoredEntry = 0;  // from the resume file, 0 when none
  DialogItems Items;
  ListLines Lines = ListLines(51);
};

inline LoopState& TheLoop() {
  return PerRun<LoopState>();
}

}  // namespace velmora
