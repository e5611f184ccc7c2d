// The emulated PC: video memory, BIOS data area, keyboard buffer, mouse driver, clock, speaker.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/dos/dos_state.h"

namespace velmora {

inline constexpr int kColumns = 80;
inline constexpr int kMaxRows = 50;
inline constexpr int kVideoWords = 16384;  // the 32 KB colour text segment: every page lives here

// Absolute addresses in the BIOS data area (and the one interrupt vector the shell reads).
namespace bda {
inline constexpr int kInt33Vector = 0xCC;  // offset word of the mouse driver's vector
inline constexpr int kEquipment = 0x410;
inline constexpr int kShiftState = 0x417;
inline constexpr int kKbdHead = 0x41A;
inline constexpr int kKbdTail = 0x41C;
inline constexpr int kKbdBuffer = 0x41E;  // 16 words: 15 keys and one gap
inline constexpr int kVideoMode = 0x449;
inline constexpr int kColumns = 0x44A;
inline constexpr int kPageLength = 0x44C;
inline constexpr int kCursorPos = 0x450;    // 8 words, column low byte, row high byte
inline constexpr int kCursorShape = 0x460;  // end line low byte, start line high byte
inline constexpr int kActivePage = 0x462;
inline constexpr int kCrtPort = 0x463;
inline constexpr int kTicks = 0x46C;
inline constexpr int kRowsMinusOne = 0x484;
}  // namespace bda

inline constexpr uint8_t kNumLockBit = 0x20;
inline constexpr uint16_t kKbdBufferStart = 0x1E;  // head/tail values are offsets from 0x400
inline constexpr uint16_t kKbdBufferEnd = 0x3E;

// Adapter codes as the detection reports them.
enum class Adapter {
  Mda = 1,
  Hercules = 2,
  Cga = 3,
  EgaMono = 4,
  Ega = 5,
  VgaMono = 6,
  Vga = 7,
  Mcga = 9
};

// Register set for the emulated interrupt services.
struct Regs {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  uint8_t al() const { return ax & 0xFF; }
  uint8_t ah() const { return ax >> 8; }
  uint8_t bl() const { return bx & 0xFF; }
  uint8_t bh() const { return bx >> 8; }
  uint8_t cl() const { return cx & 0xFF; }
  uint8_t ch() const { return cx >> 8; }
  uint8_t dl() const { return dx & 0xFF; }
  uint8_t dh() const { return dx >> 8; }
};

// The mouse driver's state, as interrupt 0x33 keeps it (virtual-screen units, 8 per cell).
struct MouseDriver {
  bool installed = true;  // the vector is non-zero: a driver answers function 0
  int hideCount = 1;      // the pointer shows while this is 0
  int x = 0, y = 0;
  uint8_t buttons = 0;
  std::array<int, 3> presses{};  // left, right, middle since the last function 5 call
  std::array<int, 3> pressX{}, pressY{};
  int minX = 0, maxX = 639, minY = 0, maxY = 199;
  int mickeysX = 8, mickeysY = 8;
  uint16_t screenMask = 0x77FF, pointerMask = 0x7700;  // the driver's default inverting block
  bool everReported = false;     // the terminal has sent at least one mouse report
  int motionX = 0, motionY = 0;  // mickeys moved since the last function 0x0B call
};

// What the console layer caches for the run (the screen module's state, the current colours).
struct ConsoleState {
  int adapterCode = 0;    // 0 until detected
  int videoSegment = 0;   // 0xB000 or 0xB800, 0 until detected
  int retracePort = 0;    // 0x3DA on a CGA
  uint8_t colour = 0x07;  // current colours of ClearScreen and PrintText
  bool mousePresent = false;
};

class Machine {
 public:
  static constexpr int kDosMajor = 6;  // the DOS version the machine reports: 6.22
  static constexpr int kDosMinor = 22;

  Machine(std::unique_ptr<Backend> backend, Adapter adapter);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Distinguishes this machine from every other one made in this process (see PerRun).
  uint64_t Serial() const { return serial_; }
  Adapter InstalledAdapter() const { return adapter_; }

  // --- memory ---
  uint8_t Peek8(int address) const { return low_[address]; }
  uint16_t Peek16(int address) const { return low_[address] | low_[address + 1] << 8; }
  uint32_t Peek32(int address) const {
    return Peek16(address) | uint32_t(Peek16(address + 2)) << 16;
  }
  void Poke8(int address, uint8_t value) { low_[address] = value; }
  void Poke16(int address, uint16_t value);
  void Poke32(int address, uint32_t value);

  // Video memory: word index into the text segment (character low byte, attribute high byte).
  uint16_t& VideoWord(int index) { return video_[index & (kVideoWords - 1)]; }
  uint16_t VideoWord(int index) const { return video_[index & (kVideoWords - 1)]; }
  uint16_t Cell(int row, int col) const { return VideoWord((row - 1) * Columns() + col - 1); }
  std::string RowText(int row) const;  // page 0 row as code page 437 bytes, 80 characters
  int Rows() const { return Peek8(bda::kRowsMinusOne) + 1; }
  int Columns() const { return Peek16(bda::kColumns); }
  bool MonoMode() const { return Peek8(bda::kVideoMode) == 7; }
  int CursorRow() const { return Peek8(bda::kCursorPos + 1) + 1; }  // page 0, 1-based
  int CursorCol() const { return Peek8(bda::kCursorPos) + 1; }
  bool CursorHidden() const { return (Peek16(bda::kCursorShape) & 0x2000) != 0; }

  // --- emulated services ---
  void Int10(Regs& r);  // video BIOS
  void Int33(Regs& r);  // mouse driver
  uint8_t InPort(int port);
  void OutPort(int port, uint8_t value);
  // Sets the 80-column text mode with 25, 43 or 50 rows and clears the screen.
  void SetTextMode(int rows);

  // --- keyboard (interrupt 0x16) ---
  // Polls the host and returns the key at the head of the type-ahead buffer, if any.
  bool PeekKeyStroke(KeyStroke& key);
  KeyStroke ReadKeyStroke();  // waits for a key
  int KeysWaiting();
  void FlushKeys();  // empties the buffer and every key held back behind it

  // --- the mouse driver as the terminal feeds it ---
  const MouseDriver& Mouse() const { return mouse_; }
  void SetMouseInstalled(bool installed);

  // --- time ---
  int64_t NowMicros() { return backend_->NowMicros(); }
  int64_t WallClockMicros() { return backend_->WallClockMicros(); }  // since 1970, UTC
  uint32_t Ticks();  // refreshes and returns the BIOS tick counter
  // When the tick counter reaches the given count, on the monotonic clock: waits sleep to it.
  int64_t TickMicros(uint32_t tick) const;
  void SleepMicros(int64_t micros);

  // Gathers host input, presents the screen, and idles when polls keep finding nothing: the
  // idle wait lasts until input comes or something is due.
  void Poll();
  // Asks that no idle wait pass the moment micros from now. Everything a polling loop does by
  // itself at a later moment says so here (the clock's minute, the blanker, a held button's
  // repeat, the double-click window); without it the loop would wait for the next input. The
  // earliest moment asked for holds until it has come.
  void WakeWithin(int64_t micros);
  // Presents now if video memory or the cursor changed (also used before the program ends).
  void Present();
  // While held (the calls nest), polls neither present nor wait: a screen drawn in several
  // steps with polls between them goes out whole at the first poll after the hold.
  void HoldFrame() { ++frameHolds_; }
  void ReleaseFrame() { --frameHolds_; }

  ConsoleState console;
  DosState dos;  // drives, current directories, handles, the pending DOS error number
  int exitCode = 0;

 private:
  bool PumpInput(int64_t timeoutMicros);  // true when the host had something new
  int64_t IdleWaitMicros();               // how long an idle poll may wait now, or kWaitForInput
  void FeedKeys();
  void ApplyMouseReport();
  void UpdateShiftState();
  bool PushKey(const KeyStroke& key);
  bool ScreenChanged();  // page 0 or the cursor differ from the last poll's


  std::unique_ptr<Backend> backend_;
  uint64_t serial_;
  Adapter adapter_;
  std::array<uint8_t, 0x600> low_{};
  std::array<uint16_t, kVideoWords> video_{};
  std::array<uint8_t, 0x40> kbdMods_{};  // modifiers of each type-ahead slot, by offset
  std::deque<KeyStroke> pendingKeys_;    // input that did not fit the type-ahead buffer
  std::deque<MouseReport> pendingMouse_;
  std::deque<InputEvent> inbox_;  // what one read from the host brought
  MouseDriver mouse_;
  uint8_t lastReadMods_ = 0;
  int64_t lastReadMicros_ = 0;
  int64_t startMicros_ = 0;
  int idlePolls_ = 0;          // polls in a row that found nothing new
  bool mouseSampled_ = false;  // a queued mouse report was applied since the last poll
  int64_t wakeBy_ = -1;        // no wait passes this moment (WakeWithin), -1 when none
  int frameHolds_ = 0;
  std::array<uint16_t, kColumns * kMaxRows> lastScreen_{};  // page 0 as the last poll saw it
  uint32_t lastCursor_ = 0;                                 // position and shape words
  uint8_t hercSync_ = 0;
  uint8_t port61_ = 0;
  uint16_t pitDivisor_ = 0;
  bool pitLowNext_ = true;
};

// The one machine of this run. Tests install a fresh one per test.
namespace detail {
extern Machine* theMachine;  // what InstallMachine installed, null when none
[[noreturn]] void NoMachine();
}  // namespace detail

// Inline: every console operation asks for it, many times per cell drawn.
inline Machine& TheMachine() {
  if (detail::theMachine == nullptr) detail::NoMachine();
  return *detail::theMachine;
}
void InstallMachine(std::unique_ptr<Machine> machine);
bool MachineInstalled();

}  // namespace velmora
