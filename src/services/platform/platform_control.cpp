/*
 * Gives the game one component for operating-system, login and ad operations and receives the
 * plug-in's answers. Outgoing calls go through CurrentPlatform(), which builds the platform on
 * first use and forwards to it. Incoming messages are bound by name in Awake: network and ad
 * reports go back to the platform, while login answers start backend requests through WebControl.
 * Device identifiers are hashed here before callers see them.
 */
#include "services/platform/platform_control.h"

#include <charconv>

#include "engine/engine.h"
#include "engine/log.h"
#include "services/player_info.h"
#include "services/tool/cryptography_manager.h"
#include "services/web/web_control.h"

namespace pemmora {
namespace {

// Android answers an advertising id of zeros ("00000000-0000-0000-0000-000000000000") to every
// app when the player limits ad tracking: it names no device, and would put all those players
// into one backend account.
bool NamesADevice(const std::string& oaid) {
    // An empty id counts as naming no device too, since nothing is found in it. A single other
    // character is enough to accept it: "0000-00a0" passes, "0000-0000" does not.
    return oaid.find_first_not_of("0-") != std::string::npos;
}

}  // namespace

PlatformControl::PlatformControl(PlatformType type, PlatformFactory makePlatform,
                                 std::function<std::string()> engineDeviceId)
    : makePlatform(std::move(makePlatform)), engineDeviceId(std::move(engineDeviceId)) {
    _platformType = type;
}

PlatformType PlatformControl::CurrentPlatformType() {
    // An unset type settles on Android at the first question and is stored, so later calls agree.
    if (_platformType == PlatformType::NONE) _platformType = PlatformType::ANDROID;
    return _platformType;
}

void PlatformControl::Awake() {
    Instance = this;
    // These names are the contract with the senders: PlatformAndroid passes "ReceiveNetworkChange"
    // and "ReceiveTencentAd" to the plug-in as text, so a rename here has to be made there as
    // well.
    RegisterMessage("ReceiveNetworkChange", [this](const std::string& t) { ReceiveNetworkChange(t); });
    RegisterMessage("ReceiveUcInit", [this](const std::string& t) { ReceiveUcInit(t); });
    RegisterMessage("ReceiveUcLogin", [this](const std::string& t) { ReceiveUcLogin(t); });
    RegisterMessage("ReceiveTencentAd", [this](const std::string& t) { ReceiveTencentAd(t); });
    // Dialog buttons: nothing to do, the dialog closes itself.
    RegisterMessage("EventPositiveName", [](const std::string&) {});
    RegisterMessage("EventNegativeName", [](const std::string&) {});
}

void PlatformControl::Update() {
    if (engine().input.backPressed) UCExit();
}

void PlatformControl::OnDestroy() {
    // Tests the field instead of calling CurrentPlatform(), which would build a platform during
    // teardown merely to unregister it.
    if (_currentPlatform) _currentPlatform->IUnregisterNetworkChange();
    // Another PlatformControl may have taken over Instance in its own Awake; that one must stay
    // reachable.
    if (Instance == this) Instance = nullptr;
}

PlatformBase& PlatformControl::CurrentPlatform() {
    // Made on demand, not in the constructor: the platform gets a reference to this component, and
    // PlatformAndroid reads its object's name on first use. The platform must not outlive this
    // component.
    if (!_currentPlatform) _currentPlatform = makePlatform(*this);
    return *_currentPlatform;
}

void PlatformControl::ShowToast(const std::string& msg, bool isLong, bool isCenter) {
    CurrentPlatform().IShowToast(msg, isLong, isCenter);
}

void PlatformControl::ShowAlertDialog(const std::string& title, const std::string& message,
                                      const std::string& pos, const std::string& neg) {
    CurrentPlatform().IShowAlertDialog(title, message, pos, neg);
}

void PlatformControl::ShowAlertDialogPositive(const std::string& title, const std::string& message) {
    // The button name is one of the two that Awake registers with an empty handler.
    ShowAlertDialog(title, message, "EventPositiveName", "");
}

void PlatformControl::ShowAlertDialogNegative(const std::string& title, const std::string& message) {
    ShowAlertDialog(title, message, "", "EventNegativeName");
}

bool PlatformControl::IsNetConnect() {
    return CurrentPlatform().IsNetConnect;
}

// The flag is false until a report of a connection arrives, and registering for network changes
// lowers it again, so a check made right after that shows the toast even on a working network.
bool PlatformControl::IsNetConnectTips() {
    bool connected = IsNetConnect();
    if (!connected) ShowToast("当前无法连接网络", true, true);
    return connected;
}

void PlatformControl::RegisterNetworkChange(std::function<void(bool)> callback) {
    CurrentPlatform().IRegisterNetworkChange(std::move(callback));
}

void PlatformControl::ShowNetworkSetting() {
    CurrentPlatform().IShowNetworkSetting();
}
std::string PlatformControl::GetDeviceUniqueID() {
    return CurrentPlatform().IGetDeviceUniqueID();
}

// The result is an MD5 hash in either case, so callers cannot tell an advertising id from the
// engine's own id. The replacement happens before hashing, because the hash of an all-zero id
// would look like any other identifier.
std::string PlatformControl::GetDeviceOAID() {
    std::string id = CurrentPlatform().IGetDeviceOAID();
    if (!NamesADevice(id)) id = engineDeviceId();
    return ComputeMd5Hash(id);
}

std::string PlatformControl::ComputeMd5Hash(const std::string& input) {
    auto digest = CryptographyManager::Instance().CalculateMD5Hash(input);
    if (!digest) {
        engine::Log("device identifier: {}", digest.error());
        // A failed hash is logged and becomes an empty string, which callers have to expect
        // instead of an identifier.
        return "";
    }
    return *digest;
}

void PlatformControl::UCInit() {
    CurrentPlatform().IUCInit();
}
void PlatformControl::UCLogin() {
    CurrentPlatform().IUCLogin();
}
void PlatformControl::UCExit() {
    CurrentPlatform().IUCExit();
}
void PlatformControl::TencentUnionAdinit(const std::string& initInfo) {
    CurrentPlatform().ITencentUnionAdinit(initInfo);
}
void PlatformControl::ShowTencentSplashAd() {
    CurrentPlatform().IShowTencentSplashAd();
}
void PlatformControl::CacheTencentRewardAd() {
    CurrentPlatform().ICacheTencentRewardAd();
}
void PlatformControl::ShowTencentRewardAd() {
    CurrentPlatform().IShowTencentRewardAd();
}
void PlatformControl::SetTencentRewardUser(const std::string& userId) {
    CurrentPlatform().ISetTencentRewardUser(userId);
}

void PlatformControl::InitAdShowSplashAd() {
    // Does nothing when ads are switched off or no starter function has been set.
    if (PlayerInfo::IsOpenAd && startAdNetworks) startAdNetworks();
}

void PlatformControl::ReceiveNetworkChange(const std::string& netRes) {
    // The text is reduced to a flag here, so platforms never parse the report themselves.
    CurrentPlatform().IReceiveNetworkChange(IsConnectedReport(netRes));
}

void PlatformControl::ReceiveUcInit(const std::string&) {
    // The answer's text is ignored; its arrival alone triggers the request. Without a WebControl
    // the message is dropped and not repeated later.
    if (auto* web = WebControl::Instance.get()) web->RequestSwitchAdLog();
}

void PlatformControl::ReceiveUcLogin(const std::string&) {
    if (auto* web = WebControl::Instance.get()) web->RequestLogin();
}

void PlatformControl::ReceiveTencentAd(const std::string& adInfo) {
    CurrentPlatform().IReceiveTencentAdInfo(adInfo);
}

// Accepts only text that is entirely one positive int. "1" and "2" mean connected; "0", "-1", "",
// "1x" and " 1" do not, since from_chars skips no leading spaces and ptr must reach the end. A
// number too large for int sets ec and also counts as disconnected.
bool IsConnectedReport(const std::string& netRes) {
    int value = 0;
    const char* end = netRes.data() + netRes.size();
    auto [ptr, ec] = std::from_chars(netRes.data(), end, value);
    return !netRes.empty() && ec == std::errc() && ptr == end && value > 0;
}

}  // namespace pemmora
