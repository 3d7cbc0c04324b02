#pragma once
// The tutorial: one "Help" object in the play scene and one in the map scene, each with its
// own canvas above the scene's interface. It decides which step's overlay shows when, counts
// the steps, and ends the tutorial of the level, which starts the board's hints. What each
// step shows and says is assets/Tutorial/steps.json; the overlays are built from it
// (help_popup.h).
//
// A level's tutorial shows on its first plays only: while the level is the newest one the
// player has opened. Steps come up after the target popup and after each move (Show), by
// the overlay's next button, by an in-game booster's button (the board's Booster), or on the
// map half a second after the level popup opened (ShowOnMap).
#include <string>

#include "board/play_seams.h"
#include "board/tutorial_steps.h"
#include "engine/fwd.h"
#include "engine/object.h"
#include "engine/singleton.h"

namespace meta {

class Help : public board::Tutorial {
  public:
    static inline engine::Singleton<Help> instance;
    static constexpr int kCanvasOrder = 50;  // above the scene's canvas and its popups

    bool onMap = false;  // the map's: begin-booster steps only, nothing at start

    // The first Help of a scene is its instance; any later one destroys itself.
    void Awake() override;
    void Start() override;
    ~Help() override;

    void Show() override;
    void ShowOnMap() override;
    void Hide() override;
    void HideOnSwapBack() override;
    void SelfDisactive() override;

    // The overlay's next button was let go: the step after it, when it is the next
    // button's, replaces the overlay `pressed`.
    void ShowNextStep(engine::GameObject& pressed);

    // The booster of an introduction was not taken while its second step showed: the
    // tutorial ends (pointing at the button again could hold a player who cannot buy it).
    void BoosterNotTaken();

    // The step whose overlay shows now; null when none does.
    const board::TutorialStep* Shown() const;
    const board::TutorialSteps& Steps() const { return steps; }

    // The level played, or whose popup is open on the map.
    static int Level();

    // "Prefabs/PlayScene/Help/Level3Step4", "…/Level10BeginStep1"; "Level 3 Step 4", "Level 10 Begin Step 1".
    static std::string OverlayPath(int level, int step);
    static std::string MapOverlayPath(int level);
    static std::string OverlayName(int level, int step);
    static std::string MapOverlayName(int level);

  private:
    // Only while the level is the newest the player has opened (or one beyond it).
    bool FirstPlay() const;
    // Builds an overlay under this object and makes it the current one.
    void ShowOverlay(const std::string& path, const std::string& name, int number);

    board::TutorialSteps steps;
};

// "Help" with its canvas and its component, in the scene being built.
Help* AddHelp(engine::Engine& engine, bool onMap);

// The templates of every step's overlay, from the steps file (once per run).
void RegisterTutorial(engine::Engine& engine);

}  // namespace meta
