#pragma once
#include "engine/result.h"
#include "server/database.h"

namespace pemmora::server {

// Creates the tables and indexes that are absent. Amounts are integers: points in hundredths
// of a point, money in cents, times in milliseconds since 1970 (UTC).
engine::Status CreateSchema(Connection& connection);

}  // namespace pemmora::server
