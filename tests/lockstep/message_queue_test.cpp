/*
 * Pushes byte messages of different lengths and takes them out again, to show that the queue keeps
 * their bounds and their order, and that Clear leaves nothing behind.
 */
#include "platform/lockstep/message_queue.h"

#include <gtest/gtest.h>

#include <vector>

namespace lockstep {
namespace {

// Copies the bytes, so the result doesn't depend on how long the popped message stays valid. An
// empty queue is reported as a failure and gives an empty vector.
std::vector<uint8_t> Take(MessageQueue& queue) {
  auto message = queue.Pop();
  EXPECT_TRUE(message.has_value());
  return message ? std::vector<uint8_t>(message->begin(), message->end()) : std::vector<uint8_t>{};
}

TEST(MessageQueue, MessagesComeOutWholeOldestFirstAndPushesBetweenPopsKeepTheirPlace) {
  MessageQueue queue;
  EXPECT_FALSE(queue.Pop().has_value());
  queue.Push(std::vector<uint8_t>{1, 2, 3});
  queue.Push(std::vector<uint8_t>{});
  // Two messages wait but only three bytes: the empty one keeps its place without adding to the
  // count.
  EXPECT_EQ(queue.WaitingBytes(), 3u);
  EXPECT_EQ(Take(queue), (std::vector<uint8_t>{1, 2, 3}));
  queue.Push(std::vector<uint8_t>{4});
  EXPECT_EQ(Take(queue), std::vector<uint8_t>{});
  EXPECT_EQ(queue.WaitingBytes(), 1u);
  EXPECT_EQ(Take(queue), std::vector<uint8_t>{4});
  EXPECT_TRUE(queue.Empty());
  EXPECT_FALSE(queue.Pop().has_value());
  // Once everything was taken the queue starts over and hands out only what came since.
  queue.Push(std::vector<uint8_t>{5, 6});
  EXPECT_EQ(Take(queue), (std::vector<uint8_t>{5, 6}));
  EXPECT_FALSE(queue.Pop().has_value());
}

TEST(MessageQueue, ClearDropsWhatWaits) {
  MessageQueue queue;
  queue.Push(std::vector<uint8_t>(100, 7));
  queue.Push(std::vector<uint8_t>(5, 8));
  queue.Clear();
  EXPECT_TRUE(queue.Empty());
  EXPECT_EQ(queue.WaitingBytes(), 0u);
  EXPECT_FALSE(queue.Pop().has_value());
}

}  // namespace
}  // namespace lockstep
