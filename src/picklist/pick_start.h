#pragma once
// The pick layer's part of the toolkit's start: the layer bound to the toolkit, the block
// told no list is laid out yet, and the layer's mouse handed to ToolkitInit.
#include "picklist/pick_layer.h"
#include "toolkit/toolkit_init.h"

namespace sslog {

// Binds the layer to the toolkit and sets the block's list signature; the mouse it returns
// is the layer's, for `ToolkitInit(tk, p, PickLayerStart(tk, pl, p))`.
ToolkitMouse PickLayerStart(Toolkit& tk, PickLayer& pl, ToolkitParams& p);

}  // namespace sslog
