// Fuzz target: UTF-8 text files read for the PC screen. The survey, the decoding of lines and the
// chunked reading of a help file agree, and code page text survives its way to the host and back.
#include <cstdlib>
#include <string>
#include <vector>

#include "console/dos_services.h"
#include "fuzz_support.h"
#include "help/autohelp.h"
#include "platform/terminal/cp437.h"
#include "runwide/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velmora;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const Utf8Survey survey = SurveyUtf8(bytes);
  if (survey.pcCharacter && !survey.multiByte) std::abort();
  if (!survey.Valid() && survey.firstInvalid >= size) std::abort();
  if (Utf8ToCp437(bytes).size() > size) std::abort();
  // Code page text reaches the host as UTF-8 and reads back the same.
  const std::string host = Cp437TextToUtf8(bytes);
  if (!SurveyUtf8(host).Valid() || Utf8ToCp437(host) != bytes) std::abort();

  // Lines of a shown file: UTF-8 only when every line is, and then each changed line is kept.
  std::vector<std::string> lines, written;
  for (size_t at = 0; at <= size;) {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = size;
    lines.push_back(bytes.substr(at, end - at));
    at = end + 1;
  }
  const std::vector<std::string> before = lines;
  const ShownText shown = DecodeShownLines(lines.data(), int(lines.size()), written);
  const bool utf8 = survey.Valid() && survey.multiByte;
  if (shown.utf8 != utf8) std::abort();
  if (!utf8 && (lines != before || !written.empty())) std::abort();
  for (size_t i = 0; utf8 && i < lines.size(); ++i) {
    const std::string& original = written[i].empty() ? lines[i] : written[i];
    if (original != before[i] || Utf8ToCp437(original) != lines[i]) std::abort();
  }
  if (shown.mixedLine >= 0 && (survey.Valid() || !survey.pcCharacter)) std::abort();

  // A help file: many copies of the input, so that characters and marks fall across the chunks
  // it is read in. Read whole, it is UTF-8 exactly when the copies are.
  if (size == 0) return 0;
  std::string file;
  while (file.size() < 70'000) file += bytes;
  fuzz::FreshMachine();
  fuzz::MapDriveC();
  fuzz::WriteHostFile("F.HLP", file);
  int handle = -1;
  FOpen("C:\\F.HLP", handle);
  if (DosErrorFlag()) std::abort();
  const Utf8Survey whole = SurveyUtf8(file);
  if (HelpFileIsUtf8(handle) != (whole.Valid() && whole.multiByte)) std::abort();
  CloseFile(handle);
  return 0;
}
