#pragma once
// Between the program and the mouse: presence, the pointer shown or hidden, polls that
// fill the parameter block's event fields in text cells, the window, and hit tests.
#include <cstdint>

#include "picklist/pick_layer.h"

namespace sslog {

// Finds the mouse once: the number of buttons, 0 for none. Later calls answer the same.
int16_t MouseReset(PickLayer& pl);

// -1 while the layer shows the pointer, else 0.
int16_t MouseCursorShown(const PickLayer& pl);

// Shows or hides the pointer; never nested: one ShowMouse undoes any number of hides.
void ShowMouse(PickLayer& pl);
void HideMouse(PickLayer& pl);

// Reads the mouse into MouseState, LeftButton, RightButton and, always, the pointer's
// column and row into ScanCode and AsciiCode. Returns the raw button mask.
int16_t PollMouse(PickLayer& pl, ToolkitParams& p);

// One look at the keyboard, then the mouse: 0 nothing, 1 a button is down, 2 a key is
// waiting (it stays in the buffer).
int16_t PollKeyMouse(PickLayer& pl, ToolkitParams& p);

// Keeps the pointer inside Row..BottomRow x Column..RightColumn.
void SetMouseWindow(PickLayer& pl, const ToolkitParams& p);

// The element of the table, from Param1 to LastIndex, that holds the point ScanCode
// (column), AsciiCode (row): its index, 0 for none, -1 without a mouse.
int HitTest(const PickLayer& pl, const HotspotTable& table, const ToolkitParams& p);

// Asks the terminal for mouse reports while a screen that reads the mouse is up, or stops
// them; returns whether they were asked for before. Without a mouse nothing is asked.
bool MouseReporting(PickLayer& pl, bool on);

// Makes the layer behave as without a mouse from now on.
void MouseOff(PickLayer& pl);

// Waits for input or the next timer tick: the pause of a poll loop that saw nothing new.
void MouseIdle(PickLayer& pl);

}  // namespace sslog
