// DialogItem builders: one place for the fields each kind of record needs.
#include "dialogic/item_builders.h"

namespace velmora {

DialogItem WindowItem(int height, int width, std::string_view title, int titleColour,
                      int screenRows) {
  DialogItem w;
  w.Kind = ItemWindow;
  w.Style = -1;  // grows open
  w.Height = int16_t(height);
  w.Width = int16_t(width);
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
  DialogItem b;
  b.Kind = ItemButton;
  b.Row = int16_t(row);
  b.Col = int16_t(col);
  b.Caption = caption;
  b.Colour = kDialogGrey;
  b.HotColour = kDialogWhite;
  b.ColourA = int16_t(markerColour);
  b.ColourB = kDialogWhite;
  b.ColourC = kDialogPressed;
  b.Value = isDefault ? -1 : 0;
  b.Text = result;
  return b;
}

DialogItem TextFieldItem(int row, int col, int width, int maxLength, std::string_view text,
                         int colour, int selectionColour) {
  DialogItem f;
  f.Kind = ItemTextField;
  f.Row = int16_t(row);
  f.Col = int16_t(col);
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
  DialogItem l;
  l.Kind = ItemLabel;
  l.Row = int16_t(row);
  l.Col = int16_t(col);
  l.Caption = caption;
  l.CaptionColour = kDialogGrey;
  l.HotColour = int16_t(hotColour);
  l.Link = int16_t(link);
  l.Extra = int16_t(option);
  return l;
}

}  // namespace velmora
