// velmora-check: a menu definition file checked as the shell would load it, before users see it.
#include <getopt.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>

#include "menus/entry_password.h"
#include "menus/menu_check.h"
#include "platform/headless.h"
#include "platform/machine.h"
#include "platform/terminal/hidden_line.h"

namespace {

constexpr const char* kUsage =
    "usage: velmora-check [--rows 25|43|50] FILE.DEF\n"
    "       velmora-check --hash-password\n"
    "Loads FILE.DEF as velmora-shell would on a screen of that many rows (25 unless told) and\n"
    "prints each message the shell would show, with its line number, then a summary; warns\n"
    "about PASS= lines that hold their password in plain text.\n"
    "--hash-password reads a password (without echo on a terminal, asked twice) and prints\n"
    "the PASS= line that holds its hash, to paste into the menu file.\n"
    "Exit status: 0 when the shell loads the file without a message (or the line is printed),\n"
    "1 otherwise, 2 for a wrong command line.\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return velmora::kCheckUsage;
}

// The PASS= line for a password read from the terminal (or a line of standard input); no line is
// a finding.
int PrintHashedPasswordLine() {
  std::string password, again, hash, error;
  if (!velmora::ReadHiddenLine("Password: ", password)) {
    std::fputs("velmora-check: no password was given\n", stderr);
    return velmora::kCheckFindings;
  }
  if (isatty(STDIN_FILENO) && (!velmora::ReadHiddenLine("The same again: ", again) || again != password)) {
    std::fputs("velmora-check: the two passwords differ\n", stderr);
    return velmora::kCheckFindings;
  }
  error = velmora::UnusablePasswordReason(password);
  if (error.empty() && !velmora::HashPassword(password, hash, error)) error = "cannot hash it: " + error;
  password.assign(password.size(), ' ');
  again.assign(again.size(), ' ');
  if (!error.empty()) {
    std::fprintf(stderr, "velmora-check: %s\n", error.c_str());
    return velmora::kCheckFindings;
  }
  std::printf("PASS=%s\n", hash.c_str());
  return velmora::kCheckClean;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  int rows = 25;
  std::string file;
  static const option kOptions[] = {{"rows", required_argument, nullptr, 'r'},
                                    {"hash-password", no_argument, nullptr, 'p'},
                                    {"help", no_argument, nullptr, 'h'},
                                    {nullptr, 0, nullptr, 0}};
  opterr = 0;  // every mistake gets the usage text
  int option = 0;
  while ((option = getopt_long(argc, argv, ":h", kOptions, nullptr)) != -1) {
    if (option == 'h') {
      std::fputs(kUsage, stdout);
      return velmora::kCheckClean;
    }
    // It reads the password, so it stands alone.
    if (option == 'p') return argc == 2 ? PrintHashedPasswordLine() : Usage();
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
