// sslog_mkimage: compiles one picture source (src/screens/*.pic) into a C++ source file
// that holds the stored picture as constant bytes, with its entry and accessor.
//
//   sslog_mkimage main_screen.pic main_screen.cpp
//
// A source that does not parse or encode stops the build with "file:line: message".
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tools/image_encoder.h"
#include "tools/picture_source.h"

namespace sslog {
namespace {

// "MainScreen" -> "mainScreenImage", the accessor screens.h declares.
std::string accessorName(const std::string& name) {
  std::string out = name;
  out[0] = static_cast<char>(out[0] - 'A' + 'a');
  return out + "Image";
}

std::string byteLines(const std::vector<uint8_t>& bytes) {
  std::string out;
  char buf[8];
  for (size_t i = 0; i < bytes.size(); ++i) {
    out += i % 16 == 0 ? "    " : " ";
    std::snprintf(buf, sizeof buf, "0x%02x,", bytes[i]);
    out += buf;
    if (i % 16 == 15 || i + 1 == bytes.size()) out += '\n';
  }
  return out;
}

std::string generatedSource(const std::string& sourceName, const PictureSource& p,
                            const std::vector<uint8_t>& bytes) {
  std::string out;
  out += "// Made by sslog_mkimage from " + sourceName + " at build time; edit the source.\n";
  out += "#include <cstdint>\n\n#include \"screens/screens.h\"\n\n";
  out += "namespace sslog {\nnamespace {\n\n";
  out += "// clang-format off\nconstexpr uint8_t kBytes[] = {\n" + byteLines(bytes);
  out += "};\n// clang-format on\n\n";
  out += "constexpr ScreenImage kImage{kBytes, sizeof kBytes};\n\n}  // namespace\n\n";
  out += "const ScreenImage& " + accessorName(p.name) + "() { return kImage; }\n\n";
  out += "void " + p.name + "(Toolkit& tk, int16_t row, int16_t column) {\n";
  out += "  ShowScreenImage(tk, kImage, row, column);\n}\n\n}  // namespace sslog\n";
  return out;
}

int run(const std::string& input, const std::string& output) {
  std::string text;
  const FileResult read = fileReadAll(input, text);
  if (!read.ok()) {
    std::fprintf(stderr, "%s: %s\n", input.c_str(), read.message.c_str());
    return 1;
  }
  const ParseResult parsed = parsePicture(text);
  if (!parsed.ok()) {
    std::fprintf(stderr, "%s:%d: %s\n", input.c_str(), parsed.line, parsed.message.c_str());
    return 1;
  }
  const EncodeResult encoded = encodeImage(parsed.picture);
  if (!encoded.ok()) {
    std::fprintf(stderr, "%s:%d: %s\n", input.c_str(), std::max(encoded.line, 1),
                 encoded.message.c_str());
    return 1;
  }
  const size_t slash = input.find_last_of('/');
  const std::string name = slash == std::string::npos ? input : input.substr(slash + 1);
  // Replaced whole, so a build stopped half-way never leaves a cut-off file behind.
  const FileResult written =
      fileReplace(output, generatedSource(name, parsed.picture, encoded.bytes));
  if (!written.ok()) {
    std::fprintf(stderr, "%s: %s\n", output.c_str(), written.message.c_str());
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace sslog

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sslog_mkimage PICTURE.pic OUTPUT.cpp\n");
    return 2;
  }
  return sslog::run(argv[1], argv[2]);
}
