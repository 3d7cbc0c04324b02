// The eCPM a reward's text stands for.
#include <gtest/gtest.h>

#include "ads/ecpm_text.h"

namespace pemmora {
namespace {

TEST(EcpmTextTest, RoundsToTheNearestTiesToEvenAndReadsNothingElse) {
    struct Case {
        const char* text;
        int ecpm;
    } cases[] = {{"12.5", 12}, {"13.5", 14}, {"2.5", 2},  {"3.5", 4}, {"12.49", 12}, {"0", 0},    {"35", 35},
                 {"", 0},      {"abc", 0},   {"12,5", 0}, {" 12", 0}, {"12x", 0},    {"1e40", 0}, {"nan", 0}};
    for (auto& c : cases) EXPECT_EQ(mediation::EcpmFromText(c.text), c.ecpm) << c.text;
}

}  // namespace
}  // namespace pemmora
