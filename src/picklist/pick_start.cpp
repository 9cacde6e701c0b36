#include "picklist/pick_start.h"

#include "picklist/mouse_layer.h"

namespace sslog {
namespace {

// "No list laid out yet": no list the box lays out is expected to give this signature.
constexpr int32_t kNoListSignature = 17000;

}  // namespace

ToolkitMouse PickLayerStart(Toolkit& tk, PickLayer& pl, ToolkitParams& p) {
  pl.tk = &tk;
  p.ListSignature = kNoListSignature;
  return ToolkitMouse{[&pl] { return MouseReset(pl); },
                      [&pl](const ToolkitParams& q) { SetMouseWindow(pl, q); }};
}

}  // namespace sslog
