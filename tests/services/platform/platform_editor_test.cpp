// The desktop platform: the TCP network probe and the toasts and alerts in the window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/log.h"
#include "services/platform/notice_canvas.h"
#include "services/platform/platform_control.h"
#include "services/platform/platform_editor.h"
#include "support/service_test_support.h"

namespace pemmora {
namespace {

// A TCP socket on 127.0.0.1 with a free port, listening or merely bound (connects refused).
class LoopbackPort {
  public:
    // The zeroed address asks for port 0, so the kernel picks a free one and getsockname reads the
    // choice back into port. Without the listen call the port stays bound to this socket while
    // connects to it are refused, which gives the tests a target that fails predictably.
    explicit LoopbackPort(bool listening) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // getsockname takes the buffer size from this variable and overwrites it with the real
        // length, so it has to be set before the call.
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        if (listening) ::listen(fd, 4);
    }
    ~LoopbackPort() { ::close(fd); }
    int port = 0;

  private:
    int fd = -1;
};

class PlatformEditorTest : public ::testing::Test {
  protected:
    // Tests that don't look at the probe pass port 1 merely to fill in the target. The object is
    // marked to outlive scene loads, which the alert test depends on when it loads another scene.
    // The port is captured by value, so the factory doesn't depend on this call's parameter.
    PlatformControl* MakeControl(int probePort) {
        auto* object = engine.CreateObject("PlatformControl");
        engine.DontDestroyOnLoad(object);
        return object->AddComponent<PlatformControl>(
            PlatformType::EDITOR,
            [probePort](PlatformControl& c) {
                return std::make_unique<PlatformEditor>(c, ProbeTarget{"127.0.0.1", probePort}, "desk-id");
            },
            [] { return std::string("unused"); });
    }
    engine::Engine engine{{.clock = engine::ClockMode::FAST}};
};

TEST_F(PlatformEditorTest, AReachableProbeTargetReportsTheNetworkUp) {
    LoopbackPort backend(true);
    auto* control = MakeControl(backend.port);
    std::vector<bool> reports;
    control->RegisterNetworkChange([&reports](bool up) { reports.push_back(up); });
    // No frame has run yet, so the control must not claim a connection before a probe has
    // succeeded.
    EXPECT_FALSE(control->IsNetConnect());
    // The probe uses a real socket, so its result arrives after an unknown number of frames.
    // StepUntil bounds the wait in wall-clock time.
    ASSERT_TRUE(testing::StepUntil(engine, [&] { return !reports.empty(); }));
    EXPECT_THAT(reports, ::testing::ElementsAre(true));
    EXPECT_TRUE(control->IsNetConnect());
    // Probing goes on, but the callback was one-shot.
    engine.Advance(3);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_TRUE(control->IsNetConnect());
}

TEST_F(PlatformEditorTest, ARefusedProbeReportsDownAndTheCallbackHearsItToo) {
    LoopbackPort closed(false);
    auto* control = MakeControl(closed.port);
    std::vector<bool> reports;
    control->RegisterNetworkChange([&reports](bool up) { reports.push_back(up); });
    ASSERT_TRUE(testing::StepUntil(engine, [&] { return !reports.empty(); }));
    // A failed first probe also counts as a report: the callback receives false instead of waiting
    // for the network to come up.
    EXPECT_THAT(reports, ::testing::ElementsAre(false));
    // The answer is false, and after this call the window must show the offline toast and the log
    // must hold the line checked below.
    EXPECT_FALSE(control->IsNetConnectTips());
    EXPECT_EQ(NoticeCanvas::Get(engine).ToastText(), "当前无法连接网络");
    const auto& log = engine::RecentLogLines();
    EXPECT_NE(std::find(log.begin(), log.end(), "It looks like there is no internet!"), log.end());
}

TEST_F(PlatformEditorTest, TheDesktopIdentifierIsTheInstallationOne) {
    auto* control = MakeControl(1);
    // The identifier is the MD5 hash of the id given to PlatformEditor, not the raw "desk-id", and
    // the string from the other factory in MakeControl plays no part in it.
    EXPECT_EQ(control->GetDeviceOAID(), PlatformControl::ComputeMd5Hash("desk-id"));
}

TEST_F(PlatformEditorTest, ToastsFadeAfterTheirDuration) {
    auto* control = MakeControl(1);
    auto& notices = NoticeCanvas::Get(engine);
    // With these arguments the toast is still up after 1.9 s and gone after 1.9 + 0.2 = 2.1 s, so
    // its duration must lie between the two.
    control->ShowToast("短", false, true);
    EXPECT_EQ(notices.ToastText(), "短");
    engine.Advance(1.9);
    EXPECT_EQ(notices.ToastText(), "短");
    engine.Advance(0.2);
    EXPECT_EQ(notices.ToastText(), "");

    // The longer toast is still up at 3.0 s and gone at 3.0 + 0.6 = 3.6 s. It starts after the
    // short one has faded, so no earlier text can satisfy the check.
    control->ShowToast("长", true, false);
    engine.Advance(3.0);
    EXPECT_EQ(notices.ToastText(), "长");
    engine.Advance(0.6);
    EXPECT_EQ(notices.ToastText(), "");
}

// A toast only shows its text: a tap on it reaches the button it lies over, as on a phone.
TEST_F(PlatformEditorTest, AToastLetsTapsThroughToTheButtonUnderIt) {
    auto* control = MakeControl(1);
    auto* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* under = canvas->AddChild("Button");
    // The button is made this large so that the toast's centre falls on it; otherwise the hit test
    // below would prove nothing.
    under->size = {720, 1280};
    under->AddComponent<engine::Image>();
    auto* button = under->AddComponent<engine::Button>();
    control->ShowToast("金币 + 600", false, true);
    engine.Frame();
    engine::GameObject* toast = NoticeCanvas::Get(engine).gameObject->FindChild("Toast");
    ASSERT_NE(toast, nullptr);
    const engine::RectF r = engine.ScreenRect(*toast);
    // The hit test at the toast's own centre must return the button, not the toast and not null.
    EXPECT_EQ(engine.HitTest({r.x + r.w / 2, r.y + r.h / 2}), button);
}

TEST_F(PlatformEditorTest, AnAlertStaysAcrossSceneLoadsUntilConfirmed) {
    auto* control = MakeControl(1);
    engine.RegisterScene("Other", [](engine::Engine& e) { e.CreateObject("Thing"); });
    int positives = 0;
    control->RegisterMessage("EventPositiveName", [&positives](const std::string&) { ++positives; });
    // Two alerts are open before the scene changes, so the test covers both their survival and
    // their order.
    control->ShowAlertDialogPositive("提示", "第一");
    control->ShowAlertDialogPositive("提示", "第二");
    engine.LoadScene("Other");
    engine.Frame();

    auto& notices = NoticeCanvas::Get(engine);
    // The messages are listed oldest first, so the top alert is the last element.
    EXPECT_THAT(notices.AlertMessages(), ::testing::ElementsAre("第一", "第二"));
    auto* canvas = notices.gameObject->GetComponent<engine::Canvas>();
    EXPECT_EQ(canvas->sortingOrder, NoticeCanvas::kSortingOrder);
    auto* dialog = notices.gameObject->FindChild("AlertDialog");
    EXPECT_EQ(dialog->FindChild("Box/Title")->GetComponent<engine::Text>()->text, "提示");
    EXPECT_EQ(dialog->FindChild("Box/ConfirmButton/Text")->GetComponent<engine::Text>()->text, "确定");

    ASSERT_TRUE(notices.ConfirmTopAlert());
    engine.Frame();
    // Confirming removes just the newest alert, "第二", and sends one positive message. A count of 2
    // would mean that the remaining alert had been answered as well.
    EXPECT_THAT(notices.AlertMessages(), ::testing::ElementsAre("第一"));
    EXPECT_EQ(positives, 1);
}

// An IPv6 host needs brackets, which are stripped from the result: "[::1]:443" gives "::1" and
// 443. Without them "::1:80" is refused, since it is unclear where the host ends. Port 0, port
// 65536, trailing characters such as "8x", a missing port and an empty host are refused too.
TEST(ProbeTargetTest, ParsesHostAndPort) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        int port;
    } cases[] = {{"127.0.0.1:8080", true, "127.0.0.1", 8080},
                 {"localhost:1", true, "localhost", 1},
                 {"[::1]:443", true, "::1", 443},
                 {"127.0.0.1", false, "", 0},
                 {"127.0.0.1:0", false, "", 0},
                 {"127.0.0.1:65536", false, "", 0},
                 {":80", false, "", 0},
                 {"::1:80", false, "", 0},
                 {"host:8x", false, "", 0}};
    for (auto& c : cases) {
        auto target = ParseProbeTarget(c.text);
        ASSERT_EQ(target.ok(), c.ok) << c.text;
        // A refused text has no target to read, so the host and port columns of those cases are
        // mere fillers.
        if (!c.ok) continue;
        EXPECT_EQ(target->host, c.host);
        EXPECT_EQ(target->port, c.port);
    }
}

}  // namespace
}  // namespace pemmora
