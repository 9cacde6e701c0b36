#include "toolkit/system_probe.h"

#include <algorithm>

namespace sslog {
namespace {

// There is no DOS underneath: the platform answers as the last DOS the program was
// written for, 6.22, so that every version test it makes passes.
constexpr int16_t kDosMajor = 6;
constexpr int16_t kDosMinor = 22;

constexpr int16_t kConventionalKb = 640;
constexpr int16_t kVgaMemoryKb = 256;
constexpr int64_t kKbWordLimit = 32767;  // the block's words are signed 16-bit
constexpr int64_t kEmsPageKb = 16;

// The terminal reports left, right and middle, whatever the pointing device has.
constexpr int16_t kTerminalMouseButtons = 3;

constexpr int kMonochromeMode = 7;

// A mono VGA leaves bit 7 clear; it would also earn bit 3 as a mono EGA, but the VGA bit
// already says more, so bit 4 stands alone.
int16_t adapterFlagsFor(int videoMode) {
  if (videoMode == kMonochromeMode) return kAdapterVga;
  return static_cast<int16_t>(kAdapterColour | kAdapterVga);
}

uint16_t videoSegmentFor(int videoMode) {
  if (videoMode < kMonochromeMode) return 0xB800;
  if (videoMode == kMonochromeMode) return 0xB000;
  return 0xA000;  // the graphics modes
}

int16_t extendedKb(Machine& m) {
  const int64_t bytes = m.backend->memAvailableBytes();
  if (bytes <= 0) return 0;
  return static_cast<int16_t>(std::min(bytes / 1024, kKbWordLimit));
}

int16_t expandedKb(Toolkit& tk) {
  const int pages = EmsFreePages(tk);
  if (pages < 0) return 0;
  return static_cast<int16_t>(std::min(int64_t{pages} * kEmsPageKb, kKbWordLimit));
}

void probeVideo(const Video& video, ToolkitParams& p) {
  p.AdapterFlags = adapterFlagsFor(video.mode);
  p.ScreenRows = static_cast<int16_t>(video.rows);
  p.ScreenColumns = static_cast<int16_t>(video.cols);
  p.VideoMode = static_cast<int16_t>(video.mode);
  p.VideoSegment = static_cast<int16_t>(videoSegmentFor(video.mode));
  p.SnowCheck = SnowCheckFor(p.AdapterFlags);
}

void probeMouse(const Mouse& mouse, ToolkitParams& p) {
  p.MouseButtons = mouse.present ? kTerminalMouseButtons : int16_t{0};
  p.MouseState = mouse.present ? static_cast<int16_t>(mouse.buttons) : int16_t{0};
}

}  // namespace

int16_t SnowCheckFor(int16_t adapterFlags) {
  constexpr int kBetterDisplays = 0x3C;  // bits 2..5: EGA, mono EGA, VGA, MCGA
  const bool plainCga = (adapterFlags & kAdapterColour) != 0 &&
                        (adapterFlags & kBetterDisplays) == 0 && (adapterFlags & kAdapterCga) != 0;
  return plainCga ? int16_t{-1} : int16_t{0};
}

int EmsFreePages(Toolkit& tk) {
  tk.ToolkitError = 0;
  Machine& m = *tk.machine;
  if (m.backend->memAvailableBytes() < 0) {
    tk.ToolkitError = -1;
    return -1;
  }
  return memoryFreePages(m);
}

void SystemProbe(Toolkit& tk, ToolkitParams& p) {
  Machine& m = *tk.machine;
  p.DosMajor = kDosMajor;
  p.DosMinor = kDosMinor;
  p.Param1 = kVgaMemoryKb;
  p.Param2 = kConventionalKb;
  p.Param3 = extendedKb(m);
  p.Param4 = expandedKb(tk);
  probeVideo(m.video, p);
  probeMouse(m.mouse, p);
  // A missing expanded memory manager is an answer here, not a failure of the probe.
  tk.ToolkitError = 0;
}

}  // namespace sslog
