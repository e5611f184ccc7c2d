// TEMPORARY: lets the loader link until the configuration file lands; deleted on that merge.
#include "config/config_file.h"

namespace velmora {

void SaveSettings(const std::string& configFileName) {
  (void)configFileName;
}

}  // namespace velmora
