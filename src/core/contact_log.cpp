#include "core/contact_log.h"

#include <cstring>

namespace sslog {
namespace {

// The store's kind of memory: expanded, as the logger always asked for.
constexpr int kStorageExpanded = -1;

}  // namespace

int16_t createContactStore(ContactLog& log, int32_t capacity) {
  log.capacity = capacity;
  const ContactRecord blank = blankRecord();
  log.storeHandle = storeCreate(log.stores, &blank, kRecordSize, capacity, kStorageExpanded);
  dropLogIndexes(log);
  return log.storeHandle;
}

int releaseContactStore(ContactLog& log) {
  dropLogIndexes(log);
  return storeRelease(log.stores, log.storeHandle);
}

int getContact(const ContactLog& log, int32_t n, ContactRecord& record) {
  return storeGet(log.stores, log.storeHandle, n, &record);
}

// Whether `record` put as contact n may change what a renumbering makes of the log.
bool changesNumbering(const ContactLog& log, int32_t n, const ContactRecord& record) {
  ContactRecord before = blankRecord();
  if (getContact(log, n, before) != 0) return true;
  return std::memcmp(before.section, record.section, sizeof before.section) != 0 ||
         std::memcmp(before.multNumber, record.multNumber, sizeof before.multNumber) != 0;
}

int putContact(ContactLog& log, int32_t n, const ContactRecord& record) {
  const bool renumbers = !log.numberingDue && changesNumbering(log, n, record);
  // What the element held, for the call index and the sections seen to let go of.
  ContactRecord before = blankRecord();
  const bool indexed =
      (log.calls.built || log.sectionsThrough >= 0) && getContact(log, n, before) == 0;
  const int put = storePut(log.stores, log.storeHandle, n, &record);
  if (put != 0) return put;
  noteChanged(log, n);
  if (renumbers) log.numberingDue = true;
  if (indexed) notePut(log, n, before, record);
  return put;
}

ContactAdd addContact(ContactLog& log, const ContactRecord& record) {
  ContactAdd add;
  add.number = log.qsoCount + 1;
  // The store must hold it before it gets a number: a full store refuses the contact.
  // Numbered as it comes, the new contact leaves the numbering as a renumbering makes it.
  const bool due = log.numberingDue;
  add.stored = putContact(log, add.number, record);
  if (add.stored != 0) return add;
  log.qsoCount = add.number;
  add.multiplier = numberNewContact(log);
  if (add.multiplier.got == 0 && add.multiplier.put == 0) log.numberingDue = due;
  add.written = writeContact(log, record, add.number);
  return add;
}

ContactReplace replaceContact(ContactLog& log, int32_t n, const ContactRecord& record,
                              bool renumber) {
  ContactReplace replace;
  // The file gets the correction even where the store refused it: the store holds every
  // contact it numbered, so only memory that cannot be reached refuses one.
  replace.stored = putContact(log, n, record);
  if (renumber) replace.renumbered = renumberContacts(log);
  replace.written = writeContact(log, record, n);
  return replace;
}

LogSave saveLog(ContactLog& log) {
  LogSave save;
  if (log.numberingDue) save.renumbered = renumberContacts(log);
  save.written = writeAllContacts(log);
  return save;
}

}  // namespace sslog
