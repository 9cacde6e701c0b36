#include "toolkit/toolkit.h"

#include "platform/pit.h"

namespace sslog {

void ToolkitAttach(Toolkit& tk, Machine& m) {
  tk.machine = &m;
  m.exitHandlers.push_back([&tk] {
    for (auto& block : tk.saved.blocks) std::vector<uint8_t>().swap(block);
    storeReleaseAll(tk.stores);
  });
}

void Beep(Toolkit& tk) {
  if (!tk.soundOn) return;
  // About 896 Hz, then about 752 Hz (timer divisors 1331 and 1587), each very short.
  speakerTone(*tk.machine, kPitHz / 1331, 1);
  speakerTone(*tk.machine, kPitHz / 1587, 1);
}

}  // namespace sslog
