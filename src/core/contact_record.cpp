#include "core/contact_record.h"

#include <cstdint>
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

}  // namespace sslog
