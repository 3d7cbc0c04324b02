// Any bytes as a message of the Android plug-in to the game: the first line names the
// method, the rest is its text. The platform control and the second ad network take it or
// log it, never crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ads/ad_tencent_control.h"
#include "engine/engine.h"
#include "engine/io/java_bridge.h"
#include "services/platform/platform_android.h"
#include "services/platform/platform_control.h"

namespace {

using namespace pemmora;

// The Java side answers every call with nothing and keeps no record.
class SilentBridge final : public engine::JavaBridge {
  public:
    void CallStatic(const std::string&, const std::string&, const std::vector<engine::JavaArg>&) override {}
    std::string CallStaticString(const std::string&, const std::string&,
                                 const std::vector<engine::JavaArg>&) override {
        return {};
    }
    int CallStaticInt(const std::string&, const std::string&, const std::vector<engine::JavaArg>&) override {
        return 0;
    }
    bool CallStaticBool(const std::string&, const std::string&,
                        const std::vector<engine::JavaArg>&) override {
        return false;
    }
    std::string GetStaticString(const std::string&, const std::string&) override { return {}; }
};

// The methods the plug-in calls, so that most inputs reach one of them.
constexpr const char* kMethods[] = {"ReceiveNetworkChange", "ReceiveUcInit",     "ReceiveUcLogin",
                                    "ReceiveTencentAd",     "EventPositiveName", "EventNegativeName"};

engine::Engine& Game() {
    static engine::Engine* engine = [] {
        auto* made = new engine::Engine({.clock = engine::ClockMode::FAST});
        engine::GameObject* platform = made->CreateObject("PlatformControl");
        platform->AddComponent<PlatformControl>(
            PlatformType::ANDROID,
            [](PlatformControl& control) {
                return std::make_unique<PlatformAndroid>(control, std::make_unique<SilentBridge>());
            },
            [] { return std::string("fuzz-device"); });
        made->CreateObject("AdTencentControl")->AddComponent<AdTencentControl>();
        PlatformControl::receiveTencentAdInfo = [](const std::string& adInfo) {
            if (auto* tencent = AdTencentControl::Instance.get()) tencent->ReceiveTencentAdInfo(adInfo);
        };
        made->Frame();
        return made;
    }();
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto newline = bytes.find('\n');
    // The first byte picks a known method, or (past them) the first line names one.
    const std::size_t pick = data[0] % (std::size(kMethods) + 1);
    const std::string method =
        pick < std::size(kMethods) ? kMethods[pick] : std::string(bytes.substr(0, newline));
    const std::string text(
        pick < std::size(kMethods) || newline == std::string_view::npos ? bytes : bytes.substr(newline + 1));
    engine::Engine& game = Game();
    game.SendMessage("PlatformControl", method, text);
    game.Frame();
    return 0;
}
