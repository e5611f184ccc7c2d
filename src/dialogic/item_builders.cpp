// DialogItem builders: one place for the fields each kind of record needs.
#include "dialogic/item_builders.h"

namespace velmora {

namespace {

// Fills DialogItem records for six kinds of item and returns them by value; nothing is drawn or
// registered here. Each builder starts from a default record, sets the kind, and narrows the
// integer arguments to the 16-bit fields. Kinds with one position of their own start from Placed,
// while the window and the option group set only Kind. The same field can carry a different
// meaning from kind to kind, so a record must be read together with its Kind.
constexpr int kOptionMarkColour = 126;  // yellow on grey

DialogItem Placed(ItemKind kind, int row, int col) {
  DialogItem item;
  item.Kind = kind;
  item.Row = int16_t(row);
  item.Col = int16_t(col);
  return item;
}

}  // namespace

DialogItem WindowItem(int height, int width, std::string_view title, int titleColour,
                      int screenRows) {
  DialogItem w;
  w.Kind = ItemWindow;
  w.Style = -1;  // grows open
  w.Height = int16_t(height);
  w.Width = int16_t(width);
  // The sign is a switch and the magnitude the attribute: -112 is grey 112 with the extra feature
  // turned on.
  w.ColourA = -kDialogGrey;  // with a shadow
  w.Colour = -kDialogGrey;   // with the separator, drawn in ColourB
  w.ColourB = kDialogGrey;
  w.Caption = title;
  w.CaptionColour = int16_t(titleColour);
  w.Extra = int16_t(screenRows);
  return w;
}

DialogItem ButtonItem(int row, int col, std::string_view caption, std::string_view result,
                      bool isDefault, int markerColour) {
  DialogItem b = Placed(ItemButton, row, col);
  b.Caption = caption;
  b.Colour = kDialogGrey;
  b.HotColour = kDialogWhite;
  b.ColourA = int16_t(markerColour);
  b.ColourB = kDialogWhite;
  b.ColourC = kDialogPressed;
  // -1 is the set state, as for a checked box, and 0 the clear one.
  b.Value = isDefault ? -1 : 0;
  b.Text = result;
  return b;
}

DialogItem TextFieldItem(int row, int col, int width, int maxLength, std::string_view text,
                         int colour, int selectionColour) {
  DialogItem f = Placed(ItemTextField, row, col);
  f.Width = int16_t(width);
  f.Style = 1;
  f.ColourA = kDialogGrey;
  f.Colour = int16_t(colour);
  f.ColourC = int16_t(selectionColour);
  f.MaxLength = int16_t(maxLength);
  f.Text = text;
  return f;
}

DialogItem LabelItem(int row, int col, std::string_view caption, int hotColour, int link,
                     int option) {
  DialogItem l = Placed(ItemLabel, row, col);
  l.Caption = caption;
  l.CaptionColour = kDialogGrey;
  l.HotColour = int16_t(hotColour);
  // With link 5 and option 2, the label's hot letter sets Value 2 in item 5 if that is an option
  // group; otherwise it moves the focus to item 5.
  l.Link = int16_t(link);
  l.Extra = int16_t(option);
  return l;
}

DialogItem CheckBoxItem(int row, int col, std::string_view caption, int value) {
  DialogItem c = Placed(ItemCheckBox, row, col);
  c.CaptionRow = int16_t(row);
  // The brackets take col to col + 2 and one blank follows: a box at column 10 has its caption at
  // 14.
  c.CaptionCol = int16_t(col + 4);
  c.Caption = caption;
  c.CaptionColour = kDialogGrey;
  c.HotColour = kDialogWhite;
  c.ColourA = kDialogGrey;
  c.ColourC = kDialogRed;    // the X
  c.ColourD = kDialogWhite;  // the press marker
  c.Value = int16_t(value);
  return c;
}

DialogItem OptionGroupItem(std::string_view marks, int options, int value) {
  // No Row or Col is set, since each mark brings its own pair in Text. Extra is the number of
  // options here, but in a label the number of one option.
  DialogItem g;
  g.Kind = ItemOptionGroup;
  g.Text = marks;
  g.Extra = int16_t(options);
  g.Colour = kDialogGrey;
  g.ColourC = kOptionMarkColour;  // the selection and press marks
  g.ColourD = kDialogRed;         // the blank in an unselected mark
  g.Value = int16_t(value);
  return g;
}

}  // namespace velmora
