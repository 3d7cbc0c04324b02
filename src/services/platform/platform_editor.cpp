#include "services/platform/platform_editor.h"

#include "engine/log.h"
#include "services/platform/notice_canvas.h"
#include "services/platform/platform_control.h"

namespace pemmora {

PlatformEditor::PlatformEditor(PlatformControl& control, ProbeTarget probeTarget, std::string deviceId)
    : PlatformBase("Editor"),
      control(control),
      probe(std::move(probeTarget)),
      deviceId(std::move(deviceId)) {}

void PlatformEditor::IShowToast(const std::string& toastMsg, bool isLong, bool isCenter) {
    engine::LogLine(toastMsg);
    NoticeCanvas::Get(control.engine()).ShowToast(toastMsg, isLong, isCenter);
}

void PlatformEditor::IShowAlertDialog(const std::string& title, const std::string& message,
                                      const std::string& eventPositiveName,
                                      const std::string& eventNegativeName) {
    engine::Log("{0}:{1}", title, message);
    // The one button answers like the plug-in's dialog: the named method of PlatformControl.
    std::string method = eventPositiveName.empty() ? eventNegativeName : eventPositiveName;
    // The alert can outlive PlatformControl, since the canvas survives scene loads, so the button
    // holds a Ref and tests it before sending.
    engine::Ref<PlatformControl> target = &control;
    NoticeCanvas::Get(control.engine()).ShowAlert(title, message, [target, method] {
        if (target && !method.empty()) target->ReceiveMessage(method, "");
    });
}

void PlatformEditor::IRegisterNetworkChange(std::function<void(bool)> callback) {
    ArmNetworkCallBack(std::move(callback));
    StartProbe(0);
}

// Stops the previous routine first, so at most one probe is waiting or running however often
// callers register.
void PlatformEditor::StartProbe(double delaySeconds) {
    control.StopRoutine(probing);
    probing = control.StartRoutine(Probe(delaySeconds));
}

engine::Routine PlatformEditor::Probe(double delaySeconds) {
    if (delaySeconds > 0) co_await engine::WaitForSeconds(delaySeconds);
    probe.Start();
    auto state = NetworkProbe::State::PENDING;
    // Polls run from 0 to 20, so a silent target gets 21 polls 0.1 seconds apart, about 2.1
    // seconds. A probe still pending after that is reported as down.
    for (int polls = 0; state == NetworkProbe::State::PENDING && polls <= _timeOut * 10; ++polls) {
        co_await engine::WaitForSeconds(0.1);
        state = probe.Poll();
    }
    // Cleared before reporting, because the report leads to StartProbe, which would otherwise stop
    // this very routine while it is still running.
    probing = {};
    // Uses the same text form as the plug-in, so both platforms share the parsing in
    // IsConnectedReport.
    control.ReceiveNetworkChange(state == NetworkProbe::State::UP ? "1" : "0");
}

// The flag is set before the callback runs, so the callback can read it. Unlike on Android, a
// "down" result also uses up the one-shot callback.
void PlatformEditor::IReceiveNetworkChange(bool isNetConnect) {
    IsNetConnect = isNetConnect;
    FireNetworkCallBack(isNetConnect);
    if (!isNetConnect) engine::LogLine("It looks like there is no internet!");
    StartProbe(_timeInterval);
}

void PlatformEditor::IShowNetworkSetting() {
    engine::LogLine("打开网络设置");
}

void PlatformEditor::IUnregisterNetworkChange() {
    engine::LogLine("Editor释放网络监听");
    control.StopRoutine(probing);
    probing = {};
}

void PlatformEditor::IUCInit() {
    engine::LogLine("ILoginUC");
}
void PlatformEditor::IUCLogin() {
    engine::LogLine("IUCLogin");
}
void PlatformEditor::IUCExit() {
    engine::LogLine("IUCExit");
}
void PlatformEditor::ITencentUnionAdinit(const std::string&) {
    engine::LogLine("ITencentUnionAdinit");
}
void PlatformEditor::IShowTencentSplashAd() {
    engine::LogLine("IShowTencentSplashAd");
}
void PlatformEditor::ICacheTencentRewardAd() {
    engine::LogLine("ICacheTencentRewardAd");
}
void PlatformEditor::IShowTencentRewardAd() {
    engine::LogLine("IShowTencentRewardAd");
}
void PlatformEditor::ISetTencentRewardUser(const std::string&) {
    engine::LogLine("ISetTencentRewardUser");
}

void PlatformEditor::IReceiveTencentAdInfo(const std::string&) {
    engine::LogLine("IReceiveTencentAdInfo");
}

}  // namespace pemmora
