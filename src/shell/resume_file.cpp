// The resume file VELMRES.FIL: one 84-byte record, read at start-up and written at the end.
#include "shell/resume_file.h"

#include <cstdint>
#include <memory>

#include "console/dos_services.h"
#include "console/mouse.h"
#include "console/screen.h"
#include "console/text_utils.h"
#include "dialogic/dialogic.h"
#include "platform/exit_codes.h"
#include "platform/per_run.h"
#include "platform/program_end.h"
#include "runwide/product.h"
#include "runwide/program_paths.h"
#include "runwide/shell_state.h"
#include "shell/startup.h"

namespace velmora {

namespace {

constexpr int kNameBytes = 78;
constexpr int kAutoStateAt = 78;
constexpr int kMenuAt = 80;
constexpr int kEntryAt = 82;
constexpr int kRecordBytes = 84;
constexpr int kListLineCount = 51;

constexpr const char* kDefaultMenuFile = "VELMORA.DEF";
constexpr const char* kErrorTitle = "RESUME ERROR: VELMRES.FIL";
constexpr const char* kMissingMenuTitle = "RESUME ERROR";
constexpr const char* kMissingMenuText = "File not Found: ";

// The two buffers exist only once a read was attempted at start-up. When none was (CANCEL, or
// resume switched on later in the set-up screen) they stay empty, and so does the file written
// at the end: the next start then has nothing to restore.
struct ResumeBuffers {
  std::string name;
  std::string record;
};

ResumeBuffers& Buffers() {
  return PerRun<ResumeBuffers>();
}

int16_t WordAt(const std::string& record, int at) {
  return int16_t(uint8_t(record[size_t(at)]) | uint8_t(record[size_t(at) + 1]) << 8);
}

void PutWord(std::string& record, int at, int value) {
  record[size_t(at)] = char(value & 0xFF);
  record[size_t(at) + 1] = char((value >> 8) & 0xFF);
}

void ShowError(const std::string& text, DialogItems& items, ListLines& lines) {
  std::string key;
  MessageBox(kErrorTitle, text, key, items, lines);
}

// A wrong length leaves no DOS error when the 84 bytes could be read: say what is wrong instead
// of "Undefined error".
std::string WrongSizeText(int32_t length) {
  if (DosErrorFlag()) return ErrorText(DosErrorNumber());
  return "Wrong size: " + IntToText(int(length)) + " bytes, " + IntToText(kRecordBytes) +
         " expected";
}

// The record's fields; the file is open and exactly 84 bytes long.
void RestoreRecord(ResumeBuffers& buffers, std::string& menuFileName, int& autoState,
                   int& currentMenu, int& restoredEntry, DialogItems& items, ListLines& lines) {
  buffers.name = buffers.record.substr(0, kNameBytes);
  menuFileName = buffers.name.substr(0, buffers.name.find_last_not_of(' ') + 1);
  // A name with a wildcard is no file, even when it would match one.
  if (!NamedFileExists(MenuFilePath(TheProgramPaths(), menuFileName))) {
    currentMenu = 0;
    std::string key;
    MessageBox(kMissingMenuTitle, kMissingMenuText + menuFileName, key, items, lines);
    menuFileName = kDefaultMenuFile;
    return;
  }
  if (autoState != kAutoSuppressed) autoState = WordAt(buffers.record, kAutoStateAt);  // IGNOREAUTO
  currentMenu = WordAt(buffers.record, kMenuAt);
  restoredEntry = WordAt(buffers.record, kEntryAt);

  DebugProgress("          RESUME: " + kProductTitle);
  DebugProgress("   Menu File=" + menuFileName);
  DebugProgress("   Menu=" + IntToText(currentMenu));
  DebugProgress("   Choice=" + IntToText(restoredEntry));
}

}  // namespace

void ReadResumeFile(const std::string& resumeFileName, std::string& menuFileName, int& autoState,
                    int& currentMenu, int& restoredEntry, DialogItems& items, ListLines& lines) {
  ResumeBuffers& buffers = Buffers();
  buffers.name.assign(kNameBytes, ' ');
  buffers.record.assign(kRecordBytes, ' ');
  DebugProgress("Attempting to RESUME.....");
  DebugProgress("");

  int handle = -1;
  FOpen(resumeFileName, handle);
  if (DosErrorFlag()) {
    ShowError(ErrorText(DosErrorNumber()), items, lines);
    currentMenu = 0;
    return;
  }

  const int32_t length = FileLength(handle);
  if (DosErrorFlag()) {
    const int error = DosErrorNumber();
    CloseFile(handle);
    ShowError(ErrorText(error), items, lines);
    currentMenu = 0;
    return;
  }
  if (length == 0) {  // written after a CANCEL: nothing to restore
    CloseFile(handle);
    return;
  }

  ReadString(handle, buffers.record);
  if (DosErrorFlag() || length != kRecordBytes) {
    const std::string text = WrongSizeText(length);
    CloseFile(handle);
    ShowError(text, items, lines);
    DeleteFile(resumeFileName);  // so that the next start is clean
    currentMenu = 0;
    return;
  }
  CloseFile(handle);
  RestoreRecord(buffers, menuFileName, autoState, currentMenu, restoredEntry, items, lines);
}

void WriteResumeFile(const std::string& resumeFileName, const std::string& menuFileName,
                     int autoState, int currentMenu, int currentEntry) {
  ResumeBuffers& buffers = Buffers();
  if (!buffers.record.empty()) {
    buffers.name = LeftSafe(menuFileName, kNameBytes);
    buffers.name.resize(kNameBytes, ' ');
    // The automatic entry that ran now does not run on the next start; an abandoned one does.
    const int storedAutoState = autoState == kAutoDue         ? kAutoSuppressed
                                : autoState == kAutoAbandoned ? kAutoNone
                                                              : autoState;
    buffers.record = buffers.name + std::string(kRecordBytes - kNameBytes, '\0');
    PutWord(buffers.record, kAutoStateAt, storedAutoState);
    PutWord(buffers.record, kMenuAt, currentMenu);
    PutWord(buffers.record, kEntryAt, currentEntry);
  }

  // One whole write under a temporary name: a crash never leaves half a record behind.
  SaveFileAtomically(resumeFileName, buffers.record, true);
  if (DosErrorFlag()) {
    const std::string text = ErrorText(DosErrorNumber());
    MouseShow();
    // The end of the run lends no dialog arrays: these are our own.
    auto items = std::make_unique<DialogItems>();
    ListLines lines(kListLineCount);
    std::string key;
    MessageBox(kErrorTitle, text, key, *items, lines);
    MouseHide();
    ClearScreen();
    PrintText(text, true);
    SetExitCode(kExitNormal);  // the batch files are written: the launcher goes on
    throw ProgramEnd{kExitNormal};
  }
}

}  // namespace velmora
