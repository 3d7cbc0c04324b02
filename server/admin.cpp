/*
 * Runs an operator's command line from parsing to exit code. RunOperatorCommand splits words from
 * options and checks the whole form of the command before acting. keygen and backup branch off
 * early; the other commands open one connection, check that it holds the accounts table, bring the
 * schema up to date and hand over to an Operator. Its changing commands do their reads, updates
 * and ledger entry inside one transaction and print their result line after the commit. Amounts
 * stay integers in hundredths until they are printed.
 */
#include "server/admin.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>

#include "server/ad_receipt.h"
#include "server/database.h"
#include "server/schema.h"
#include "server/text_forms.h"

namespace pemmora::server {
namespace {

using nlohmann::json;

constexpr int kExitDone = 0;
// Database and file errors end with this code too, not just requests that were turned down.
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;

constexpr const char* kUsageText =
    "usage: pemmora-server admin withdrawals [--db URL]\n"
    "       pemmora-server admin pay ID --by NAME --reason TEXT [--db URL]\n"
    "       pemmora-server admin refuse ID --by NAME --reason TEXT [--db URL]\n"
    "       pemmora-server admin reset-secret USER_ID --by NAME --reason TEXT [--db URL]\n"
    "       pemmora-server admin ledger USER_ID [--db URL]\n"
    "       pemmora-server audit [--db URL]\n"
    "       pemmora-server backup FILE [--db URL]\n"
    "       pemmora-server keygen DIR\n";

struct Arguments {
    std::vector<std::string> words;  // the command and its positional arguments
    std::map<std::string, std::string> options;
};

// Sorts the raw arguments into positional words and options, so options may stand before, between
// or after the words. Stops at the first problem, having written it to `err`; the caller adds the
// usage text.
bool ParseArguments(const std::vector<std::string>& raw, Arguments& parsed, std::ostream& err) {
    for (size_t i = 0; i < raw.size(); ++i) {
        const std::string& word = raw[i];
        if (word.rfind("--", 0) != 0) {
            parsed.words.push_back(word);
            continue;
        }
        if (word != "--db" && word != "--by" && word != "--reason") {
            err << "pemmora-server: unknown option " << word << '\n';
            return false;
        }
        // An empty value is refused like a missing one. RunOperatorCommand relies on this: it
        // reads an empty option as one that was not given.
        if (i + 1 >= raw.size() || raw[i + 1].empty()) {
            err << "pemmora-server: " << word << " needs a value\n";
            return false;
        }
        // The value is taken as it stands, even if it begins with "--", and the index moves past
        // it. A repeated option keeps its last value.
        parsed.options[word] = raw[++i];
    }
    return true;
}

// A positive id written in decimal digits.
bool ParseId(const std::string& text, int64_t& id) {
    // Eighteen digits at most keep std::stoll from overflowing: 999999999999999999 is below the
    // int64_t limit of about 9.2e18. Signs and spaces fail the digit test, and "0" fails the last
    // line; "007" gives 7.
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    id = std::stoll(text);
    return id > 0;
}

std::string MoneyText(int64_t cents) {
    return HundredthsText(cents);
}
std::string PointsText(int64_t hundredths) {
    return HundredthsText(hundredths);
}
std::string Time(int64_t ms) {
    return UtcText(ms, "%Y-%m-%dT%H:%M:%SZ");
}

// Who ran the command as this machine knows them; `--by` is only the name they give. Run
// through sudo as the service's account (the usual way), that account says little: sudo's
// word on who asked for it goes along.
std::string SystemUser() {
    // The effective user id is the account whose rights the command uses. It may have no passwd
    // entry, in which case the number itself is recorded.
    const passwd* user = getpwuid(geteuid());
    std::string name = user ? user->pw_name : "uid " + std::to_string(geteuid());
    if (const char* asker = std::getenv("SUDO_USER"); asker != nullptr && *asker != '\0' && name != asker)
        name += std::string(" (sudo from ") + asker + ")";
    return name;
}

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Carries out the commands that need an open database, one method per command, each giving the
// exit code. It keeps references only, so the connection and both streams must outlive it.
class Operator {
  public:
    Operator(Connection& db, std::ostream& out, std::ostream& err) : db(db), out(out), err(err) {}

    int Withdrawals() {
        auto rows = db.Query(
            "SELECT order_id, user_id, money, created_ms, alipay_account, alipay_name FROM withdrawals"
            " WHERE state = ? ORDER BY order_id",
            {std::string("pending")});
        if (!rows) return Failed(rows.error());
        for (const SqlRow& row : *rows) {
            out << row.Int(0) << " user=" << row.Int(1) << " money=" << MoneyText(row.Int(2))
                << " created=" << Time(row.Int(3)) << " account=" << OperatorText(row.Text(4))
                << " name=" << OperatorText(row.Text(5)) << '\n';
        }
        return kExitDone;
    }

    // Pays (`refund` false) or refuses an order; a refusal returns its money to the account.
    int Settle(int64_t orderId, bool refund, const std::string& by, const std::string& reason) {
        // The order is read and changed in the same transaction, with the connection's ForUpdate
        // text added to the query, so that the state tested below is still the state when the
        // update runs.
        Transaction transaction(db, true);
        if (!transaction.Started()) return Failed(transaction.Started().error());
        auto rows = db.Query(
            "SELECT user_id, money, state FROM withdrawals WHERE order_id = ?" + std::string(db.ForUpdate()),
            {orderId});
        if (!rows) return Failed(rows.error());
        if (rows->empty()) return Refuse("no withdrawal " + std::to_string(orderId));
        const int64_t userId = rows->front().Int(0);
        const int64_t money = rows->front().Int(1);
        // Paying twice, or refusing after paying, stops here and reports the state found, so an
        // order's money is not returned twice.
        if (rows->front().Text(2) != "pending") {
            return Refuse("withdrawal " + std::to_string(orderId) + " is already " + rows->front().Text(2));
        }
        const int64_t now = NowMs();
        const std::string state = refund ? "refused" : "paid";
        const std::string detail =
            json{{"orderId", orderId}, {"by", by}, {"reason", reason}, {"systemUser", SystemUser()}}.dump();
        // Order, account and ledger change together because Audit compares accounts.money with the
        // sum of money_delta. Refusing an order of 1250 adds 1250 to the account and writes a
        // refund entry of 1250; paying it adds 0 and writes a payout entry of 0, as the balance
        // does not move at this step.
        auto done = ExecuteAll(
            db, {
                    {"UPDATE withdrawals SET state = ?, settled_by = ?, settle_reason = ?, settled_ms = ?"
                     " WHERE order_id = ?",
                     {state, by, reason, now, orderId}},
                    {"UPDATE accounts SET money = money + ? WHERE user_id = ?", {refund ? money : 0, userId}},
                    {"INSERT INTO ledger (user_id, kind, points_delta, money_delta, detail, created_ms)"
                     " VALUES (?, ?, 0, ?, ?, ?)",
                     {userId, std::string(refund ? "refund" : "payout"), refund ? money : 0, detail, now}},
                });
        if (!done) return Failed(done.error());
        // The result line comes after this, so an operator who sees "paid" or "refused" knows the
        // change was committed.
        if (auto committed = transaction.Commit(); !committed) return Failed(committed.error());
        out << orderId << ' ' << state << " user=" << userId << " money=" << MoneyText(money)
            << " by=" << OperatorText(by) << " reason=" << OperatorText(reason) << '\n';
        return kExitDone;
    }

    int ResetSecret(int64_t userId, const std::string& by, const std::string& reason) {
        Transaction transaction(db, true);
        if (!transaction.Started()) return Failed(transaction.Started().error());
        // RETURNING gives a row for a changed account, so an empty result means there is no such
        // account and no separate SELECT is needed.
        auto found = db.Query(
            "UPDATE accounts SET secret_hash = NULL, recovery_started_ms = NULL WHERE user_id = ?"
            " RETURNING user_id",
            {userId});
        if (!found) return Failed(found.error());
        if (found->empty()) return Refuse("no account " + std::to_string(userId));
        const std::string detail = json{{"by", by}, {"reason", reason}, {"systemUser", SystemUser()}}.dump();
        // Sessions go along with the secret, so logins made under the old one do not live on in
        // that table. The ledger entry has zero deltas: it records who did it and why without
        // disturbing the sums Audit checks.
        auto done = ExecuteAll(
            db, {
                    {"DELETE FROM sessions WHERE user_id = ?", {userId}},
                    {"INSERT INTO ledger (user_id, kind, points_delta, money_delta, detail, created_ms)"
                     " VALUES (?, 'reset-secret', 0, 0, ?, ?)",
                     {userId, detail, NowMs()}},
                });
        if (!done) return Failed(done.error());
        if (auto committed = transaction.Commit(); !committed) return Failed(committed.error());
        out << userId << " secret reset by=" << OperatorText(by) << " reason=" << OperatorText(reason)
            << '\n';
        return kExitDone;
    }

    int Ledger(int64_t userId) {
        // Tells an unknown account, which is refused, from a known one without entries, which
        // prints nothing and succeeds.
        auto account = db.Query("SELECT 1 FROM accounts WHERE user_id = ?", {userId});
        if (!account) return Failed(account.error());
        if (account->empty()) return Refuse("no account " + std::to_string(userId));
        auto rows = db.Query(
            "SELECT entry_id, created_ms, kind, points_delta, money_delta, detail FROM ledger WHERE user_id "
            "= ?"
            " ORDER BY entry_id",
            {userId});
        if (!rows) return Failed(rows.error());
        for (const SqlRow& row : *rows) {
            out << row.Int(0) << ' ' << Time(row.Int(1)) << ' ' << OperatorText(row.Text(2))
                << " points=" << PointsText(row.Int(3)) << " money=" << MoneyText(row.Int(4)) << ' '
                << OperatorText(row.Text(5)) << '\n';
        }
        return kExitDone;
    }

    // Every account's balances against the sums of its ledger, in one consistent read.
    int Audit() {
        Transaction transaction(db, false);
        if (!transaction.Started()) return Failed(transaction.Started().error());
        // The sums are grouped per user before the join, giving one row per account. The LEFT JOIN
        // keeps accounts without ledger entries, and COALESCE turns their missing sums into 0, so
        // such an account passes only with zero balances.
        auto rows = db.Query(
            "SELECT a.user_id, a.points, a.money, COALESCE(l.points, 0), COALESCE(l.money, 0) FROM accounts a"
            " LEFT JOIN (SELECT user_id, SUM(points_delta) AS points, SUM(money_delta) AS money FROM ledger"
            " GROUP BY user_id) l ON l.user_id = a.user_id ORDER BY a.user_id");
        if (!rows) return Failed(rows.error());
        size_t mismatches = 0;
        for (const SqlRow& row : *rows) {
            // Columns 1 and 2 are the stored balances, 3 and 4 the ledger sums. With entries of
            // +500 and -200 points, an account storing 300 is skipped and one storing 250 is
            // printed.
            if (row.Int(1) == row.Int(3) && row.Int(2) == row.Int(4)) continue;
            ++mismatches;
            out << "mismatch user=" << row.Int(0) << " points=" << PointsText(row.Int(1))
                << " ledger=" << PointsText(row.Int(3)) << " money=" << MoneyText(row.Int(2))
                << " ledger=" << MoneyText(row.Int(4)) << '\n';
        }
        (mismatches ? err : out) << "audit: " << rows->size() << " accounts, " << mismatches
                                 << " mismatches\n";
        // A mismatch gives a non-zero exit code, and its summary goes to `err`, so a scheduled run
        // can notice it without reading the rows.
        return mismatches ? kExitRefused : kExitDone;
    }

  private:
    int Failed(const std::string& problem) {
        err << "pemmora-server: " << problem << '\n';
        return kExitRefused;
    }
    int Refuse(const std::string& why) {
        err << "pemmora-server: " << why << '\n';
        return kExitRefused;
    }

    Connection& db;
    std::ostream& out;
    std::ostream& err;
};

// Needs no database. Prints the public key alone; the private one stays in its file.
int Keygen(const std::string& folder, std::ostream& out, std::ostream& err) {
    auto pair = WriteAdReceiptKeyFiles(folder);
    if (!pair) {
        err << "pemmora-server: " << pair.error() << '\n';
        return kExitRefused;
    }
    out << "adReceiptPublicKey " << pair->publicKey << '\n';
    return kExitDone;
}

}  // namespace

// A command added here also needs its branch in RunOperatorCommand, which otherwise answers
// "unknown command".
bool IsOperatorCommand(const std::string& command) {
    return command == "admin" || command == "audit" || command == "backup" || command == "keygen";
}

int RunOperatorCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    Arguments parsed;
    if (!ParseArguments(arguments, parsed, err)) {
        err << kUsageText;
        return kExitUsage;
    }
    const auto& words = parsed.words;
    const auto option = [&](const char* name) {
        auto found = parsed.options.find(name);
        return found == parsed.options.end() ? std::string() : found->second;
    };
    const std::string command = words.empty() ? "" : words[0];
    const std::string sub = words.size() > 1 ? words[1] : "";
    // The three commands that change data by an operator's decision; they must carry --by and
    // --reason, which end up in the ledger detail.
    const bool settles = command == "admin" && (sub == "pay" || sub == "refuse" || sub == "reset-secret");

    // The form of the command, checked before touching the database: what is wrong with it.
    std::string problem;
    const std::string named = command == "admin" ? "admin " + sub : command;
    // Counts the words after the command itself, which takes two words for admin and one
    // otherwise: "admin pay 17" has 3 = 1 + 2, "backup copy.db" has 2 = 1 + 1.
    const auto expect = [&](size_t count, const std::string& what) {
        if (words.size() != count + (command == "admin" ? 2 : 1)) problem = named + " takes " + what;
    };
    int64_t id = 0;
    if (command == "admin") {
        if (sub == "withdrawals") {
            expect(0, "no argument");
        } else if (settles || sub == "ledger") {
            expect(1, sub == "pay" || sub == "refuse" ? "one withdrawal ID" : "one USER_ID");
            // words[2] exists only if the count was right, so the empty `problem` must be tested
            // first.
            if (problem.empty() && !ParseId(words[2], id))
                problem = "'" + words[2] + "' is not an id (1, 2, …)";
            if (problem.empty() && settles && (option("--by").empty() || option("--reason").empty()))
                problem = named + " needs --by NAME and --reason TEXT: who does it, and why";
        } else {
            problem = sub.empty() ? "admin needs a command" : "unknown admin command '" + sub + "'";
        }
    } else if (command == "audit") {
        expect(0, "no argument");
    } else if (command == "backup") {
        expect(1, "the FILE to write");
    } else if (command == "keygen") {
        expect(1, "the folder DIR");
    } else {
        problem = command.empty() ? "which command?" : "unknown command '" + command + "'";
    }
    if (!problem.empty()) {
        err << "pemmora-server: " << problem << '\n' << kUsageText;
        return kExitUsage;
    }
    if (command == "keygen") return Keygen(words[1], out, err);

    // "sqlite:" is seven characters long, so substr(7) below leaves the file path, here
    // pemmora-server.db.
    const std::string url = option("--db").empty() ? "sqlite:pemmora-server.db" : option("--db");
    if (command == "backup") {
        if (!IsSqlite(url)) {
            err << "pemmora-server: backup copies a SQLite database; back PostgreSQL up with pg_dump\n";
            return kExitRefused;
        }
        if (auto copied = BackupSqlite(url.substr(7), words[1]); !copied) {
            err << "pemmora-server: " << copied.error() << '\n';
            return kExitRefused;
        }
        out << "backup of " << url.substr(7) << " written to " << words[1] << '\n';
        return kExitDone;
    }
    // Opening a SQLite file that is not there would create an empty database and list nothing.
    if (IsSqlite(url) && !std::filesystem::exists(url.substr(7))) {
        err << "pemmora-server: no database " << url.substr(7) << " (--db names the server's database)\n";
        return kExitRefused;
    }
    // One connection is enough for a single command. The schema is not created on opening, because
    // the check for the accounts table must come first.
    auto pool = OpenDatabase(url, {.connections = 1, .createSchema = false});
    if (!pool) {
        err << "pemmora-server: " << pool.error() << '\n';
        return kExitRefused;
    }
    // The lease and the Operator are declared after the pool they depend on, so they are destroyed
    // before it.
    auto lease = (*pool)->Acquire();
    // Nor is a database that is not the server's (another schema, the game's prefs.db) given
    // its tables; one of an earlier release gets the columns the commands read.
    auto served = lease->HasColumn("accounts", "user_id");
    // Two cases end here: the lookup itself failed, which prints its error, or it worked and found
    // no such column.
    if (!served || !*served) {
        err << "pemmora-server: " << (served ? "no accounts in this database" : served.error())
            << " (--db names the server's database)\n";
        return kExitRefused;
    }
    if (auto upgraded = CreateSchema(*lease); !upgraded) {
        err << "pemmora-server: " << upgraded.error() << '\n';
        return kExitRefused;
    }
    Operator op(*lease, out, err);
    if (command == "audit") return op.Audit();
    if (sub == "withdrawals") return op.Withdrawals();
    if (sub == "ledger") return op.Ledger(id);
    if (sub == "reset-secret") return op.ResetSecret(id, option("--by"), option("--reason"));
    // Pay and refuse are what remains, since the form check turned away unknown admin commands.
    return op.Settle(id, sub == "refuse", option("--by"), option("--reason"));
}

}  // namespace pemmora::server
