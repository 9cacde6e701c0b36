/*
 * Draws a list as a page of fixed-width slots, lets keys and mouse move a highlight over it, and
 * hands the chosen line back in ListItem. PickList measures the list, saves the screen under the
 * box, lays it out if the signature or length changed, then runs eventLoop and endBox. The
 * handlers set requested and leave the drawing of lines to redraw, which compares it with current
 * and the page limits first and last. That state lives in the layer and outlasts the call, so an
 * unchanged list can go on from its last page; Run holds what belongs to one call.
 */
#include "picklist/pick_list.h"

#include <algorithm>

#include "picklist/key_mouse.h"
#include "picklist/mouse_layer.h"
#include "picklist/scroll_bar.h"
#include "platform/key_codes.h"
#include "toolkit/save_restore.h"
#include "toolkit/sound.h"
#include "toolkit/text_output.h"
#include "toolkit/text_services.h"

namespace sslog {
namespace {

constexpr int kUnhandledKeySound = 11;
constexpr int16_t kScanSpace = 57;
constexpr int16_t kGreyKeyMark = 224;
constexpr char kEmptyListLine[] = " None";
constexpr int kGraphicsModesAbove = 3;
constexpr int kMonochromeText = 7;

// One run of the box: its arguments and what holds only for this call.
struct Run {
  PickLayer& pl;
  ToolkitParams& p;
  ListLines& items;
  ListWords& marks;
  bool marking = false;
  bool savedScreen = false;
  bool cursorWasShown = false;
  bool wasReporting = false;  // the terminal reported the mouse before the box came
};

void sound(Run& r) {
  if (r.p.NoBeep == 0) PlaySound(*r.pl.tk, kUnhandledKeySound);
}

// The screen place of line slot k (1-based) of the page.
void slotPlace(const PickListState& s, const ToolkitParams& p, int k, int& row, int& column) {
  // Slots run down a column first. With 5 rows, slot 7 is in column 2: (7 + 4) / 5 = 2, on row Row
  // + 6 % 5 + 1 = Row + 2, its text starting at Column + 2 + cellWidth.
  const int c = (k + s.rows - 1) / s.rows;
  row = p.Row + (k - 1) % s.rows + 1;
  column = p.Column + 2 + (c - 1) * s.cellWidth;
}

void printSlot(Run& r, int k, const std::string& text, int16_t attr) {
  PickListState& s = r.pl.list;
  int row = 0, column = 0;
  slotPlace(s, r.p, k, row, column);
  std::string cell = s.blankCell;
  cell.replace(0, std::min(text.size(), cell.size()), text, 0, std::min(text.size(), cell.size()));
  s.copy.Row = static_cast<int16_t>(row);
  s.copy.Column = static_cast<int16_t>(column);
  s.copy.TextAttr = attr;
  HideMouse(r.pl);
  PrintAt(*r.pl.tk, cell, s.copy);
  ShowMouse(r.pl);
}

bool isMarked(Run& r, int line) { return r.marking && r.marks(line) != 0; }

void drawLine(Run& r, int line, bool highlighted) {
  const PickListState& s = r.pl.list;
  int16_t attr = isMarked(r, line) ? r.p.MarkedAttr : r.p.TextAttr;
  if (highlighted) {
    attr = r.p.HighlightAttr;
    // A marked line under the highlight must still differ from an unmarked one: in text modes 0x1F
    // becomes 0x9F, in graphics 0x0F.
    if (isMarked(r, line)) attr = static_cast<int16_t>(s.graphics ? attr ^ 0x10 : attr | 0x80);
  }
  printSlot(r, line - s.first + 1, r.items(line), attr);
}

// Brings the requested line onto the page, by single lines after Up and Down, else by
// whole columns, and draws the page.
void movePage(Run& r) {
  PickListState& s = r.pl.list;
  s.requested = std::clamp(s.requested, 1, s.count);
  while (s.first > s.requested) s.first -= r.p.ScanCode == kScanUp ? 1 : s.rows;
  // Whole-column steps can overshoot: from first 2 with 10 rows, Home gives -8, which becomes 1.
  s.first = std::max(s.first, 1);
  s.last = s.first + s.cells - 1;
  while (s.first + s.cells - 1 < s.requested) {
    const int step = r.p.ScanCode == kScanDown ? 1 : s.rows;
    s.first += step;
    s.last += step;
  }
  s.last = std::min(s.last, s.count);
  for (int line = s.first; line <= s.last; ++line) drawLine(r, line, false);
  for (int k = s.last - s.first + 2; k <= s.cells; ++k) printSlot(r, k, "", r.p.TextAttr);
}

void redraw(Run& r) {
  PickListState& s = r.pl.list;
  // A fresh layout has first and last at 0, so it takes this path and draws the whole page.
  if (s.first > s.requested || s.last < s.requested) {
    movePage(r);
    s.current = s.requested;
    drawLine(r, s.current, true);
  } else if (s.requested != s.current || s.forceRedraw) {
    // After Space current is 0: no old highlight needs removing, and the line is drawn again with
    // its mark.
    if (s.current != 0) drawLine(r, s.current, false);
    s.current = s.requested;
    drawLine(r, s.current, true);
    s.forceRedraw = false;
  }
  if (s.barKind != 0) {
    auto total = static_cast<int16_t>(s.count);
    // A negative position makes ScrollBar move the thumb without following the mouse; with the
    // button down on a line it could otherwise start tracking.
    auto position = static_cast<int16_t>(r.p.LeftButton != 0 ? -s.requested : s.requested);
    ScrollBar(r.pl, r.p, s.barKind, total, position);
  }
  ShowMouse(r.pl);
}

// The geometry, the frame, the bar and the hotspots of a list not laid out before.
void layOut(Run& r, int longest, int32_t signature) {
  PickListState& s = r.pl.list;
  ToolkitParams& p = r.p;
  const int usable = p.RightColumn - p.Column - 3;
  s.rows = p.BottomRow - p.Row - 1;
  s.columns = usable / longest;
  if (s.columns == 0) {
    s.columns = 1;
    s.cellWidth = usable;
  } else {
    // For columns 1 to 80, usable is 76; a longest line of 20 gives 3 columns, and the 16 spare
    // cells add 16 / 3 = 5 to each, so cellWidth is 25.
    s.cellWidth = longest + usable % longest / s.columns;
  }
  s.cells = std::min(s.rows * s.columns, s.count);
  if (p.FrameStyle != 0) DrawBox(*r.pl.tk, p);
  p.ListSignature = signature;
  s.requested = p.ListItem;
  s.current = s.first = s.last = 0;
  const auto u = [](int v) { return static_cast<uint16_t>(v); };
  // Two elements follow the slots: the bar and then the whole box, or the whole box alone and a
  // zero entry that ends the table.
  s.hotspots.assign(static_cast<size_t>(s.cells + 2), Hotspot{});
  for (int k = 1; k <= s.cells; ++k) {
    int row = 0, column = 0;
    slotPlace(s, p, k, row, column);
    s.hotspots[static_cast<size_t>(k - 1)] =
        Hotspot{u(row), u(row), u(column), u(column + s.cellWidth - 1)};
  }
  // This overlaps the slots and the bottom bar, so it has to stand after them: HitTest returns the
  // first match.
  const Hotspot wholeBox{u(p.Row), u(p.BottomRow), u(p.Column), u(p.RightColumn - 1)};
  s.barKind = 0;
  if (s.cells < s.count) {
    s.barKind = s.columns > 1 ? kBarBottom : kBarRight;
    s.hotspots[static_cast<size_t>(s.cells)] =
        s.barKind == kBarRight
            ? Hotspot{u(p.Row + 1), u(p.BottomRow - 1), u(p.RightColumn), u(p.RightColumn)}
            : Hotspot{u(p.BottomRow), u(p.BottomRow), u(p.Column + 1), u(p.RightColumn - 1)};
    auto total = static_cast<int16_t>(s.count);
    auto position = static_cast<int16_t>(s.requested);
    ScrollBar(r.pl, p, s.barKind, total, position);
    s.hotspots[static_cast<size_t>(s.cells + 1)] = wholeBox;
  } else {
    s.hotspots[static_cast<size_t>(s.cells)] = wholeBox;
  }
  s.blankCell.assign(static_cast<size_t>(s.cellWidth), ' ');
}

void endBox(Run& r) {
  PickListState& s = r.pl.list;
  r.p.ListItem = static_cast<int16_t>(s.current);
  if (s.listWasEmpty) r.items(1).clear();
  HideMouse(r.pl);
  if (r.savedScreen) {
    s.copy = r.p;
    s.copy.SaveSegment = s.savedHandle;
    s.copy.SaveOffset = 0;
    s.copy.Param1 = 0;
    s.copy.Param2 = 0;
    RestoreRect(*r.pl.tk, s.copy);
    // The box has left the screen, so the old signature must not let the next call go on without
    // drawing.
    r.p.ListSignature = 0;
  }
  MouseReporting(r.pl, r.wasReporting);
  if (r.cursorWasShown) ShowMouse(r.pl);
}

// The line the keys ask for; false when the key does nothing (it sounds).
bool keyMove(Run& r) {
  PickListState& s = r.pl.list;
  const int c = s.current, n = s.count;
  const bool wrap = r.p.WrapAround != 0;
  switch (r.p.ScanCode) {
    case kScanUp:
      if (c > 1) s.requested = c - 1;
      else if (wrap) s.requested = n;
      else return false;
      return true;
    case kScanDown:
      if (c < n) s.requested = c + 1;
      else if (wrap) s.requested = 1;
      else return false;
      return true;
    case kScanLeft:
      // A whole column back: with 10 rows, 14 goes to 4 and 4 to 1. Left and Right stop at the
      // ends without a sound, unlike Up and Down.
      s.requested = (c == 1 && wrap) ? n : std::max(1, c - s.rows);
      return true;
    case kScanRight:
      s.requested = (c == n && wrap) ? 1 : std::min(n, c + s.rows);
      return true;
    case kScanHome: s.requested = 1; return true;
    case kScanEnd: s.requested = n; return true;
    case kScanPgUp:
      // The first press goes to the top of the page, the next one a page back; a result below 1 is
      // raised by movePage.
      if (c != s.first) s.requested = s.first;
      else if (c > 1) s.requested = s.first - s.cells;
      return true;
    case kScanPgDn:
      if (c != s.last) s.requested = s.last;
      else if (c < n) s.requested = s.last + s.cells;
      return true;
    default:
      return false;
  }
}

enum class Next { Redraw, Poll, End };

Next leftButton(Run& r, bool& onBar) {
  PickListState& s = r.pl.list;
  // The hit test goes through the copy, so that it leaves the caller's Param1 and LastIndex alone.
  s.copy = r.p;
  s.copy.Param1 = 1;
  s.copy.LastIndex = static_cast<int16_t>(s.cells + 2);
  const int h = HitTest(r.pl, s.hotspots, s.copy);
  if (h >= 1 && h <= s.cells) {
    const int line = s.first + h - 1;
    if (line > s.count) {
      s.requested = s.current;  // an empty slot of the last page
      return Next::Poll;
    }
    s.requested = line;
    s.lineClicked = true;
    if (r.marking) {
      // One press toggles a line once, however long it is held; dragging to another line allows a
      // new toggle there.
      if (s.requested != s.current) s.markedByThisPress = false;
      if (!s.markedByThisPress) {
        // The complement swaps 0 and -1; a mark of 1 would become -2 and still count as marked.
        r.marks(s.requested) = static_cast<int16_t>(~r.marks(s.requested));
        s.forceRedraw = true;
        s.markedByThisPress = true;
      }
    }
    return Next::Redraw;
  }
  if (h == s.cells + 1) {
    if (s.barKind == 0) return Next::Poll;
    onBar = true;
    auto total = static_cast<int16_t>(s.count);
    auto position = static_cast<int16_t>(s.requested);
    ScrollBar(r.pl, r.p, s.barKind, total, position);
    s.requested = position;
    s.lineClicked = false;
    return Next::Redraw;
  }
  if (h == s.cells + 2) return Next::Poll;
  return r.p.ClickOutsideExits != 0 ? Next::End : Next::Poll;
}

Next keyPressed(Run& r, const std::string& key, const ListLines& exitKeys) {
  PickListState& s = r.pl.list;
  // Exit keys come first, so a named arrow or Space ends the box instead of acting. Enter has no
  // meaning of its own: not named, it is an unhandled key.
  for (int i = 1; i <= exitKeys.upperBound(); ++i) {
    if (key == exitKeys(i)) return Next::End;
  }
  if (r.p.AsciiCode == 0 || (r.p.AsciiCode == kGreyKeyMark && r.p.ScanCode > 0)) {
    if (!keyMove(r)) sound(r);
  } else if (r.p.ScanCode == kScanSpace) {
    if (r.marking) {
      r.marks(s.current) = static_cast<int16_t>(~r.marks(s.current));
      s.current = 0;  // the highlight is drawn again with the new mark
    }
  } else {
    sound(r);
  }
  return Next::Redraw;
}

// Waits for and acts on the next event; the box ends when this returns false.
bool eventLoop(Run& r, const ListLines& exitKeys, const ListWords& values, bool useValues) {
  PickListState& s = r.pl.list;
  MouseReading previous{-1, -1, 0};
  for (;;) {
    std::string key;
    const int16_t value = useValues ? values(std::max(s.current, 1)) : int16_t{0};
    GetKeyOrMouse(r.pl, r.p, key, value);
    // A release ends a press: the next press, at the same cell too, is a new one.
    if (r.p.LeftButton == 0) previous = MouseReading{-1, -1, 0};
    // This stands before the idle test below, because a release leaves both codes 0 and would go
    // unnoticed there.
    if (r.p.LeftButton == 0 && s.lineClicked) {
      s.lineClicked = false;
      if (!r.marking) return false;  // the release of a click on a line chooses it
      s.markedByThisPress = false;
    }
    if (r.p.ScanCode == 0 && r.p.AsciiCode == 0) {
      MouseIdle(r.pl);
      continue;
    }
    Next next = Next::Poll;
    if (r.p.LeftButton != 0) {
      const MouseReading now{r.p.AsciiCode, r.p.ScanCode, 1};
      // A button held still changes nothing: wait for the pointer to move.
      if (now.row == previous.row && now.col == previous.col) {
        MouseIdle(r.pl);
        continue;
      }
      bool onBar = false;
      next = leftButton(r, onBar);
      // The bar follows the button itself and is asked again while an arrow is held.
      previous = onBar ? MouseReading{-1, -1, 0} : now;
    } else if (r.p.RightButton != 0) {
      previous = MouseReading{-1, -1, 0};
      // With no pair configured a right click leaves the box open; otherwise the caller gets that
      // pair as the ending event in place of the cell.
      if (r.p.RightClickScan == 0 && r.p.RightClickAscii == 0) {
        next = Next::Redraw;
      } else {
        r.p.ScanCode = r.p.RightClickScan;
        r.p.AsciiCode = r.p.RightClickAscii;
        next = Next::End;
      }
    } else {
      previous = MouseReading{-1, -1, 0};
      next = keyPressed(r, key, exitKeys);
    }
    if (next == Next::End) return false;
    if (next == Next::Redraw) redraw(r);
  }
}

}  // namespace

void PickList(PickLayer& pl, ToolkitParams& p, ListLines& items, ListWords& marks,
              const ListLines& exitKeys, const ListWords& values) {
  PickListState& s = pl.list;
  Run r{pl, p, items, marks};
  s.copy = p;
  const int mode = pl.tk->machine->video.mode;
  s.graphics = mode > kGraphicsModesAbove && mode != kMonochromeText;

  uint16_t crc = 0;
  int count = 0, longest = 0;
  for (int i = 1; i <= items.upperBound(); ++i) {
    if (items(i).empty()) break;
    count = i;
    longest = std::max(longest, static_cast<int>(items(i).size()));
    StringCrc(i == 1 ? 0 : 1, crc, items(i));
  }
  s.listWasEmpty = count == 0;
  // The list needs an element 1 even when empty, since the placeholder is written into it. A
  // longest of the full box width forces a single column.
  if (s.listWasEmpty) {
    count = 1;
    longest = p.RightColumn - p.Column;
    items(1) = kEmptyListLine;
  }
  r.marking = marks.upperBound() == items.upperBound();
  const bool useValues = values.upperBound() == items.upperBound();
  r.cursorWasShown = MouseCursorShown(pl) != 0;
  HideMouse(pl);

  if (p.NoScreenSave == 0 && !s.graphics) {
    s.copy.SaveSegment = 0;
    s.copy.Param1 = 0;
    p.Param2 = 0;
    const int16_t handle = SaveRect(*pl.tk, s.copy);
    // A failed save ends the call before anything is drawn, with list and pointer put back and
    // ListItem untouched.
    if (handle == -1) {
      if (s.listWasEmpty) items(1).clear();
      if (r.cursorWasShown) ShowMouse(pl);
      return;
    }
    s.savedHandle = handle;
    r.savedScreen = true;
  }
  const auto signature = static_cast<int32_t>(static_cast<int16_t>(crc));
  // A box never laid out, or laid out for a list of another length, cannot go on.
  if (signature != p.ListSignature || s.cells == 0 || s.count != count) {
    s.count = count;
    layOut(r, longest, signature);
  }
  s.requested = std::clamp(s.requested, 1, s.count);
  // The box reads the mouse: the terminal reports it while the box is up.
  r.wasReporting = MouseReporting(pl, true);
  ShowMouse(pl);
  redraw(r);
  eventLoop(r, exitKeys, values, useValues);
  endBox(r);
}

}  // namespace sslog
