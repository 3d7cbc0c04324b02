#pragma once
// The maker's Android plug-in ("com.velk.kilntool") as the game expects it, for desktop runs
// and tests: it records every call, remembers the object named by ActivityTool.init, and
// answers network registration, the login SDK's init and login with messages that reach
// the game on a later frame. Tests can take the network down, delay answers or make the
// login SDK fail.
#include <functional>
#include <string>
#include <vector>

#include "engine/io/java_bridge.h"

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

    std::vector<Call> calls;  // every call in order
    std::vector<Call> CallsTo(const std::string& method) const;
    const std::string& CallbackObject() const { return callbackObject; }

  private:
    struct Scheduled {
        int framesLeft;
        std::string method, text;
    };
    void Answer(std::string method, std::string text);
    void ReportNetwork();
    static std::string TextArg(const std::vector<engine::JavaArg>& args, std::size_t index);
    static bool BoolArg(const std::vector<engine::JavaArg>& args, std::size_t index);

    std::string callbackObject;  // from ActivityTool.init
    std::string networkMethod;   // from ActivityTool.init, "ReceiveNetworkChange"
    bool networkRegistered = false;
    bool networkUp = true;
    std::vector<Scheduled> scheduled;
};

}  // namespace sim
