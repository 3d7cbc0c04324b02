// Reading the backend's answers, the log masking, and the request number format.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "services/web/login/handle_login.h"
#include "services/web/point_money/handle_point_money.h"
#include "services/web/save_alipay/hand_save_alipay.h"
#include "services/web/take_money/handle_take_money.h"

namespace pemmora {
namespace {

// One backend answer and the way it must be read. The what text serves only to label failures.
struct BalanceCase {
    const char* what;
    const char* text;
    enum { NULL_ANSWER, MALFORMED, PARSED } outcome;
};

class BalanceAnswerTest : public ::testing::TestWithParam<BalanceCase> {};

// The three outcomes map to two levels: MALFORMED is an error, NULL_ANSWER succeeds but holds no
// value, and PARSED succeeds with a value. Callers therefore have to check both ok and has_value
// before reading an answer.
TEST_P(BalanceAnswerTest, Classifies) {
    auto [what, text, outcome] = GetParam();
    auto parsed = ParseAnswer<RecvPointMoneyInfo>(text);
    if (outcome == BalanceCase::MALFORMED) {
        EXPECT_FALSE(parsed.ok()) << what;
        return;
    }
    ASSERT_TRUE(parsed.ok()) << what << ": " << parsed.error();
    EXPECT_EQ(parsed->has_value(), outcome == BalanceCase::PARSED) << what;
}

// The code member is required, while msg and data may be missing and text members may be null. A
// whole float such as 7.0 passes as an integer, but 0.5 does not. 4294967296 is 2^32, whose low 32
// bits are 0, so cutting it down would turn it into the code of an accepted answer. 1e300 is far
// beyond the float range of about 3.4e38. Unknown members are ignored, yet a known one of the
// wrong type is refused.
INSTANTIATE_TEST_SUITE_P(
    Answers, BalanceAnswerTest,
    ::testing::Values(
        BalanceCase{"JSON null", "null", BalanceCase::NULL_ANSWER},
        BalanceCase{"null with blanks", " null\n", BalanceCase::NULL_ANSWER},
        BalanceCase{"accepted", R"({"msg":"","code":0,"data":{"userId":3,"money":1.5,"currentPoint":20}})",
                    BalanceCase::PARSED},
        BalanceCase{"refused, no data", R"({"msg":"不行","code":1})", BalanceCase::PARSED},
        BalanceCase{"unknown members", R"({"code":0,"extra":[1],"data":{"userId":1,"new":{}}})",
                    BalanceCase::PARSED},
        BalanceCase{"null text members", R"({"msg":null,"code":0,"data":{"alipayName":null,"remark":null}})",
                    BalanceCase::PARSED},
        BalanceCase{"whole float as int", R"({"code":0,"data":{"userId":7.0}})", BalanceCase::PARSED},
        BalanceCase{"not JSON", "<html>502</html>", BalanceCase::MALFORMED},
        BalanceCase{"truncated", R"({"code":0,"data":{"userId":)", BalanceCase::MALFORMED},
        BalanceCase{"an array", "[1,2]", BalanceCase::MALFORMED},
        BalanceCase{"a bare number", "0", BalanceCase::MALFORMED},
        BalanceCase{"no code", R"({"msg":"ok","data":{"userId":1}})", BalanceCase::MALFORMED},
        BalanceCase{"code as text", R"({"code":"0"})", BalanceCase::MALFORMED},
        BalanceCase{"code fraction", R"({"code":0.5})", BalanceCase::MALFORMED},
        BalanceCase{"code beyond 32 bits", R"({"code":4294967296})", BalanceCase::MALFORMED},
        BalanceCase{"msg as number", R"({"code":1,"msg":5})", BalanceCase::MALFORMED},
        BalanceCase{"data not an object", R"({"code":0,"data":"x"})", BalanceCase::MALFORMED},
        BalanceCase{"money as text", R"({"code":0,"data":{"money":"1.5"}})", BalanceCase::MALFORMED},
        BalanceCase{"unused text member as number", R"({"code":0,"data":{"createTime":17}})",
                    BalanceCase::MALFORMED},
        BalanceCase{"float beyond 32 bits", R"({"code":0,"data":{"money":1e300}})", BalanceCase::MALFORMED}));

TEST(AnswerFieldsTest, AcceptedBalanceValuesArriveTyped) {
    auto parsed = ParseAnswer<RecvPointMoneyInfo>(
        R"({"msg":"","code":0,"data":{"userId":12,"totalMoney":"0.10","money":0.1,"currentPoint":2.5,)"
        R"("alipayAccount":"13800138000","alipayName":"张三"}})");
    ASSERT_TRUE(parsed.ok());
    // Three layers are unwrapped here: the result, the optional answer and its optional data. The
    // reference points into parsed, which must stay alive while it is used.
    const auto& data = *(*parsed)->data;
    EXPECT_EQ(data.userId, 12);
    // 0.1 has no exact binary form, so the comparison allows a small rounding difference.
    EXPECT_FLOAT_EQ(data.money, 0.1f);
    EXPECT_FLOAT_EQ(data.currentPoint, 2.5f);
    EXPECT_EQ(data.alipayName, "张三");
}

// Here data is a plain number and not an object as in the balance answer; the same digit sent as
// text is refused.
TEST(AnswerFieldsTest, SavePayeeDataMustBeAWholeNumber) {
    EXPECT_TRUE(ParseAnswer<RecvSaveAlipay>(R"({"code":0,"data":1})").ok());
    EXPECT_FALSE(ParseAnswer<RecvSaveAlipay>(R"({"code":0,"data":"1"})").ok());
    // Exchange and withdrawal answers carry no data the game reads.
    EXPECT_TRUE(ParseAnswer<RecvTakeMoneyInfo>(R"({"code":0,"data":{"anything":[]}})").ok());
}

// Neither could go out in a header (and a kept secret would break every later start).
TEST(AnswerFieldsTest, OurLoginAdditionsThatAreNotCredentialsAreIgnored) {
    // Each piece is spliced into a valid login answer: wrong types, null, a line break or a blank
    // inside the value, an empty value and a character outside ASCII. The login itself must still
    // succeed with its user id, and the unusable fields must come back empty instead of failing
    // the whole answer.
    for (const char* extra :
         {R"("token":5)", R"("token":{"a":1},"installationSecret":[1])", R"("token":null)",
          R"("token":"a\r\nX-Other: 1","installationSecret":"two words")",
          R"("token":"","installationSecret":"é")"}) {
        auto parsed = ParseAnswer<RecvLoginInfo>(std::string(R"({"code":0,"msg":"","data":{"userId":7,)") +
                                                 extra + "}}");
        ASSERT_TRUE(parsed.ok()) << extra << ": " << parsed.error();
        EXPECT_EQ((*parsed)->data->userId, 7);
        EXPECT_EQ((*parsed)->data->token, "") << "no token is sent";
        EXPECT_EQ((*parsed)->data->installationSecret, "");
    }
    // The counterpart to the loop above: well-formed values are kept unchanged, so the filter
    // doesn't simply drop everything.
    auto both =
        ParseAnswer<RecvLoginInfo>(R"({"code":0,"data":{"userId":7,"token":"t","installationSecret":"s"}})");
    ASSERT_TRUE(both.ok());
    EXPECT_EQ((*both)->data->token, "t");
    EXPECT_EQ((*both)->data->installationSecret, "s");
}

// Masking must remove the three values while leaving the other members readable, since the result
// is meant for the log.
TEST(LoginLogTest, PasswordTokenAndSecretAreMaskedAndTheRestKept) {
    std::string masked =
        MaskLoginSecrets(R"({"msg":"","code":0,"data":{"userId":5,"loginPwd":"hunter2","token":"abcdef0123",)"
                         R"("installationSecret":"s3cr3t","deviceId":"d"}})");
    EXPECT_THAT(masked, ::testing::Not(::testing::HasSubstr("hunter2")));
    EXPECT_THAT(masked, ::testing::Not(::testing::HasSubstr("abcdef0123")));
    EXPECT_THAT(masked, ::testing::Not(::testing::HasSubstr("s3cr3t")));
    EXPECT_THAT(masked, ::testing::HasSubstr(R"("userId":5)"));
    EXPECT_THAT(masked, ::testing::HasSubstr(R"("deviceId":"d")"));
    // With nothing to mask the text comes back exactly as it was.
    EXPECT_EQ(MaskLoginSecrets(R"({"code":1,"msg":"x"})"), R"({"code":1,"msg":"x"})");
    // Text that doesn't parse is returned as it is, so a garbled answer can still be logged.
    EXPECT_EQ(MaskLoginSecrets("not json"), "not json");
}

TEST(RequestFormatTest, FloatsUseTheirShortestFormAndUnsetTextIsNull) {
    // Widened to double, 0.1f would print as 0.10000000149011612, so FloatNumber has to find the
    // shortest text that still stands for the same float.
    EXPECT_EQ(FloatNumber(0.1f).dump(), "0.1");
    EXPECT_EQ(FloatNumber(12.5f).dump(), "12.5");
    // A whole value keeps its ".0" and so remains a floating-point number in the request.
    EXPECT_EQ(FloatNumber(3.0f).dump(), "3.0");
    // Unset text and empty text stay distinct: the first is sent as null, the second as an empty
    // string.
    EXPECT_EQ(TextOrNull(std::nullopt).dump(), "null");
    EXPECT_EQ(TextOrNull(std::string("")).dump(), "\"\"");
}

}  // namespace
}  // namespace pemmora
