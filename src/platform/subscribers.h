#pragma once
// An ordered list of callbacks, each under an id to take it out by: the tick and key-event
// subscribers, the watched descriptors and the timers of the pump. A callback may add or take
// out entries, itself included, while the list is being called: an entry taken out is not
// called again, not even later in the same round, and one added waits for the next round.
#include <cstdint>
#include <functional>
#include <vector>

namespace sslog {

// 0 is never given out: it stands for "none".
using SubscriberId = uint32_t;

template <class Entry>
struct IdList {
  std::vector<Entry> entries;  // in the order they were added; id 0: taken out, not yet erased
  std::vector<Entry> added;    // added while a round ran: joined at its end
  SubscriberId nextId = 1;
  int rounds = 0;  // rounds running now (a callback may start one of its own)
};

// Appends the entry under a new id, which it returns. The entry's own id is overwritten.
template <class Entry>
SubscriberId idListAdd(IdList<Entry>& list, Entry entry) {
  const SubscriberId id = list.nextId++;
  if (list.nextId == 0) list.nextId = 1;
  entry.id = id;
  // While a round runs, the entries must not move: the callback running may be one of them.
  (list.rounds > 0 ? list.added : list.entries).push_back(std::move(entry));
  return id;
}

// Finds a live entry by id; nullptr when there is none.
template <class Entry>
Entry* idListFind(IdList<Entry>& list, SubscriberId id) {
  if (id == 0) return nullptr;
  for (auto* v : {&list.entries, &list.added}) {
    for (Entry& e : *v) {
      if (e.id == id) return &e;
    }
  }
  return nullptr;
}

// Takes the entry out; false when no entry has that id. During a round its callback stays
// where it is (it may be the one running) and is dropped when the round ends.
template <class Entry>
bool idListRemove(IdList<Entry>& list, SubscriberId id) {
  Entry* e = idListFind(list, id);
  if (e == nullptr) return false;
  e->id = 0;
  if (list.rounds == 0) std::erase_if(list.entries, [](const Entry& x) { return x.id == 0; });
  return true;
}

// Whether any entry is in the list.
template <class Entry>
bool idListEmpty(const IdList<Entry>& list) {
  for (const auto* v : {&list.entries, &list.added}) {
    for (const Entry& e : *v) {
      if (e.id != 0) return false;
    }
  }
  return true;
}

// Calls visit(entry) for each entry in order, as described at the top. The round ends
// properly even when a callback ends the program by throwing (the headless machine's exit).
template <class Entry, class Visit>
void idListEach(IdList<Entry>& list, Visit&& visit) {
  struct Round {
    IdList<Entry>& list;
    explicit Round(IdList<Entry>& l) : list(l) { ++list.rounds; }
    ~Round() {
      if (--list.rounds > 0) return;
      std::erase_if(list.entries, [](const Entry& x) { return x.id == 0; });
      for (Entry& e : list.added) {
        if (e.id != 0) list.entries.push_back(std::move(e));
      }
      list.added.clear();
    }
  } round(list);
  const size_t count = list.entries.size();
  for (size_t i = 0; i < count; ++i) {
    if (list.entries[i].id != 0) visit(list.entries[i]);
  }
}

// A subscriber: a callback and its id.
template <class... Args>
struct Subscriber {
  SubscriberId id = 0;
  std::function<void(Args...)> fn;
};

template <class... Args>
using Subscribers = IdList<Subscriber<Args...>>;

template <class... Args>
SubscriberId subscribe(Subscribers<Args...>& list, std::function<void(Args...)> fn) {
  return idListAdd(list, Subscriber<Args...>{0, std::move(fn)});
}

template <class... Args>
void callSubscribers(Subscribers<Args...>& list, Args... args) {
  idListEach(list, [&](Subscriber<Args...>& s) { s.fn(args...); });
}

}  // namespace sslog
