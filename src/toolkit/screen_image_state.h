#pragma once
// The picture display's own state: the work area the pictures are decoded into, and the
// settings it keeps between pictures.
#include <array>
#include <cstddef>
#include <cstdint>

namespace sslog {

// The work area is laid out as the display routine always had it: settings before and
// after, the decoded cells from byte 52, room for 6,118 cells (an 80 x 25 picture takes
// 2,000). The settings themselves live in the fields below, so the bytes around the cells
// stay unused here.
constexpr size_t kCellBufferBytes = 12320;
constexpr size_t kFirstCellByte = 52;
constexpr size_t kCellBufferTailBytes = 32;
constexpr size_t kMaxImageCells = (kCellBufferBytes - kFirstCellByte - kCellBufferTailBytes) / 2;
static_assert(kMaxImageCells == 6118, "the work area holds 6,118 cells");

// A colour table maps stored attribute values 1..20 to attribute bytes.
constexpr size_t kColourTableEntries = 20;

// A rectangle on the screen, 1-based and inclusive.
struct ImageRect {
  int16_t top = 0;
  int16_t left = 0;
  int16_t bottom = 0;
  int16_t right = 0;
  bool operator==(const ImageRect&) const = default;
};

struct ScreenImageState {
  // Cells as video memory holds them: character at the even bytes, attribute at the odd.
  std::array<uint8_t, kCellBufferBytes> cellBuffer{};
  // The video setup, found on the first picture and kept for the run. Which segment the
  // card's memory lies at does not matter here: the machine has one video memory.
  bool videoKnown = false;
  int16_t columns = 0;
  int16_t rows = 0;
  ImageRect lastRect;                                      // where the last picture went
  std::array<uint8_t, kColourTableEntries> colourTable{};  // of the last picture that had one

  // Switches the program never changes from these starting values. With them every
  // picture goes straight into video memory with its attributes as stored, so that is the
  // only way the display has.
  static constexpr bool kThroughBios = false;     // write cells by video services
  static constexpr bool kMonochromeMap = false;   // map colours to monochrome
  static constexpr bool kDropShadow = false;      // shade beside and below the picture
  static constexpr int kSeeThroughAttr = -1;      // a value whose cells keep the screen's
  static constexpr bool kWaitForRetrace = false;  // armed only by an explicit setting
};

}  // namespace sslog
