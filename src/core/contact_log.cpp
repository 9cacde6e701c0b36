#include "core/contact_log.h"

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

int putContact(ContactLog& log, int32_t n, const ContactRecord& record) {
  if (!log.calls.built && log.sectionsThrough < 0) {
    return storePut(log.stores, log.storeHandle, n, &record);
  }
  // What the element held, for the index to let go of: a put the store refuses would
  // have found no element to get either.
  ContactRecord before = blankRecord();
  if (getContact(log, n, before) != 0) return storePut(log.stores, log.storeHandle, n, &record);
  const int put = storePut(log.stores, log.storeHandle, n, &record);
  if (put == 0) notePut(log, n, before, record);
  return put;
}

ContactAdd addContact(ContactLog& log, const ContactRecord& record) {
  ContactAdd add;
  add.number = log.qsoCount + 1;
  // The store must hold it before it gets a number: a full store refuses the contact.
  add.stored = putContact(log, add.number, record);
  if (add.stored != 0) return add;
  log.qsoCount = add.number;
  add.multiplier = numberNewContact(log);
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
  save.renumbered = renumberContacts(log);
  save.written = writeAllContacts(log);
  return save;
}

}  // namespace sslog
