// The shell's beep tunes on the PC speaker, driven through the timer and speaker-gate ports.
#include "console/sound.h"

#include <array>
#include <vector>

#include "console/timing.h"
#include "platform/machine.h"

namespace velmora {

namespace {

struct Note {
  int hz;
  int ticks;
};

const std::array<std::vector<Note>, 10> kTunes = {{
    {{100, 5}},
    {{200, 5}},
    {{400, 5}},
    {{800, 5}},
    {{1600, 5}},
    {{659, 1}, {523, 1}, {659, 1}, {523, 1}},
    {{300, 1},
     {350, 1},
     {400, 1},
     {450, 1},
     {500, 1},
     {550, 1},
     {600, 1},
     {650, 1},
     {700, 1},
     {750, 1}},
    {{1000, 1}, {1100, 1}, {1200, 1}, {1300, 1}, {1400, 1}, {1500, 1}, {1600, 1}, {1700, 1}},
    {{200, 1}, {400, 1}, {800, 1}, {1600, 1}, {3200, 1}, {6400, 1}},
    {{220, 1}, {330, 1}, {440, 1}, {660, 1}, {880, 1}, {1319, 1}, {1760, 1}},
}};

constexpr int kPitControl = 0x43;
constexpr int kPitChannel2 = 0x42;
constexpr int kSpeakerGate = 0x61;
constexpr uint8_t kChannel2SquareWave = 0xB6;  // channel 2, low then high byte, mode 3
constexpr uint8_t kSpeakerOnBits = 0x03;       // timer gate and speaker data
constexpr int kPitClock = 1'190'000;

}  // namespace

void PlaySound(int n) {
  DelayTicks(1);
  if (n < 1 || n > int(kTunes.size())) return;
  Machine& machine = TheMachine();
  // The speaker stays on from note to note, so the tune sounds without gaps.
  for (const Note& note : kTunes[n - 1]) {
    const int divisor = kPitClock / note.hz;
    machine.OutPort(kPitControl, kChannel2SquareWave);
    machine.OutPort(kPitChannel2, uint8_t(divisor & 0xFF));
    machine.OutPort(kPitChannel2, uint8_t(divisor >> 8));
    machine.OutPort(kSpeakerGate, machine.InPort(kSpeakerGate) | kSpeakerOnBits);
    DelayTicks(note.ticks);
  }
  machine.OutPort(kSpeakerGate, machine.InPort(kSpeakerGate) & ~kSpeakerOnBits);
}

}  // namespace velmora
