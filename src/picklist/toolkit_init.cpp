#include "picklist/toolkit_init.h"

#include "toolkit/system_probe.h"

namespace sslog {

void ToolkitInit(Toolkit& tk, ToolkitParams& p) {
  SystemProbe(tk, p);
  p.TabWidth = 8;
  // Colour text memory has an 8-line cell, monochrome a 14-line one.
  const bool colour = static_cast<uint16_t>(p.VideoSegment) == 0xB800;
  p.CursorTopNormal = colour ? 6 : 12;
  p.CursorBottomNormal = colour ? 7 : 13;
  p.CursorTopInsert = colour ? 4 : 5;
  p.CursorBottomInsert = colour ? 7 : 13;
}

}  // namespace sslog
