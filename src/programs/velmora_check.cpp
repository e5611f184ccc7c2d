// velmora-check: a menu definition file checked as the shell would load it, before users see it.
#include <getopt.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>

#include "menus/menu_check.h"
#include "platform/headless.h"
#include "platform/machine.h"

namespace {

constexpr const char* kUsage =
    "usage: velmora-check [--rows 25|43|50] FILE.DEF\n"
    "Loads FILE.DEF as velmora-shell would on a screen of that many rows (25 unless told) and\n"
    "prints each message the shell would show, with its line number, then a summary.\n"
    "Exit status: 0 when the shell loads the file without a message, 1 otherwise.\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return velmora::kCheckUsage;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  int rows = 25;
  std::string file;
  static const option kOptions[] = {{"rows", required_argument, nullptr, 'r'},
                                    {"help", no_argument, nullptr, 'h'},
                                    {nullptr, 0, nullptr, 0}};
  opterr = 0;  // every mistake gets the usage text
  int option = 0;
  while ((option = getopt_long(argc, argv, ":h", kOptions, nullptr)) != -1) {
    if (option == 'h') {
      std::fputs(kUsage, stdout);
      return velmora::kCheckClean;
    }
    if (option != 'r') return Usage();
    const std::string value = optarg;
    if (value != "25" && value != "43" && value != "50") return Usage();
    rows = std::stoi(value);
  }
  // One file, and nothing after it.
  if (optind + 1 != argc) return Usage();
  file = argv[optind];
  if (file.empty()) return Usage();

  std::error_code error;
  const fs::path host = fs::absolute(file, error);
  const fs::file_status kind = fs::status(host, error);
  if (kind.type() == fs::file_type::not_found) {
    std::fprintf(stderr, "velmora-check: %s: no such file\n", file.c_str());
    return velmora::kCheckFindings;
  }
  if (error) {
    std::fprintf(stderr, "velmora-check: %s: %s\n", file.c_str(), error.message().c_str());
    return velmora::kCheckFindings;
  }
  // A folder, a pipe or a device is no menu file, though it is there.
  if (!fs::is_regular_file(kind)) {
    std::fprintf(stderr, "velmora-check: %s: not a regular file\n", file.c_str());
    return velmora::kCheckFindings;
  }

  // The file's directory becomes drive C:, so the file has a DOS name whatever its path.
  velmora::InstallMachine(std::make_unique<velmora::Machine>(
      std::make_unique<velmora::HeadlessBackend>(), velmora::Adapter::Vga));
  velmora::DosState& dos = velmora::TheMachine().dos;
  dos.ClearDrives();
  dos.MapDrive('C' - 'A', host.parent_path().string());
  dos.SelectDrive('C' - 'A');
  const std::string dosPath = dos.DosPathOf(host.string());
  const std::string dosName = dosPath.substr(dosPath.find_last_of('\\') + 1);

  const int status = velmora::CheckMenuFile(dosName, file, rows, std::cout);
  velmora::InstallMachine(nullptr);
  return status;
}
