#pragma once
// The six pictures with the fixture each must match, for the headless and terminal tests.
#include <array>
#include <cstdint>
#include <ostream>

#include "screens/screens.h"

namespace sslog::test {

struct Picture {
  const char* name;
  void (*show)(Toolkit& tk, int16_t row, int16_t column);
  const char* fixture;  // a file of tests/screens/fixtures
};

// Test names and failure messages show the picture by its name.
inline void PrintTo(const Picture& picture, std::ostream* os) { *os << picture.name; }

inline constexpr std::array<Picture, 6> kPictures = {{
    {"MainScreen", &MainScreen, "main_screen.txt"},
    {"SectionListScreen", &SectionListScreen, "section_list_screen.txt"},
    {"CurrentSectionListScreen", &CurrentSectionListScreen, "current_section_list_screen.txt"},
    {"StarFieldScreen", &StarFieldScreen, "star_field_screen.txt"},
    {"FieldHelpScreen", &FieldHelpScreen, "field_help_screen.txt"},
    {"HelpTextScreen", &HelpTextScreen, "help_text_screen.txt"},
}};

}  // namespace sslog::test
