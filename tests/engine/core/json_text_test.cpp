// Outside JSON is refused before any tree is built when it nests too deep.
#include "engine/json_text.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(JsonText, NestingIsCountedOutsideStringsOnly) {
    const struct {
        const char* text;
        int maxDepth;
        bool within;
    } cases[] = {
        {"{}", 1, true},
        {"[[]]", 1, false},
        {R"({"a":[1,{"b":2}]})", 3, true},
        {R"({"a":[1,{"b":2}]})", 2, false},
        {R"({"a":"[[[[[[{{{{"})", 1, true},        // brackets in a string are text
        {R"({"a":"\"[[[[", "b":[]})", 2, true},    // an escaped quote does not end the string
        {R"({"a":"\\", "b":[[]]})", 2, false},     // an escaped backslash does
        {"]]]][", 1, true},                          // closing brackets never go below zero
    };
    for (const auto& c : cases) EXPECT_EQ(JsonNestingWithin(c.text, c.maxDepth), c.within) << c.text;
}

TEST(JsonText, ParseGivesTheValueOrWhyNot) {
    auto value = ParseJson(R"({"moves":[1,2,3]})");
    ASSERT_TRUE(value);
    EXPECT_EQ((*value)["moves"][2], 3);
    EXPECT_EQ(ParseJson("{\"moves\":\n  [1,").error().rfind("not valid JSON: parse error at line 2, column 6:", 0), 0u)
        << ParseJson("{\"moves\":\n  [1,").error();
    EXPECT_EQ(ParseJson("[1E520]").error(), "not valid JSON: number overflow parsing '1E520'");
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    auto refused = ParseJson(deep);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("nested more than 64"), std::string::npos) << refused.error();
    const std::string atTheBound = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
    EXPECT_TRUE(ParseJson<nlohmann::ordered_json>(atTheBound));
}

}  // namespace
}  // namespace engine
