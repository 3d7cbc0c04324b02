// The Android platform through the simulated plug-in: call order, identifier cache, network
// reports and the login SDK's back key.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "services/platform/platform_android.h"
#include "services/platform/platform_control.h"
#include "sim/simulated_kiln_plugin.h"
#include "support/service_test_support.h"

namespace pemmora {
namespace {

using sim::SimulatedKilnPlugin;
using testing::TextArg;

// Hands the platform's calls to a plug-in the test keeps, so it can be read after the
// platform is gone.
class ForwardingBridge final : public engine::JavaBridge {
  public:
    // Keeps a reference only, so the plug-in must outlive the platform that owns this bridge.
    explicit ForwardingBridge(SimulatedKilnPlugin& target) : target(target) {}
    void CallStatic(const std::string& c, const std::string& m,
                    const std::vector<engine::JavaArg>& a) override {
        target.CallStatic(c, m, a);
    }
    std::string CallStaticString(const std::string& c, const std::string& m,
                                 const std::vector<engine::JavaArg>& a) override {
        return target.CallStaticString(c, m, a);
    }
    int CallStaticInt(const std::string& c, const std::string& m,
                      const std::vector<engine::JavaArg>& a) override {
        return target.CallStaticInt(c, m, a);
    }
    bool CallStaticBool(const std::string& c, const std::string& m,
                        const std::vector<engine::JavaArg>& a) override {
        return target.CallStaticBool(c, m, a);
    }
    std::string GetStaticString(const std::string& c, const std::string& f) override {
        return target.GetStaticString(c, f);
    }

  private:
    SimulatedKilnPlugin& target;
};

class PlatformAndroidTest : public ::testing::Test {
  protected:
    // Builds the full round trip: the control calls the plug-in through the bridge, and the
    // plug-in answers through engine.SendMessage, addressed by object name and method name.
    void SetUp() override {
        plugin->SetMessageSink([this](const std::string& object, const std::string& method,
                                      const std::string& text) { engine.SendMessage(object, method, text); });
        object = engine.CreateObject("PlatformControl");
        // The first callable builds the platform once the control exists, since the platform needs
        // a reference to it. The second supplies the identifier used when the plug-in's own is
        // empty.
        control = object->AddComponent<PlatformControl>(
            PlatformType::ANDROID,
            [this](PlatformControl& c) {
                return std::make_unique<PlatformAndroid>(c, std::make_unique<ForwardingBridge>(*plugin));
            },
            [] { return std::string("engine-device"); });
        // Ties the plug-in's clock to engine frames: each frame first ages the waiting answers and
        // then delivers them. Tests therefore call engine.Frame() before they expect a network
        // report.
        engine.AddFrameHook([this] {
            plugin->AdvanceFrame();
            plugin->DeliverPending();
        });
    }

    // Method names in call order, so a test can check the sequence as well as the presence of
    // calls.
    std::vector<std::string> Methods() const {
        std::vector<std::string> methods;
        for (auto& call : plugin->calls) methods.push_back(call.method);
        return methods;
    }
    // Argument 1 of an alert call is the message; argument 0 is the title.
    std::vector<std::string> AlertMessages() const {
        std::vector<std::string> messages;
        for (auto& call : plugin->CallsTo("showAlertDialogOnKiln")) messages.push_back(TextArg(call, 1));
        return messages;
    }

    // Members are destroyed in reverse order, so declaring the plug-in before the engine keeps it
    // alive while the engine tears down the control, whose bridge and frame hook still refer to
    // it.
    std::unique_ptr<SimulatedKilnPlugin> plugin =
        std::make_unique<SimulatedKilnPlugin>("abc");  // outlives the engine
    engine::Engine engine{{.clock = engine::ClockMode::FAST}};
    engine::GameObject* object = nullptr;
    // A plain pointer to a component of `object`; it dangles once that object has been destroyed.
    PlatformControl* control = nullptr;
};

TEST_F(PlatformAndroidTest, TheFirstActivityToolCallRegistersTheObjectFirst) {
    control->ShowToast("你好", true, false);
    control->ShowToast("again", false, true);
    // Two toasts but a single "init": registration happens on the first call that needs it and is
    // not repeated.
    ASSERT_THAT(Methods(), ::testing::ElementsAre("init", "showToastOnKiln", "showToastOnKiln"));
    const auto& init = plugin->calls[0];
    EXPECT_EQ(init.className, "com.velk.kilntool.ActivityTool");
    // The first argument must equal the name given to CreateObject in SetUp, because the plug-in's
    // answers are routed by that name. The other two name the methods that receive them.
    EXPECT_EQ(init.args,
              (std::vector<engine::JavaArg>{std::string("PlatformControl"), std::string("ReceiveTencentAd"),
                                            std::string("ReceiveNetworkChange")}));
    EXPECT_EQ(plugin->calls[1].args, (std::vector<engine::JavaArg>{std::string("你好"), true, false}));
}

TEST_F(PlatformAndroidTest, LoginCallsGoToTheirOwnClassWithoutInit) {
    control->UCInit();
    control->UCLogin();
    // No "init" comes first, because these calls go to a different Java class from the toasts.
    ASSERT_THAT(Methods(), ::testing::ElementsAre("initUC", "loginUC"));
    EXPECT_EQ(plugin->calls[0].className, "com.velk.kilntool.AliLoginControl");
}

TEST_F(PlatformAndroidTest, TheOaidIsAskedOnceAndHashed) {
    EXPECT_EQ(control->GetDeviceOAID(), "900150983cd24fb0d6963f7d28e17f72");
    // The changed value must not show up: the digest from the first call is kept in the platform,
    // without any settings store in this fixture.
    plugin->deviceId = "other";
    EXPECT_EQ(control->GetDeviceOAID(), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(plugin->CallsTo("getUniqueOAID").size(), 1u);
}

// An empty OAID, or the zeros Android gives every app when ad tracking is limited, names no
// device: the engine identifier stands in, so such players do not share one account.
struct OaidCase {
    const char* name;
    const char* oaid;
    const char* digestOf;  // what the identifier is the digest of
};

class OaidTest : public PlatformAndroidTest, public ::testing::WithParamInterface<OaidCase> {};

TEST_P(OaidTest, OnlyAnOaidThatNamesADeviceIsUsed) {
    plugin->deviceId = GetParam().oaid;
    EXPECT_EQ(control->GetDeviceOAID(), PlatformControl::ComputeMd5Hash(GetParam().digestOf));
}

INSTANTIATE_TEST_SUITE_P(
    Oaids, OaidTest,
    ::testing::Values(OaidCase{"Empty", "", "engine-device"},
                      OaidCase{"LimitedAdTracking", "00000000-0000-0000-0000-000000000000", "engine-device"},
                      OaidCase{"ZerosWithoutDashes", "0000000000000000", "engine-device"},
                      OaidCase{"AlmostAllZeros", "00000000-0000-0000-0000-000000000001",
                               "00000000-0000-0000-0000-000000000001"},
                      OaidCase{"Plain", "abc", "abc"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NetworkReportTest, OnlyAPositiveDecimalIntegerMeansConnected) {
    // The whole text has to be a number above zero. "1x" fails on its trailing letter, " 1" on its
    // leading space, and "99999999999" because it exceeds 2147483647, the largest 32-bit int.
    struct Case {
        const char* text;
        bool connected;
    } cases[] = {
        {"1", true},   {"42", true},  {"0", false},           {"", false},   {"abc", false}, {"-3", false},
        {"1x", false}, {" 1", false}, {"99999999999", false}, {"2.5", false}};
    for (auto& c : cases) EXPECT_EQ(IsConnectedReport(c.text), c.connected) << '"' << c.text << '"';
}

TEST_F(PlatformAndroidTest, TheBootCallbackRunsOnlyOnTheFirstWorkingNetwork) {
    // Set before registering, so that the first report to arrive is a failure.
    plugin->SetNetworkUp(false);
    int calls = 0;
    // The callback itself rejects a false report, so a call made while the network is down fails
    // the test even if the count later adds up.
    control->RegisterNetworkChange([&calls](bool up) {
        EXPECT_TRUE(up);
        ++calls;
    });
    EXPECT_FALSE(control->IsNetConnect());
    // The first report says down: it raises an alert but leaves the callback registered for a
    // later success.
    engine.Frame();
    EXPECT_THAT(AlertMessages(), ::testing::ElementsAre("当前无法连接网络，请检查网络设置是否正常"));
    EXPECT_EQ(calls, 0);

    // The first success runs the callback and uses it up; the second recovery further down leaves
    // the count at 1.
    plugin->SetNetworkUp(true);
    engine.Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(control->IsNetConnect());

    // Losing the network again raises a second alert, although the callback is already spent.
    plugin->SetNetworkUp(false);
    engine.Frame();
    EXPECT_FALSE(control->IsNetConnect());
    EXPECT_EQ(AlertMessages().size(), 2u);
    // Unlike IsNetConnect, this variant also shows a toast when the network is down. The later
    // call made while it is up adds none, which is why exactly one toast is expected below.
    EXPECT_FALSE(control->IsNetConnectTips());
    plugin->SetNetworkUp(true);
    engine.Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(control->IsNetConnectTips());

    auto toasts = plugin->CallsTo("showToastOnKiln");
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].args, (std::vector<engine::JavaArg>{std::string("当前无法连接网络"), true, true}));
    auto alert = plugin->CallsTo("showAlertDialogOnKiln")[0];
    EXPECT_EQ(TextArg(alert, 0), "提示");
    // The same name under which the desktop test registers its handler for a confirmed alert.
    EXPECT_EQ(TextArg(alert, 2), "EventPositiveName");
    EXPECT_EQ(TextArg(alert, 3), "");
}

TEST_F(PlatformAndroidTest, DelayedAnswersArriveAfterTheirFrames) {
    // With a delay of 3, frames 0, 1 and 2 pass without an answer and the fourth call to Frame
    // delivers it.
    plugin->answerDelayFrames = 3;
    bool up = false;
    control->RegisterNetworkChange([&up](bool connected) { up = connected; });
    for (int frame = 0; frame < 3; ++frame) {
        engine.Frame();
        EXPECT_FALSE(up) << "frame " << frame;
    }
    engine.Frame();
    EXPECT_TRUE(up);
}

TEST_F(PlatformAndroidTest, TheBackKeyLeavesTheLoginSdkAndDestroyUnregisters) {
    engine.PushEvent({engine::PlatformEvent::Kind::BACK, {}, {}});
    engine.Frame();
    EXPECT_EQ(plugin->CallsTo("exitUC").size(), 1u);
    // A second frame without a new event shows that one key press is handled once and not repeated
    // on every frame.
    engine.Frame();
    EXPECT_EQ(plugin->CallsTo("exitUC").size(), 1u);

    // Neither `object` nor `control` may be used after this. The checks follow a frame, and the
    // static Instance must then test as false.
    engine.Destroy(object);
    engine.Frame();
    EXPECT_EQ(plugin->CallsTo("unregisterNetworkChange").size(), 1u);
    EXPECT_FALSE(PlatformControl::Instance);
}

}  // namespace
}  // namespace pemmora
