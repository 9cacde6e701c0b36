/*
 * Polls without waiting before and after one read; the second answer, kept in the reader, holds
 * back the time-out and marks the next call's bytes as continued.
 */
#include "platform/terminal/input_reader.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace sslog {
namespace {

constexpr size_t kReadSize = 4096;

bool bytesReady(int fd) {
  struct pollfd p = {fd, POLLIN, 0};
  // A hang-up or error counts as ready, so that the read runs and can return Closed.
  return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

}  // namespace

ReadResult readInputBytes(InputReader& reader, DecoderState& decoder, size_t room, int64_t nowMs,
                          std::vector<InputEvent>& out) {
  if (room > 0 && bytesReady(reader.fd)) {
    char buf[kReadSize];
    const ssize_t n = ::read(reader.fd, buf, std::min(room, sizeof buf));
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) return ReadResult::Closed;
    if (n > 0) {
      const std::string_view bytes(buf, static_cast<size_t>(n));
      decodeBytes(decoder, bytes, nowMs, out, reader.backlog);
    }
  }
  // Asked even when `room` is 0: bytes left unread must still hold off the time-out.
  reader.backlog = bytesReady(reader.fd);
  if (!reader.backlog) decodeTimeout(decoder, nowMs, out);
  return ReadResult::Read;
}

}  // namespace sslog
