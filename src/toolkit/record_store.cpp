#include "toolkit/record_store.h"

namespace sslog {
namespace {

// The error word holds the code of a failure, 0 after a success.
int noted(Toolkit& tk, int code) {
  tk.ToolkitError = static_cast<int16_t>(code < 0 ? code : 0);
  return code;
}

}  // namespace

int16_t StoreCreate(Toolkit& tk, const void* templ, ToolkitParams& p) {
  return static_cast<int16_t>(
      noted(tk, storeCreate(tk.stores, templ, p.Param1, p.ListSignature, p.Param2)));
}

int StorePut(Toolkit& tk, int16_t handle, int32_t n, const void* buffer) {
  return noted(tk, storePut(tk.stores, handle, n, buffer));
}

int StoreGet(Toolkit& tk, int16_t handle, int32_t n, void* buffer) {
  return noted(tk, storeGet(tk.stores, handle, n, buffer));
}

int StoreAdopt(Toolkit& tk, int16_t handle, MemoryBlock& block, int32_t filled) {
  return noted(tk, storeAdopt(tk.stores, handle, block, filled));
}

int StoreElements(Toolkit& tk, int16_t handle, int32_t first, int32_t count, uint8_t*& elements) {
  return noted(tk, storeElements(tk.stores, handle, first, count, elements));
}

int32_t findRecord(Toolkit& tk, const void* key, const ToolkitParams& p) {
  StoreSearch s;
  s.first = p.ListSignature;
  s.last = p.LastElement;
  s.position = p.Param2;
  s.length = p.Length;
  s.caseSensitive = p.CaseSensitive != 0;
  const int32_t found = storeFind(tk.stores, p.ArrayHandle, key, s);
  // None matching is no failure of the service: the error word says so only for a bad
  // handle, as before.
  tk.ToolkitError = static_cast<int16_t>(found == kStoreBadHandle ? kStoreBadHandle : 0);
  return found;
}

int StoreRelease(Toolkit& tk, int16_t handle) { return noted(tk, storeRelease(tk.stores, handle)); }

}  // namespace sslog
