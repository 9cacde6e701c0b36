#pragma once
// The toolkit's start: the machine probed, the parameter block's start values in the
// display's colour set, the editor's cursor shapes, and the mouse kept on the screen.
#include "picklist/pick_layer.h"

namespace sslog {

// Binds the layer to the toolkit and sets the start values; a failed probe ends the
// program at once with exit code 0.
void ToolkitInit(Toolkit& tk, PickLayer& pl, ToolkitParams& p);

}  // namespace sslog
