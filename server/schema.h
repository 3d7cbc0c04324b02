#pragma once
#include "engine/result.h"
#include "server/database.h"

namespace pemmora::server {

// Creates the tables and indexes that are absent. Amounts are integers: points in hundredths
// of a point, money in cents, times in milliseconds since 1970 (UTC). accounts.total_money is
// the money ever received by exchange; credit_day/credit_day_points count today's credited
// points for the daily cap; sessions keep only the SHA-256 of a token; ledger.kind is ecpm,
// exchange, withdrawal, payout (an operator paid an order, no amount) or refund (an operator
// refused an order and returned its money); a withdrawal order is "pending" until an
// operator marks it "paid" or "refused"; ad_receipts keeps every receipt id credited.
// A database of an earlier release gets the newer columns and tables added.
engine::Status CreateSchema(Connection& connection);

}  // namespace pemmora::server
