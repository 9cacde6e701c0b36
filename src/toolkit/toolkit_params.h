#pragma once
// The toolkit's shared parameter block: 84 signed 16-bit words that carry the arguments
// and results of every toolkit service. The layout is fixed: callers and the pick list's
// private copy rely on each word's place.
#include <cstddef>
#include <cstdint>

namespace sslog {

// clang-format off: one aligned row a word, as the table of the block reads
struct ToolkitParams {
  int16_t ShiftState = 0;          //  1 EditField: bit 0 left Shift, 2 Ctrl, 3 Alt
  int16_t ScanCode = 0;            //  2 scan code of the key that ended an edit
  int16_t AsciiCode = 0;           //  3 its character code, 0 for an extended key
  int16_t LeftButton = 0;          //  4 left mouse button of the last event
  int16_t RightButton = 0;         //  5 right mouse button of the last event
  int16_t RightClickAscii = 0;     //  6 character the pick list reports for a right click
  int16_t RightClickScan = 0;      //  7 scan code the pick list reports for a right click
  int16_t CursorTopNormal = 0;     //  8 cursor start line, overtype
  int16_t CursorBottomNormal = 0;  //  9 cursor end line, overtype
  int16_t CursorTopInsert = 0;     // 10 cursor start line, insert
  int16_t CursorBottomInsert = 0;  // 11 cursor end line, insert
  int16_t VideoSegment = 0;        // 12 segment of text video memory
  int16_t AdapterFlags = 0;        // 13 video adapter bits
  int16_t ScreenRows = 0;          // 14 text rows
  int16_t ScreenColumns = 0;       // 15 text columns
  int16_t VideoMode = 0;           // 16 BIOS video mode
  int16_t MouseButtons = 0;        // 17 mouse buttons found at start, 0 = no mouse
  int16_t Word18 = 0;              // 18 not read by the program
  int16_t CaseSensitive = 0;       // 19 0: sorting ignores the case of letters
  int16_t Word20 = 0;              // 20 not read by the program
  int16_t NoScreenSave = 0;        // 21 pick list: 1 = do not save the screen under the box
  int16_t Row = 0;                 // 22 top row; row of a printed string or edited field
  int16_t Column = 0;              // 23 left column; column of a string or field
  int16_t BottomRow = 0;           // 24 bottom row of a rectangle
  int16_t RightColumn = 0;         // 25 right column of a rectangle
  int16_t FrameStyle = 0;          // 26 box frame style
  int16_t FrameAttr = 0;           // 27 attribute of a box frame
  int16_t ShadowAttr = 0;          // 28 attribute under a box shadow, 0 = no shadow
  int16_t ShadowPosition = 0;      // 29 0 right+below, 1 left+below, 2 right+above, 3 left+above
  int16_t TextAttr = 0;            // 30 printed text, edited field, box interior
  int16_t HighlightAttr = 0;       // 31 pick-list highlight bar, scroll-bar thumb
  int16_t MarkedAttr = 0;          // 32 marked pick-list items
  int16_t ClockAttr = 0;           // 33 on-screen clock and lock-key indicators
  int16_t Word34 = 0;              // 34 not read by the program
  int16_t Word35 = 0;              // 35 not read by the program
  int16_t LastIndex = 0;           // 36 last element to sort; pick list
  int16_t TabWidth = 0;            // 37 distance between tab stops of EditField
  int16_t WrapAround = 0;          // 38 pick list: the highlight wraps around
  int16_t Word39 = 0;              // 39..46 not read by the program
  int16_t Word40 = 0;
  int16_t Word41 = 0;
  int16_t Word42 = 0;
  int16_t Word43 = 0;
  int16_t Word44 = 0;
  int16_t Word45 = 0;
  int16_t Word46 = 0;
  int16_t ListItem = 0;  // 47 pick list: item to start on, in; chosen item, out
  int16_t Word48 = 0;    // 48..54 not read by the program
  int16_t Word49 = 0;
  int16_t Word50 = 0;
  int16_t Word51 = 0;
  int16_t Word52 = 0;
  int16_t Word53 = 0;
  int16_t Word54 = 0;
  int16_t SaveSegment = 0;   // 55 block of a saved rectangle; 0 before a save: new block
  int16_t SaveOffset = 0;    // 56 offset of the saved rectangle in its block
  int16_t Word57 = 0;        // 57 not read by the program
  int16_t FillChar = 0;      // 58 marks empty positions of an edited field
  int16_t NoBeep = 0;        // 59 pick list: 0 = sound on a key it does not handle
  int16_t Param1 = 0;        // 60 option word 1
  int16_t Param2 = 0;        // 61 option word 2
  int16_t Param3 = 0;        // 62 option word 3
  int16_t Param4 = 0;        // 63 option word 4; EditField: cursor position in and out
  int16_t ShadowWidth = 0;   // 64 box shadow width in columns
  int16_t ShadowHeight = 0;  // 65 box shadow height in rows
  int16_t SnowCheck = 0;     // 66 wait for the retrace around video memory access
  int16_t Word67 = 0;        // 67..68 not read by the program
  int16_t Word68 = 0;
  int16_t DosMajor = 0;           // 69 DOS major version
  int16_t DosMinor = 0;           // 70 DOS minor version
  int16_t MouseState = 0;         // 71 raw mouse buttons of the last event; scroll-bar step
  int16_t ClickOutsideExits = 0;  // 72 pick list: a click outside the box ends it
  int16_t ArrayHandle = 0;        // 73 handle of the contact store
  int16_t Word74 = 0;             // 74..75 not read by the program
  int16_t Word75 = 0;
  int16_t Length = 0;         // 76 length of an edited field (at most 1022); sort key length
  int32_t ListSignature = 0;  // 77-78 list last laid out; element count; first element
  int32_t LastElement = 0;    // 79-80 last element of a store search
  int32_t ResultSize = 0;     // 81-82 byte size of a saved rectangle
  int16_t Word83 = 0;         // 83..84 not read by the program
  int16_t Word84 = 0;
};
// clang-format on

// Word n of the block lies at byte 2 * (n - 1).
constexpr size_t paramOffset(int word) { return static_cast<size_t>(2 * (word - 1)); }

static_assert(sizeof(ToolkitParams) == 84 * 2, "the block is 84 words");
static_assert(offsetof(ToolkitParams, ShiftState) == paramOffset(1));
static_assert(offsetof(ToolkitParams, ScanCode) == paramOffset(2));
static_assert(offsetof(ToolkitParams, AsciiCode) == paramOffset(3));
static_assert(offsetof(ToolkitParams, CursorTopNormal) == paramOffset(8));
static_assert(offsetof(ToolkitParams, VideoSegment) == paramOffset(12));
static_assert(offsetof(ToolkitParams, MouseButtons) == paramOffset(17));
static_assert(offsetof(ToolkitParams, CaseSensitive) == paramOffset(19));
static_assert(offsetof(ToolkitParams, Row) == paramOffset(22));
static_assert(offsetof(ToolkitParams, TextAttr) == paramOffset(30));
static_assert(offsetof(ToolkitParams, ClockAttr) == paramOffset(33));
static_assert(offsetof(ToolkitParams, LastIndex) == paramOffset(36));
static_assert(offsetof(ToolkitParams, TabWidth) == paramOffset(37));
static_assert(offsetof(ToolkitParams, ListItem) == paramOffset(47));
static_assert(offsetof(ToolkitParams, SaveSegment) == paramOffset(55));
static_assert(offsetof(ToolkitParams, FillChar) == paramOffset(58));
static_assert(offsetof(ToolkitParams, Param1) == paramOffset(60));
static_assert(offsetof(ToolkitParams, Param4) == paramOffset(63));
static_assert(offsetof(ToolkitParams, ShadowWidth) == paramOffset(64));
static_assert(offsetof(ToolkitParams, SnowCheck) == paramOffset(66));
static_assert(offsetof(ToolkitParams, DosMajor) == paramOffset(69));
static_assert(offsetof(ToolkitParams, MouseState) == paramOffset(71));
static_assert(offsetof(ToolkitParams, ArrayHandle) == paramOffset(73));
static_assert(offsetof(ToolkitParams, Length) == paramOffset(76));
static_assert(offsetof(ToolkitParams, ListSignature) == paramOffset(77));
static_assert(offsetof(ToolkitParams, LastElement) == paramOffset(79));
static_assert(offsetof(ToolkitParams, ResultSize) == paramOffset(81));
static_assert(offsetof(ToolkitParams, Word84) == paramOffset(84));

}  // namespace sslog
