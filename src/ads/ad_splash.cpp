/*
 * Loads one splash ad and shows it the moment rendering succeeds, with no separate show call for
 * the caller. Init triggers the load, SplashListener takes ownership of the rendered ad, and
 * InteractionListener follows it until it closes. Closing completes the request with no extra
 * information, while a load or render failure ends it through the failed callback; these outcomes
 * and the log lines are handled only on the main thread.
 */
#include "ads/ad_splash.h"

#include <fmt/format.h>

#include "ads/ad_csj_control.h"
#include "ads/ad_log.h"
#include "engine/engine.h"
#include "services/player_info.h"
#include "services/web/ad_config.h"

namespace pemmora {

// The binding happens once, but the load is decided on every call, so a repeated Init can replace
// the current splash.
void AdSplash::Init(AdCsjControl& adControl) {
    if (!isInit) {
        adCtrl = &adControl;
        isInit = true;
        adName = "Splash ad";
    }
    if (PlayerInfo::IsOpenAd && AdConfig::adSelect == AdSelect::CSJ) LoadSplashAd();
}

void AdSplash::DisposeSplashAd() {
    // Emptying the member first means a nested call finds null and cannot dispose the ad twice.
    if (SplashAd) std::exchange(SplashAd, nullptr)->Dispose();
}

void AdSplash::LoadSplashAd() {
    DisposeSplashAd();
    auto* control = adCtrl.get();
    if (!control) return;
    // The express size is in density-independent units and the image size in pixels. Adding 0.5
    // before the cast rounds to the nearest unit: at density 2, a width of 1081 pixels gives 540.5
    // + 0.5 = 541. The density must not be zero.
    const engine::Vec2 screen = control->engine().ScreenSize();
    const float density = control->displayDensity;
    mediation::SplashSlot slot{.codeId = AdConfig::CSJ_SPLASH_ID,
                               .expressWidth = static_cast<int>(screen.x / density + 0.5f),
                               .expressHeight = static_cast<int>(screen.y / density + 0.5f),
                               .imageWidth = static_cast<int>(screen.x),
                               .imageHeight = static_cast<int>(screen.y),
                               .mediation = {.scenarioId = "ScenarioId", .bidNotify = true}};
    control->Loader().LoadSplashAd(slot, SplashListener(), kLoadTimeOutMs, true);
}

mediation::SplashAdListener AdSplash::SplashListener() {
    return {
        .onSplashLoadFail =
            [this](int code, const std::string& message) {
                if (AdCsjControl::OnMainThread())
                    HandleBaseAdShowError(fmt::format("OnSplashLoadFail:code{0}:message{1}", code, message));
                // Disposal is not tied to the thread check, so it happens even when the failure is
                // not reported to the caller.
                DisposeSplashAd();
            },
        .onSplashLoadSuccess =
            [this] {
                if (AdCsjControl::OnMainThread()) HandleBaseLogStatus("CSJM_Kiln OnSplashLoadSuccess", false);
            },
        .onSplashRenderSuccess =
            [this](std::unique_ptr<mediation::SplashAd> ad) {
                if (AdCsjControl::OnMainThread())
                    HandleBaseLogStatus("CSJM_Kiln OnSplashRenderSuccess", false);
                // Stored before it is shown, because onAdDidShow reads the report through this
                // member, and the listener is attached first so that it gets the show events.
                SplashAd = std::move(ad);
                SplashAd->SetSplashInteractionListener(InteractionListener());
                SplashAd->ShowSplashAd();
            },
        .onSplashRenderFail =
            [this] {
                if (AdCsjControl::OnMainThread()) HandleBaseAdShowError("CSJM_Kiln OnSplashRenderFailed");
            }};
}

mediation::SplashInteractionListener AdSplash::InteractionListener() {
    auto line = [this](const char* text) {
        return [this, text] {
            if (AdCsjControl::OnMainThread()) HandleBaseLogStatus(text, false);
        };
    };
    return {.onAdClicked = line("Splash OnAdClicked"),
            .onAdWillShow = line("Splash OnAdWillShow"),
            .onAdDidShow =
                [this] {
                    if (!AdCsjControl::OnMainThread()) return;
                    HandleBaseLogStatus("Splash OnAdDidShow", false);
                    // The ad may already have been disposed by the time this event arrives; then
                    // there is no report to read.
                    if (SplashAd)
                        LogMediationReport(
                            SplashAd->GetMediationReport(), "AdSplash-",
                            [this](const std::string& entry) { HandleBaseLogStatus(entry, false); });
                },
            .onAdClose =
                [this] {
                    // The caller's completion runs before the ad is disposed, and it receives null
                    // because a splash carries no reward information.
                    if (AdCsjControl::OnMainThread()) HandleBaseAdCompleteClose(nullptr);
                    DisposeSplashAd();
                }};
}

}  // namespace pemmora
