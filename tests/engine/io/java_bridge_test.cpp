/*
 * Checks how messages posted to the bridge reach a sink, and how the recording bridge logs calls
 * and plays back scripted answers. PostMessage queues a message and DeliverPending hands the queue
 * to the sink on the calling thread, so the tests post first, then deliver, then look at what the
 * sink collected. Some tests replace the fixture's sink before posting, in order to post again or
 * throw from inside a delivery. On the scripted side, SetAnswer and OnCall have to come before the
 * calls that they answer.
 */
#include "engine/io/java_bridge.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace engine {
namespace {

struct Delivered {
    std::string objectName, method, text;
    std::thread::id thread;
    bool operator==(const Delivered&) const = default;
};

class JavaBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A test that calls SetMessageSink again replaces this recorder, so its own sink must fill
        // `delivered` if the test checks that list.
        bridge.SetMessageSink(
            [this](const std::string& object, const std::string& method, const std::string& text) {
                delivered.push_back({object, method, text, std::this_thread::get_id()});
            });
    }
    RecordingJavaBridge bridge;
    std::vector<Delivered> delivered;
};

TEST_F(JavaBridgeTest, MessagesFromOtherThreadsArriveInOrderOnTheMainThread) {
    std::thread java([this] {
        for (int i = 0; i < 100; ++i)
            bridge.PostMessage("Platform", "ReceiveNetworkChange", std::to_string(i));
    });
    // Joining first means that all 100 posts are done before `delivered` is read, so the emptiness
    // check shows that posting alone runs no sink.
    java.join();
    EXPECT_TRUE(delivered.empty()) << "delivered before the frame asked";
    bridge.DeliverPending();
    ASSERT_EQ(delivered.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(delivered[i].text, std::to_string(i));
        EXPECT_EQ(delivered[i].thread, std::this_thread::get_id());
    }
    bridge.DeliverPending();
    EXPECT_EQ(delivered.size(), 100u) << "a message was delivered twice";
}

TEST_F(JavaBridgeTest, MessagePostedWhileDeliveringWaitsForTheNextFrame) {
    bridge.SetMessageSink(
        [this](const std::string& object, const std::string& method, const std::string& text) {
            delivered.push_back({object, method, text, {}});
            // "second" joins the queue while "first" is being delivered, so the count goes 1, then
            // 2, over two deliveries. A sink that answers itself therefore cannot keep one
            // DeliverPending call running forever.
            if (text == "first") bridge.PostMessage("Obj", "M", "second");
        });
    bridge.PostMessage("Obj", "M", "first");
    bridge.DeliverPending();
    ASSERT_EQ(delivered.size(), 1u);
    bridge.DeliverPending();
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[1].text, "second");
}

TEST_F(JavaBridgeTest, MessagesWaitForASink) {
    RecordingJavaBridge unwired;
    unwired.PostMessage("Obj", "M", "early");
    // With no sink set, this call must leave the message queued. The delivery after SetMessageSink
    // then hands over "early".
    unwired.DeliverPending();
    std::vector<std::string> texts;
    unwired.SetMessageSink(
        [&](const std::string&, const std::string&, const std::string& text) { texts.push_back(text); });
    unwired.DeliverPending();
    EXPECT_EQ(texts, std::vector<std::string>{"early"});
}

TEST_F(JavaBridgeTest, SinkThatThrowsKeepsTheUndeliveredRest) {
    bridge.SetMessageSink(
        [this](const std::string& object, const std::string& method, const std::string& text) {
            if (text == "bad") throw std::runtime_error("handler failed");
            delivered.push_back({object, method, text, {}});
        });
    for (const char* text : {"a", "bad", "b", "c"}) bridge.PostMessage("Obj", "M", text);
    // The exception passes through DeliverPending to the caller. By then "a" is delivered and
    // "bad" is used up, while "b" and "c" stay queued ahead of "d".
    EXPECT_THROW(bridge.DeliverPending(), std::runtime_error);
    bridge.PostMessage("Obj", "M", "d");
    bridge.DeliverPending();
    std::vector<std::string> texts;
    for (const auto& d : delivered) texts.push_back(d.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(JavaBridgeTest, RecordingBridgeRecordsCallsAndAnswersAsScripted) {
    const std::string tool = "com.example.Tool";
    bridge.SetAnswer(tool, "getId", std::string("abc"));
    bridge.SetAnswer(tool, "count", 3);
    bridge.SetAnswer(tool, "ready", true);
    bridge.SetAnswer("com.example.Player", "currentActivity", std::string("activity"));

    bridge.CallStatic(tool, "showToast", {std::string("hello"), true, false});
    EXPECT_EQ(bridge.CallStaticString(tool, "getId", {}), "abc");
    EXPECT_EQ(bridge.CallStaticInt(tool, "count", {7, 2.5f, 1.5, 9LL}), 3);
    EXPECT_TRUE(bridge.CallStaticBool(tool, "ready", {}));
    EXPECT_EQ(bridge.GetStaticString("com.example.Player", "currentActivity"), "activity");
    // Unscripted calls, or a scripted answer of another type, give the type's default.
    EXPECT_EQ(bridge.CallStaticString(tool, "other", {}), "");
    EXPECT_EQ(bridge.CallStaticInt(tool, "getId", {}), 0);
    EXPECT_FALSE(bridge.CallStaticBool(tool, "count", {}));

    // One showToast, three answered calls, one static field read and three calls that got defaults
    // make 8, so GetStaticString is recorded too.
    ASSERT_EQ(bridge.calls.size(), 8u);
    EXPECT_EQ(bridge.calls[0].method, "showToast");
    EXPECT_EQ(bridge.calls[0].args, (std::vector<JavaArg>{std::string("hello"), true, false}));
    auto counts = bridge.CallsTo(tool, "count");
    ASSERT_EQ(counts.size(), 2u);
    // Variant equality compares the held type as well as the value, so 2.5f recorded as a double
    // would fail here.
    EXPECT_EQ(counts[0].args, (std::vector<JavaArg>{7, 2.5f, 1.5, 9LL}));
}

TEST_F(JavaBridgeTest, ScriptCanAnswerWithAMessageLikeTheJavaSide) {
    // The handler runs during CallStatic, but its message still goes through the queue and waits
    // for DeliverPending.
    bridge.OnCall("com.example.Login", "init", [this](const std::vector<JavaArg>& args) {
        bridge.PostMessage(std::get<std::string>(args.at(0)), "ReceiveInit", "");
        return RecordingJavaBridge::Answer{};
    });
    bridge.CallStatic("com.example.Login", "init", {std::string("Platform")});
    EXPECT_TRUE(delivered.empty());
    bridge.DeliverPending();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].objectName, "Platform");
    EXPECT_EQ(delivered[0].method, "ReceiveInit");
}

}  // namespace
}  // namespace engine
