#include "core/pick_contact.h"

#include <algorithm>
#include <cstdio>

#include "core/contact_walk.h"
#include "core/record_columns.h"
#include "picklist/pick_list.h"
#include "platform/key_codes.h"
#include "toolkit/save_restore.h"

namespace sslog {
namespace {

constexpr int32_t kWindow = 500;

// Rows 1-15 across the screen: the box, and the rectangle saved under it.
void boxArea(ToolkitParams& p) {
  p.Row = 1;
  p.Column = 1;
  p.BottomRow = 15;
  p.RightColumn = 80;
}

void saveArea(ToolkitParams& p) {
  boxArea(p);
  p.Param1 = 0;
  p.Param2 = 0;
  p.SaveSegment = 0;
  p.SaveOffset = 0;
}

// A contact the store cannot give still takes its line, so the numbers stay in step.
std::string unreadableLine(int32_t n) {
  char text[48];
  std::snprintf(text, sizeof text, "      contact %d cannot be read", static_cast<int>(n));
  return text;
}

void fillWindow(Logger& lg, ListLines& items, int32_t first, int32_t last) {
  for (std::string& line : items.items) line.clear();
  walkContacts(
      lg, first, last, true,
      [&](int32_t n, const ContactRecord& record) {
        lg.record = record;
        items(n - first + 1) = contactListLine(record);
      },
      [&](int32_t n) { items(n - first + 1) = unreadableLine(n); });
}

}  // namespace

std::string contactListLine(const ContactRecord& r) { return layoutLine(Layout::PickLine, r); }

int32_t pickContact(Logger& lg, int32_t count) {
  if (count < 1) return 0;
  ToolkitParams& p = lg.params;
  Toolkit& tk = *lg.tk;
  saveArea(p);
  // The list covers the logging screen: without the means to put it back, no list.
  const int16_t handle = SaveRect(tk, p);
  if (handle == -1) return 0;
  p.NoScreenSave = 1;
  ListLines exitKeys{{std::string(1, kCharEnter), std::string(1, kCharEscape),
                      std::string{'\0', static_cast<char>(kScanLeft)},
                      std::string{'\0', static_cast<char>(kScanRight)}}};
  ListWords marks{{0, 0}, 0};
  ListWords values{{0, 0}, 0};
  ListLines items{std::vector<std::string>(kWindow)};

  int32_t last = count;
  int32_t first = std::max(last - (kWindow - 1), 1);
  int32_t result = 0;
  for (;;) {
    fillWindow(lg, items, first, last);
    boxArea(p);  // a contact's error screen in the fill has used the block
    p.ListItem = static_cast<int16_t>(last - first + 1);
    PickList(lg.pick, p, items, marks, exitKeys, values);
    if (p.AsciiCode == kCharEnter) {
      result = first + p.ListItem - 1;
      break;
    }
    if (p.AsciiCode == kCharEscape) break;
    if (p.ScanCode == kScanLeft && count >= kWindow) {
      last -= kWindow;
      first = std::max(last - (kWindow - 1), 1);
      last = std::max(last, kWindow);
    } else if (p.ScanCode == kScanRight && count >= kWindow) {
      last = std::min(last + kWindow, count);
      first = last - (kWindow - 1);
    }
  }
  p.Param1 = 0;
  p.Param2 = 0;
  p.SaveOffset = 0;
  p.SaveSegment = handle;
  RestoreRect(tk, p);
  p.ListSignature = 0;
  return result;
}

}  // namespace sslog
