/*
 * Turns each platform operation into a static call by class and method name over the Java bridge.
 * Toasts, dialogs, network and identifier calls go through ActivityTool(), which sends the
 * plug-in's init ahead of the first of them; login and ad calls name their own classes and do not
 * trigger it. Reports travel the other way: PlatformControl receives the message and hands it to
 * the IReceive methods here, which update the network flag, fire the waiting callback or pass ad
 * text on.
 */
#include "services/platform/platform_android.h"

#include <fmt/format.h>

#include "services/platform/platform_control.h"

namespace pemmora {

PlatformAndroid::PlatformAndroid(PlatformControl& control, std::unique_ptr<engine::JavaBridge> bridge)
    : PlatformBase("Android"), control(control), bridge(std::move(bridge)) {}

std::string PlatformAndroid::ClassName(const std::string& shortName) {
    return fmt::format("{0}.{1}", _libName, shortName);
}

// Callers use this instead of the field, so init is sent exactly once, before the first
// ActivityTool call. The two names passed must match messages that PlatformControl::Awake
// registers, or the reports find no handler.
const std::string& PlatformAndroid::ActivityTool() {
    if (activityTool.empty()) {
        activityTool = ClassName("ActivityTool");
        bridge->CallStatic(
            activityTool, "init",
            {control.gameObject->name, std::string("ReceiveTencentAd"), std::string("ReceiveNetworkChange")});
    }
    return activityTool;
}

void PlatformAndroid::IShowToast(const std::string& toastMsg, bool isLong, bool isCenter) {
    bridge->CallStatic(ActivityTool(), "showToastOnKiln", {toastMsg, isLong, isCenter});
}

void PlatformAndroid::IShowAlertDialog(const std::string& title, const std::string& message,
                                       const std::string& eventPositiveName,
                                       const std::string& eventNegativeName) {
    bridge->CallStatic(ActivityTool(), "showAlertDialogOnKiln",
                       {title, message, eventPositiveName, eventNegativeName});
}

void PlatformAndroid::IRegisterNetworkChange(std::function<void(bool)> callback) {
    // Armed before the plug-in is told to listen, so a report that comes straight back already
    // finds the callback.
    ArmNetworkCallBack(std::move(callback));
    bridge->CallStatic(ActivityTool(), "registerNetworkChange", {});
}

void PlatformAndroid::IUnregisterNetworkChange() {
    bridge->CallStatic(ActivityTool(), "unregisterNetworkChange", {});
}
void PlatformAndroid::IShowNetworkSetting() {
    bridge->CallStatic(ActivityTool(), "showNetworkSetting", {});
}

std::string PlatformAndroid::CachedIdentifier(const char* method) {
    // An empty answer is not remembered: the next request asks the plug-in again.
    if (deviceUniqueID.empty()) deviceUniqueID = bridge->CallStaticString(ActivityTool(), method, {});
    return deviceUniqueID;
}

std::string PlatformAndroid::IGetDeviceUniqueID() {
    return CachedIdentifier("getUniqueID");
}
std::string PlatformAndroid::IGetDeviceOAID() {
    return CachedIdentifier("getUniqueOAID");
}

void PlatformAndroid::IReceiveNetworkChange(bool isNetConnect) {
    IsNetConnect = isNetConnect;
    // A lost connection only raises the alert. The callback stays armed, so the first later report
    // of a connection still fires it; once it has fired, further reports change only the flag
    // until someone registers again.
    if (!isNetConnect) {
        control.ShowAlertDialogPositive("提示", "当前无法连接网络，请检查网络设置是否正常");
        return;
    }
    FireNetworkCallBack(true);
}

void PlatformAndroid::IUCInit() {
    bridge->CallStatic(aliLoginControl, "initUC", {});
}
void PlatformAndroid::IUCLogin() {
    bridge->CallStatic(aliLoginControl, "loginUC", {});
}
void PlatformAndroid::IUCExit() {
    bridge->CallStatic(aliLoginControl, "exitUC", {});
}

void PlatformAndroid::ITencentUnionAdinit(const std::string& initInfo) {
    bridge->CallStatic(tencentAdControl, "initTencentAd", {initInfo});
}
void PlatformAndroid::IShowTencentSplashAd() {
    bridge->CallStatic(tencentAdControl, "showTencentSplashAd", {});
}
void PlatformAndroid::ICacheTencentRewardAd() {
    bridge->CallStatic(tencentAdControl, "cacheTencentRewardAd", {});
}
void PlatformAndroid::IShowTencentRewardAd() {
    bridge->CallStatic(tencentAdControl, "showTencentRewardAd", {});
}

void PlatformAndroid::ISetTencentRewardUser(const std::string& userId) {
    bridge->CallStatic(tencentAdControl, "setTencentRewardUser", {userId});
}

void PlatformAndroid::IReceiveTencentAdInfo(const std::string& adInfo) {
    // The handler is shared through PlatformControl rather than kept per platform; while none is
    // set, the report is dropped.
    if (PlatformControl::receiveTencentAdInfo) PlatformControl::receiveTencentAdInfo(adInfo);
}

}  // namespace pemmora
