// AutoHelp: a help topic's lines into ListLines and the help window's description around them.
#include "help/autohelp.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "console/dos_services.h"
#include "console/screen.h"
#include "dialogic/dialogic.h"
#include "dialogic/item_builders.h"
#include "platform/terminal/cp437.h"

namespace velmora {

namespace {

constexpr char kCommentMark = '\'';
constexpr const char* kTopicEnd = "###";
constexpr const char* kOkCaption = "~OK";
constexpr int kMinTextWidth = 14;
constexpr int kScreenColumns = 80;
constexpr int kFrameColumns = 7;  // window width less text width: frame, margins, scroll bar
constexpr int kFrameRows = 6;     // window height less visible lines: frame, margins, button
constexpr int kReservedRows = 9;  // screen rows the window never gives to text

constexpr int kTitleColour = kDialogBlue;
constexpr int kScrollBarColour = 3;  // cyan on black

// Closes the help file on every way out.
class OpenHelpFile {
 public:
  explicit OpenHelpFile(const std::string& name) { FOpen(name, handle_); }
  ~OpenHelpFile() {
    if (handle_ >= 0) CloseFile(handle_);
  }
  OpenHelpFile(const OpenHelpFile&) = delete;
  OpenHelpFile& operator=(const OpenHelpFile&) = delete;
  bool Ok() const { return handle_ >= 0; }
  int Handle() const { return handle_; }

 private:
  int handle_ = -1;
};

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return uint8_t(c) < 0x80; });
}

// The byte at a 1-based position of the open file; 0 when it cannot be read.
char ByteAt(int handle, int32_t position) {
  char byte = 0;
  SeekFile(handle, position - 1);
  if (!DosErrorFlag()) ReadFar(handle, &byte, 1);
  return DosErrorFlag() ? 0 : byte;
}

// The topic's lines, one column with a vertical scroll bar.
DialogItem HelpList(int visible, int textWidth, int firstLine, int stored) {
  DialogItem list;
  list.Kind = ItemListBox;
  list.Row = 2;
  list.Col = 3;
  list.Height = int16_t(visible);
  list.Width = 1;
  list.MaxLength = int16_t(textWidth);
  list.Style = 2;  // vertical scroll bar
  list.Colour = list.ColourA = list.ColourB = list.ColourC = kDialogGrey;
  list.ColourD = kScrollBarColour;
  list.CaptionColour = kDialogGrey;
  list.Extra = int16_t(firstLine);
  list.LastLine = int16_t(firstLine + stored - 1);
  list.Value = 1;
  return list;
}

void DescribeHelpWindow(DialogLevelItems& level, int screenRows, const std::string& pattern,
                        int firstLine, int stored, int textWidth) {
  // An empty topic still gets one (blank) row: a list of no rows has no room for its frame.
  const int visible = std::max(1, std::min(stored, screenRows - kReservedRows));
  const int width = textWidth + kFrameColumns;
  const int height = visible + kFrameRows;
  const std::string topic = !pattern.empty() && pattern[0] == '%' ? pattern.substr(1) : pattern;

  level[1] = WindowItem(height, width, topic, kTitleColour, screenRows);
  level[2] = HelpList(visible, textWidth, firstLine, stored);
  level[3] = ButtonItem(height - 1, width / 2 - 2, kOkCaption, "\r", true, kDialogRed);
  level[4] = DialogItem{};  // ItemEnd
}

}  // namespace

void AutoHelp(int screenRows, int& firstLine, const std::string& fileName,
              const std::string& pattern, int maxLines, int level, int& status, DialogItems& items,
              ListLines& lines) {
  if (firstLine < 0) firstLine = 1;
  if (maxLines <= 0) maxLines = kHelpMaxLines;
  level = std::clamp(level, 1, kDialogLevels);

  OpenHelpFile file(fileName);
  if (!file.Ok()) {
    status = HelpNoFile;
    return;
  }
  const int32_t length = FileLength(file.Handle());
  if (length <= 0) {
    status = length == 0 ? HelpEmptyFile : HelpNoFile;
    return;
  }
  // A UTF-8 file is searched for the topic in UTF-8, and its lines come back in code page 437.
  // What the file is written in matters only for text beyond ASCII, so the file is looked
  // through for it only then: most topics and their lines are plain ASCII.
  std::optional<bool> utf8;
  auto isUtf8 = [&] {
    if (!utf8) utf8 = HelpFileIsUtf8(file.Handle());
    return *utf8;
  };
  const std::string filePattern = !IsAscii(pattern) && isUtf8() ? Cp437TextToUtf8(pattern) : pattern;
  bool notFound = false;
  const int32_t at = FindInFile(file.Handle(), filePattern, 1, notFound);
  if (at <= 0) {
    status = HelpNotFound;
    return;
  }
  if (at == length) {
    status = HelpAtLastByte;
    return;
  }

  // Past the topic line's end: two bytes for its CR LF, one for an LF alone. Two bytes as well
  // when the topic line goes on after the match: reading starts inside it.
  const int64_t end = int64_t(at) + int64_t(filePattern.size());
  const int64_t skip = end <= length && ByteAt(file.Handle(), int32_t(end)) == '\n' ? 1 : 2;
  int32_t position = int32_t(std::min<int64_t>(end + skip, int64_t(length) + 1));
  int stored = 0;
  int textWidth = 0;
  while (stored < maxLines && position <= length) {
    std::string line = ReadHelpLine(file.Handle(), position);
    if (DosErrorFlag()) break;
    if (!IsAscii(line) && isUtf8()) line = Utf8ToCp437(line);
    if (line == kTopicEnd) break;
    if (!line.empty() && line[0] == kCommentMark) continue;
    textWidth = std::max(textWidth, std::min(int(line.size()) + 1, kHelpShownWidth));
    line.resize(std::min<size_t>(line.size(), kHelpShownWidth));
    line.resize(kListLineSize, ' ');
    const size_t index = size_t(firstLine + stored);
    if (lines.size() <= index) lines.resize(index + 1);
    lines[index] = std::move(line);
    ++stored;
  }

  if (textWidth < int(pattern.size())) textWidth = int(pattern.size()) + 8;
  textWidth = std::max(textWidth, kMinTextWidth);
  // A long topic name must not push the window past the screen's edge.
  textWidth = std::min(textWidth, kScreenColumns - kFrameColumns);

  DescribeHelpWindow(items[level], screenRows, pattern, firstLine, stored, textWidth);
  status = HelpFound;
}

int ShowHelpTopic(const std::string& fileName, const std::string& pattern, DialogItems& items,
                  ListLines& lines) {
  int mode, page, pageBytes, rows, cols;
  VideoState(mode, page, pageBytes, rows, cols);
  if (DialogLevelOpen() >= kDialogLevels) return HelpNotShown;
  // Over an open dialog the window takes the next level, so the open one stays intact.
  const int level = DialogLevelOpen() > 0 ? kDialogLevels : kHelpLevel;
  int firstLine = kHelpFirstLine;
  int status = HelpNotFound;
  AutoHelp(rows, firstLine, fileName, pattern, kHelpMaxLines, level, status, items, lines);
  if (status != HelpFound) return status;
  int action = kHelpAction;
  int focus = kHelpFocus;
  std::string result;
  RunDialog(items, lines, action, focus, result);
  return status;
}

}  // namespace velmora
