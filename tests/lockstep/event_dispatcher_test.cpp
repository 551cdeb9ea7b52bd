/*
 * Tests a dispatcher that passes an event to the handlers subscribed to its type, in the order
 * they subscribed. Subscriptions are keyed by an owner pointer, for which the tests use the
 * addresses of local integers. Owners can drop one event type or everything at once, even from
 * inside a running handler.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/lockstep/event_dispatcher.h"
#include "tests/lockstep/counter_game.h"

namespace {

using Dispatcher = lockstep::EventDispatcher<counter::Game>;
using counter::AddedEvent;
using counter::JoinedEvent;

TEST(EventDispatcher, CallsHandlersOfTheEventsTypeInSubscriptionOrder) {
  Dispatcher dispatcher;
  std::vector<int> calls;
  int first = 0;
  int second = 0;
  dispatcher.Subscribe<AddedEvent>(&first, [&](const AddedEvent& e) { calls.push_back(e.amount); });
  dispatcher.Subscribe<JoinedEvent>(&first, [&](const JoinedEvent&) { calls.push_back(-1); });
  dispatcher.Subscribe<AddedEvent>(&second, [&](const AddedEvent& e) { calls.push_back(e.amount * 10); });
  dispatcher.Dispatch(AddedEvent{{}, 3, 0});
  // The first owner logs 3 and the second 3 * 10; a -1 would mean that the JoinedEvent handler had
  // run too.
  EXPECT_EQ(calls, (std::vector<int>{3, 30}));
  dispatcher.Dispatch(counter::StartedEvent{});
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(lockstep::EventIdOf(counter::Game::Event(counter::StartedEvent{})), 2);
}

TEST(EventDispatcher, SubscriptionsEndWithTheirOwner) {
  Dispatcher dispatcher;
  int count = 0;
  int owner = 0;
  int other = 0;
  dispatcher.Subscribe<AddedEvent>(&owner, [&](const AddedEvent&) { ++count; });
  dispatcher.Subscribe<JoinedEvent>(&owner, [&](const JoinedEvent&) { ++count; });
  // Adds 100 where the other handlers add 1, so the count tells whose handlers ran.
  dispatcher.Subscribe<AddedEvent>(&other, [&](const AddedEvent&) { count += 100; });
  dispatcher.Unsubscribe(&owner);
  EXPECT_EQ(dispatcher.SubscriptionCount(&owner), 0u);
  dispatcher.Dispatch(AddedEvent{});
  dispatcher.Dispatch(JoinedEvent{});
  EXPECT_EQ(count, 100);
  dispatcher.Unsubscribe<AddedEvent>(&other);
  dispatcher.Dispatch(AddedEvent{});
  EXPECT_EQ(count, 100);
}

TEST(EventDispatcher, HandlersMayUnsubscribeAndSubscribeWhileDispatching) {
  Dispatcher dispatcher;
  std::vector<int> calls;
  int once = 0;
  int later = 0;
  int victim = 0;
  dispatcher.Subscribe<AddedEvent>(&once, [&](const AddedEvent&) {
    calls.push_back(1);
    // The handler goes on using its captures after removing itself, so the dispatcher must keep
    // the callable alive until it returns.
    dispatcher.Unsubscribe(&once);
    dispatcher.Unsubscribe(&victim);
    dispatcher.Subscribe<AddedEvent>(&later, [&](const AddedEvent&) { calls.push_back(3); });
  });
  dispatcher.Subscribe<AddedEvent>(&victim, [&](const AddedEvent&) { calls.push_back(2); });
  dispatcher.Dispatch(AddedEvent{});
  EXPECT_EQ(calls, (std::vector<int>{1})) << "removed handlers are not called, new ones wait for the next event";
  dispatcher.Dispatch(AddedEvent{});
  // By now the first handler and the victim are gone, leaving the one added during the first
  // dispatch.
  EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

}  // namespace
