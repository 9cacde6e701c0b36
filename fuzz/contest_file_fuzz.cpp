// ss.dat as the start-up may find it: any bytes at all. The log is loaded and the start-up
// goes on with it on the headless machine (multipliers counted, the main screen, the
// status line and the panel drawn) until it waits for the operator's first key.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "core/contest_data.h"
#include "core/main_loop.h"
#include "platform/headless/headless.h"
#include "toolkit/system_probe.h"
#include "toolkit/toolkit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen("ss.dat", "wb");
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  std::remove("airtime.dat");
  sslog::HeadlessBackend backend;
  sslog::Machine m;
  sslog::Toolkit tk;
  sslog::Logger lg;
  sslog::headlessMachine(m, backend);
  sslog::ToolkitAttach(tk, m);
  lg.tk = &tk;
  sslog::SystemProbe(tk, lg.params);
  sslog::runHeadless(m, [&lg](sslog::Machine&) { sslog::runLogger(lg); });
  return 0;
}
