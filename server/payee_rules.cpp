#include "server/payee_rules.h"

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
    bool valid = account[0] == '1' && account[1] >= '3' && account[1] <= '9';
    for (size_t i = 2; valid && i < account.size(); ++i) valid = isDigit(account[i]);
    if (!valid || account.size() != 11) return engine::Fail("收款账号不合法");
    if (HasHiddenCharacters(name)) return engine::Fail("真实姓名不合法");
    return engine::Ok{};
}

bool HasHiddenCharacters(std::string_view utf8) {
    for (size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        const size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        uint32_t code = length == 1 ? byte : byte & (0x7F >> length);
        for (size_t k = 1; k < length && i + k < utf8.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0);
        const bool direction = code == 0x061C || code == 0x200E || code == 0x200F ||
                               (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
        const bool invisible = (code >= 0x200B && code <= 0x200D) || code == 0x2060 || code == 0xFEFF;
        if (control || direction || invisible) return true;
    }
    return false;
}

}  // namespace pemmora::server
