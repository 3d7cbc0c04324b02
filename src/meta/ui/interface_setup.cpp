/*
 * Runs the interface's start-up steps in one call: stored sound defaults first, then the sound
 * manager, the music and the fade's templates.
 */
#include "meta/ui/interface_setup.h"

#include "engine/engine.h"
#include "meta/audio/audio_manager.h"
#include "meta/audio/background_music.h"
#include "meta/audio/sound_settings.h"
#include "meta/ui/transition.h"

namespace meta {

void SetUpInterface(engine::Engine& engine) {
    WriteSoundDefaults();
    AudioManager::CreateInstance(engine);
    BackgroundMusic::AddToEveryScene(engine);
    Transition::RegisterTemplates(engine.resources);
}

}  // namespace meta
