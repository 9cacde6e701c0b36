#include "toolkit/number_form.h"

#include <cstdio>

namespace sslog {

std::string signedDecimal(int64_t value, bool signBlank) {
  char text[24];
  std::snprintf(text, sizeof text, signBlank ? "% lld" : "%lld", static_cast<long long>(value));
  return text;
}

std::string numberForm(int64_t value) { return signedDecimal(value, true) + " "; }

int64_t divideRounded(int64_t num, int64_t den) {
  int64_t q = num / den;
  int64_t r = num % den;
  // Make the remainder non-negative so that q is the floor.
  if (r < 0) {
    r += den;
    --q;
  }
  if (2 * r > den || (2 * r == den && q % 2 != 0)) ++q;
  return q;
}

}  // namespace sslog
