// The points screen's checks in order, the chosen amount, the balance format, and the
// withdrawal that follows a payee save only when the save was accepted.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "meta/map/points_rules.h"
#include "support/fake_backend.h"
#include "support/service_test_support.h"

namespace meta {
namespace {

// Each choice is a checked flag and an amount. A later checked one replaces an earlier, so 10 and
// 500 give 500; with none checked the result is 0, which the exchange below refuses.
TEST(PointsRulesTest, TheLastCheckedChoiceIsExchanged) {
    EXPECT_EQ(ChosenAmount({{true, 10}, {false, 100}, {true, 500}}), 500);
    EXPECT_EQ(ChosenAmount({{false, 10}, {false, 100}}), 0);
}

TEST(PointsRulesTest, ExchangeAndWithdrawalChecksInOrder) {
    // Exactly enough points are accepted, 100 for 100, while 99.5 is not rounded up. An amount of
    // 0 or less means no valid choice and has a refusal of its own.
    struct Exchange {
        float points;
        int amount;
        const char* refusal;  // nullptr: sent
    } exchanges[] = {{99.5f, 100, "彩钻不足"}, {100.0f, 100, nullptr}, {500, 0, "选择错误请重启应用"}, {0, -1, "选择错误请重启应用"}};
    for (auto& c : exchanges) {
        auto refusal = ExchangeRefusal(c.points, c.amount);
        EXPECT_EQ(refusal.value_or("sent"), c.refusal ? c.refusal : "sent") << c.points << " " << c.amount;
    }
    // Money must be above 0, and 0.01 is enough. With both texts empty the account is named first.
    // The length must be 11, so 10 and 12 digits get the length message; 11 characters with a
    // wrong second digit or a letter get the other one.
    struct Withdrawal {
        float money;
        const char* account;
        const char* name;
        const char* refusal;
    } withdrawals[] = {
        {0, "13812345678", "张三", "余额不足"},
        {-1, "13812345678", "张三", "余额不足"},
        {1, "", "", "收款账号不能为空"},
        {1, "13812345678", "", "真实姓名不能为空"},
        {1, "1381234567", "张三", "收款账号长度不够"},
        {1, "138123456789", "张三", "收款账号长度不够"},
        {1, "12812345678", "张三", "收款账号不合法"},
        {1, "1381234a678", "张三", "收款账号不合法"},
        {1, "a3812345678", "张三", "收款账号不合法"},
        {1, "１３８１２３４５６７８", "张三", "收款账号不合法"},  // full-width digits: 11 units, not \d
        {0.01f, "13812345678", "张三", nullptr},
        {1, "19912345678", "李四", nullptr},
    };
    for (auto& c : withdrawals) {
        auto refusal = WithdrawalRefusal(c.money, c.account, c.name);
        EXPECT_EQ(refusal.value_or("sent"), c.refusal ? c.refusal : "sent") << c.account;
    }
}

TEST(PointsRulesTest, AStoredPayeeMustMatchBothTexts) {
    EXPECT_TRUE(PayeeIsStored("13812345678", "张三", "13812345678", "张三"));
    EXPECT_FALSE(PayeeIsStored("13812345678", "张三", "13812345678", "李四"));
    EXPECT_FALSE(PayeeIsStored("", "", "", ""));
}

TEST(PointsRulesTest, BalancesInTheGeneralFormat) {
    EXPECT_EQ(GeneralFormat(12.0f), "12");
    EXPECT_EQ(GeneralFormat(0.1f), "0.1");
    EXPECT_EQ(GeneralFormat(99.5f), "99.5");
    EXPECT_EQ(GeneralFormat(1234567.0f), "1234567");
    // Seven significant digits are kept: 1234567 fits in full, 12345678 is rounded to 1.234568 and
    // gets an exponent.
    EXPECT_EQ(GeneralFormat(12345678.0f), "1.234568E+07");
    EXPECT_EQ(Utf16Length("张三"), 2u);
    // Lengths count UTF-16 units: this single character lies outside the basic plane and takes a
    // surrogate pair.
    EXPECT_EQ(Utf16Length("😀"), 2u);
}

// A refused, empty or unreadable save-payee answer ends the withdrawal: no money leaves.
class SavePayeeTest : public pemmora::testing::ServiceFixture {};

TEST_F(SavePayeeTest, AFailedSaveDoesNotWithdraw) {
    pemmora::testing::FakeBackend backend;
    StartWithBackend(backend.Url());
    // Enough for a withdrawal, so a missing second request is due to the failed save and not to an
    // empty balance.
    pemmora::PlayerInfo::Money = 5;
    // The last answer carries the success code, but its data is a text where the accepted answer
    // below has the number 1, so the code alone does not make a save accepted.
    for (const char* answer : {R"({"code":1,"msg":"账号不可用"})", "null", "garbage", R"({"code":0,"data":"x"})"}) {
        SCOPED_TRACE(answer);
        backend.AnswerAll({.body = answer});
        int before = backend.Requests();
        web->RequestSaveAlipay("13812345678", "张三");
        SettleChannels();
        EXPECT_EQ(backend.Requests(), before + 1);  // the save only
        EXPECT_EQ(pemmora::PlayerInfo::aliPayAccount, "");
    }
    backend.AnswerAll({.body = R"({"code":0,"msg":"","data":1})"});
    int before = backend.Requests();
    web->RequestSaveAlipay("13812345678", "张三");
    SettleChannels();
    EXPECT_GE(backend.Requests(), before + 2);  // the save, then the withdrawal
    EXPECT_EQ(pemmora::PlayerInfo::aliPayAccount, "13812345678");
}

}  // namespace
}  // namespace meta
