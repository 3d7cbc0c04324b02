#pragma once
// The full-screen ad the simulated networks draw: who shows it, the eCPM it earns, a
// countdown, a skip control while it runs and a close control once it ended. Scripts and
// the window drive it the same way (Watch, Skip, Close or a tap on the controls).
#include <functional>
#include <string>

#include "engine/fwd.h"
#include "engine/object.h"

namespace sim {

class SimulatedAdScreen : public engine::Component {
  public:
    static constexpr const char* kObjectName = "SimulatedAd";
    static constexpr int kSortingOrder = 950;  // above the scenes, below toasts and fades

    struct Options {
        std::string network;  // "CSJ" or "Tencent"
        std::string kind;     // "激励视频" or "开屏广告"
        std::string ecpm;
        double seconds = 5;
        bool closesWhenDone = false;       // a splash ad goes by itself at the end
        std::function<void()> onFinished;  // the countdown reached 0 (the video was watched)
        std::function<void()> onSkipped;   // skipped before the end
        std::function<void()> onClosed;    // closed after the end
    };

    explicit SimulatedAdScreen(Options options) : options(std::move(options)) {}

    // Draws a new ad screen on its own canvas.
    static SimulatedAdScreen* Show(engine::Engine& engine, Options options);
    // The ad screen now shown, or null.
    static SimulatedAdScreen* Showing(engine::Engine& engine);

    void Update() override;

    bool Finished() const { return finished; }
    double Remaining() const { return remaining; }
    const Options& Settings() const { return options; }
    // Runs the countdown to its end now.
    void Watch();
    // The skip control; false once the countdown ended (there is none then).
    bool Skip();
    // The close control; false while the countdown runs (there is none yet).
    bool Close();
    // Takes the screen away without telling anyone (its ad was disposed).
    void Remove();

  private:
    void Refresh();
    void End(const std::function<void()>& tell);

    Options options;
    double remaining = 0;
    bool finished = false;  // the countdown ended
    bool ended = false;     // the screen is gone
    engine::Ref<engine::Text> countdown;
    engine::Ref<engine::GameObject> skipButton, closeButton;
};

}  // namespace sim
