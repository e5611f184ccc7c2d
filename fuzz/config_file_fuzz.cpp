// Fuzz target: any VELMORA.CNF loads or is refused as corrupt, and a loaded one saves back to
// the bytes it was loaded from.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz_support.h"
#include "platform/program_end.h"
#include "shell/settings_file.h"

namespace {

std::string ReadHostFile(const std::string& name) {
  std::ifstream in(velmora::fuzz::DriveC() / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 300) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  velmora::fuzz::FreshMachine();
  velmora::fuzz::MapDriveC();
  std::filesystem::remove(velmora::fuzz::DriveC() / "VELMORA.CNF");
  velmora::fuzz::WriteHostFile("VELMORA.CNF", bytes);
  try {
    velmora::LoadSettings("C:\\VELMORA.CNF");
  } catch (const velmora::ProgramEnd&) {
    // Refused: only a file of another size than the two layouts may be, and it is gone.
    if (size == 256 || size == 104) std::abort();
    if (std::filesystem::exists(velmora::fuzz::DriveC() / "VELMORA.CNF")) std::abort();
    return 0;
  }
  if (size != 256 && size != 104) std::abort();
  // What was loaded saves to the same bytes, and loads again to the same settings.
  velmora::SaveSettings("C:\\VELMORA.CNF");
  const std::string first = ReadHostFile("VELMORA.CNF");
  if (first.size() != 256) std::abort();
  if (size == 256 && bytes.substr(214, 4) != "    " && first != bytes) {
    // Bytes 215-218 hold two colours only when the file had them; then nothing may change.
    std::abort();
  }
  velmora::LoadSettings("C:\\VELMORA.CNF");
  velmora::SaveSettings("C:\\VELMORA.CNF");
  if (ReadHostFile("VELMORA.CNF") != first) std::abort();
  return 0;
}
