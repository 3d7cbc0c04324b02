#pragma once
// The points screen's checks, apart from the screen: which exchange amount is chosen, whether
// an exchange or a withdrawal may be sent (each refusal is the toast the screen shows), and
// how the balances are written.
#include <optional>
#include <string>
#include <vector>

namespace meta {

// The amount of the choices in order: every one that is on overwrites it, so the last
// checked one wins; none gives 0.
int ChosenAmount(const std::vector<std::pair<bool, int>>& choices);

// Why an exchange of `amount` points may not be sent with `points` in hand; nullopt: send it.
std::optional<std::string> ExchangeRefusal(float points, int amount);

// Why a withdrawal of `money` to the payee may not be sent, checked in the screen's order.
std::optional<std::string> WithdrawalRefusal(float money, const std::string& account, const std::string& name);

// The account rule "^[1]+[3-9]+\d{9}", matched from the first character on.
bool AccountMatchesRule(const std::string& account);
// Length in UTF-16 units, as the account length is counted.
std::size_t Utf16Length(const std::string& utf8);

// The entered payee is the stored one (so the withdrawal needs no save first).
bool PayeeIsStored(const std::string& storedAccount, const std::string& storedName, const std::string& account,
                   const std::string& name);

// A 32-bit float in the general format: up to 7 significant digits, no trailing zeros.
std::string GeneralFormat(float value);

}  // namespace meta
