// A stored picture of any bytes, shown by the toolkit on the headless machine's screen. The
// first two bytes are the row and column asked for (0 takes the picture's own), so that
// pictures placed partly or wholly off the screen are tried too.
#include <cstddef>
#include <cstdint>

#include "platform/headless/headless.h"
#include "toolkit/screen_image.h"
#include "toolkit/toolkit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  sslog::HeadlessBackend backend;
  sslog::Machine m;
  sslog::Toolkit tk;
  sslog::headlessMachine(m, backend);
  sslog::ToolkitAttach(tk, m);
  const sslog::ScreenImage image{data + 2, size - 2};
  sslog::ShowScreenImage(tk, image, static_cast<int16_t>(data[0] % 32),
                         static_cast<int16_t>(data[1] % 96));
  return 0;
}
