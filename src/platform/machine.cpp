// The emulated PC: memory, BIOS video and mouse services, keyboard buffer, ports and the poll.
#include "platform/machine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace velmora {

namespace {

constexpr double kTicksPerSecond = 18.2065;
constexpr int64_t kModifierHoldMicros = 50'000;  // a reported modifier counts as held this long
// Polls in a row that find nothing before the machine waits. The wait then lasts until input
// comes or until the earliest thing that is due (WakeWithin, the modifier release), so a shell
// left alone sleeps in poll() instead of waking on a schedule.
constexpr int kIdlePollsBeforeWait = 3;
// A program answers an event over several polls (the key is peeked, read, the mouse and the
// shift state sampled) before it draws: those polls are not idle, or the wait would come
// between the event and the repaint.
constexpr int kReactionPolls = 16;
constexpr int kPitClock = 1'190'000;

// Display combination codes and EGA answers per adapter.
struct AdapterTraits {
  Adapter adapter;
  bool mono;            // controller at 0x3B4, mode 7
  bool egaBios;         // answers interrupt 0x10 function 0x12, BL = 0x10
  uint8_t displayCode;  // answer to AX = 0x1A00, 0 when the call is unsupported
  int maxRows;
};

constexpr AdapterTraits kAdapters[] = {
    {Adapter::Mda, true, false, 0, 25},    {Adapter::Hercules, true, false, 0, 25},
    {Adapter::Cga, false, false, 0, 25},   {Adapter::EgaMono, true, true, 0, 43},
    {Adapter::Ega, false, true, 0, 43},    {Adapter::VgaMono, true, true, 0x07, 50},
    {Adapter::Vga, false, true, 0x08, 50}, {Adapter::Mcga, false, false, 0x0C, 25},
};

const AdapterTraits& TraitsOf(Adapter adapter) {
  for (const auto& t : kAdapters)
    if (t.adapter == adapter) return t;
  return kAdapters[6];
}

std::unique_ptr<Machine>& MachineSlot() {
  static std::unique_ptr<Machine> machine;
  return machine;
}

uint64_t NextSerial() {
  static uint64_t serial = 0;
  return ++serial;
}

uint16_t NextSlot(uint16_t offset) {
  offset += 2;
  return offset >= kKbdBufferEnd ? kKbdBufferStart : offset;
}

}  // namespace

Machine::Machine(std::unique_ptr<Backend> backend, Adapter adapter)
    : backend_(std::move(backend)), serial_(NextSerial()), adapter_(adapter) {
  const AdapterTraits& t = TraitsOf(adapter_);
  startMicros_ = backend_->NowMicros();
  Poke16(bda::kInt33Vector, 0x0128);  // a driver is resident
  // One floppy drive, one serial port, one printer; initial video 80x25 colour or mono.
  Poke16(bda::kEquipment, 0x4000 | 0x0200 | (t.mono ? 0x30 : 0x20) | 0x01);
  Poke16(bda::kCrtPort, t.mono ? 0x3B4 : 0x3D4);
  Poke16(bda::kKbdHead, kKbdBufferStart);
  Poke16(bda::kKbdTail, kKbdBufferStart);
  SetTextMode(25);
}

Machine::~Machine() = default;

void Machine::Poke16(int address, uint16_t value) {
  low_[address] = value & 0xFF;
  low_[address + 1] = value >> 8;
}

void Machine::Poke32(int address, uint32_t value) {
  Poke16(address, value & 0xFFFF);
  Poke16(address + 2, value >> 16);
}

std::string Machine::RowText(int row) const {
  std::string text(Columns(), ' ');
  for (int col = 1; col <= Columns(); ++col) text[col - 1] = char(Cell(row, col) & 0xFF);
  return text;
}

void Machine::SetTextMode(int rows) {
  const AdapterTraits& t = TraitsOf(adapter_);
  rows = std::min(rows == 43 || rows == 50 ? rows : 25, t.maxRows);
  Poke8(bda::kVideoMode, t.mono ? 7 : 3);
  Poke16(bda::kColumns, kColumns);
  Poke16(bda::kPageLength, uint16_t((rows * kColumns * 2 + 255) / 256 * 256));
  Poke8(bda::kRowsMinusOne, uint8_t(rows - 1));
  Poke8(bda::kActivePage, 0);
  for (int page = 0; page < 8; ++page) Poke16(bda::kCursorPos + 2 * page, 0);
  Poke16(bda::kCursorShape, t.mono ? 0x0B0C : 0x0607);
  video_.fill(0x0720);
  // The mouse driver follows the mode's screen size.
  mouse_.maxX = kColumns * 8 - 1;
  mouse_.maxY = rows * 8 - 1;
}

void Machine::Int10(Regs& r) {
  const AdapterTraits& t = TraitsOf(adapter_);
  switch (r.ah()) {
    case 0x00:
      SetTextMode(25);
      break;
    case 0x01:
      Poke16(bda::kCursorShape, r.cx);
      break;
    case 0x02:
      Poke16(bda::kCursorPos + 2 * (r.bh() & 7), r.dx);
      break;
    case 0x03:
      r.dx = Peek16(bda::kCursorPos + 2 * (r.bh() & 7));
      r.cx = Peek16(bda::kCursorShape);
      break;
    case 0x05:
      Poke8(bda::kActivePage, r.al() & 7);
      break;
    case 0x0F:
      r.ax = uint16_t(Peek8(bda::kColumns) << 8 | Peek8(bda::kVideoMode));
      r.bx = uint16_t(Peek8(bda::kActivePage) << 8 | r.bl());
      break;
    case 0x11:  // character generator: the 8x8 font gives 43 or 50 rows, the others 25
      if (r.al() == 0x12 || r.al() == 0x02) SetTextMode(t.maxRows);
      if (r.al() == 0x14 || r.al() == 0x11) SetTextMode(25);
      break;
    case 0x12:
      if (r.bl() == 0x10 && t.egaBios) {
        r.bx = uint16_t((t.mono ? 1 : 0) << 8 | 0x03);
        r.cx = 0x0009;
      }
      break;
    case 0x1A:
      if (r.al() == 0x00 && t.displayCode != 0) {
        r.ax = 0x001A;
        r.bx = t.displayCode;
      }
      break;
    default:
      break;
  }
}

uint8_t Machine::InPort(int port) {
  switch (port) {
    case 0x3BA:  // monochrome status: only a Hercules card toggles its vertical sync bit
      if (adapter_ == Adapter::Hercules) hercSync_ ^= 0x80;
      return hercSync_;
    case 0x3DA:
      return 0x09;
    case 0x61:
      return port61_;
    default:
      return 0xFF;
  }
}

void Machine::OutPort(int port, uint8_t value) {
  switch (port) {
    case 0x43:
      if (value == 0xB6) pitLowNext_ = true;
      break;
    case 0x42:
      if (pitLowNext_) {
        pitDivisor_ = (pitDivisor_ & 0xFF00) | value;
      } else {
        pitDivisor_ = uint16_t((pitDivisor_ & 0x00FF) | value << 8);
      }
      pitLowNext_ = !pitLowNext_;
      break;
    case 0x61: {
      bool on = (value & 3) == 3;
      port61_ = value;
      backend_->Speaker(on && pitDivisor_ != 0 ? kPitClock / pitDivisor_ : 0);
      break;
    }
    default:
      break;
  }
}

// --- mouse driver --------------------------------------------------------------------------

void Machine::SetMouseInstalled(bool installed) {
  mouse_.installed = installed;
  Poke16(bda::kInt33Vector, installed ? 0x0128 : 0);
}

void Machine::ApplyMouseReport() {
  Poll();  // a sample is a poll: loops that only watch the mouse idle like the others
  if (pendingMouse_.empty()) return;
  MouseReport report = pendingMouse_.front();
  pendingMouse_.pop_front();
  // Motion with the buttons unchanged may be merged; a button change is always its own sample.
  while (report.buttons == mouse_.buttons && !pendingMouse_.empty() &&
         pendingMouse_.front().buttons == mouse_.buttons) {
    report = pendingMouse_.front();
    pendingMouse_.pop_front();
  }
  mouseSampled_ = true;
  if (report.col >= Columns() || report.row >= Rows()) {
    // Beside or below the emulated screen (a larger terminal): nothing there to point at or
    // press, but a release still ends a drag that left the screen.
    mouse_.buttons &= report.buttons;
    return;
  }
  int cw = Columns() == 40 ? 16 : 8;
  int oldX = mouse_.x, oldY = mouse_.y;
  mouse_.x = std::clamp(report.col * cw, mouse_.minX, std::max(mouse_.minX, mouse_.maxX));
  mouse_.y = std::clamp(report.row * 8, mouse_.minY, std::max(mouse_.minY, mouse_.maxY));
  // The terminal reports cells, so the motion counters follow the pointer at the set speed.
  mouse_.motionX += (mouse_.x - oldX) * mouse_.mickeysX / 8;
  mouse_.motionY += (mouse_.y - oldY) * mouse_.mickeysY / 8;
  for (int b = 0; b < 3; ++b) {
    uint8_t bit = uint8_t(1 << b);
    if ((report.buttons & bit) && !(mouse_.buttons & bit)) {
      ++mouse_.presses[b];
      mouse_.pressX[b] = mouse_.x;
      mouse_.pressY[b] = mouse_.y;
    }
  }
  mouse_.buttons = report.buttons & 7;
  mouse_.everReported = true;
}

void Machine::Int33(Regs& r) {
  if (!mouse_.installed) {
    if (r.ax == 0) r.bx = 0;
    return;
  }
  switch (r.ax) {
    case 0x00: {
      mouse_.hideCount = 1;
      mouse_.presses = {};
      mouse_.pressX = {};
      mouse_.pressY = {};
      mouse_.minX = 0;
      mouse_.maxX = Columns() * (Columns() == 40 ? 16 : 8) - 1;
      mouse_.minY = 0;
      mouse_.maxY = Rows() * 8 - 1;
      mouse_.x = (mouse_.maxX + 1) / 2;
      mouse_.y = (mouse_.maxY + 1) / 2;
      mouse_.mickeysX = 8;
      mouse_.mickeysY = 16;
      mouse_.motionX = mouse_.motionY = 0;
      mouse_.screenMask = 0x77FF;
      mouse_.pointerMask = 0x7700;
      r.ax = 0xFFFF;
      r.bx = 3;
      break;
    }
    case 0x01:
      if (mouse_.hideCount > 0) --mouse_.hideCount;
      break;
    case 0x02:
      ++mouse_.hideCount;
      break;
    case 0x03:
      ApplyMouseReport();
      r.bx = mouse_.buttons;
      r.cx = uint16_t(mouse_.x);
      r.dx = uint16_t(mouse_.y);
      break;
    case 0x05: {
      ApplyMouseReport();
      int b = std::min<int>(r.bx, 2);
      r.ax = mouse_.buttons;
      r.bx = uint16_t(mouse_.presses[b]);
      r.cx = uint16_t(mouse_.pressX[b]);
      r.dx = uint16_t(mouse_.pressY[b]);
      mouse_.presses[b] = 0;
      break;
    }
    case 0x07:
      mouse_.minX = std::min<int16_t>(int16_t(r.cx), int16_t(r.dx));
      mouse_.maxX = std::max<int16_t>(int16_t(r.cx), int16_t(r.dx));
      mouse_.x = std::clamp(mouse_.x, mouse_.minX, mouse_.maxX);
      break;
    case 0x08:
      mouse_.minY = std::min<int16_t>(int16_t(r.cx), int16_t(r.dx));
      mouse_.maxY = std::max<int16_t>(int16_t(r.cx), int16_t(r.dx));
      mouse_.y = std::clamp(mouse_.y, mouse_.minY, mouse_.maxY);
      break;
    case 0x0A:
      if (r.bx == 0) {
        mouse_.screenMask = r.cx;
        mouse_.pointerMask = r.dx;
      }
      break;
    case 0x0B:  // motion counters, reset by reading; the samples of function 3 move them
      r.cx = uint16_t(mouse_.motionX);
      r.dx = uint16_t(mouse_.motionY);
      mouse_.motionX = mouse_.motionY = 0;
      break;
    case 0x0F:
      mouse_.mickeysX = r.cx;
      mouse_.mickeysY = r.dx;
      break;
    default:
      break;
  }
}

// --- keyboard ------------------------------------------------------------------------------

bool Machine::PushKey(const KeyStroke& key) {
  uint16_t tail = Peek16(bda::kKbdTail);
  uint16_t next = NextSlot(tail);
  if (next == Peek16(bda::kKbdHead)) return false;
  Poke16(0x400 + tail, uint16_t(key.scan << 8 | key.ch));
  kbdMods_[tail] = key.mods;
  Poke16(bda::kKbdTail, next);
  return true;
}

void Machine::FeedKeys() {
  while (!pendingKeys_.empty() && PushKey(pendingKeys_.front())) pendingKeys_.pop_front();
}

int Machine::KeysWaiting() {
  Poll();
  int diff = int(Peek16(bda::kKbdTail)) - int(Peek16(bda::kKbdHead));
  if (diff < 0) diff += 32;
  return diff / 2;
}

void Machine::FlushKeys() {
  // Every key typed before the call goes: what the terminal has sent by now and what waited
  // behind a full buffer as well as the buffer itself.
  PumpInput(0);
  pendingKeys_.clear();
  Poke16(bda::kKbdHead, kKbdBufferStart);
  Poke16(bda::kKbdTail, kKbdBufferStart);
}

bool Machine::PeekKeyStroke(KeyStroke& key) {
  Poll();
  uint16_t head = Peek16(bda::kKbdHead);
  if (head == Peek16(bda::kKbdTail)) return false;
  uint16_t word = Peek16(0x400 + head);
  key = KeyStroke{uint8_t(word & 0xFF), uint8_t(word >> 8), kbdMods_[head]};
  return true;
}

KeyStroke Machine::ReadKeyStroke() {
  KeyStroke key;
  while (!PeekKeyStroke(key)) {
  }
  Poke16(bda::kKbdHead, NextSlot(Peek16(bda::kKbdHead)));
  FeedKeys();
  lastReadMods_ = key.mods;
  lastReadMicros_ = NowMicros();
  idlePolls_ = kIdlePollsBeforeWait - kReactionPolls;
  UpdateShiftState();
  return key;
}

void Machine::UpdateShiftState() {
  uint8_t mods = 0;
  uint16_t head = Peek16(bda::kKbdHead);
  if (head != Peek16(bda::kKbdTail)) mods |= kbdMods_[head];
  if (NowMicros() - lastReadMicros_ < kModifierHoldMicros) mods |= lastReadMods_;
  uint8_t state = Peek8(bda::kShiftState) & ~(0x01 | kShiftBit | kAltBit);
  Poke8(bda::kShiftState, state | (mods & (kShiftBit | kAltBit)));
}

// --- time and polling ----------------------------------------------------------------------

uint32_t Machine::Ticks() {
  double seconds = double(NowMicros() - startMicros_) / 1e6;
  Poke32(bda::kTicks, uint32_t(seconds * kTicksPerSecond));
  return Peek32(bda::kTicks);
}

int64_t Machine::TickMicros(uint32_t tick) const {
  // The first microsecond at or after the tick (rounded up without the maths library).
  const double micros = tick * 1e6 / kTicksPerSecond;
  int64_t whole = int64_t(micros);
  if (double(whole) < micros) ++whole;
  return startMicros_ + whole;
}

void Machine::SleepMicros(int64_t micros) {
  Present();
  if (micros > 0) backend_->Sleep(micros);
}

void Machine::Present() {
  backend_->Present(*this);
}

bool Machine::PumpInput(int64_t timeoutMicros) {
  std::deque<InputEvent>& events = inbox_;  // kept between polls: no allocation per poll
  events.clear();
  backend_->ReadInput(events, timeoutMicros);
  for (const InputEvent& e : events) {
    if (e.kind == InputEvent::Kind::Key) pendingKeys_.push_back(e.key);
    if (e.kind == InputEvent::Kind::Mouse) pendingMouse_.push_back(e.mouse);
  }
  FeedKeys();
  return !events.empty();
}

void Machine::WakeWithin(int64_t micros) {
  const int64_t now = NowMicros();
  const int64_t due = now + std::max<int64_t>(micros, 0);
  // A moment that has come is no longer waited for: the new one replaces it.
  if (wakeBy_ < 0 || wakeBy_ <= now || due < wakeBy_) wakeBy_ = due;
}

int64_t Machine::IdleWaitMicros() {
  int64_t now = NowMicros();
  int64_t wait = kWaitForInput;
  // The Shift and Alt bits of the last key go off by themselves: a loop may be waiting for that.
  if ((lastReadMods_ & (kShiftBit | kAltBit)) != 0 &&
      now - lastReadMicros_ < kModifierHoldMicros)
    wait = lastReadMicros_ + kModifierHoldMicros - now;
  if (wakeBy_ >= 0) {
    wait = std::min(wait, wakeBy_ - now);
    if (wait <= 0) wakeBy_ = -1;  // due now: this poll is the wake-up asked for
  }
  return wait;
}

bool Machine::ScreenChanged() {
  const size_t cells = size_t(std::clamp(Rows(), 1, kMaxRows) * kColumns);
  const uint32_t cursor = uint32_t(Peek16(bda::kCursorPos)) << 16 | Peek16(bda::kCursorShape);
  if (cursor == lastCursor_ &&
      std::equal(video_.begin(), video_.begin() + cells, lastScreen_.begin()))
    return false;
  std::copy(video_.begin(), video_.begin() + cells, lastScreen_.begin());
  lastCursor_ = cursor;
  return true;
}

void Machine::Poll() {
  if (frameHolds_ > 0) {
    PumpInput(0);  // the input is taken in, the rest waits for the frame
  } else {
    Present();
    // A program that drew since the last poll is at work, even when no input came: it may have
    // more to do before it next waits for a key (the menus' first draw, an automatic entry).
    bool drew = ScreenChanged();
    if (PumpInput(0) || mouseSampled_ || drew) {
      idlePolls_ = kIdlePollsBeforeWait - kReactionPolls;
    } else if (++idlePolls_ >= kIdlePollsBeforeWait) {
      idlePolls_ = 0;
      int64_t wait = IdleWaitMicros();
      if (wait > 0 && PumpInput(wait)) idlePolls_ = kIdlePollsBeforeWait - kReactionPolls;
    }
    mouseSampled_ = false;
  }
  Ticks();
  UpdateShiftState();
}

namespace detail {

Machine* theMachine = nullptr;

void NoMachine() {
  std::fputs("velmora: no machine installed\n", stderr);
  std::abort();
}

}  // namespace detail

void InstallMachine(std::unique_ptr<Machine> machine) {
  // Set first: a machine that goes now finds the new one, as the slot's reset gives it.
  detail::theMachine = machine.get();
  MachineSlot() = std::move(machine);
}

bool MachineInstalled() {
  return MachineSlot() != nullptr;
}

}  // namespace velmora
