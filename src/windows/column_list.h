// The newspaper-column list of the file dialog: the low-level picker and the framed list box.
#pragma once

#include <string>
#include <vector>

namespace velmora {

// Shows items[1..n] in k columns of h rows from (top, left) and lets the user move through
// them; returns (and stores in key) the event code that ends it: a character at once, minus the
// scan code of an extended key other than the arrows, 1000/1001/1002 for a left click off every
// item and a right or middle click (top and left then receive the pointer's cell), 1003 after a
// double click on an item.
int ColumnList(const std::vector<std::string>& items, int& current, int& first, int n, int& key, int normalAttr,
               int hiliteAttr, int h, int k, int gap, int& top, int& left);

// The framed list with paging and letter search, its top-left corner at the cursor. Mode 0 or 1
// draws it and sets mode 3; mode 2 or 3 works it and returns the ending key: 13, 27, 9, -15, or
// 1000 for a left click outside the box (its cell in mouseRow, mouseCol).
int ListBox(const std::vector<std::string>& items, int& first, int h, int k, int& mode, int& key, int& mouseRow,
            int& mouseCol, int& current);

}  // namespace velmora
