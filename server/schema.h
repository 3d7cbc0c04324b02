#pragma once
#include "engine/result.h"
#include "server/database.h"

namespace pemmora::server {

// Creates the tables and indexes that are absent. Amounts are integers: points in hundredths
// of a point, money in cents, times in milliseconds since 1970 (UTC). accounts.total_money is
// the money ever received by exchange; credit_day/credit_day_points count today's credited
// points for the daily cap; sessions keep only the SHA-256 of a token; ledger.kind is ecpm,
// exchange or withdrawal; a withdrawal order stays "pending" until paid out.
engine::Status CreateSchema(Connection& connection);

}  // namespace pemmora::server
