// Fuzz target: a text field fed key sequences keeps its limits and never takes a control key.
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "dialogic/dialogic.h"
#include "dialogic/engine.h"
#include "fuzz_support.h"
#include "platform/keys.h"

namespace {

// The keys an editing user presses: printable characters and the editing keys, with modifiers.
velmora::KeyStroke KeyOf(uint8_t a, uint8_t b) {
  using namespace velmora;
  static const uint8_t editing[] = {scan::kLeft, scan::kRight, scan::kHome, scan::kEnd,  scan::kDel,
                                    scan::kIns,  scan::kBackspace, scan::kCtrlLeft, scan::kCtrlRight};
  switch (a % 4) {
    case 0:
    case 1:
      return CharKey(b < 32 || b == 127 ? uint8_t(b + 64) : b);
    case 2:
      return ExtendedKey(editing[b % sizeof editing], uint8_t(b & kShiftBit));
    default:
      return CtrlKey(uint8_t('a' + b % 26));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  velmora::HeadlessBackend& host = velmora::fuzz::FreshMachine();
  velmora::ResetDialogEngine();
  const int maxLength = data[0] % 60 + 1;
  const bool hidden = data[1] & 1;
  for (size_t i = 2; i + 1 < size; i += 2) {
    const velmora::KeyStroke key = KeyOf(data[i], data[i + 1]);
    if (key.ch == 13 || key.ch == 27) continue;  // the run ends with the one Enter below
    host.Key(key);
  }
  host.Key(velmora::CharKey(13));
  // Should a key have moved the focus off the field, Esc closes the box.
  std::function<void()> closer = [&host, &closer] {
    host.Key(velmora::CharKey(27));
    host.WhenIdle(closer);
  };
  host.WhenIdle(closer);

  auto items = std::make_unique<velmora::DialogItems>();
  velmora::ListLines lines(51);
  std::string key, text;
  velmora::InputBox(key, "Name:", "", text, maxLength, *items, lines, hidden);
  if (int(text.size()) > maxLength) std::abort();
  for (char c : text)
    if (uint8_t(c) < 32) std::abort();
  velmora::ResetDialogEngine();
  return 0;
}
