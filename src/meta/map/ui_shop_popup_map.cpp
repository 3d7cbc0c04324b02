/*
 * Builds the points screen and connects it to the player's balances, the reward ads and the server
 * requests. BuildShopPopupMap creates the widgets and the exclusive exchange choices; Start then
 * fills in the balances and payee and listens for changes to them. Button handlers check their
 * input and send a request through WebControl, but never alter a balance themselves: the labels
 * are rewritten from PlayerInfo when an update event arrives. Ads run asynchronously and may
 * finish after the popup is gone, so their callbacks hold a Ref and test it first.
 */
#include "meta/map/ui_shop_popup_map.h"

#include <fmt/format.h>

#include "ads/ad_csj_control.h"
#include "ads/ad_expand.h"
#include "ads/ad_tencent_control.h"
#include "ads/ecpm_text.h"
#include "engine/engine.h"
#include "engine/script_runner.h"
#include "meta/map/points_rules.h"
#include "meta/ui/animated_button.h"
#include "meta/ui/popup.h"
#include "meta/ui/popup_builder.h"
#include "meta/ui/popup_opener.h"
#include "meta/ui/widgets.h"
#include "services/debug_control.h"
#include "services/platform/platform_control.h"
#include "services/player_info.h"
#include "services/web/ad_config.h"
#include "services/web/message_handler.h"
#include "services/web/web_control.h"

namespace meta {

namespace {

using engine::Anchor;
using engine::Color;
using engine::GameObject;
using engine::Widget;
using pemmora::EventKey;
using pemmora::EventManager;
using pemmora::PlatformControl;
using pemmora::PlayerInfo;
using pemmora::WebControl;

constexpr Color kInk{0.35f, 0.18f, 0.1f, 1};
constexpr Color kField{1, 0.97f, 0.9f, 1};

bool Editor() { return PlatformControl::CurrentPlatformType() == pemmora::PlatformType::EDITOR; }

// The label becomes a child of the given parent, so the position is relative to that parent and
// the returned pointer is valid only while the object lives.
engine::Text* AddLabel(GameObject& parent, const std::string& name, const std::string& text, engine::Vec3 at,
                       float fontSize, engine::Vec2 size, Color color = kInk) {
    auto* object = parent.AddChild(name);
    object->localPosition = at;
    object->size = size;
    auto* label = object->AddComponent<engine::Text>(text, fontSize);
    label->color = color;
    return label;
}

// The typed text and the hint are two separate child labels of the field's object. The limit of 20
// characters applies to the account and the name alike; the exact account length is checked only
// on withdrawal.
engine::InputField* AddInput(GameObject& parent, const std::string& name, const std::string& placeholder,
                             engine::Vec3 at) {
    auto* object = parent.AddChild(name);
    object->localPosition = at;
    object->size = {460, 70};
    object->AddComponent<engine::Image>()->color = kField;
    auto* field = object->AddComponent<engine::InputField>();
    field->characterLimit = 20;
    field->textComponent = AddLabel(*object, "Text", "", {0, 0, 0}, 34, {440, 70});
    auto* hint = AddLabel(*object, "Placeholder", placeholder, {0, 0, 0}, 30, {440, 70}, {0.6f, 0.5f, 0.45f, 1});
    field->placeholder = hint;
    // Comes last, once both labels are assigned, so that the field refreshes with its parts in
    // place.
    field->Refresh();
    return field;
}

// The index counts from 1 and appears in the object's name, "Choice1" and so on, while the points
// are only used for the caption. The caller pairs the toggle with its amount.
engine::Toggle* AddChoice(GameObject& parent, int index, int points, engine::Vec3 at) {
    auto* object = parent.AddChild("Choice" + std::to_string(index));
    object->localPosition = at;
    object->size = {170, 90};
    object->AddComponent<engine::Image>("UI/Popup/panel");
    auto* toggle = object->AddComponent<engine::Toggle>();
    auto* mark = object->AddChild("Checkmark");
    mark->size = {170, 90};
    mark->AddComponent<engine::Image>("UI/Buttons/button_green")->color = {1, 1, 1, 0.85f};
    toggle->checkmark = mark;
    AddLabel(*object, "Text", fmt::format("{} 彩钻", points), {0, 0, 0}, 30, {170, 90});
    // The first choice starts out on, so an amount is selected from the beginning. The group's
    // listeners are attached later, so none of them runs for this.
    toggle->SetIsOn(index == 1, false);
    return toggle;
}

// The points screen: its header, the two balances on a plate, the two ad buttons, the
// exchange choices (added by code: their number is a setting) and their button, the payee
// inputs (code too: input fields) and the withdraw button.
// clang-format off
constexpr Widget kPointsScreen[] = {
    {.kind = Kind::Image, .name = "TopBar", .content = "UI/Popup/ribbon_red", .anchor = Anchor::Top,
     .size = {520, 114}, .margin = -24},
    {.kind = Kind::Label, .name = "Title", .parent = "TopBar", .content = "彩钻兑换", .at = {0, 6},
     .size = {460, 90}, .fontSize = 44},
    {.kind = Kind::Image, .name = "BalancePanel", .content = "UI/Popup/panel", .at = {0, 285}, .size = {560, 140}},
    {.kind = Kind::Label, .name = "PointsLabel", .content = "彩钻", .at = {-140, 315}, .size = {220, 50},
     .fontSize = 32, .skin = Skin::Frame},
    {.kind = Kind::Label, .name = "TextPoints", .content = "0", .at = {-140, 262}, .size = {260, 70},
     .fontSize = 52, .skin = Skin::Frame},
    {.kind = Kind::Label, .name = "MoneyLabel", .content = "余额（元）", .at = {140, 315}, .size = {220, 50},
     .fontSize = 32, .skin = Skin::Frame},
    {.kind = Kind::Label, .name = "TextMoney", .content = "0", .at = {140, 262}, .size = {260, 70},
     .fontSize = 52, .skin = Skin::Frame},
    {.kind = Kind::Button, .name = "AdCsjButton", .content = "看广告 A", .at = {-140, 150}, .size = {260, 90},
     .skin = "orange"},
    {.kind = Kind::Button, .name = "AdTencentButton", .content = "看广告 B", .at = {140, 150}, .size = {260, 90},
     .skin = "purple"},
    {.kind = Kind::Button, .name = "ExchangeButton", .content = "兑换", .at = {0, -60}, .size = {260, 90},
     .skin = "green"},
    {.kind = Kind::Button, .name = "WithdrawButton", .content = "提现", .at = {0, -355}, .size = {260, 90},
     .skin = "blue"},
    {.kind = Kind::CloseButton, .name = "CloseButton", .anchor = Anchor::TopRight, .margin = 6},
};
// clang-format on

void BuildShopPopupMap(PopupBuilder& popup, const std::vector<int>& exchangeChoices) {
    GameObject& root = popup.root;
    auto* screen = root.AddComponent<UIShopPopupMap>();
    // The toggle handlers capture this Ref rather than the raw pointer, so they can tell when the
    // screen no longer exists.
    engine::Ref<UIShopPopupMap> self = screen;
    const engine::Layout layout = popup.Add(kPointsScreen);
    screen->topBar = layout.Find("TopBar");
    screen->textPoints = layout.Get<engine::Text>("TextPoints");
    screen->textMoney = layout.Get<engine::Text>("TextMoney");
    layout.OnClick("AdCsjButton", *screen, &UIShopPopupMap::ButtonAdCsjClick);
    layout.OnClick("AdTencentButton", *screen, &UIShopPopupMap::ButtonAdTencentClick);
    layout.OnClick("ExchangeButton", *screen, &UIShopPopupMap::ButtonClickExcPoint);
    layout.OnClick("WithdrawButton", *screen, &UIShopPopupMap::ButtonClickTakeMoney);

    // The choices form an exclusive group: turning one on turns the others off.
    const float step = 190;
    // Centres the row on x = 0: three choices land at -190, 0 and 190, four at -285, -95, 95 and
    // 285.
    const float first = -step * static_cast<float>(exchangeChoices.size() - 1) / 2;
    for (std::size_t i = 0; i < exchangeChoices.size(); ++i) {
        auto* toggle = AddChoice(root, static_cast<int>(i) + 1, exchangeChoices[i],
                                 {first + step * static_cast<float>(i), 40, 0});
        // Keeps each toggle beside its amount. The order is that of the settings, and
        // ButtonClickExcPoint passes it on unchanged.
        screen->togValueAry.push_back({toggle, exchangeChoices[i]});
    }
    for (auto& choice : screen->togValueAry) {
        // A fresh Ref for each pass, so every handler knows its own toggle. With choice 1 on, a
        // tap on choice 3 runs the handler of 3, which turns 1 off.
        engine::Ref<engine::Toggle> mine = choice.toggle;
        choice.toggle->onValueChanged.push_back([self, mine](bool on) {
            auto* s = self.get();
            if (!s) return;
            if (!on) {
                // One choice stays on: a tap on the chosen one keeps it.
                bool another = false;
                for (auto& other : s->togValueAry) another = another || (other.toggle && other.toggle->isOn);
                // Reached when the player taps the choice that is already on: no other is on, so
                // it is turned back on and the group never ends up empty.
                if (!another && mine) mine->SetIsOn(true, false);
                return;
            }
            for (auto& other : s->togValueAry)
                if (other.toggle && other.toggle.get() != mine.get()) other.toggle->SetIsOn(false, false);
        });
    }
    screen->inputAcount = AddInput(root, "AccountInput", "支付宝账号（手机号）", {0, -170, 0});
    screen->inputName = AddInput(root, "NameInput", "真实姓名", {0, -255, 0});
}

}  // namespace

void UIShopPopupMap::Start() {
    // The events report only later changes, so the values already known are shown by calling both
    // handlers directly. They receive nullptr here and therefore must not read their argument.
    OnUpdatePointBalance(nullptr);
    OnUpdateAliPay(nullptr);
    EventManager::AddEventListener(EventKey::UPDATE_PTS_BLAS, {this, &UIShopPopupMap::OnUpdatePointBalance});
    EventManager::AddEventListener(EventKey::UPDATE_ALIPAY, {this, &UIShopPopupMap::OnUpdateAliPay});
}

void UIShopPopupMap::OnDestroy() {
    // Each removal repeats the object and method pair given in Start. Leaving one out would keep a
    // destroyed screen registered as a listener.
    EventManager::RemoveEventListener(EventKey::UPDATE_PTS_BLAS, {this, &UIShopPopupMap::OnUpdatePointBalance});
    EventManager::RemoveEventListener(EventKey::UPDATE_ALIPAY, {this, &UIShopPopupMap::OnUpdateAliPay});
}

void UIShopPopupMap::OnUpdatePointBalance(pemmora::EventMessageArgs*) {
    if (auto* label = textPoints.get()) label->text = GeneralFormat(PlayerInfo::Points);
    if (auto* label = textMoney.get()) label->text = GeneralFormat(PlayerInfo::Money);
}

// Replaces whatever is in both fields with the stored payee, including text the player has typed
// but not yet saved.
void UIShopPopupMap::OnUpdateAliPay(pemmora::EventMessageArgs*) {
    if (auto* field = inputAcount.get()) field->SetText(PlayerInfo::aliPayAccount);
    if (auto* field = inputName.get()) field->SetText(PlayerInfo::aliPayName);
}

void UIShopPopupMap::ButtonClickExcPoint() {
    std::vector<std::pair<bool, int>> choices;
    // A toggle that no longer exists counts as off, so its amount can't be chosen.
    for (auto& choice : togValueAry) choices.emplace_back(choice.toggle && choice.toggle->isOn, choice.excValue);
    const int amount = ChosenAmount(choices);
    // Points are compared with the amount before anything is sent. With 50 points and the 100
    // choice on, the toast appears and no request goes out.
    if (auto refusal = ExchangeRefusal(PlayerInfo::Points, amount)) return pemmora::ShowShortToast(*refusal);
    if (auto* web = WebControl::Instance.get()) web->RequestExchangePoint(amount);
}

void UIShopPopupMap::ButtonClickTakeMoney() {
    // A missing input field reads as empty text, which WithdrawalRefusal then turns down like an
    // empty entry.
    const std::string account = inputAcount ? inputAcount->text : "";
    const std::string name = inputName ? inputName->text : "";
    // The entire money balance is what gets withdrawn; the screen offers no partial amount.
    if (auto refusal = WithdrawalRefusal(PlayerInfo::Money, account, name)) return pemmora::ShowShortToast(*refusal);
    auto* web = WebControl::Instance.get();
    if (!web) return;
    // A new payee is saved first; the withdrawal follows only when the save was accepted.
    if (PayeeIsStored(PlayerInfo::aliPayAccount, PlayerInfo::aliPayName, account, name))
        web->RequestTakeMoney(PlayerInfo::Money);
    else
        web->RequestSaveAlipay(account, name);
}

// The network check comes before the editor shortcut, so the editor needs a connection as well.
// Elsewhere the reward is reported from the completion callback, not from this method.
void UIShopPopupMap::ButtonAdCsjClick() {
    auto* platform = PlatformControl::Instance.get();
    if (!platform || !platform->IsNetConnectTips()) return;
    if (Editor()) {
        OnEditorAdComplete(nullptr);
        pemmora::ShowLogoInfo("编辑器情况下直接成功");
        return;
    }
    auto* csj = pemmora::AdCsjControl::Instance.get();
    // The ad object belongs to the ad control and is only borrowed here. Either one being absent
    // gives the same toast.
    pemmora::AdReward* reward = csj ? csj->AdReward.get() : nullptr;
    if (!reward) return pemmora::ShowShortToast("广告还未实例化");
    engine::Ref<UIShopPopupMap> self = this;
    using namespace pemmora::AdExpand;
    // Runs from the inside out: each setter returns the ad that the next one takes, so completion
    // is set first, then failure, then skip. All three must be in place before Show.
    SetAdSkip(SetAdFailed(SetAdComplete(*reward,
                                        [self](const pemmora::mediation::RewardExtraInfo* info) {
                                            if (auto* s = self.get()) s->OnCsjAdCompletet(info);
                                        }),
                          [self] {
                              if (auto* s = self.get()) s->OnAdFailed();
                          }),
              [self] {
                  if (auto* s = self.get()) s->OnAdSkip();
              });
    reward->Show();
}

void UIShopPopupMap::ButtonAdTencentClick() {
    auto* platform = PlatformControl::Instance.get();
    if (!platform || !platform->IsNetConnectTips()) return;
    if (Editor()) {
        OnEditorAdComplete(nullptr);
        pemmora::ShowLogoInfo("编辑器情况下直接成功");
        return;
    }
    auto* tencent = pemmora::AdTencentControl::Instance.get();
    if (!tencent) return;
    // The ad can outlast the popup, so the callbacks reach the screen through a Ref. This ad
    // source is given two callbacks, completion and failure, with none for a skip.
    engine::Ref<UIShopPopupMap> self = this;
    tencent->ShowTencentRewardAd(
        [self](int ecpm, const std::string& receipt) {
            if (auto* s = self.get()) s->OnTencentAdCompletet(ecpm, receipt);
        },
        [self] {
            if (auto* s = self.get()) s->OnAdFailed();
        });
}

void UIShopPopupMap::OnCsjAdCompletet(const pemmora::mediation::RewardExtraInfo* extraInfo) {
    // Stays 0 when the ad delivers no extra info or an empty text. The report is sent all the
    // same, with an empty receipt if there is no info.
    int ecpm = 0;
    if (extraInfo && !extraInfo->GMEcpm.empty()) {
        pemmora::ShowLogoInfo("[[[[[" + extraInfo->GMEcpm + "]]]]]");
        ecpm = pemmora::mediation::EcpmFromText(extraInfo->GMEcpm);
    }
    if (auto* web = WebControl::Instance.get())
        web->SendAdEcpm(pemmora::AdConfig::CSJ_APP_ID, kTransId, ecpm, extraInfo ? extraInfo->adReceipt : "");
}

// The value arrives as a number here, so it goes out without the text conversion the other ad
// source needs.
void UIShopPopupMap::OnTencentAdCompletet(int ecpmValue, const std::string& adReceipt) {
    if (auto* web = WebControl::Instance.get())
        web->SendAdEcpm(pemmora::AdConfig::TENCENT_APP_ID, kTransId, ecpmValue, adReceipt);
}

// Serves both ad buttons in the editor: whichever was tapped, the report carries the same app id
// and a value of 0, and the argument is ignored.
void UIShopPopupMap::OnEditorAdComplete(const pemmora::mediation::RewardExtraInfo*) {
    if (auto* web = WebControl::Instance.get()) web->SendAdEcpm(pemmora::AdConfig::TENCENT_APP_ID, kTransId, 0);
}

void RegisterShopPopupMap(engine::Resources& resources, std::vector<int> exchangeChoices) {
    // The list is captured by value because the builder runs from the stored template, when the
    // caller's vector may be gone.
    RegisterPopupTemplate(resources, kShopPopupMap, {}, [exchangeChoices](PopupBuilder& popup) {
        BuildShopPopupMap(popup, exchangeChoices);
    });
}

// Opening twice returns the popup that is already up instead of stacking a second one. The result
// is null when the scene has no "Canvas", so callers have to check it.
engine::GameObject* OpenShopPopupMap(engine::Engine& engine) {
    if (GameObject* open = FindOpenPopup(kShopPopupMap)) return open;
    GameObject* canvas = engine.Find("Canvas");
    return canvas ? engine.Instantiate(kShopPopupMap, canvas) : nullptr;
}

void RegisterPointsScriptCommands(engine::ScriptRunner& runner) {
    runner.Register("points", "points", [&runner](const engine::ScriptRunner::Args& a) -> engine::Status {
        // The arguments include the command's own name, so a bare "points" has size 1.
        if (a.size() != 1) return engine::Fail("takes no arguments");
        if (!OpenShopPopupMap(runner.engine)) return engine::Fail("this scene has no Canvas to open it on");
        // Holds the script until the opening animation is over, plus a tenth of a second, so the
        // next command meets a fully opened popup.
        runner.Wait(Popup::kOpenTime + 0.1);
        return engine::Ok{};
    });
}

}  // namespace meta
