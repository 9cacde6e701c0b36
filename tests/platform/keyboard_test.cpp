#include "platform/keyboard.h"

#include <gtest/gtest.h>

namespace sslog {
namespace {

TEST(Keyboard, KeysComeOutInOrderWithTheFlagsOfTheirPress) {
  Keyboard kb;
  keyboardStore(kb, keyWord(30, 'a'), 0);
  keyboardStore(kb, keyWord(28, 13), kFlagLeftShift);
  keyboardModifiers(kb, kFlagCtrl);  // Ctrl held now, after both presses
  EXPECT_EQ(kb.flags, kFlagCtrl);
  ASSERT_EQ(keyboardPeek(kb), keyWord(30, 'a'));
  auto first = keyboardTake(kb);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->word, keyWord(30, 'a'));
  EXPECT_EQ(kb.flags, 0);  // reading a key makes its own flags current
  auto second = keyboardTake(kb);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->word, keyWord(28, 13));
  EXPECT_EQ(kb.flags, kFlagLeftShift);
  EXPECT_FALSE(keyboardTake(kb));
  EXPECT_FALSE(keyboardPeek(kb));
}

TEST(Keyboard, BufferHoldsSixteenKeysAndLosesTheSeventeenth) {
  Keyboard kb;
  for (int i = 0; i < kKeyBufferSize; ++i) EXPECT_TRUE(keyboardStore(kb, keyWord(2, '1' + i), 0));
  EXPECT_FALSE(keyboardStore(kb, keyWord(3, 'x'), 0));
  // The buffer is a ring: take some, store more, the order holds across the wrap.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(keyboardTake(kb)->word, keyWord(2, '1' + i));
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(keyboardStore(kb, keyWord(4, 'a' + i), 0));
  for (int i = 10; i < kKeyBufferSize; ++i) EXPECT_EQ(keyboardTake(kb)->word, keyWord(2, '1' + i));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(keyboardTake(kb)->word, keyWord(4, 'a' + i));
}

TEST(Keyboard, InsertToggleFlipsOnEveryInsPressButNotOnKeypadZero) {
  Keyboard kb;
  keyboardStore(kb, keyWord(82, 0), 0);
  EXPECT_TRUE(kb.flags & kFlagInsert);
  keyboardStore(kb, keyWord(82, '0'), kFlagNumLock);  // keypad 0 with Num Lock types a digit
  EXPECT_TRUE(kb.flags & kFlagInsert);
  keyboardStore(kb, keyWord(82, 0xE0), 0);  // the grey Ins key
  EXPECT_FALSE(kb.flags & kFlagInsert);
  // Each buffered key carries the toggle as it was when the key was pressed.
  EXPECT_TRUE(keyboardTake(kb)->flags & kFlagInsert);
  EXPECT_TRUE(keyboardTake(kb)->flags & kFlagInsert);
  EXPECT_FALSE(keyboardTake(kb)->flags & kFlagInsert);
  // A modifier change keeps the toggle.
  keyboardStore(kb, keyWord(82, 0), 0);
  keyboardModifiers(kb, kFlagLeftShift);
  EXPECT_EQ(kb.flags, kFlagLeftShift | kFlagInsert);
}

TEST(Keyboard, HookRunsAfterEveryEventAndSeesTheKeyStored) {
  Keyboard kb;
  std::vector<std::pair<bool, int>> seen;  // {key stored, keys waiting at the time}
  keyboardSubscribe(kb, [&](bool stored) { seen.emplace_back(stored, kb.count); });
  keyboardStore(kb, keyWord(30, 'a'), 0);
  keyboardModifiers(kb, kFlagLeftShift);
  for (int i = 0; i < kKeyBufferSize; ++i) keyboardStore(kb, keyWord(30, 'a'), 0);
  ASSERT_EQ(seen.size(), 2u + kKeyBufferSize);
  EXPECT_EQ(seen[0], std::make_pair(true, 1));
  EXPECT_EQ(seen[1], std::make_pair(false, 1));
  EXPECT_EQ(seen.back(), std::make_pair(false, kKeyBufferSize));  // the lost key
}

TEST(Keyboard, AHandlerSeesTheNewestKeyTakesItBackAndPutsCopies) {
  Keyboard kb;
  // Across the wrap of the ring: the newest key is the last stored, wherever it lies.
  for (int i = 0; i < 12; ++i) keyboardStore(kb, keyWord(2, '1'), 0);
  for (int i = 0; i < 12; ++i) keyboardTake(kb);
  keyboardStore(kb, keyWord(30, 'a'), 0);
  keyboardStore(kb, keyWord(48, 'b'), kFlagLeftShift);
  keyboardStore(kb, keyWord(48, 'b'), kFlagLeftShift);
  keyboardStore(kb, keyWord(46, 'c'), kFlagCtrl);
  keyboardStore(kb, keyWord(46, 'c'), kFlagCtrl);
  EXPECT_EQ(keyboardNewest(kb), keyWord(46, 'c'));
  keyboardTakeBack(kb);
  EXPECT_EQ(kb.count, 4);
  // A put copy comes last, with the flags current now and no key event.
  int events = 0;
  keyboardSubscribe(kb, [&](bool) { ++events; });
  EXPECT_TRUE(keyboardPut(kb, keyWord(82, 0)));
  EXPECT_EQ(events, 0);
  EXPECT_FALSE(kb.flags & kFlagInsert);  // a put Ins does not flip the toggle
  const BufferedKey expected[] = {{keyWord(30, 'a'), 0},
                                  {keyWord(48, 'b'), kFlagLeftShift},
                                  {keyWord(48, 'b'), kFlagLeftShift},
                                  {keyWord(46, 'c'), kFlagCtrl},
                                  {keyWord(82, 0), kFlagCtrl}};
  for (const BufferedKey& want : expected) {
    const auto key = keyboardTake(kb);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->word, want.word);
    EXPECT_EQ(key->flags, want.flags);
  }
  EXPECT_FALSE(keyboardNewest(kb));
  keyboardTakeBack(kb);  // nothing to take back
  EXPECT_EQ(kb.count, 0);
  for (int i = 0; i < kKeyBufferSize; ++i) EXPECT_TRUE(keyboardPut(kb, keyWord(30, 'a')));
  EXPECT_FALSE(keyboardPut(kb, keyWord(30, 'a')));
}

}  // namespace
}  // namespace sslog
