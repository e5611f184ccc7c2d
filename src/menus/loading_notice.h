// The notice the menu loader shows while it reads a definition file.
#pragma once

namespace velmora {

// The framed notice with its shadow, centred on a screen of screenRows rows. The caller saves
// the screen under it first and restores it afterwards.
void ShowLoadingNotice(int screenRows);
// Replaces the notice's second line: the menus are being counted, as the file declares no count.
void ShowCountingNotice(int screenRows);

}  // namespace velmora
