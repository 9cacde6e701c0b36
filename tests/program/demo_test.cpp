// The temporary demonstration screen, run whole on the headless machine: a box, one field,
// ESC ends the program with code 0.
#include "core/demo.h"

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "toolkit/toolkit.h"

namespace sslog {
namespace {

TEST(DemoProgram, TypesIntoTheFieldReportsTheEndingKeyAndEndsOnEscape) {
  HeadlessBackend backend;
  Machine m;
  headlessMachine(m, backend);
  Toolkit tk;
  ToolkitAttach(tk, m);
  std::string afterF1;
  backend.text("Hello 73");
  backend.key(keyWord(71, 0));  // Home
  backend.key(keyWord(59, 0));  // F1 ends the edit; the demo shows the key and goes on
  backend.call([&](Machine& mm) { afterF1 = screenText(mm, 14, 18, 43); });
  backend.key(keyWord(79, 0));  // End
  backend.text("!");
  backend.key(keyWord(1, 27));
  const ProgramExit end = runHeadless(m, [&](Machine&) { runDemo(tk); });
  ASSERT_FALSE(end.scriptEnded) << screenRowsText(m);
  EXPECT_EQ(end.code, 0);
  EXPECT_EQ(afterF1, "Last key: scan  59, char   0, cursor at  1 ");
  EXPECT_EQ(screenText(m, 12, 18, 22), "Field :     Hello 73! ");
  EXPECT_EQ(screenAttrHex(m, 12, 30, 2), "1E1E");  // the field in yellow on blue
  // The double frame of the box, and its shadow two columns right, one row below.
  EXPECT_EQ(screenText(m, 8, 15, 3), "╔══");
  EXPECT_EQ(screenText(m, 16, 65, 1), "╝");
  EXPECT_EQ(screenAttrHex(m, 17, 17, 1), "08");
  EXPECT_EQ(screenAttrHex(m, 17, 16, 1), "17");
}

}  // namespace
}  // namespace sslog
