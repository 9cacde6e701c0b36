#pragma once
// The pick list and mouse layer's own state for the whole run: the mouse layer's notes,
// the scroll bar's table and the pick list's layout, beside the toolkit they draw with.
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/toolkit.h"

namespace sslog {

// A rectangle of text cells, 1-based and inclusive. A top row of 0 ends a table.
struct Hotspot {
  uint16_t topRow = 0;
  uint16_t bottomRow = 0;
  uint16_t leftColumn = 0;
  uint16_t rightColumn = 0;
};

// Element i of a table is hotspots[i - 1].
using HotspotTable = std::vector<Hotspot>;

struct MouseLayer {
  bool driverPresent = false;  // MouseReset found the mouse
  bool cursorShown = false;    // the layer asked for the pointer to be shown
  bool cellMode = true;        // positions are text cells
  int16_t buttons = 0;         // the count MouseReset returned
};

struct ScrollBarState {
  bool built = false;         // the character strings exist
  HotspotTable table;         // 1 the trough, 2 the first arrow, 3 the second arrow
  std::string thumb, trough;  // one character each
  std::string upArrow, downArrow;
};

struct PickListState {
  ToolkitParams copy;  // the box prints, saves and hit-tests through this
  bool graphics = false;
  int count = 0;        // lines in the list
  int cellWidth = 0;    // columns of one line slot
  int columns = 0;      // newspaper columns
  int rows = 0;         // line slots a column
  int cells = 0;        // slots a page: rows x columns, at most count
  int first = 0;        // first and last line on the page
  int last = 0;
  int current = 0;      // the highlighted line; 0 none
  int requested = 0;    // the line to highlight next
  int16_t barKind = 0;  // 0 none, 1 horizontal on the bottom frame row, 3 vertical on the right
  HotspotTable hotspots;  // cells + 2 elements
  std::string blankCell;  // cellWidth blanks
  int16_t savedHandle = 0;
  bool listWasEmpty = false;
  bool lineClicked = false;
  bool markedByThisPress = false;
  bool forceRedraw = false;
};

struct PickLayer {
  Toolkit* tk = nullptr;
  MouseLayer mouse;
  ScrollBarState bar;
  PickListState list;
};

}  // namespace sslog
