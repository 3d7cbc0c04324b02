/*
 * Holds the decisions behind the points screen as functions of their arguments alone, so the
 * screen supplies the balances and inputs and shows the result. WithdrawalRefusal builds on
 * Utf16Length and AccountMatchesRule and stops at the first check that fails.
 */
#include "meta/map/points_rules.h"

#include <regex>

#include <fmt/format.h>

namespace meta {

int ChosenAmount(const std::vector<std::pair<bool, int>>& choices) {
    int amount = 0;
    for (const auto& [isOn, excValue] : choices)
        if (isOn) amount = excValue;
    return amount;
}

std::optional<std::string> ExchangeRefusal(float points, int amount) {
    if (amount <= 0) return "选择错误请重启应用";
    // Written as a negated comparison so that a NaN balance is refused too; a balance equal to the
    // amount passes.
    if (!(points >= static_cast<float>(amount))) return "彩钻不足";
    return std::nullopt;
}

bool AccountMatchesRule(const std::string& account) {
    static const std::regex kRule("^[1]+[3-9]+\\d{9}");
    // The pattern has no end anchor, but needs at least 1 + 1 + 9 = 11 characters.
    // WithdrawalRefusal has already required exactly 11, so there a match covers the entire
    // account.
    return std::regex_search(account, kRule, std::regex_constants::match_continuous);
}

std::size_t Utf16Length(const std::string& utf8) {
    std::size_t units = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte
        units += c >= 0xF0 ? 2 : 1;        // beyond the basic plane: a surrogate pair
    }
    return units;
}

std::optional<std::string> WithdrawalRefusal(float money, const std::string& account, const std::string& name) {
    if (!(money > 0)) return "余额不足";
    if (account.empty()) return "收款账号不能为空";
    if (name.empty()) return "真实姓名不能为空";
    if (Utf16Length(account) != 11) return "收款账号长度不够";
    if (!AccountMatchesRule(account)) return "收款账号不合法";
    return std::nullopt;
}

bool PayeeIsStored(const std::string& storedAccount, const std::string& storedName, const std::string& account,
                   const std::string& name) {
    return !storedAccount.empty() && !storedName.empty() && storedAccount == account && storedName == name;
}

std::string GeneralFormat(float value) {
    // 1234567 stays "1234567", while 12345678 becomes "1.234568E+07".
    std::string text = fmt::format("{:.7g}", value);
    if (auto e = text.find('e'); e != std::string::npos) text[e] = 'E';
    return text;
}

}  // namespace meta
