#pragma once
// Bearer tokens handed out at login. Only their SHA-256 is stored, so a copy of the database
// does not let anyone act as a player.
#include <string>
#include <string_view>

#include "engine/result.h"

namespace pemmora::server {

// 32 random bytes as 64 lower-case hexadecimal characters.
engine::Result<std::string> NewSessionToken();
std::string HashSessionToken(std::string_view token);
// The token of an "Authorization: Bearer …" header; empty when the header has another form.
std::string_view BearerToken(std::string_view authorization);

}  // namespace pemmora::server
