#pragma once
// The maker's Android plug-in ("com.velk.kilntool") as the game expects it, for desktop runs
// and tests: it records every call, remembers the object named by ActivityTool.init, and
// answers network registration, the login SDK's init and login, and the second ad network
// (start, caching and showing its ads, drawn as SimulatedAdScreen) with messages that reach
// the game on a later frame. Tests can take the network down, delay answers, make the login
// SDK fail or send any of the ad network's answers.
#include <functional>
#include <string>
#include <vector>

#include "engine/bounded_log.h"
#include "engine/io/java_bridge.h"
#include "sim/reward_signing.h"
#include "sim/simulated_ad_screen.h"

namespace sim {

class SimulatedKilnPlugin final : public engine::JavaBridge {
  public:
    static constexpr const char* kActivityTool = "com.velk.kilntool.ActivityTool";
    static constexpr const char* kAliLoginControl = "com.velk.kilntool.AliLoginControl";
    static constexpr const char* kTencentAdControl = "com.velk.kilntool.TencentAdControl";

    struct Call {
        std::string className, method;
        std::vector<engine::JavaArg> args;
    };

    // `deviceId` is what getUniqueID and getUniqueOAID answer ("" = no OAID available).
    explicit SimulatedKilnPlugin(std::string deviceId);

    void CallStatic(const std::string& className, const std::string& method,
                    const std::vector<engine::JavaArg>& args) override;
    std::string CallStaticString(const std::string& className, const std::string& method,
                                 const std::vector<engine::JavaArg>& args) override;
    int CallStaticInt(const std::string& className, const std::string& method,
                      const std::vector<engine::JavaArg>& args) override;
    bool CallStaticBool(const std::string& className, const std::string& method,
                        const std::vector<engine::JavaArg>& args) override;
    std::string GetStaticString(const std::string& className, const std::string& field) override;

    // Once per frame, before DeliverPending: answers whose delay ran out are posted.
    void AdvanceFrame();

    // --- what tests and the desktop shell control ---
    // Reports the change to the registered object (when registered and it changed).
    void SetNetworkUp(bool up);
    // Frames between a call and its answer reaching the game; 0 = the next delivery.
    int answerDelayFrames = 0;
    bool failInit = false;   // initUC never answers
    bool failLogin = false;  // loginUC never answers (the player gave up)
    std::string deviceId;
    // Where toasts and dialogs are shown (the window on desktop); `answer` presses the
    // dialog's button: it sends the button's method name back to the game.
    std::function<void(const std::string& text, bool isLong, bool isCenter)> showToast;
    std::function<void(const std::string& title, const std::string& message, std::function<void()> answer)>
        showDialog;

    // The second ad network: the eCPM of its rewarded videos, the frames a video takes to
    // cache, and where its ads are drawn (none: a shown ad counts as watched at once).
    int adEcpm = 12;
    int cacheFrames = 30;
    std::function<SimulatedAdScreen*(SimulatedAdScreen::Options)> showAd;
    // Signs each reward for the user named by "setTencentRewardUser"; none = no receipts.
    SignReward signReward;
    // Sends the ad network's answer with this code now (ending the ad it shows, if any):
    // 1 and 6 carry adEcpm, 2 and 5 an error text.
    void SendAdAnswer(int adCode);
    // Finishes caching the rewarded video now; false when none is being cached.
    bool FinishCaching();
    bool RewardCached() const { return cachedIn == 0; }
    bool ShowingAd() const { return shownAd.get() != nullptr; }
    // Answers on their way, a video caching or an ad on the screen: all end by themselves.
    bool Busy() const { return !scheduled.empty() || cachedIn > 0 || ShowingAd(); }

    // The latest calls in order (a long session keeps the last kKeptCalls).
    static constexpr std::size_t kKeptCalls = 4096;
    engine::BoundedLog<Call> calls{kKeptCalls};
    std::vector<Call> CallsTo(const std::string& method) const;
    const std::string& CallbackObject() const { return callbackObject; }

  private:
    struct Scheduled {
        int framesLeft;
        std::string method, text;
    };
    void Answer(std::string method, std::string text);
    void ReportNetwork();
    void TencentCall(const std::string& method, const std::vector<engine::JavaArg>& args);
    void ShowAd(bool rewarded);
    void AnswerAd(int adCode, const std::string& errorMsg = "");
    static std::string TextArg(const std::vector<engine::JavaArg>& args, std::size_t index);
    static bool BoolArg(const std::vector<engine::JavaArg>& args, std::size_t index);

    std::string callbackObject;  // from ActivityTool.init
    std::string networkMethod;   // from ActivityTool.init, "ReceiveNetworkChange"
    std::string tencentMethod;   // from ActivityTool.init, "ReceiveTencentAd"
    std::string tencentAppId;    // from initTencentAd
    std::string rewardUser;      // from setTencentRewardUser
    int cachedIn = -1;           // frames until the video is cached; 0 = cached, -1 = none asked
    engine::Ref<SimulatedAdScreen> shownAd;
    bool networkRegistered = false;
    bool networkUp = true;
    std::vector<Scheduled> scheduled;
};

}  // namespace sim
