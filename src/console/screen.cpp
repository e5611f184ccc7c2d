// Screen output: direct writes into video memory, frames, screen save and restore, the console.
#include "console/screen.h"

#include <algorithm>

#include "console/mouse.h"
#include "platform/machine.h"

namespace velmora {

namespace {

// Fills and padding store this character with an attribute, so a cleared cell still shows its
// background colour.
constexpr uint8_t kBlank = 0x20;

// The mode's geometry, read from the BIOS at every call so a mode change in between is followed.
struct Geometry {
  int columns;
  int activePage;
};

// The first screen operation of the run finds out which card it writes to.
void KnowAdapter() {
  // Zero means not yet detected. DetectAdapter sets the segment itself and must not go through
  // ReadGeometry, which calls back into here.
  if (TheMachine().console.videoSegment == 0) DetectAdapter();
}

Geometry ReadGeometry() {
  KnowAdapter();
  Regs r;
  // BIOS video function 0Fh returns the column count in AH and the active page in BH.
  r.ax = 0x0F00;
  TheMachine().Int10(r);
  return Geometry{r.ah(), r.bh()};
}

// Only -1 stands for the active page; any other number is taken as given, unchecked.
int ResolvePage(int page, const Geometry& g) {
  return page == -1 ? g.activePage : page;
}

// Word index of (row, col) of a page in the text segment.
int CellIndex(int page, int row, int col, const Geometry& g) {
  int pageWords = TheMachine().Peek16(bda::kPageLength) / 2;
  return page * pageWords + (row - 1) * g.columns + (col - 1);
}

void CursorOf(int page, int& row, int& col) {
  Regs r;
  r.ax = 0x0300;
  r.bx = uint16_t(page << 8);
  TheMachine().Int10(r);
  row = r.dh() + 1;
  col = r.dl() + 1;
}

// One store into video memory; the retrace wait a CGA needs against snow does not apply to a
// terminal, which never shows snow, so every access is direct.
void Store(int index, uint8_t ch, int attr) {
  uint16_t& word = TheMachine().VideoWord(index);
  // A low attribute byte of FFh (255 or -1) means "keep the cell's colours" and replaces the
  // character alone, so FFh itself can't be written as an attribute here. Otherwise 1Fh with 'A'
  // (41h) stores 1F41h.
  if ((attr & 0xFF) == 0xFF) {
    word = uint16_t((word & 0xFF00) | ch);
  } else {
    word = uint16_t((attr & 0xFF) << 8 | ch);
  }
}

// Cells are consecutive words, so text longer than the rest of its row runs on into the next one;
// nothing is clipped here.
void WriteText(std::string_view text, int index, int attr) {
  for (char c : text) Store(index++, uint8_t(c), attr);
}

// Inclusive count, used for columns too, kept to its low eight bits: 1 to 25 gives 25, and an end
// one before the start gives 0. An end further back wraps (5 to 3 gives 255), so callers must keep
// the edges in order.
int RowCount(int top, int bottom) {
  return (bottom - top + 1) & 0xFF;
}

void Fill(int page, int top, int left, int bottom, int right, int attr) {
  Geometry g = ReadGeometry();
  int rows = RowCount(top, bottom), cols = RowCount(left, right);
  for (int r = 0; r < rows; ++r) {
    int index = CellIndex(page, top + r, left, g);
    for (int c = 0; c < cols; ++c) Store(index + c, kBlank, attr);
  }
}

struct FramePieces {
  uint8_t horizontal, vertical, topLeft, topRight, bottomLeft, bottomRight;
};

FramePieces PiecesOf(int style) {
  static constexpr FramePieces kStyles[] = {
      {0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9},  // 1 single
      {0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC},  // 2 double
      {0xCD, 0xB3, 0xD5, 0xB8, 0xD4, 0xBE},  // 3 double horizontal, single vertical
      {0xC4, 0xBA, 0xD6, 0xB7, 0xD3, 0xBD},  // 4 single horizontal, double vertical
  };
  if (style >= 1 && style <= 4) return kStyles[style - 1];
  // Any other style is itself the character for all six pieces: 2Ah draws the whole frame in
  // asterisks.
  uint8_t c = uint8_t(style & 0xFF);
  return FramePieces{c, c, c, c, c, c};
}

void Frame(int page, int top, int left, int bottom, int right, int style, int attr) {
  Geometry g = ReadGeometry();
  FramePieces p = PiecesOf(style);
  // Cells between the corners: left 1 and right 10 give 8, which puts the right corner at index +
  // 9. The inside of the frame is not touched.
  int inner = right - left - 1;
  int index = CellIndex(page, top, left, g);
  Store(index, p.topLeft, attr);
  for (int i = 1; i <= inner; ++i) Store(index + i, p.horizontal, attr);
  Store(index + inner + 1, p.topRight, attr);
  for (int row = top + 1; row < bottom; ++row) {
    Store(CellIndex(page, row, left, g), p.vertical, attr);
    Store(CellIndex(page, row, right, g), p.vertical, attr);
  }
  index = CellIndex(page, bottom, left, g);
  Store(index, p.bottomLeft, attr);
  for (int i = 1; i <= inner; ++i) Store(index + i, p.horizontal, attr);
  Store(index + inner + 1, p.bottomRight, attr);
}

void Save(int page, int top, int left, int bottom, int right, SaveBuffer& buffer) {
  Geometry g = ReadGeometry();
  int rows = RowCount(top, bottom), cols = RowCount(left, right);
  // The buffer grows but never shrinks, so a larger one can be reused; cells are packed row by row
  // from its start.
  if (buffer.size() < size_t(rows * cols)) buffer.resize(rows * cols);
  size_t n = 0;
  for (int r = 0; r < rows; ++r) {
    int index = CellIndex(page, top + r, left, g);
    for (int c = 0; c < cols; ++c) buffer[n++] = TheMachine().VideoWord(index + c);
  }
}

// The buffer holds no dimensions. The rectangle must have the width it was saved with, or the rows
// shift; a buffer that is too short ends the copy early and leaves the remaining cells alone.
void Restore(int page, int top, int left, int bottom, int right, const SaveBuffer& buffer) {
  Geometry g = ReadGeometry();
  int rows = RowCount(top, bottom), cols = RowCount(left, right);
  size_t n = 0;
  for (int r = 0; r < rows; ++r) {
    int index = CellIndex(page, top + r, left, g);
    for (int c = 0; c < cols && n < buffer.size(); ++c)
      TheMachine().VideoWord(index + c) = buffer[n++];
  }
}

}  // namespace

int DetectAdapter() {
  Machine& m = TheMachine();
  ConsoleState& state = m.console;
  // Detection runs once; later calls return the stored code, which is nonzero on every path.
  if (state.adapterCode != 0) return state.adapterCode;
  auto cache = [&](int code) {
    state.adapterCode = code;
    return code;
  };
  // Set before the first possible return, since KnowAdapter takes a nonzero segment as proof that
  // detection has run.
  state.videoSegment = 0xB800;
  bool monoController = (m.Peek16(bda::kCrtPort) & 0xFF) == 0xB4;
  if (monoController) {
    state.videoSegment = 0xB000;
    // Bit 7 of this status port changing within 32768 reads decides for code 2; a bit that stays
    // constant lets the further tests run.
    uint8_t first = m.InPort(0x3BA) & 0x80;
    for (int i = 0; i < 32768; ++i)
      if ((m.InPort(0x3BA) & 0x80) != first) return cache(2);
  }
  Regs r;
  r.ax = 0x1A00;
  m.Int10(r);
  // AL comes back as 1Ah only when the BIOS supports this call. Display codes 7 and 8 in BL (d = 6
  // and 7) are settled here; others go on to the next test.
  if (r.al() == 0x1A) {
    int d = r.bl() - 1;
    if (d == 6) return cache(monoController ? 6 : 11);
    if (d == 7) return cache(monoController ? 6 : 7);
  }
  r = Regs{};
  r.ax = 0x1200;
  r.bx = 0x0010;
  m.Int10(r);
  // BL still holding the 10h passed in means the BIOS doesn't know this call, so BH and CL carry
  // no answer.
  if (r.bl() != 0x10) {
    bool bothSwitchBits = (r.cl() & 0x06) == 0x06;
    if (!bothSwitchBits) return cache(r.bh() == 0 ? 5 : 4);
    if (r.bh() == 0) return cache(10);
  }
  if (monoController) return cache(1);
  r = Regs{};
  r.ax = 0x1A00;
  m.Int10(r);
  if (r.al() != 0x1A) {
    state.retracePort = 0x3DA;
    return cache(3);
  }
  state.retracePort = 0;
  return cache(r.bl() == 0x0B ? 8 : 9);
}

void VideoState(int& mode, int& page, int& pageBytes, int& rows, int& cols) {
  KnowAdapter();
  Machine& m = TheMachine();
  Regs r;
  r.ax = 0x0F00;
  m.Int10(r);
  mode = r.al();
  cols = r.ah();
  page = r.bh();
  pageBytes = m.Peek16(bda::kPageLength);
  Regs ega;
  ega.ax = 0x1200;
  ega.bx = 0x0010;
  m.Int10(ega);
  bool monoController = m.Peek16(bda::kCrtPort) == 0x3B4;
  // The rows byte in the BIOS data area is used only when the call above was answered and the
  // controller is not monochrome; it holds one less than the count, so 24 gives 25.
  rows = (monoController || ega.bl() == 0x10) ? 25 : m.Peek8(bda::kRowsMinusOne) + 1;
}

// Writes from the cursor of the active page but doesn't move it: a second call overwrites the
// first one's text.
void WriteAtCursor(std::string_view text, int attr) {
  MouseHidden hidden;
  Geometry g = ReadGeometry();
  int row, col;
  CursorOf(g.activePage, row, col);
  WriteText(text, CellIndex(g.activePage, row, col, g), attr);
}

void WriteAt(std::string_view text, int row, int col, int attr) {
  Geometry g = ReadGeometry();
  WriteText(text, CellIndex(0, row, col, g), attr);
}

void ShowLines(const std::string* firstLine, int lineCount, int startPos, int width, int attr,
               int page) {
  Geometry g = ReadGeometry();
  page = ResolvePage(page, g);
  int row, col;
  CursorOf(page, row, col);
  // The window is the half-open range p to e. With startPos 3 and width 5, "ABCDEFGH" shows
  // "CDEFG", and "ABCD" shows "CD" and three blanks.
  int p = startPos - 1, e = p + width;
  for (int i = 0; i < lineCount; ++i, ++row) {
    const std::string& line = firstLine[i];
    int index = CellIndex(page, row, col, g);
    int shown = 0;
    for (int k = std::max(p, 0); k < std::min<int>(int(line.size()), e); ++k, ++shown)
      Store(index + shown, uint8_t(line[k]), attr);
    // Padding to the full width wipes what a longer line left there earlier.
    for (; shown < width; ++shown) Store(index + shown, kBlank, attr);
  }
}

void PaintRect(int top, int left, int bottom, int right, int attr) {
  MouseHidden hidden;
  Geometry g = ReadGeometry();
  int rows = RowCount(top, bottom), cols = RowCount(left, right);
  for (int r = 0; r < rows; ++r) {
    int index = CellIndex(g.activePage, top + r, left, g);
    for (int c = 0; c < cols; ++c) {
      uint16_t& word = TheMachine().VideoWord(index + c);
      // Colours change and characters stay. This bypasses Store, so here FFh is a real attribute
      // and not "keep".
      word = uint16_t((attr & 0xFF) << 8 | (word & 0xFF));
    }
  }
}

void ClearRect0(int top, int left, int bottom, int right, int attr) {
  Fill(0, top, left, bottom, right, attr);
}

void ClearRect(int top, int left, int bottom, int right, int attr, int page) {
  Fill(ResolvePage(page, ReadGeometry()), top, left, bottom, right, attr);
}

void DrawBox(int top, int left, int bottom, int right, int style, int attr, int page) {
  Frame(ResolvePage(page, ReadGeometry()), top, left, bottom, right, style, attr);
}

void DrawBox0(int top, int left, int bottom, int right, int style, int attr) {
  Frame(0, top, left, bottom, right, style, attr);
}

void SaveRect(int top, int left, int bottom, int right, SaveBuffer& buffer) {
  // A text-mode pointer alters the cell it covers; left visible, it would be saved as part of the
  // picture and come back with it.
  MouseHidden hidden;
  Save(ReadGeometry().activePage, top, left, bottom, right, buffer);
}

void RestoreRect(int top, int left, int bottom, int right, const SaveBuffer& buffer) {
  MouseHidden hidden;
  Restore(ReadGeometry().activePage, top, left, bottom, right, buffer);
}

// The variants ending in 0 work on page 0 whatever page is active, and leave hiding the pointer to
// the caller.
void SaveRect0(int top, int left, int bottom, int right, SaveBuffer& buffer) {
  Save(0, top, left, bottom, right, buffer);
}

void RestoreRect0(int top, int left, int bottom, int right, const SaveBuffer& buffer) {
  Restore(0, top, left, bottom, right, buffer);
}

// The number of words the save functions need for the same rectangle: rows 1 to 25 and columns 1
// to 80 give 2000.
int RectCells(int top, int left, int bottom, int right) {
  return RowCount(top, bottom) * RowCount(left, right);
}

// --- console primitives ----------------------------------------------------------------------

void SetTextMode(int rows) {
  TheMachine().SetTextMode(rows);
}

void ClearScreen() {
  Machine& m = TheMachine();
  Fill(0, 1, 1, m.Rows(), m.Columns(), m.console.colour);
  SetCursorPos(1, 1);
}

void SetColours(int foreground, int background) {
  // The background keeps three bits, so the result is at most 7Fh and can't collide with Store's
  // "keep" value. Foreground 15 on background 1 gives 1Fh.
  TheMachine().console.colour = uint8_t((foreground & 0x0F) | (background & 0x07) << 4);
}

void SetCursorPos(int row, int col) {
  Regs r;
  r.ax = 0x0200;
  // The BIOS counts from 0, with the row in DH and the column in DL: row 2, column 3 becomes
  // 0102h.
  r.dx = uint16_t((row - 1) << 8 | (col - 1));
  TheMachine().Int10(r);
}

void SetCursorVisible(bool visible) {
  Machine& m = TheMachine();
  uint16_t shape = m.Peek16(bda::kCursorShape);
  // Only the hide bit changes, so the scan lines survive and showing the cursor again brings back
  // its former shape.
  m.Poke16(bda::kCursorShape, visible ? shape & ~0x2000 : shape | 0x2000);
}

void SetCursorShape(int firstLine, int lastLine) {
  Regs r;
  r.ax = 0x0100;
  r.cx = uint16_t((firstLine & 0xFF) << 8 | (lastLine & 0xFF));
  TheMachine().Int10(r);
}

void CursorShape(int& firstLine, int& lastLine) {
  Regs r;
  r.ax = 0x0300;
  r.bx = 0;
  TheMachine().Int10(r);
  firstLine = r.cx >> 8;
  lastLine = r.cx & 0xFF;
}

// Prints on page 0 in the current colours. Control characters are stored as cells, not acted on;
// only the right edge and endLine start a new line.
void PrintText(std::string_view text, bool endLine) {
  Machine& m = TheMachine();
  Geometry g = ReadGeometry();
  int row = m.CursorRow(), col = m.CursorCol();
  auto newLine = [&] {
    col = 1;
    if (++row <= m.Rows()) return;
    // Past the last row the screen scrolls up one line, as the teletype does.
    row = m.Rows();
    // Goes from the top down, so each row is read before it is overwritten.
    for (int r = 1; r < row; ++r)
      for (int c = 1; c <= g.columns; ++c)
        m.VideoWord(CellIndex(0, r, c, g)) = m.VideoWord(CellIndex(0, r + 1, c, g));
    for (int c = 1; c <= g.columns; ++c) Store(CellIndex(0, row, c, g), kBlank, m.console.colour);
  };
  for (char c : text) {
    Store(CellIndex(0, row, col, g), uint8_t(c), m.console.colour);
    // The wrap comes as soon as the last column is filled: 80 characters from column 1 of an
    // 80-column screen already move to the next row, and endLine then moves one further.
    if (++col > g.columns) newLine();
  }
  if (endLine) newLine();
  SetCursorPos(row, col);
}

int ReadScreenChar(int row, int col) {
  KnowAdapter();
  return TheMachine().Cell(row, col) & 0xFF;
}

int CursorRow() {
  return TheMachine().CursorRow();
}

int CursorCol() {
  return TheMachine().CursorCol();
}

// The hold is tied to the object's lifetime, so leaving the scope early still releases it.
WholeFrame::WholeFrame() {
  TheMachine().HoldFrame();
}

WholeFrame::~WholeFrame() {
  TheMachine().ReleaseFrame();
}

}  // namespace velmora
