// Fuzz target: any PATHS.USR gives paths that end with a backslash (or are empty), or ends the
// run through the fatal exit.
#include <cstdlib>
#include <functional>
#include <string>

#include "fuzz_support.h"
#include "platform/keys.h"
#include "platform/program_end.h"
#include "shell/read_paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  velmora::HeadlessBackend& host = velmora::fuzz::FreshMachine();
  velmora::fuzz::MapDriveC();
  velmora::fuzz::WriteHostFile(velmora::kPathsFileName, std::string(reinterpret_cast<const char*>(data), size));
  // The fatal exit shows its boxes: each is answered.
  std::function<void()> answer = [&host, &answer] {
    host.Key(velmora::CharKey(13));
    host.WhenIdle(answer);
  };
  host.WhenIdle(answer);

  velmora::ProgramPaths paths;
  try {
    velmora::ReadPaths(paths, 0);
  } catch (const velmora::ProgramEnd& end) {
    if (end.exitCode == 0) std::abort();  // a fatal end never reports success
    return 0;
  }
  for (int n = velmora::kPathMaster; n <= velmora::kPathConfig; ++n) {
    const std::string& path = paths[n];
    if (!path.empty() && path.back() != '\\') std::abort();
  }
  return 0;
}
