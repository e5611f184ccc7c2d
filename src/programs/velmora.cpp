// velmora: the launcher that runs the menu shell and plays the batch files it writes.
#include "launcher/launcher.h"

int main(int argc, char** argv) {
  return velmora::LauncherMain(argc, argv);
}
