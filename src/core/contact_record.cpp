#include "core/contact_record.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "toolkit/number_form.h"

namespace sslog {

void clearRecord(ContactRecord& record) { std::memset(&record, ' ', sizeof record); }

void setFieldText(char* field, size_t width, std::string_view text) {
  const size_t n = text.size() < width ? text.size() : width;
  std::memcpy(field, text.data(), n);
  std::memset(field + n, ' ', width - n);
}

void setMyNumber(ContactRecord& record, int32_t number) {
  setField(record.myNumber, signedDecimal(number, true));
}

int checkValue(const std::string& check) {
  // Blanks are skipped, then an optional sign, digits and a decimal part.
  const size_t first = check.find_first_not_of(' ');
  if (first == std::string::npos) return 0;
  size_t end = first;
  if (check[end] == '+' || check[end] == '-') ++end;
  end = std::min(check.find_first_not_of("0123456789", end), check.size());
  if (end < check.size() && check[end] == '.') {
    end = std::min(check.find_first_not_of("0123456789", end + 1), check.size());
  }
  const std::string number = check.substr(first, end - first);
  const double value = std::strtod(number.c_str(), nullptr);
  // Halves go to the even number, as every rounding of the program does.
  return static_cast<int>(std::nearbyint(value));
}

}  // namespace sslog
