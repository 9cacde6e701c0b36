#pragma once
// The pick list's world on the headless machine: machine, toolkit, the layer's own state
// and the parameter block as the start-up leaves them, plus helpers that read the screen
// back and run a piece of the program that may wait.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "picklist/pick_layer.h"
#include "picklist/pick_start.h"
#include "platform/headless/headless.h"
#include "toolkit/toolkit.h"

namespace sslog::test {

struct Cell {
  int row, col;
  bool operator==(const Cell&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Cell& c) {
  return os << "(" << c.row << "," << c.col << ")";
}

// Key words as the keyboard gives them.
constexpr uint16_t kKeyEnter = keyWord(28, 13);
constexpr uint16_t kKeyEsc = keyWord(1, 27);
constexpr uint16_t kKeySpace = keyWord(57, ' ');
constexpr uint16_t kKeyUp = keyWord(72, 0);
constexpr uint16_t kKeyDown = keyWord(80, 0);
constexpr uint16_t kKeyLeft = keyWord(75, 0);
constexpr uint16_t kKeyRight = keyWord(77, 0);
constexpr uint16_t kKeyHome = keyWord(71, 0);
constexpr uint16_t kKeyEnd = keyWord(79, 0);
constexpr uint16_t kKeyPgUp = keyWord(73, 0);
constexpr uint16_t kKeyPgDn = keyWord(81, 0);

class PickRig : public ::testing::Test {
 protected:
  PickRig() {
    headlessMachine(m, b);
    ToolkitAttach(tk, m);
    ToolkitInit(tk, p, PickLayerStart(tk, pl, p));
  }

  // The start-up again, on a machine whose terminal reports no mouse.
  void restartWithoutMouse() {
    headlessMachine(m, b);
    m.mouse.present = false;
    tk = Toolkit{};
    pl = PickLayer{};
    p = ToolkitParams{};
    ToolkitAttach(tk, m);
    ToolkitInit(tk, p, PickLayerStart(tk, pl, p));
  }

  // Runs a piece that polls the keyboard and the mouse; it must end before the script does.
  void run(const std::function<void()>& body) {
    const ProgramExit e = runHeadless(m, [&body](Machine&) { body(); });
    EXPECT_FALSE(e.scriptEnded) << "still waiting for input when the script ran out\n"
                                << screenRowsText(m);
  }

  int chr(int row, int col) const { return m.video.mem[at(row, col)]; }
  int attr(int row, int col) const { return m.video.mem[at(row, col) + 1]; }
  std::string text(int row, int col, int length) const { return screenText(m, row, col, length); }
  std::string attrs(int row, int col, int length) const {
    return screenAttrHex(m, row, col, length);
  }
  // Two hex digits a cell, as screenAttrHex gives them: `n` cells of attribute `a`.
  static std::string attrRun(int a, int n) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string one{kHex[(a >> 4) & 15], kHex[a & 15]};
    std::string out;
    for (int i = 0; i < n; ++i) out += one;
    return out;
  }

  // Every cell its own character and attribute, values no box or bar writes, so that a
  // stray write or a missing restore shows.
  void pattern() {
    for (size_t i = 0; i < m.video.mem.size() / 2; ++i) {
      m.video.mem[2 * i] = static_cast<uint8_t>(0x80 + i % 40);
      m.video.mem[2 * i + 1] = static_cast<uint8_t>(0x50 + i % 11);
    }
  }

  // The cells whose character or attribute differs from `before`, in screen order.
  std::vector<Cell> changedCells(const std::vector<uint8_t>& before) const {
    std::vector<Cell> out;
    const int cols = m.video.cols;
    for (size_t i = 0; i < before.size(); i += 2) {
      if (before[i] != m.video.mem[i] || before[i + 1] != m.video.mem[i + 1]) {
        const int cell = static_cast<int>(i / 2);
        out.push_back({cell / cols + 1, cell % cols + 1});
      }
    }
    return out;
  }

  static std::vector<Cell> rowCells(int row, int fromCol, int toCol) {
    std::vector<Cell> out;
    for (int c = fromCol; c <= toCol; ++c) out.push_back({row, c});
    return out;
  }

  HeadlessBackend b;
  Machine m;
  Toolkit tk;
  PickLayer pl;
  ToolkitParams p;

 private:
  size_t at(int row, int col) const {
    return static_cast<size_t>(((row - 1) * m.video.cols + col - 1) * 2);
  }
};

}  // namespace sslog::test
