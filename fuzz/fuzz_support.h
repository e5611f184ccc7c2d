// What the fuzz targets share: a fresh headless machine per input, a temporary drive C:.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

#include "platform/headless.h"
#include "platform/machine.h"

namespace velmora::fuzz {

// A fresh headless machine; the input's script goes to its backend.
inline HeadlessBackend& FreshMachine(Adapter adapter = Adapter::Vga) {
  auto backend = std::make_unique<HeadlessBackend>();
  HeadlessBackend& host = *backend;
  InstallMachine(std::make_unique<Machine>(std::move(backend), adapter));
  host.SetStallLimit(10'000'000);
  return host;
}

// One temporary directory for the whole run, mapped as C: on each fresh machine.
inline const std::filesystem::path& DriveC() {
  static const std::filesystem::path dir = [] {
    std::string templ = (std::filesystem::temp_directory_path() / "velmora-fuzz-XXXXXX").string();
    const char* made = mkdtemp(templ.data());
    if (!made) std::abort();
    return std::filesystem::path(made);
  }();
  return dir;
}

inline void MapDriveC() {
  DosState& dos = TheMachine().dos;
  dos.ClearDrives();
  dos.MapDrive('C' - 'A', DriveC().string());
  dos.SelectDrive('C' - 'A');
}

inline void WriteHostFile(const std::string& name, std::string_view bytes) {
  std::ofstream out(DriveC() / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace velmora::fuzz
