// What the environment chooses for a run on the terminal: the display adapter and the sound.
#include "platform/terminal/terminal_environment.h"

#include <strings.h>

namespace velmora {

namespace {

// Turns environment values handed in by the caller into an adapter and a sound choice; one table
// serves both the lookup and the names listed in the warning.
struct AdapterName {
  const char* name;
  Adapter adapter;
};

constexpr AdapterName kAdapterNames[] = {
    {"MDA", Adapter::Mda},         {"HERCULES", Adapter::Hercules}, {"CGA", Adapter::Cga},
    {"EGA", Adapter::Ega},         {"EGAMONO", Adapter::EgaMono},   {"VGA", Adapter::Vga},
    {"VGAMONO", Adapter::VgaMono}, {"MCGA", Adapter::Mcga},
};

// An empty value counts as unset, so NO_COLOR= keeps colours.
bool Set(const char* value) {
  return value != nullptr && *value != '\0';
}

}  // namespace

Adapter ChooseAdapter(const char* velmadapter, const char* noColor, bool terminalHasColours,
                      std::string& warning) {
  // NO_COLOR affects only this default: VELMADAPTER=cga still gives Cga.
  Adapter fallback = terminalHasColours && !Set(noColor) ? Adapter::Vga : Adapter::Mda;
  warning.clear();
  if (!Set(velmadapter)) return fallback;
  for (const AdapterName& entry : kAdapterNames)
    if (strcasecmp(velmadapter, entry.name) == 0) return entry.adapter;
  std::string names;
  for (const AdapterName& entry : kAdapterNames)
    names += std::string(names.empty() ? "" : ", ") + entry.name;
  // The two-way choice holds because fallback is only ever Vga or Mda.
  warning = "VELMADAPTER=" + std::string(velmadapter) + " names no adapter (use one of " + names +
            "); using " + (fallback == Adapter::Vga ? "VGA" : "MDA");
  return fallback;
}

bool SoundWanted(const char* velmsound) {
  // Only "off", in any letter case, silences; unset, empty or "0" keeps sound.
  return !(velmsound != nullptr && strcasecmp(velmsound, "off") == 0);
}

}  // namespace velmora
