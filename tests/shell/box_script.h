// Test helper: answers the boxes a routine shows, one typed answer per wait, keeping each screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/machine.h"

namespace velmora {

class BoxScript {
 public:
  explicit BoxScript(HeadlessBackend& host) : host_(host) {}

  // Each text is typed the next time the program waits for input, and the screen it waited on
  // is kept in screens. A wait after the last answer keeps its screen, then stalls the test.
  void Answer(std::vector<std::string> answers) {
    answers_ = std::move(answers);
    next_ = 0;
    screens.clear();
    cells.clear();
    Arm();
  }

  // The screens seen so far, one string each, rows separated by line ends, and their cells.
  std::vector<std::string> screens;
  std::vector<std::vector<uint16_t>> cells;

  // The text of every row, trailing blanks removed.
  static std::string ScreenText() {
    const Machine& machine = TheMachine();
    std::string text;
    for (int row = 0; row < machine.Rows(); ++row) {
      std::string line;
      for (int col = 0; col < 80; ++col) line += char(machine.VideoWord(row * 80 + col) & 0xFF);
      line.erase(line.find_last_not_of(' ') + 1);
      text += line + "\n";
    }
    return text;
  }

 private:
  void Arm() {
    host_.WhenIdle([this] {
      // The machine may wait while typed keys still sit in the type-ahead buffer: that is no box.
      const Machine& machine = TheMachine();
      if (machine.Peek16(bda::kKbdHead) != machine.Peek16(bda::kKbdTail)) {
        Arm();
        return;
      }
      screens.push_back(ScreenText());
      cells.emplace_back();
      for (int i = 0; i < machine.Rows() * 80; ++i) cells.back().push_back(machine.VideoWord(i));
      if (next_ < answers_.size()) {
        host_.Keys(answers_[next_++]);
        Arm();
      }
    });
  }

  HeadlessBackend& host_;
  std::vector<std::string> answers_;
  size_t next_ = 0;
};

inline bool Shows(const std::string& screen, const std::string& text) {
  return screen.find(text) != std::string::npos;
}

}  // namespace velmora
