// The DOS error scheme: failure codes and critical errors as error numbers, and their texts.
#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "console/dos_call.h"
#include "console/dos_services.h"
#include "platform/machine.h"

namespace velmora {

namespace {

constexpr int kMaxName = 64;
constexpr int kUndefinedNumber = 127;

// Indexed by failure code; codes of 33 and above count as 33.
constexpr std::array<int, 34> kFailureNumbers = {
    0,  127, 53, 76, 78, 75, 52, 127, 127, 127, 127, 127, 127, 127, 127, 77, 75,
    74, 53,  64, 58, 61, 67, 62, 80,  81,  82,  83,  84,  73,  85,  86,  87, 127};

// Indexed by the critical-error code DOS hands to the handler.
constexpr std::array<int, 13> kCriticalNumbers = {70, 68, 71, 57, 57, 57, 57,
                                                  72, 57, 27, 25, 57, 57};

constexpr std::pair<int, const char*> kErrorTexts[] = {
    {7, "Out of memory"},          {14, "Out of string space"},
    {25, "Device fault"},          {27, "Out of paper"},
    {52, "Bad file number"},       {53, "File not found"},
    {57, "Device I/O error"},      {58, "File already exists"},
    {61, "Disk is full"},          {62, "Input past end"},
    {64, "Bad filename"},          {67, "Directory is full"},
    {68, "Device unavailable"},    {70, "Write protect violation"},
    {71, "Drive not ready"},       {72, "Disk media error"},
    {73, "Network not installed"}, {74, "Rename across disks"},
    {75, "Access denied"},         {76, "Path not found"},
    {77, "Invalid drive spec"},    {78, "Too many handles"},
    {79, "Bad FAT image"},         {80, "Invalid time data"},
    {81, "Invalid date data"},     {82, "Invalid parameter"},
    {83, "Buffer too small"},      {84, "Current directory renamed"},
    {85, "Locking conflict"},      {86, "Sharing conflict"},
    {87, "Read-only conflict"},    {100, "Insufficient number of elements"},
};
constexpr const char* kUndefinedText = "Undefined error";

}  // namespace

DosState& Dos() {
  return TheMachine().dos;
}

int FailureErrorNumber(int failure) {
  if (failure < 0) return kUndefinedNumber;
  return kFailureNumbers[std::min<size_t>(size_t(failure), kFailureNumbers.size() - 1)];
}

int CriticalErrorNumber(int code) {
  if (code < 0 || code >= int(kCriticalNumbers.size())) return kUndefinedNumber;
  return kCriticalNumbers[code];
}

DosCall::DosCall() {
  Dos().errorNumber = 0;
  Dos().criticalFlag = false;
}

bool DosCall::NameOk(std::string_view name) {
  if (name.empty() || name.size() > kMaxName) return Fail(dosfail::kBadName);
  return true;
}

bool DosCall::Ok(const DosStatus& status) {
  // A device failure is what the critical-error handler would have seen: it sets the error
  // number and the flag, and the service gives up at once.
  if (status.critical >= 0) {
    Dos().errorNumber = CriticalErrorNumber(status.critical);
    Dos().criticalFlag = true;
    return false;
  }
  if (status.failure != 0) return Fail(status.failure);
  return true;
}

bool DosCall::Fail(int failure) {
  Dos().errorNumber = FailureErrorNumber(failure);
  return false;
}

int DosErrorFlag() {
  return Dos().errorNumber != 0 ? -1 : 0;
}

int DosErrorNumber() {
  return Dos().errorNumber;
}

void SetDosError(int number) {
  Dos().errorNumber = number;
}

std::string ErrorText(int number) {
  if (number >= 128) number = kUndefinedNumber;
  for (const auto& [n, text] : kErrorTexts)
    if (n == number) return text;
  return kUndefinedText;
}

}  // namespace velmora
