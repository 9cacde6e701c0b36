#include "airtime/utc_dialogue.h"

namespace sslog {

void setUtcClock(Toolkit&, ToolkitParams& p) { p.AsciiCode = 0; }

}  // namespace sslog
