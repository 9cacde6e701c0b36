#include "platform/terminal/input_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace sslog {
namespace {

// The terminal's side as a pipe: what is written is ready to read at once.
struct Pipe {
  int fds[2] = {-1, -1};
  Pipe() { EXPECT_EQ(::pipe(fds), 0); }
  ~Pipe() {
    ::close(fds[0]);
    ::close(fds[1]);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  void write(const std::string& bytes) {
    EXPECT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
};

std::vector<uint16_t> keyWords(const std::vector<InputEvent>& events) {
  std::vector<uint16_t> words;
  for (const InputEvent& e : events) {
    if (e.kind == InputKind::Key) words.push_back(e.keyWord);
  }
  return words;
}

// Reads in pieces of `room` bytes, each read `gapMs` after the one before, as a program
// that takes longer than the time-out over each key reads type-ahead; then a last look once
// the time-out has passed with nothing more to read.
std::vector<uint16_t> readInPieces(Pipe& pipe, size_t room, int64_t gapMs, int reads) {
  InputReader reader;
  reader.fd = pipe.fds[0];
  DecoderState decoder;
  std::vector<InputEvent> events;
  int64_t now = 1000;
  for (int i = 0; i < reads; ++i, now += gapMs) {
    EXPECT_EQ(readInputBytes(reader, decoder, room, now, events), ReadResult::Read);
  }
  readInputBytes(reader, decoder, room, now + kEscTimeoutMs, events);
  return keyWords(events);
}

constexpr uint16_t kF5 = 0x3F00, kF1 = 0x3B00, kEsc = 0x011B, kA = 0x1E61;

// Bytes that came together are never split by the lone-ESC time-out, however many reads it
// takes to get them and however long the program takes between reads.
TEST(InputReader, BytesThatCameTogetherAreNeverSplitByTheTimeOut) {
  struct Case {
    const char* name;
    size_t room;
    int64_t gapMs;
  };
  for (const Case c : {Case{"one read", 64, 0}, Case{"a byte a read, slow", 1, 200},
                       Case{"two bytes a read, slow", 2, 60}}) {
    SCOPED_TRACE(c.name);
    Pipe pipe;
    pipe.write("a\x1b[15~\x1bOPa");
    EXPECT_EQ(readInPieces(pipe, c.room, c.gapMs, 12), (std::vector<uint16_t>{kA, kF5, kF1, kA}));
  }
}

// A lone ESC with nothing after it is still the ESC key once the time-out has passed, and
// bytes that come later are keys of their own.
TEST(InputReader, ALoneEscIsSettledWhenNothingMoreIsThere) {
  Pipe pipe;
  InputReader reader;
  reader.fd = pipe.fds[0];
  DecoderState decoder;
  std::vector<InputEvent> events;
  pipe.write("\x1b");
  readInputBytes(reader, decoder, 64, 1000, events);
  EXPECT_TRUE(keyWords(events).empty());
  readInputBytes(reader, decoder, 64, 1000 + kEscTimeoutMs, events);
  EXPECT_EQ(keyWords(events), (std::vector<uint16_t>{kEsc}));
  pipe.write("[15~");
  readInputBytes(reader, decoder, 64, 2000, events);
  readInputBytes(reader, decoder, 64, 2000 + kEscTimeoutMs, events);
  EXPECT_EQ(keyWords(events).size(), 5u);  // ESC, then [ 1 5 ~ as typed
}

// With no room for keys nothing is read, and what waits is not settled meanwhile.
TEST(InputReader, NothingIsReadOrSettledWhileTheKeysHaveNoRoom) {
  Pipe pipe;
  InputReader reader;
  reader.fd = pipe.fds[0];
  DecoderState decoder;
  std::vector<InputEvent> events;
  pipe.write("\x1b[1");
  readInputBytes(reader, decoder, 2, 1000, events);
  readInputBytes(reader, decoder, 0, 5000, events);
  EXPECT_TRUE(events.empty());
  pipe.write("5~");
  readInputBytes(reader, decoder, 64, 9000, events);
  EXPECT_EQ(keyWords(events), (std::vector<uint16_t>{kF5}));
}

// The write end closed: the terminal has gone.
TEST(InputReader, AClosedTerminalIsReported) {
  Pipe pipe;
  ::close(pipe.fds[1]);
  pipe.fds[1] = -1;
  InputReader reader;
  reader.fd = pipe.fds[0];
  DecoderState decoder;
  std::vector<InputEvent> events;
  EXPECT_EQ(readInputBytes(reader, decoder, 64, 1000, events), ReadResult::Closed);
}

}  // namespace
}  // namespace sslog
