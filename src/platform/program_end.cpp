// The exit code of a run: what the body returns, the code it ended with, or a failure.
#include "platform/program_end.h"

#include <exception>

namespace velmora {

namespace {

// A message for one line of standard error.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  return text;
}

}  // namespace

int RunToEnd(const std::function<int()>& body, std::string& failure) {
  failure.clear();
  try {
    return body();
  } catch (const ProgramEnd& end) {
    return end.exitCode;
  } catch (const std::exception& e) {
    failure = OneLine("ended by an unexpected failure: " + std::string(e.what()));
  } catch (...) {
    failure = "ended by an unexpected exception";
  }
  return kCannotRunExitCode;
}

}  // namespace velmora
