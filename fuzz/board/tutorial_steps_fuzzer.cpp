// Any bytes as the tutorial's steps file: checked steps or a clear error, never a crash.
#include "board/tutorial_steps.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto steps = board::TutorialSteps::Parse(
        std::string_view(reinterpret_cast<const char*>(data), size), "steps.json");
    if (!steps) return 0;
    for (const board::TutorialStep& step : steps->All()) {
        if (step.level < 1 || step.step < 1) __builtin_trap();
        if (step.swap && step.swap->firstCell >= step.swap->secondCell) __builtin_trap();
        if ((!step.highlight.empty()) + (!step.element.empty()) + (step.shows != board::TutorialPieces::NONE) > 1)
            __builtin_trap();
        // The player always has something to do: a swap, something to press, or a button.
        if (!step.TakesAction() && step.next.empty() && step.skip.empty()) __builtin_trap();
        if ((step.pointer == board::TutorialPointer::HAND || step.makes != board::TutorialResult::NONE) &&
            !step.swap)
            __builtin_trap();
        // A next button always brings up a step, which only a next button brings up.
        const board::TutorialStep* following = steps->Find(step.level, step.step + 1);
        if (step.shownBy != board::TutorialTrigger::MAP && !step.next.empty() &&
            (!following || following->shownBy != board::TutorialTrigger::NEXT_BUTTON))
            __builtin_trap();
        // A demonstrated swap is taken from either of its cells, and no other is.
        if (step.swap && step.shownBy != board::TutorialTrigger::MAP &&
            (!steps->AllowsSwap(step.level, step.step, step.swap->secondCell, step.swap->firstCell) ||
             steps->AllowsSwap(step.level, step.step, step.swap->firstCell,
                               step.swap->firstCell + 1 + step.swap->secondCell)))
            __builtin_trap();
    }
    return 0;
}
