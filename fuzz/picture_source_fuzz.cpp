// The picture compiler on any text. A source it reads whole and can store must come back
// cell for cell through the toolkit's decoder; anything else must be refused with a reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "toolkit/screen_image.h"
#include "tools/image_encoder.h"
#include "tools/picture_source.h"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const sslog::ParseResult parsed =
      sslog::parsePicture(std::string(reinterpret_cast<const char*>(data), size));
  if (!parsed.ok()) {
    check(parsed.line >= 0);
    return 0;
  }
  const sslog::PictureSource& p = parsed.picture;
  const auto cells = static_cast<size_t>(p.width) * static_cast<size_t>(p.height);
  check(p.characters.size() == cells && p.attributes.size() == cells);
  const sslog::EncodeResult encoded = sslog::encodeImage(p);
  if (!encoded.ok()) return 0;
  sslog::ScreenImageState st;
  const sslog::DecodedImage d =
      sslog::DecodeScreenImage(st, {encoded.bytes.data(), encoded.bytes.size()});
  check(d.complete && d.cells == static_cast<int>(cells));
  for (size_t i = 0; i < cells; ++i) {
    check(sslog::DecodedChar(st, i) == p.characters[i]);
    check(sslog::DecodedAttr(st, i) == p.attributes[i]);
  }
  return 0;
}
