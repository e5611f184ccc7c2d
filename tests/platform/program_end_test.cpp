// How a run's exit code comes about: the body's result, a ProgramEnd, or an unexpected failure.
#include "platform/program_end.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace velmora {
namespace {

// Runs a table of bodies through RunToEnd. A plain return and a thrown ProgramEnd give their own
// number and an empty failure text, while other exceptions give kCannotRunExitCode and a single
// line, in which the newline inside what() has become a space.
TEST(RunToEnd, UnexpectedFailuresGetTheirOwnCodeAndOneLine) {
  struct Case {
    const char* name;
    std::function<int()> body;
    int status;
    std::string failure;
  } cases[] = {
      {"returns", [] { return 3; }, 3, ""},
      {"support screen", []() -> int { throw ProgramEnd{1}; }, 1, ""},
      {"fatal error", []() -> int { throw ProgramEnd{99}; }, 99, ""},
      {"standard exception",
       []() -> int { throw std::runtime_error("out of\nroom"); },
       kCannotRunExitCode,
       "ended by an unexpected failure: out of room"},
      {"anything else", []() -> int { throw 7; }, kCannotRunExitCode,
       "ended by an unexpected exception"},
  };
  for (const Case& c : cases) {
    // Preset so that a run without a failure has to clear the string, not merely leave it alone.
    std::string failure = "left over";
    EXPECT_EQ(RunToEnd(c.body, failure), c.status) << c.name;
    EXPECT_EQ(failure, c.failure) << c.name;
  }
  EXPECT_NE(kCannotRunExitCode, 1) << "the support screen's code means something else";
}

}  // namespace
}  // namespace velmora
