/*
 * Checks the payee details a player enters and reports the first broken rule as a message for the
 * player; lengths are counted in UTF-16 units, as the game does.
 */
#include "server/payee_rules.h"

#include "server/text_forms.h"

namespace pemmora::server {

size_t Utf16Length(std::string_view utf8) {
    size_t units = 0;
    for (unsigned char byte : utf8) {
        if ((byte & 0xC0) == 0x80) continue;  // continuation byte
        units += byte >= 0xF0 ? 2 : 1;        // four-byte sequences need a surrogate pair
    }
    return units;
}

engine::Status CheckPayee(std::string_view account, std::string_view name) {
    if (account.empty()) return engine::Fail("收款账号不能为空");
    if (name.empty()) return engine::Fail("真实姓名不能为空");
    if (Utf16Length(account) != 11) return engine::Fail("收款账号长度不够");
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // Reading account[1] is in bounds: a byte adds at most two units, so 11 units need at least
    // six bytes.
    bool valid = account[0] == '1' && account[1] >= '3' && account[1] <= '9';
    for (size_t i = 2; valid && i < account.size(); ++i) valid = isDigit(account[i]);
    if (!valid || account.size() != 11) return engine::Fail("收款账号不合法");
    if (HasHiddenCharacters(name)) return engine::Fail("真实姓名不合法");
    return engine::Ok{};
}

}  // namespace pemmora::server
