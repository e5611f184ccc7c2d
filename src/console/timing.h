// Short waits in timer ticks or calibrated delay units, and the time of day as text.
#pragma once

#include <cstdint>
#include <string>

namespace velmora {

// Waits until the BIOS tick counter has advanced n times (about 55 ms each); n <= 0 returns at
// once. The wait sleeps to the tick boundary instead of spinning.
void DelayTicks(int n);

// The BIOS tick counter (the double word at 0x46C), about 18.2 ticks a second.
uint32_t TickCount();
// Returns the delay calibration: iterations per tick of the original counting loop. The machine's
// clock makes measuring unnecessary, so this is a fixed value giving one delay unit 1/44 tick.
int32_t CalibrateDelay();

// The run's shared calibration value, 0 until a caller sets it with CalibrateDelay.
int32_t& DelayCalibration();

// Waits n delay units of (calibration div 44) + 1 loop iterations each; n <= 0 returns at once.
// With the value from CalibrateDelay one unit is about 1/44 tick (1.25 ms).
void DelayUnits(int n, int32_t calibration);

// Writes the local time as "hh:mm:ss:cc" (cc hundredths) into the first 11 characters of text;
// a text shorter than 11 characters is left alone.
void TimeText(std::string& text);

}  // namespace velmora
