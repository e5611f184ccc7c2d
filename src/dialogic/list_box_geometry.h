// Dialog list box arithmetic: sizes, paging limits, scrolling into view, thumbs, frame cells.
#pragma once

#include "dialogic/engine.h"

namespace velmora {

// Style bits of a list box.
inline constexpr int kHorizontalBar = 1;
inline constexpr int kVerticalBar = 2;

struct ListGeometry {
  int rows = 1;          // R: visible rows
  int columns = 1;       // M
  int width = 0;         // w: characters shown per line
  int pitch = 1;         // P: column width plus the gap after it
  int count = 0;         // N: lines in the range
  int page = 1;          // S = R x M
  int step = 1;          // t: how far Left, Right and column scrolling move
  int slots = 1;         // line places of all columns, at least one page
  int highestFirst = 1;  // Tmax: the highest first line shown
  int frameWidth = 3;    // the frame spans columns Col .. Col + frameWidth - 1
};

ListGeometry GeometryOf(const DialogItem& list);

// Brings cursor position K onto the page: lines below the page scroll up until the line shows one
// step above the bottom; the first line never passes Tmax; a list of one line starts at 1.
void MakeVisible(const ListGeometry& g, int& first, int& cursor);

bool HasHorizontalThumb(const DialogItem& list, const ListGeometry& g);
bool HasVerticalBar(const DialogItem& list, const ListGeometry& g);
// Thumb offsets along the tracks (1 = the first track cell) for first line T and cursor K.
int HorizontalThumbOffset(const ListGeometry& g, int first, int cursor);
int VerticalThumbOffset(const ListGeometry& g, int first, int cursor);

// What a frame cell does when it is pressed.
enum FramePart {
  FrameNone = 0,
  FrameUp,
  FrameDown,
  FrameLeft,
  FrameRight,
  FramePageUp,
  FramePageDown,
  FrameHThumb,
  FrameVThumb,
};
// The part of the frame at an absolute cell; the thumbs are where `state` last drew them.
FramePart FramePartAt(const DialogItem& list, const ListGeometry& g, const ListBoxState& state,
                      int row, int col);
// The key code (127 + scan code) a frame part stands for, 0 for none and the thumbs.
int FrameKeyCode(FramePart part);
// Page position (1 .. S) of a line cell, 0 when the cell is not on a line.
int PagePositionAt(const DialogItem& list, const ListGeometry& g, int row, int col);

}  // namespace velmora
