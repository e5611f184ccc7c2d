// Test fixture: a fresh headless machine per test, with screen read-back helpers.
#include "support/headless_test.h"

#include <memory>

namespace velmora {

void HeadlessTest::Reset(Adapter adapter) {
  auto backend = std::make_unique<HeadlessBackend>();
  host_ = backend.get();
  // The machine takes ownership of the backend, so the plain pointer must be fetched before the
  // move; it stays good only until the next Reset or TearDown.
  InstallMachine(std::make_unique<Machine>(std::move(backend), adapter));
}

void HeadlessTest::TearDown() {
  InstallMachine(nullptr);
  host_ = nullptr;
}

std::string HeadlessTest::Row(int row) const {
  std::string text = TheMachine().RowText(row);
  // On an all-blank row the search gives npos, and npos + 1 wraps to 0, so the whole text goes.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string HeadlessTest::Text(int row, int col, int len) const {
  std::string text;
  for (int i = 0; i < len; ++i) {
    // Cells count from 0, row by row: with 80 columns, row 2, column 3 is cell 82.
    int index = (row - 1) * kColumns + col - 1 + i;
    text += char(TheMachine().VideoWord(index) & 0xFF);
  }
  return text;
}

uint8_t HeadlessTest::Attr(int row, int col) const {
  return TheMachine().Cell(row, col) >> 8;
}

uint8_t HeadlessTest::Char(int row, int col) const {
  return TheMachine().Cell(row, col) & 0xFF;
}

}  // namespace velmora
