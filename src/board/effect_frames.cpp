/*
 * Turns the text of an effect description into a checked frame count and speed, or into a message
 * saying what is wrong with the text or with the first field that breaks its limits.
 */
#include "board/effect_frames.h"

#include "engine/json_text.h"

#include <string>

namespace board {

engine::Result<EffectFrames> ParseEffectFrames(std::string_view text) {
    auto parsed = engine::ParseJson(text);
    if (!parsed) return engine::Fail(parsed.error());
    const nlohmann::json& json = *parsed;
    if (!json.is_object()) return engine::Fail("the description is not a JSON object");
    const auto frames = json.find("frames");
    const auto fps = json.find("fps");
    // Compared as long long, before the narrowing to int below, so 4294967297 is refused instead
    // of wrapping to 1. The lower bound leaves a count of 0 to the default value, which means a
    // still picture.
    if (frames == json.end() || !frames->is_number_integer() || frames->get<long long>() < 1 ||
        frames->get<long long>() > EffectFrames::kMaxFrames)
        return engine::Fail("\"frames\" must be a whole number in 1 … " +
                            std::to_string(EffectFrames::kMaxFrames));
    if (fps == json.end() || !fps->is_number() || !(fps->get<double>() > 0) ||
        fps->get<double>() > EffectFrames::kMaxFps)
        return engine::Fail("\"fps\" must be a number above 0, at most " +
                            std::to_string(EffectFrames::kMaxFps));
    return EffectFrames{.count = frames->get<int>(), .fps = fps->get<float>()};
}

}  // namespace board
