/*
 * Pins down how MessageBus delivers messages: the order of handlers, duplicates, removal,
 * exceptions, and sending or binding from inside a handler. Each test binds methods of small
 * listeners to a bus of its own, sends messages and compares a journal with the exact list of
 * calls expected. All listeners of a test write to the same journal, so it records the order
 * across objects as well as the calls themselves.
 */
#include "framework/MessageBus.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace curbside {
namespace {

// Ping and Pong are separate types because handlers are kept per message type; the number tells
// one Ping from the next.
struct Ping {
  int value = 0;
};
struct Pong {};

// Writes "<name>:<what>" into a shared journal for every message it handles.
struct Listener {
  Listener(std::string name, std::vector<std::string>& journal) : name(std::move(name)), journal(journal) {}

  void OnPing(Ping p) { journal.push_back(name + ":" + std::to_string(p.value)); }
  void OnPingAgain(Ping) { journal.push_back(name + ":again"); }
  void OnPingByRef(const Ping& p) { journal.push_back(name + ":ref" + std::to_string(p.value)); }
  // Writes to the journal before it throws, so the journal proves that the handler was reached.
  void OnPingThrowing(Ping) {
    journal.push_back(name + ":throws");
    throw std::runtime_error("boom");
  }
  void OnPong(Pong) { journal.push_back(name + ":pong"); }

  std::string name;
  std::vector<std::string>& journal;
};

class MessageBusTest : public ::testing::Test {
 protected:
  MessageBus bus;
  // Declared before the listeners, which keep a reference to it, so it outlives them.
  std::vector<std::string> journal;
  Listener a{"a", journal};
  Listener b{"b", journal};
  Listener c{"c", journal};
};

TEST_F(MessageBusTest, HandlersRunInTheOrderTheyWereBound) {
  // Bound as b, a, c so that neither the names nor the order of the members could produce the
  // expected result by chance.
  bus.Bind<Ping>(&b, &Listener::OnPing);
  bus.Bind<Ping>(&a, &Listener::OnPing);
  bus.Bind<Ping>(&c, &Listener::OnPing);

  bus.Send(Ping{7});

  EXPECT_EQ(journal, (std::vector<std::string>{"b:7", "a:7", "c:7"}));
}

TEST_F(MessageBusTest, HandlerBoundTwiceRunsTwiceAndOneUnBindRemovesBoth) {
  bus.Bind<Ping>(&a, &Listener::OnPing);
  bus.Bind<Ping>(&b, &Listener::OnPing);
  bus.Bind<Ping>(&a, &Listener::OnPing);

  bus.Send(Ping{1});
  bus.UnBind<Ping>(&a, &Listener::OnPing);
  bus.Send(Ping{2});

  // The first message runs a, b, a. The single UnBind takes out both entries of a, so the second
  // message reaches b alone.
  EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "b:1", "a:1", "b:2"}));
  EXPECT_EQ(bus.HandlerCount<Ping>(), 1);
}

TEST_F(MessageBusTest, UnBindRemovesOnlyTheSameObjectWithTheSameMethod) {
  bus.Bind<Ping>(&a, &Listener::OnPing);
  bus.Bind<Ping>(&a, &Listener::OnPingAgain);
  bus.Bind<Ping>(&b, &Listener::OnPing);

  bus.UnBind<Ping>(&a, &Listener::OnPing);
  bus.Send(Ping{3});

  EXPECT_EQ(journal, (std::vector<std::string>{"a:again", "b:3"}));
}

TEST_F(MessageBusTest, HandlerTakingAConstReferenceBindsAndUnbindsLikeAnyOther) {
  bus.Bind<Ping>(&a, &Listener::OnPingByRef);
  bus.Send(Ping{4});
  bus.UnBind<Ping>(&a, &Listener::OnPingByRef);
  bus.Send(Ping{5});

  EXPECT_EQ(journal, (std::vector<std::string>{"a:ref4"}));
}

TEST_F(MessageBusTest, ThrowingHandlerDoesNotStopTheNextAndLogsNothing) {
  ScopedLogCapture log;
  bus.Bind<Ping>(&a, &Listener::OnPingThrowing);
  bus.Bind<Ping>(&b, &Listener::OnPing);

  // The bus catches what a handler throws. The sender sees no exception, and with no callback set
  // the failure leaves no trace in the log either.
  EXPECT_NO_THROW(bus.Send(Ping{6}));

  EXPECT_EQ(journal, (std::vector<std::string>{"a:throws", "b:6"}));
  EXPECT_TRUE(log->Entries().empty());
}

TEST_F(MessageBusTest, OnHandleMessageExceptionReceivesEachFailure) {
  std::vector<std::string> failures;
  // The failure arrives as an exception_ptr, so it has to be rethrown here to read its message.
  bus.OnHandleMessageException = [&](std::exception_ptr failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& e) {
      failures.push_back(e.what());
    }
  };
  bus.Bind<Ping>(&a, &Listener::OnPingThrowing);
  bus.Bind<Ping>(&b, &Listener::OnPing);
  bus.Bind<Ping>(&c, &Listener::OnPingThrowing);

  bus.Send(Ping{8});

  // One call per failing handler: both a and c report, and b still runs between them.
  EXPECT_EQ(failures, (std::vector<std::string>{"boom", "boom"}));
  EXPECT_EQ(journal, (std::vector<std::string>{"a:throws", "b:8", "c:throws"}));
}

TEST_F(MessageBusTest, SendAndUnBindBeforeAnyBindDoNothing) {
  bus.Send(Ping{1});
  bus.UnBind<Ping>(&a, &Listener::OnPing);

  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(bus.HandlerCount<Ping>(), -1);  // no list was made for it
}

TEST_F(MessageBusTest, ListEmptiedByUnBindStaysAndSendWalksItWithoutEffect) {
  bus.Bind<Ping>(&a, &Listener::OnPing);
  bus.UnBind<Ping>(&a, &Listener::OnPing);

  bus.Send(Ping{1});

  // A count of 0 means an emptied list, unlike the -1 of a type that was never bound.
  EXPECT_EQ(bus.HandlerCount<Ping>(), 0);
  EXPECT_TRUE(journal.empty());
}

TEST_F(MessageBusTest, MessageSentFromAHandlerIsDeliveredInFullBeforeTheOuterSendGoesOn) {
  struct Relay {
    MessageBus& bus;
    std::vector<std::string>& journal;
    void OnPing(Ping) {
      journal.push_back("relay:before");
      bus.Send(Pong{});
      journal.push_back("relay:after");
    }
  } relay{bus, journal};
  bus.Bind<Ping>(&relay, &Relay::OnPing);
  bus.Bind<Ping>(&a, &Listener::OnPing);
  bus.Bind<Pong>(&b, &Listener::OnPong);
  bus.Bind<Pong>(&c, &Listener::OnPong);

  bus.Send(Ping{2});

  // Sending is immediate and not queued: Pong reaches b and c while the relay is still inside its
  // own handler, and only then does the outer Ping go on to a.
  EXPECT_EQ(journal, (std::vector<std::string>{"relay:before", "b:pong", "c:pong", "relay:after", "a:2"}));
}

TEST_F(MessageBusTest, HandlerBoundDuringASendWaitsForTheNextMessage) {
  struct Binder {
    MessageBus& bus;
    Listener& late;
    void OnPing(Ping) { bus.Bind<Ping>(&late, &Listener::OnPing); }
  } binder{bus, c};
  bus.Bind<Ping>(&binder, &Binder::OnPing);

  bus.Send(Ping{1});
  // The list grows while it is being walked, yet c must not see the message that caused its
  // binding.
  EXPECT_TRUE(journal.empty());

  // Removed first, because the binder would bind c once more on every further Ping.
  bus.UnBind<Ping>(&binder, &Binder::OnPing);
  bus.Send(Ping{2});
  EXPECT_EQ(journal, (std::vector<std::string>{"c:2"}));
}

}  // namespace
}  // namespace curbside
