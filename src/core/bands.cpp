#include "core/bands.h"

#include <array>

namespace sslog {
namespace {

// The Sweepstakes is worked on these six bands and no others.
constexpr std::array<std::string_view, 6> kBands = {"160", "80", "40", "20", "15", "10"};

std::string_view withoutBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

bool isContestBand(std::string_view typed) {
  std::string_view band = withoutBlanks(typed);
  if (!band.empty() && (band.back() == 'm' || band.back() == 'M')) band.remove_suffix(1);
  for (std::string_view b : kBands) {
    if (b == band) return true;
  }
  return false;
}

}  // namespace sslog
