#pragma once
// The program's six pictures. Each entry shows its picture at row, column; 0 keeps the
// place stored in the picture (row 1, column 1 for all six).
#include <cstdint>

#include "toolkit/screen_image.h"
#include "toolkit/toolkit.h"

namespace sslog {

void MainScreen(Toolkit& tk, int16_t row, int16_t column);
void SectionListScreen(Toolkit& tk, int16_t row, int16_t column);
void CurrentSectionListScreen(Toolkit& tk, int16_t row, int16_t column);
void StarFieldScreen(Toolkit& tk, int16_t row, int16_t column);
void FieldHelpScreen(Toolkit& tk, int16_t row, int16_t column);
void HelpTextScreen(Toolkit& tk, int16_t row, int16_t column);

// The stored bytes behind each entry, for the tests and benchmarks.
const ScreenImage& mainScreenImage();
const ScreenImage& sectionListScreenImage();
const ScreenImage& currentSectionListScreenImage();
const ScreenImage& starFieldScreenImage();
const ScreenImage& fieldHelpScreenImage();
const ScreenImage& helpTextScreenImage();

}  // namespace sslog
