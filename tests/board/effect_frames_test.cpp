// An effect's description: its frames, or what is wrong with it.
#include "board/effect_frames.h"

#include <gtest/gtest.h>

namespace board {
namespace {

// The rows sit on and just past the limits: 1 and 1024 frames pass while 0 and 1025 are refused,
// and an fps of 0.5 or 240 passes while 0 and 1e300 are refused. A number written as a string is
// refused as well.
TEST(EffectDescriptionTest, GivesTheFramesOrWhatIsWrong) {
    const struct {
        const char* text;
        int frames;          // 0: refused
        const char* reason;  // part of the error when refused
    } cases[] = {
        {R"({"frames": 8, "fps": 24})", 8, ""},
        {R"({"frames": 1, "fps": 0.5})", 1, ""},
        {R"({"frames": 1024, "fps": 240})", 1024, ""},
        {R"({"frames": 0, "fps": 24})", 0, "\"frames\""},
        {R"({"frames": 1025, "fps": 24})", 0, "\"frames\""},
        {R"({"frames": 8.5, "fps": 24})", 0, "\"frames\""},
        {R"({"frames": 8, "fps": 0})", 0, "\"fps\""},
        {R"({"frames": 8, "fps": 1e300})", 0, "\"fps\""},
        {R"({"frames": 8, "fps": "24"})", 0, "\"fps\""},
        {R"({"frames": 8})", 0, "\"fps\""},
        {"[8, 24]", 0, "not a JSON object"},
        {"{\"frames\": 8,", 0, "not valid JSON"},
    };
    for (const auto& c : cases) {
        auto frames = ParseEffectFrames(c.text);
        // This must stop the test on a mismatch, because the lines below read either the frames or
        // the error according to the outcome.
        ASSERT_EQ(frames.ok(), c.frames > 0) << c.text;
        if (frames)
            EXPECT_EQ(frames->count, c.frames) << c.text;
        else
            EXPECT_NE(frames.error().find(c.reason), std::string::npos) << c.text << ": " << frames.error();
    }
}

}  // namespace
}  // namespace board
