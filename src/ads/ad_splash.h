#pragma once
// The primary network's start-up splash ad: loaded when this network is the selected splash
// source, shown as soon as it has rendered.
#include <memory>

#include "ads/ad_base.h"

namespace pemmora {

class AdSplash : public AdBase {
  public:
    static constexpr int kLoadTimeOutMs = 3500;

    std::unique_ptr<mediation::SplashAd> SplashAd;

    void Init(AdCsjControl& adControl) override;
    void LoadSplashAd();

  private:
    mediation::SplashAdListener SplashListener();
    mediation::SplashInteractionListener InteractionListener();
    void DisposeSplashAd();
};

}  // namespace pemmora
