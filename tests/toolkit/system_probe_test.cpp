/*
 * Checks what SystemProbe writes into a ToolkitParams block for a headless machine: DOS version,
 * memory figures, adapter flags, screen size, video segment and mouse. The fixture attaches a
 * toolkit to the machine and dirties the block; a test then adjusts the backend or the machine,
 * runs the probe and reads the block back, so adjustments have to come before the call. One
 * parameterised suite compares the memory figures with EmsFreePages over a range of sizes, and
 * another feeds adapter flags straight to SnowCheckFor without a machine.
 */
#include "toolkit/system_probe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "platform/headless/headless.h"

namespace sslog {
namespace {

// A colour machine with a mouse, and a parameter block full of leftovers the probe must
// overwrite.
class SystemProbeTest : public ::testing::Test {
 protected:
  SystemProbeTest() {
    headlessMachine(m, b);
    ToolkitAttach(tk, m);
    for (int16_t* w : {&p.DosMajor, &p.DosMinor, &p.Param1, &p.Param2, &p.Param3, &p.Param4,
                       &p.AdapterFlags, &p.ScreenRows, &p.ScreenColumns, &p.VideoMode,
                       &p.VideoSegment, &p.SnowCheck, &p.MouseButtons, &p.MouseState}) {
      *w = 0x5A5A;
    }
    tk.ToolkitError = 99;
  }

  // Members are destroyed in reverse order, so the toolkit goes before the machine it was attached
  // to, and the machine before its backend.
  HeadlessBackend b;
  Machine m;
  Toolkit tk;
  ToolkitParams p;
};

TEST_F(SystemProbeTest, ColourScreenWithMouseAnswersAsAVgaUnderDos622) {
  b.setMemAvailable(int64_t{3} << 20);
  m.mouse.buttons = 0b101;  // left and middle held
  SystemProbe(tk, p);
  EXPECT_EQ(tk.ToolkitError, 0);
  EXPECT_EQ(p.DosMajor, 6);
  EXPECT_EQ(p.DosMinor, 22);
  EXPECT_EQ(p.Param1, 256);
  EXPECT_EQ(p.Param2, 640);
  EXPECT_EQ(p.Param3, 3072);
  EXPECT_EQ(p.Param4, 3072);  // 192 pages of 16 KB
  EXPECT_EQ(p.AdapterFlags, 0x90);
  EXPECT_EQ(p.ScreenRows, 25);
  EXPECT_EQ(p.ScreenColumns, 80);
  EXPECT_EQ(p.VideoMode, 3);
  // VideoSegment is a signed word, so B800h reads back as a negative number; the cast makes it
  // comparable with the positive literal.
  EXPECT_EQ(static_cast<uint16_t>(p.VideoSegment), 0xB800);
  EXPECT_EQ(p.SnowCheck, 0);
  // Not the number of buttons held: two bits are set in the mask above, yet 3 is expected here.
  EXPECT_EQ(p.MouseButtons, 3);
  EXPECT_EQ(p.MouseState, 0b101);
}

TEST_F(SystemProbeTest, MonochromeScreenIsAMonoVgaAtB000) {
  videoSetMode(m.video, 7);
  SystemProbe(tk, p);
  EXPECT_EQ(p.AdapterFlags, 0x10);
  EXPECT_EQ(p.VideoMode, 7);
  EXPECT_EQ(static_cast<uint16_t>(p.VideoSegment), 0xB000);
  EXPECT_EQ(p.SnowCheck, 0);
}

TEST_F(SystemProbeTest, ScreenSizeAndSegmentFollowTheVideoState) {
  m.video.rows = 50;
  m.video.cols = 132;
  m.video.mode = 1;
  SystemProbe(tk, p);
  EXPECT_EQ(p.ScreenRows, 50);
  EXPECT_EQ(p.ScreenColumns, 132);
  EXPECT_EQ(p.VideoMode, 1);
  EXPECT_EQ(static_cast<uint16_t>(p.VideoSegment), 0xB800);
  EXPECT_EQ(p.AdapterFlags, 0x90);

  // Only the mode changes, so the new segment must come from the mode and not from the size.
  m.video.mode = 0x12;  // a graphics mode
  SystemProbe(tk, p);
  EXPECT_EQ(static_cast<uint16_t>(p.VideoSegment), 0xA000);
}

TEST_F(SystemProbeTest, WithoutAMouseButtonsAndStateAreZero) {
  m.mouse.present = false;
  // A button left held shows that the probe goes by the present flag and does not just copy the
  // mask.
  m.mouse.buttons = 1;
  SystemProbe(tk, p);
  EXPECT_EQ(p.MouseButtons, 0);
  EXPECT_EQ(p.MouseState, 0);
}

struct MemoryCase {
  std::string name;
  int64_t bytes;
  int16_t extendedKb;  // Param3
  int16_t expandedKb;  // Param4
  int pages;           // EmsFreePages
  int16_t emsError;
  friend void PrintTo(const MemoryCase& c, std::ostream* os) { *os << c.name; }
};

// The fixture is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SystemProbeMemory : public SystemProbeTest,
                          public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(SystemProbeMemory, MemoryFiguresStayInsideASignedWord) {
  const MemoryCase& c = GetParam();
  b.setMemAvailable(c.bytes);
  SystemProbe(tk, p);
  EXPECT_EQ(p.Param3, c.extendedKb);
  EXPECT_EQ(p.Param4, c.expandedKb);
  EXPECT_EQ(tk.ToolkitError, 0);  // no expanded memory is still a successful probe

  // The probe has just left 0 here, so the mark is set again to prove that EmsFreePages writes its
  // own result.
  tk.ToolkitError = 99;
  EXPECT_EQ(EmsFreePages(tk), c.pages);
  EXPECT_EQ(tk.ToolkitError, c.emsError);
}

// Extended memory is bytes / 1024 and expanded memory is whole 16 KB pages times 16, each capped
// at 32767. 32767 KB holds 2047 full pages, hence 2047 * 16 = 32752; one KB more gives 2048 pages,
// whose 32768 KB is capped. A negative size gives 0 KB in both figures, but -1 pages and error -1
// from EmsFreePages.
INSTANTIATE_TEST_SUITE_P(
    SystemProbe, SystemProbeMemory,
    ::testing::Values(MemoryCase{"Unknown", -1, 0, 0, -1, -1},
                      MemoryCase{"FarBelowZero", -4096, 0, 0, -1, -1},
                      MemoryCase{"None", 0, 0, 0, 0, 0}, MemoryCase{"UnderOneKb", 1023, 0, 0, 0, 0},
                      MemoryCase{"UnderOnePage", 16383, 15, 0, 0, 0},
                      MemoryCase{"OnePage", 16384, 16, 16, 1, 0},
                      MemoryCase{"JustUnderTheWordLimit", 32767 * 1024, 32767, 32752, 2047, 0},
                      MemoryCase{"OneKbOverTheWordLimit", 32768 * 1024, 32767, 32767, 2048, 0},
                      MemoryCase{"Terabyte", int64_t{1} << 40, 32767, 32767, 32767, 0}),
    [](const ::testing::TestParamInfo<MemoryCase>& test) { return test.param.name; });

// The result is -1 when bits 0 and 7 are both set and bits 2 to 5 are all clear, otherwise 0.
struct SnowCase {
  int16_t flags;
  int16_t snow;
  friend void PrintTo(const SnowCase& c, std::ostream* os) {
    *os << std::hex << "flags " << c.flags;
  }
};

class SnowCheckRule : public ::testing::TestWithParam<SnowCase> {};

TEST_P(SnowCheckRule, OnlyAPlainColourCgaWaitsForTheRetrace) {
  EXPECT_EQ(SnowCheckFor(GetParam().flags), GetParam().snow);
}

INSTANTIATE_TEST_SUITE_P(SystemProbe, SnowCheckRule,
                         ::testing::Values(SnowCase{0x81, -1},  // colour CGA
                                           SnowCase{0xC3, -1},  // bits 1 and 6 do not matter
                                           SnowCase{0x01, 0},   // a CGA bit without colour
                                           SnowCase{0x80, 0},   // colour, no CGA bit
                                           SnowCase{0x85, 0},   // bit 2: a better display
                                           SnowCase{0x89, 0}, SnowCase{0x91, 0},
                                           SnowCase{0xA1, 0},  // bit 5
                                           SnowCase{0x90, 0}, SnowCase{0x10, 0}));

}  // namespace
}  // namespace sslog
