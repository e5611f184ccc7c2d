// The dialog description: DialogItem records, their kinds, the caller's arrays, comma lists.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// A fixed-length, blank-padded text field of a record: longer texts are cut, shorter ones padded.
template <int N>
class FixedText {
 public:
  static constexpr int kSize = N;

  FixedText() { chars_.fill(' '); }
  FixedText(std::string_view text) { Assign(text); }
  FixedText& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }

  std::string str() const { return std::string(chars_.data(), N); }  // all N characters
  std::string Trimmed() const {                                      // without trailing blanks
    int n = N;
    while (n > 0 && chars_[n - 1] == ' ') --n;
    return std::string(chars_.data(), n);
  }
  // All blanks, or all character 0 (a record nobody filled in).
  bool Blank() const {
    bool blanks = true, zeros = true;
    for (char c : chars_) {
      blanks = blanks && c == ' ';
      zeros = zeros && c == '\0';
    }
    return blanks || zeros;
  }
  char operator[](int i) const { return chars_[i]; }

 private:
  void Assign(std::string_view text) {
    chars_.fill(' ');
    text.copy(chars_.data(), std::min<size_t>(text.size(), N));
  }
  std::array<char, N> chars_;
};

inline constexpr int kCaptionSize = 82;
inline constexpr int kTextSize = 134;

// Element kinds.
enum ItemKind : int16_t {
  ItemEnd = 0,          // ends the list
  ItemWindow = 1,       // the dialog window; exactly one, item 1
  ItemTextField = 2,    // one-line text entry in a 3-row box
  ItemListBox = 3,      // framed list of ListLines, one or more columns
  ItemCheckBox = 4,     // "[ ]" with an "X" when checked
  ItemOptionGroup = 5,  // a set of "( )" marks, one selected
  ItemLabel = 6,        // static text, optionally leading to a target item
  ItemButton = 7,       // push button "<" caption ">"
  ItemGroupBox = 8,     // a titled frame
};

// One element of a dialog. Same fields, order and widths as the 256-byte record the callers fill.
// Positions of the window are absolute (0 = centred); all others are relative to the window until
// the dialog opens, when the engine writes them back as absolute positions.
struct DialogItem {
  int16_t Style = 0;      // frame style; list box: scroll-bar bits (1 horizontal, 2 vertical)
  int16_t Kind = 0;       // ItemKind; 0 ends the list
  int16_t Value = 0;      // checked, selected option, selected line, default-button flag
  int16_t Height = 0;     // window, list box (visible rows), group box
  int16_t MaxLength = 0;  // text field: maximum text length; list box: column width
  int16_t HotColour = 0;  // colour of the caption's hot letter; list box: gap after each column
  int16_t Link = 0;       // label: target item; list box: pick list (> 0) or record list (< 0)
  int16_t Extra = 0;      // window: rows to centre in; text field: text length; list box: first
                          // line; option group: number of options; label: option number
  int16_t LastLine = 0;   // list box: last line index in ListLines
  int16_t ColourA = 0;
  int16_t ColourB = 0;
  int16_t ColourC = 0;
  int16_t ColourD = 0;
  FixedText<kCaptionSize> Caption;  // caption, title or label; "~" before the hot letter
  int16_t CaptionColour = 0;
  FixedText<kTextSize> Text;  // field text, button result, option positions
  int16_t CaptionCol = 0;     // separately placed caption (text field, check box, list details)
  int16_t CaptionRow = 0;
  int16_t Width = 0;   // window, text field (box width - 1), group box; list box: columns
  int16_t Colour = 0;  // main colour
  int16_t Col = 0;
  int16_t Row = 0;
};
static_assert(sizeof(DialogItem) == 256, "the record keeps its 256-byte layout");

// The caller's description array, indexed [level][item]: level 1 for a dialog opened while none
// is open, level 2 for one opened from inside it. Index 0 of both is unused; items run from 1 to
// the first ItemEnd.
inline constexpr int kDialogLevels = 2;
inline constexpr int kMaxDialogItems = 40;
using DialogLevelItems = std::array<DialogItem, kMaxDialogItems + 1>;
using DialogItems = std::array<DialogLevelItems, kDialogLevels + 1>;

// The lines list boxes show, indexed from 0 (callers use 0 to 50). A list box names its range
// with Extra and LastLine; an index beyond the vector reads as an empty line.
inline constexpr int kListLineSize = 256;
using ListLines = std::vector<std::string>;

// Splits a comma list: leading and trailing blanks of the whole list removed; a field starting
// with a double quote runs to the next one (the quotes dropped, the following comma skipped); two
// adjacent commas give an empty field. At most kMaxFields fields of at most kMaxFieldLength
// characters. Element 0 of the result is field 1.
inline constexpr int kMaxFields = 30;
inline constexpr int kMaxFieldLength = 128;
std::vector<std::string> SplitFields(std::string_view list);
// Field n (1-based) of a split list, "" when there is none.
std::string FieldText(const std::vector<std::string>& fields, int n);
// Field n read as a decimal number; non-numeric or missing fields read as 0.
int FieldNumber(const std::vector<std::string>& fields, int n);

}  // namespace velmora
