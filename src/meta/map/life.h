#pragma once
// The map's life counter ("LifeBar"): the number of lives and the countdown to the next,
// or the full count, kept up to date every frame from the run's lives. The life popup
// ("LifePopup") shows what is missing and refills it for coins, at the price of the moment
// it opened (while lives are still missing: once they are all back it offers no refill). The run's life
// keeper stores the lives when the game pauses or quits and reads them back on resume.
#include "engine/fwd.h"
#include "engine/object.h"
#include "meta/ui/popup_opener.h"
#include "progression/lives.h"

namespace meta {

class Life : public engine::Component {
  public:
    static constexpr const char* kObjectName = "LifeBar";

    engine::Ref<engine::Text> lifeText, timerText;

    void Update() override;
    void AddLife(int count);
    // Removes one life, whatever `count` says.
    void ReduceLife(int count);

    // Spends a life to start a level, through the counter when the map shows one; false,
    // and nothing spent, with no life left.
    static bool Spend();
    static Life* Find();
};

class LifePopup : public engine::Component {
  public:
    engine::Ref<engine::Text> lifeRemain;
    engine::Ref<engine::Text> nextLife;      // when the next life comes
    engine::Ref<engine::Text> recoveryCost;  // the price; its parent is the price tag
    engine::Ref<engine::GameObject> recoveryButton;
    engine::Ref<engine::GameObject> okButton;  // in its place once lives are full
    int cost = 0;                              // fixed when the popup opens

    void Start() override;
    void Update() override;
    void RecoveryButtonClick();
    void OkButtonClick();
    void ButtonClickAudio();

    static void RegisterTemplate(engine::Resources& resources);

  private:
    static bool LivesFull(progression::Lives& lives);
    void ShowFull();
    bool refilled = false;
    bool shownFull = false;
};

// On the run's surviving object: saves the lives on pause and quit, reloads them on resume.
// (A behaviour with per-frame calls, as only those hear of pause and quit.)
class LifeKeeper : public engine::Component {
  public:
    // Reads the stored lives at the start of the run.
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
};

}  // namespace meta
