#pragma once
// The payee (Alipay) account rules the game's withdrawal screen applies, in the same order
// and with the same texts, so the server refuses exactly what the screen would.
#include <cstdint>
#include <string_view>

#include "engine/result.h"

namespace pemmora::server {

// Account: 11 characters, "1", one digit 3-9, nine digits. Name: not empty, and (checked
// last, beyond the screen's rules) free of hidden characters, so what an operator reads is
// what will be paid.
engine::Status CheckPayee(std::string_view account, std::string_view name);

// Length of UTF-8 text in UTF-16 code units, as the game counts it.
size_t Utf16Length(std::string_view utf8);

}  // namespace pemmora::server
