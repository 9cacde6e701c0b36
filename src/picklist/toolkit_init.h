#pragma once
// The toolkit's start: the machine probed and the parameter block's start values.
#include "toolkit/toolkit.h"

namespace sslog {

// For now the machine probe, the tab width and the editor's cursor shapes.
void ToolkitInit(Toolkit& tk, ToolkitParams& p);

}  // namespace sslog
