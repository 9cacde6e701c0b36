#include "platform/mouse.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/headless/headless.h"

namespace sslog {

bool operator==(const MouseReading& a, const MouseReading& b) {
  return a.row == b.row && a.col == b.col && a.buttons == b.buttons;
}
std::ostream& operator<<(std::ostream& os, const MouseReading& r) {
  return os << "(row " << r.row << ", col " << r.col << ", buttons " << int{r.buttons} << ")";
}

namespace {

// A mouse whose pointer is on the screen: the latch takes its clicks.
Mouse shownMouse() {
  Mouse mouse;
  mouse.cursorShown = true;
  return mouse;
}

TEST(MouseLatch, PressAndReleaseInOneBurstAreBothReadInOrder) {
  Mouse mouse = shownMouse();
  mouseReport(mouse, 4, 10, 1);
  mouseReport(mouse, 4, 10, 0);
  mouseReport(mouse, 7, 20, 2);
  EXPECT_EQ(mouseTake(mouse), (MouseReading{4, 10, 1}));
  EXPECT_EQ(mouseTake(mouse), (MouseReading{4, 10, 0}));
  EXPECT_EQ(mouseTake(mouse), (MouseReading{7, 20, 2}));
  // Nothing latched any more: the pointer as it is, as often as asked.
  EXPECT_EQ(mouseTake(mouse), (MouseReading{7, 20, 2}));
  EXPECT_EQ(mouseTake(mouse), (MouseReading{7, 20, 2}));
}

TEST(MouseLatch, MovesAreNotLatchedButMoveThePointer) {
  Mouse mouse = shownMouse();
  mouseReport(mouse, 2, 2, 0);
  mouseReport(mouse, 3, 3, 0);
  EXPECT_TRUE(mouse.latched.empty());
  EXPECT_EQ(mouseTake(mouse), (MouseReading{3, 3, 0}));

  // A drag: the press is latched where it happened; the moves with the button held are not,
  // and a read after the press sees the pointer where it is now.
  mouseReport(mouse, 5, 5, 1);
  mouseReport(mouse, 6, 8, 1);
  mouseReport(mouse, 9, 12, 1);
  EXPECT_EQ(mouse.latched.size(), 1u);
  EXPECT_EQ(mouseTake(mouse), (MouseReading{5, 5, 1}));
  EXPECT_EQ(mouseTake(mouse), (MouseReading{9, 12, 1}));
}

TEST(MouseLatch, AFullLatchDropsTheOldestChange) {
  Mouse mouse = shownMouse();
  for (size_t i = 0; i <= kMouseLatchSize; ++i) {
    mouseReport(mouse, static_cast<int>(i % 25) + 1, 1, static_cast<uint8_t>(i % 2 == 0 ? 1 : 0));
  }
  EXPECT_EQ(mouse.latched.size(), kMouseLatchSize);
  EXPECT_EQ(mouseTake(mouse), (MouseReading{2, 1, 0}));  // the first press is gone
}

TEST(MouseLatch, TheWindowClampsThePointerAndWhatIsLatched) {
  Mouse mouse = shownMouse();
  mouseReport(mouse, 20, 70, 0);
  mouseSetWindow(mouse, 2, 10, 5, 40);
  EXPECT_EQ(mouseTake(mouse), (MouseReading{10, 40, 0}));  // moved inside at once

  mouseReport(mouse, 1, 1, 1);
  mouseReport(mouse, 30, 90, 0);
  EXPECT_EQ(mouseTake(mouse), (MouseReading{2, 5, 1}));
  EXPECT_EQ(mouseTake(mouse), (MouseReading{10, 40, 0}));

  // Inside the window the place is kept as reported, borders included.
  mouseReport(mouse, 2, 40, 0);
  EXPECT_EQ(mouseTake(mouse), (MouseReading{2, 40, 0}));
}

TEST(MouseLatch, TheHeadlessClickIsAPressAndItsReleaseInOneStep) {
  HeadlessBackend b;
  Machine m;
  headlessMachine(m, b);
  m.mouse.cursorShown = true;
  b.click(6, 33);
  b.mouse(8, 9, 2);
  pumpOnce(m, 0);
  ASSERT_EQ(m.mouse.latched.size(), 2u);
  EXPECT_EQ(mouseTake(m.mouse), (MouseReading{6, 33, 1}));
  EXPECT_EQ(mouseTake(m.mouse), (MouseReading{6, 33, 0}));
  pumpOnce(m, 0);
  EXPECT_EQ(mouseTake(m.mouse), (MouseReading{8, 9, 2}));
}

// Where nothing shows the pointer (the logging screen) nothing reads the mouse: a click
// there is not kept for the next list, only the pointer's place and buttons are.
TEST(MouseLatch, ClicksWhileThePointerIsHiddenAreNotKept) {
  Mouse mouse;
  mouseReport(mouse, 3, 30, 2);
  mouseReport(mouse, 3, 30, 0);
  mouseReport(mouse, 5, 7, 1);
  EXPECT_TRUE(mouse.latched.empty());
  EXPECT_EQ(mouseTake(mouse), (MouseReading{5, 7, 1}));
  mouse.cursorShown = true;
  mouseReport(mouse, 5, 7, 0);
  EXPECT_EQ(mouseTake(mouse), (MouseReading{5, 7, 0}));
}

}  // namespace
}  // namespace sslog
