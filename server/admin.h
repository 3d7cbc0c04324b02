#pragma once
// Operator commands of pemmora-server, working on the database a server uses (also while it
// runs). Each prints one line per row on `out`, problems on `err`, and gives the exit code:
// 0 done, 1 refused (unknown order, already settled, mismatches found…), 2 usage error.
//   admin withdrawals                          pending withdrawal orders
//   admin pay ID --by NAME --reason TEXT       mark an order paid
//   admin refuse ID --by NAME --reason TEXT    refuse an order; its money goes back
//   admin reset-secret USER_ID --by NAME --reason TEXT
//                                              the next login gets a new installation secret
//   admin ledger USER_ID                       an account's ledger
//   audit                                      every balance against its ledger
//   backup FILE                                online copy of a SQLite database
//   keygen DIR                                 key pair for signed ad receipts
// Every command but keygen takes --db URL (default sqlite:pemmora-server.db).
#include <iosfwd>
#include <string>
#include <vector>

namespace pemmora::server {

// True when `command` (the program's first argument) is one of the above.
bool IsOperatorCommand(const std::string& command);
// `arguments` are the program's arguments after its name.
int RunOperatorCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace pemmora::server
