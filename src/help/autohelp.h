// Help files: topic lookup in a file read piece by piece, and the help window's description.
#pragma once

#include <cstdint>
#include <string>

#include "dialogic/dialog_item.h"

namespace velmora {

// A help file is a text file of lines ended by CR LF or by LF alone. A topic starts after a line
// "%" + topic text and runs to a line "###", the line limit or the end of the file; lines
// beginning with an apostrophe are comments. The file is never loaded whole: searches read 4096
// bytes at a time and topic lines are read one by one.

// What AutoHelp reports.
enum HelpStatus : int {
  HelpFound = 0,       // the topic's lines are in ListLines and the dialog is described
  HelpAtLastByte = 1,  // the pattern matched the file's last byte: no text can follow it
  HelpNotFound = 2,    // no occurrence (or the pattern is longer than the file)
  HelpNoFile = 3,      // the help file cannot be opened
  HelpEmptyFile = 4,   // the help file has no bytes
  HelpNotShown = 5,    // (ShowHelpTopic only) both dialog levels are in use: no window can open
};

// The values every caller of the help window uses.
inline constexpr int kHelpAction = 0;     // open, run, close
inline constexpr int kHelpLevel = 1;      // dialog level
inline constexpr int kHelpFocus = 2;      // the list
inline constexpr int kHelpFirstLine = 1;  // first ListLines element of the text
inline constexpr int kHelpMaxLines = 50;

inline constexpr int kHelpChunk = 4096;     // bytes a search reads at a time
inline constexpr int kHelpLineRun = 256;    // a run this long without a line end is one line
inline constexpr int kHelpShownWidth = 70;  // lines are shown cut to this many characters

// 1-based position of the first occurrence of pattern at or after start (below 1 counts as 1),
// "?" matching any one character, letter case significant. 0 with notFound set when there is
// none; -1 when a DOS error is pending on entry, the file is empty, the pattern is longer than
// the file or start lies beyond its end. handle is an open file; its position is left anywhere.
int32_t FindInFile(int handle, const std::string& pattern, int32_t start, bool& notFound);

// The line beginning at the 1-based position, without its CR LF or LF, and the position moved
// past it. At the end of the file: "" and the position unchanged. A run of 256 bytes without a
// line end is returned as one line; a last line without one comes back as a line of its own.
std::string ReadHelpLine(int handle, int32_t& position);

// True when the open help file is valid UTF-8 and holds characters beyond ASCII: its text is then
// read as UTF-8, each character its code page byte or the stand-in. Any other file is code page
// 437 bytes, as help files always were. Reads the file once, a chunk at a time.
bool HelpFileIsUtf8(int handle);

// Finds pattern ("%" + topic text) in the help file, copies the topic's lines into lines from
// firstLine on (a negative firstLine becomes 1), each cut to 70 characters and blank-padded to
// 256, and describes the help window as items 1 to 4 of items[level]. maxLines 0 or less means 50.
// status receives a HelpStatus; only HelpFound touches items and lines. The caller then runs the
// dialog (RunDialog with kHelpAction and kHelpFocus) or shows its own message.
void AutoHelp(int screenRows, int& firstLine, const std::string& fileName,
              const std::string& pattern, int maxLines, int level, int& status, DialogItems& items,
              ListLines& lines);

// AutoHelp with the standard help window values, then the window itself when the topic was
// found. Returns the HelpStatus; HelpNotShown when no window can open over the dialogs open now.
int ShowHelpTopic(const std::string& fileName, const std::string& pattern, DialogItems& items,
                  ListLines& lines);

}  // namespace velmora
