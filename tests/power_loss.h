#pragma once
// What a power loss can leave of a folder, played from the file layer's trace (FileFaults'
// `trace`): the folders the next start could find if the power went at any point of it.
//
// The disk as modelled: a file's data reaches the disk in 512-byte sectors, each whole or
// not at all, in any order, until the file is synced; a write that makes a file longer may
// have its new length land before its data (which then reads as NUL bytes). A folder's
// entries (a file made, renamed, removed) reach the disk in the order they were made, but
// only a sync of the folder says they are there; a file's sync says nothing of its name.
// While few pieces are not yet known to be on disk, every set of them is tried.
// A sync that the trace holds has finished; the call in flight at the cut has not.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/file_faults.h"

namespace sslog::test {

using Folder = std::map<std::string, std::string>;  // name -> the file's bytes

class PowerLoss {
 public:
  PowerLoss(const Folder& start, const std::vector<FileOp>& trace) : trace_(trace) {
    for (const auto& [name, bytes] : start) {
      const int id = newFile();
      files_[id].disk = bytes;
      files_[id].now = bytes;
      disk_[name] = id;
      now_[name] = id;
    }
  }

  // Every folder a power loss could leave while call `cut` of the trace is in flight (the
  // calls before it done; `cut` = the trace's size: after the last), each once.
  std::vector<Folder> outcomes(size_t cut) const {
    PowerLoss state(*this);
    for (size_t i = 0; i < cut && i < trace_.size(); ++i) state.apply(trace_[i]);
    if (cut < trace_.size() && trace_[cut].kind == FileOp::Write) state.apply(trace_[cut]);
    return state.folders();
  }

  static constexpr size_t kSector = 512;
  static constexpr size_t kEverySubset = 6;

 private:
  // A piece of a write not yet known to be on disk: data at an offset, or a new length.
  struct Unit {
    int file;
    bool length;  // true: the file's length becomes `offset`
    int64_t offset;
    std::string bytes;
  };
  struct Entry {  // a change to the folder not yet known to be on disk
    FileOp::Kind kind;
    std::string name, to;
    int file;
  };
  struct File {
    std::string disk;  // what the disk holds for sure
    std::string now;   // what a reader sees before the power goes
  };

  int newFile() {
    files_.push_back({});
    return static_cast<int>(files_.size()) - 1;
  }
  int fileNamed(const std::string& name) {
    const auto it = now_.find(name);
    if (it != now_.end()) return it->second;
    const int id = newFile();  // a file the start did not list: empty
    now_[name] = disk_[name] = id;
    return id;
  }
  static void put(std::string& bytes, int64_t offset, const std::string& data) {
    const size_t end = static_cast<size_t>(offset) + data.size();
    if (bytes.size() < end) bytes.resize(end, '\0');
    std::copy(data.begin(), data.end(), bytes.begin() + offset);
  }
  static void land(std::string& bytes, const Unit& u) {
    if (u.length) {
      bytes.resize(static_cast<size_t>(u.offset), '\0');
    } else {
      put(bytes, u.offset, u.bytes);
    }
  }

  void apply(const FileOp& op) {
    switch (op.kind) {
      case FileOp::Create: {
        const int id = newFile();
        now_[op.name] = id;
        entries_.push_back({op.kind, op.name, {}, id});
        break;
      }
      case FileOp::Write: {
        const int id = fileNamed(op.name);
        File& f = files_[id];
        const int64_t end = op.offset + static_cast<int64_t>(op.bytes.size());
        if (end > static_cast<int64_t>(f.now.size())) units_.push_back({id, true, end, {}});
        // Cut at the file's sector boundaries.
        for (int64_t at = op.offset; at < end;) {
          const int64_t next = std::min<int64_t>(end, (at / kSector + 1) * kSector);
          units_.push_back({id, false, at, op.bytes.substr(at - op.offset, next - at)});
          at = next;
        }
        put(f.now, op.offset, op.bytes);
        break;
      }
      case FileOp::Truncate: {
        const int id = fileNamed(op.name);
        units_.push_back({id, true, op.offset, {}});
        files_[id].now.resize(static_cast<size_t>(op.offset), '\0');
        break;
      }
      case FileOp::Sync: {
        const int id = fileNamed(op.name);
        std::vector<Unit> left;
        for (const Unit& u : units_) {
          if (u.file == id) {
            land(files_[id].disk, u);
          } else {
            left.push_back(u);
          }
        }
        units_ = left;
        break;
      }
      case FileOp::SyncFolder:
        for (const Entry& e : entries_) enter(disk_, e);
        entries_.clear();
        break;
      case FileOp::Rename:
        now_[op.to] = now_.at(op.name);
        now_.erase(op.name);
        entries_.push_back({op.kind, op.name, op.to, -1});
        break;
      case FileOp::Remove:
        now_.erase(op.name);
        entries_.push_back({op.kind, op.name, {}, -1});
        break;
    }
  }

  static void enter(std::map<std::string, int>& names, const Entry& e) {
    switch (e.kind) {
      case FileOp::Create:
        names[e.name] = e.file;
        break;
      case FileOp::Rename:
        if (names.count(e.name) != 0) {
          names[e.to] = names[e.name];
          names.erase(e.name);
        }
        break;
      case FileOp::Remove:
        names.erase(e.name);
        break;
      default:
        break;
    }
  }

  // The choices of units that reached the disk: every one of them while there are few
  // (a record's write and its journal's), else none, all, the first k, all but one, one
  // alone.
  std::vector<std::vector<bool>> choices() const {
    const size_t n = units_.size();
    std::vector<std::vector<bool>> out;
    if (n <= kEverySubset) {
      for (size_t bits = 0; bits < (size_t{1} << n); ++bits) {
        std::vector<bool> landed(n);
        for (size_t k = 0; k < n; ++k) landed[k] = ((bits >> k) & 1) != 0;
        out.push_back(landed);
      }
      return out;
    }
    out.push_back(std::vector<bool>(n, false));
    for (size_t k = 1; k <= n; ++k) {
      std::vector<bool> first(n, false);
      std::fill(first.begin(), first.begin() + static_cast<long>(k), true);
      out.push_back(first);
    }
    for (size_t k = 0; k < n; ++k) {
      std::vector<bool> allBut(n, true), alone(n, false);
      allBut[k] = false;
      alone[k] = true;
      out.push_back(allBut);
      out.push_back(alone);
    }
    return out;
  }

  std::vector<Folder> folders() const {
    std::vector<Folder> out;
    std::set<Folder> seen;
    for (size_t entries = 0; entries <= entries_.size(); ++entries) {
      std::map<std::string, int> names = disk_;
      for (size_t e = 0; e < entries; ++e) enter(names, entries_[e]);
      for (const std::vector<bool>& landed : choices()) {
        Folder folder;
        for (const auto& [name, id] : names) {
          std::string bytes = files_[id].disk;
          for (size_t u = 0; u < units_.size(); ++u) {
            if (landed[u] && units_[u].file == id) land(bytes, units_[u]);
          }
          folder[name] = bytes;
        }
        // Compared whole, not by a hash: no folder may drop out by a collision.
        if (seen.insert(folder).second) out.push_back(folder);
      }
    }
    return out;
  }

  std::vector<FileOp> trace_;
  std::vector<File> files_;
  std::map<std::string, int> disk_;  // the folder's names as on disk for sure
  std::map<std::string, int> now_;   // as a reader sees them
  std::vector<Entry> entries_;       // not yet known to be on disk
  std::vector<Unit> units_;          // not yet known to be on disk
};

}  // namespace sslog::test
