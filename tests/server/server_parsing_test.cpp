// The pure parts of the backend: request bodies, configuration files, payee rules, tokens.
#include <gtest/gtest.h>

#include "server/ad_receipt.h"
#include "server/http_server.h"
#include "server/payee_rules.h"
#include "server/requests.h"
#include "server/server_config.h"
#include "server/server_log.h"
#include "server/session_token.h"
#include "server/text_forms.h"

namespace pemmora::server {
namespace {

// Feeds texts held in memory to the backend's parsers, rule checks and escaping functions and
// compares what comes back; no server, socket or database is started. Parsers return a result that
// is tested with ok() before its value or error() is read, so the tests assert first and look at
// fields afterwards. The refusing tests walk tables that pair an input with the message, message
// fragment or refusal code it must produce, so that a row cannot pass by failing for some other
// reason. The tests share no state and can run in any order.
TEST(RequestParsingTest, ReadsTheBodiesTheGameSends) {
    auto login = ParseLoginRequest(R"({"deviceId":"0123456789abcdef0123456789abcdef","fromInviteCode":""})");
    ASSERT_TRUE(login.ok()) << login.error();
    EXPECT_EQ(login->deviceId, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(login->fromInviteCode, "");

    auto ecpm = ParseEcpmRequest(R"({"appId":null,"transId":13,"ecpm":57,"userId":9})");
    ASSERT_TRUE(ecpm.ok()) << ecpm.error();
    EXPECT_EQ(ecpm->appId, "") << "a text the game never set is written as null";
    EXPECT_EQ(ecpm->ecpm, 57);
    EXPECT_EQ(ecpm->userId, 9);

    auto payee = ParseSavePayeeRequest(R"({"userId":3,"alipayAccount":"13812345678","alipayName":"张三"})");
    ASSERT_TRUE(payee.ok());
    EXPECT_EQ(payee->alipayName, "张三");

    // 12.300000190734863 is 12.3 held as a 32-bit float and then written out as a double. The
    // parser passes the value on unrounded, so code that needs cents has to allow for the tail.
    auto withdraw = ParseWithdrawRequest(R"({"userId":3,"money":12.300000190734863})");
    ASSERT_TRUE(withdraw.ok());
    EXPECT_DOUBLE_EQ(withdraw->money, 12.300000190734863);
    // The JSON library stores 5 as an integer and 5.0 as a float, so a check for the float type
    // alone would refuse round amounts.
    EXPECT_TRUE(ParseWithdrawRequest(R"({"userId":3,"money":5})").ok()) << "a whole number is a number";
}

TEST(RequestParsingTest, RefusesBodiesThatAreNotRequests) {
    const std::string longText(300, 'a');
    // Apart from the first three rows, each body is valid JSON with a single flaw, and `mentions`
    // is the member the error has to name. 4294967296 is 2^32, one more than 32 bits can hold.
    // 18446744073709551615 is 2^64-1, which would turn into -1 if it were cast to a signed 64-bit
    // integer before the range check.
    const struct {
        const char* what;
        std::string body;
        std::string mentions;
    } cases[] = {
        {"empty", "", "JSON"},
        {"broken JSON", R"({"userId":1)", "JSON"},
        {"an array", "[1]", "对象"},
        {"missing member", R"({"point":5})", "userId"},
        {"text for an integer", R"({"point":"5","userId":1})", "point"},
        {"fraction for an integer", R"({"point":5.5,"userId":1})", "point"},
        {"beyond 32 bits", R"({"point":5,"userId":4294967296})", "userId"},
        {"huge unsigned", R"({"point":5,"userId":18446744073709551615})", "userId"},
        {"boolean", R"({"point":true,"userId":1})", "point"},
    };
    for (const auto& c : cases) {
        auto parsed = ParseExchangeRequest(c.body);
        // Has to be an ASSERT, because the next line reads error(), which has a meaning only for a
        // failed parse.
        ASSERT_FALSE(parsed.ok()) << c.what;
        EXPECT_NE(parsed.error().find(c.mentions), std::string::npos) << c.what << ": " << parsed.error();
    }
    EXPECT_FALSE(ParseLoginRequest(R"({"deviceId":5,"fromInviteCode":""})").ok());
    // The two raw literals close around longText, so the body is well-formed JSON and only the
    // 300-character deviceId can be the reason for the refusal.
    EXPECT_FALSE(ParseLoginRequest(R"({"deviceId":")" + longText + R"(","fromInviteCode":""})").ok());
    EXPECT_FALSE(ParseWithdrawRequest(R"({"userId":1,"money":"1.0"})").ok());
    // An ordinary literal instead of a raw one, since \xff and \xfe must become real bytes;
    // neither byte can occur anywhere in UTF-8.
    EXPECT_FALSE(ParseLoginRequest("{\"deviceId\":\"\xff\xfe\",\"fromInviteCode\":\"\"}").ok())
        << "bad UTF-8";
}

TEST(PayeeRulesTest, SameVerdictsAsTheWithdrawalScreen) {
    // The order of the checks shows in the rows: with both texts empty it is the account that is
    // reported, and length is judged before content. "1381234567张" is 13 bytes but 11 UTF-16
    // units, so it passes the length rule and fails on its last character. 12812345678 and
    // 23812345678 have the right length and only digits, and are refused for how they begin.
    const struct {
        const char* account;
        const char* name;
        const char* refusal;  // null: accepted
    } cases[] = {
        {"13812345678", "张三", nullptr},
        {"19912345678", "Li", nullptr},
        {"", "张三", "收款账号不能为空"},
        {"13812345678", "", "真实姓名不能为空"},
        {"", "", "收款账号不能为空"},
        {"1381234567", "张三", "收款账号长度不够"},
        {"138123456789", "张三", "收款账号长度不够"},
        {"12812345678", "张三", "收款账号不合法"},
        {"23812345678", "张三", "收款账号不合法"},
        {"1381234567a", "张三", "收款账号不合法"},
        {"1381234567张", "张三", "收款账号不合法"},             // 11 UTF-16 units, not all digits
        {"13812345678", "王\xe2\x80\xae五", "真实姓名不合法"},  // right-to-left override
        {"13812345678", "王\n五", "真实姓名不合法"},
        {"13812345678", "王\xe2\x80\x8b五", "真实姓名不合法"},      // zero-width space
        {"13812345678", "\xc2\x85", "真实姓名不合法"},              // a C1 control
        {"13812345678", "王\xe2\x80\xa8五", "真实姓名不合法"},      // line separator
        {"13812345678", "王\xc2\xad五", "真实姓名不合法"},          // soft hyphen
        {"13812345678", "王\xf3\xa0\x81\x81五", "真实姓名不合法"},  // a tag character
        {"13812345678", "王\xff五", "真实姓名不合法"},              // not UTF-8
        {"13812345678", "王\xe4\xba", "真实姓名不合法"},            // cut short
        {"13812345678", "Ana María", nullptr},
    };
    for (const auto& c : cases) {
        auto verdict = CheckPayee(c.account, c.name);
        // Null has to be branched off first, because comparing a std::string with a null character
        // pointer is undefined.
        if (c.refusal == nullptr) {
            EXPECT_TRUE(verdict.ok()) << c.account;
        } else {
            ASSERT_FALSE(verdict.ok()) << c.account;
            // Compares the whole message and not a fragment, so a change of wording in the rules
            // has to be made here too.
            EXPECT_EQ(verdict.error(), c.refusal) << c.account;
        }
    }
    // Counts 1 for "a", 1 for 张 and 2 for the emoji, which lies outside the 16-bit range and needs
    // a surrogate pair. In UTF-8 the same text is 8 bytes long.
    EXPECT_EQ(Utf16Length("a张😀"), 4u);
}

TEST(ServerConfigTest, DefaultFileParsesBackToTheDefaults) {
    auto config = ParseServerConfig(DefaultServerConfigText());
    ASSERT_TRUE(config.ok()) << config.error();
    // The defaults exist as a text and as the initial values of this struct, and the test fails
    // when the two drift apart. Four fields stand as samples; a new field is not covered until it
    // is compared here.
    const ServerConfig defaults;
    EXPECT_EQ(config->threads, defaults.threads);
    EXPECT_EQ(config->ecpm.dailyPointCap, defaults.ecpm.dailyPointCap);
    EXPECT_EQ(config->sysAdvSwitch, defaults.sysAdvSwitch);
    EXPECT_DOUBLE_EQ(config->ecpm.pointsPerEcpm, defaults.ecpm.pointsPerEcpm);
}

TEST(ServerConfigTest, FilesOfTheFirstReleaseParseAndNewFieldsDefault) {
    // Keep this text as it is when fields are added to the configuration. A new field must stay
    // optional, or files written before it existed would stop parsing, and that is what this test
    // catches.
    const std::string firstRelease = R"({"threads": 96, "maxBodyBytes": 16384, "dbConnections": 16,
        "sqliteBusyTimeoutMs": 5000, "sessionTtlSeconds": 2592000, "accessLog": true, "sysAdvSwitch": "0",
        "sysLogSwitch": "1", "ecpm": {"pointsPerEcpm": 1.0, "minEcpm": 0, "maxEcpm": 10000,
        "dailyPointCap": 5000, "minIntervalSeconds": 10, "dayStartUtcOffsetMinutes": 480},
        "pointsPerYuan": 100})";
    auto config = ParseServerConfig(firstRelease);
    ASSERT_TRUE(config.ok()) << config.error();
    const ServerConfig defaults;
    // 96 differs from the default of 4, so this shows that the file's value was used and not a
    // default.
    EXPECT_EQ(config->threads, 96);
    EXPECT_FALSE(config->acceptUntokenedRequests);
    EXPECT_FALSE(config->adReceipt.required);
    EXPECT_EQ(config->ecpm.appIds, defaults.ecpm.appIds);
    EXPECT_EQ(config->ecpm.maxPointsPerReport, defaults.ecpm.maxPointsPerReport);
    EXPECT_EQ(config->maxConnectionsPerAddress, defaults.maxConnectionsPerAddress);

    auto keys = NewAdReceiptKeyPair();
    ASSERT_TRUE(keys.ok());
    std::string withReceipts = firstRelease;
    // Position 1 is just behind the opening brace, and the inserted members end in a comma, so
    // they join on to "threads" and the text stays valid JSON.
    withReceipts.insert(1,
                        R"("requireAdReceipt": true, "adReceiptPublicKey": ")" + keys->publicKey + R"(", )");
    auto receipts = ParseServerConfig(withReceipts);
    ASSERT_TRUE(receipts.ok()) << receipts.error();
    EXPECT_TRUE(receipts->adReceipt.required);
    // Neither text sets an age, so the 300 comes from the default.
    EXPECT_EQ(receipts->adReceipt.maxAgeSeconds, 300);
}

TEST(ServerConfigTest, NamesTheFieldThatIsWrong) {
    const std::string defaults = DefaultServerConfigText();
    // Replaces the first place where `from` occurs in the default text. The `from` texts must
    // match it to the letter, so a changed default or field order needs the rows below changed as
    // well.
    const auto edited = [&](const std::string& from, const std::string& to) {
        std::string text = defaults;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // Each row but the last two makes one edit to a text that parses, so the error can come from
    // that edit alone. Nested fields are named by their path, as in "ecpm.maxEcpm". The minEcpm
    // row is fine by itself and fails only against maxEcpm, 20000 against 10000. Unknown names are
    // refused, so a misspelt field is reported instead of being silently ignored.
    const struct {
        std::string text;
        std::string mentions;
    } cases[] = {
        {edited("\"dbConnections\": 8,", ""), "\"dbConnections\" is missing"},
        {edited("\"threads\": 4", "\"threads\": \"4\""), "\"threads\" must be an integer"},
        {edited("\"threads\": 4", "\"threads\": 0"), "\"threads\" must lie between"},
        {edited("\"maxEcpm\": 10000", "\"maxEcpm\": 10000.5"), "\"ecpm.maxEcpm\" must be an integer"},
        {edited("\"accessLog\": true", "\"accessLog\": 1"), "\"accessLog\" must be true or false"},
        {edited("\"sysAdvSwitch\": \"0\"", "\"sysAdvSwitch\": 0"), "\"sysAdvSwitch\" must be a text"},
        {edited("\"threads\": 4", "\"threads\": 4, \"thread\": 4"), "unknown field \"thread\""},
        {edited("\"maxEcpm\": 10000", "\"maxEcpm\": 10000, \"max\": 1"), "unknown field \"ecpm.max\""},
        {edited("\"minEcpm\": 0", "\"minEcpm\": 20000"), "\"ecpm.minEcpm\" must not exceed"},
        {edited("\"appIds\": [", "\"appIds\": [5, "), "\"ecpm.appIds\" must be a list of non-empty texts"},
        {edited("\"trustedProxies\": []", "\"trustedProxies\": \"127.0.0.1\""),
         "\"trustedProxies\" must be a list"},
        {edited("\"trustedProxies\": []", "\"trustedProxies\": [\"localhost\"]"),
         "\"trustedProxies\" must be a list of IP addresses, and \"localhost\" is not one"},
        {edited("\"trustedProxies\": []", "\"trustedProxies\": [\"127.0.0.1:8080\"]"),
         "\"127.0.0.1:8080\" is not one"},
        {edited("\"adReceiptPublicKey\": \"\"", "\"adReceiptPublicKey\": \"abc\""),
         "\"adReceiptPublicKey\" must be"},
        {edited("\"maxConnectionsPerAddress\": 128", "\"maxConnectionsPerAddress\": 0"),
         "\"maxConnectionsPerAddress\" must lie between"},
        {"{", "not valid JSON"},
        {"[]", "must be an object"},
    };
    for (const auto& c : cases) {
        auto config = ParseServerConfig(c.text);
        ASSERT_FALSE(config.ok()) << c.mentions;
        EXPECT_NE(config.error().find(c.mentions), std::string::npos) << config.error();
    }
    // Proxies are kept as a connection's address reads, which is what they are compared with.
    auto proxies =
        ParseServerConfig(edited("\"trustedProxies\": []", "\"trustedProxies\": [\"0:0::1\", \"10.0.0.7\"]"));
    ASSERT_TRUE(proxies.ok()) << proxies.error();
    EXPECT_EQ(proxies->trustedProxies, (std::vector<std::string>{"::1", "10.0.0.7"}));
}

TEST(SessionTokenTest, TokensAreRandomAndOnlyTheirHashIsKept) {
    auto first = NewSessionToken();
    auto second = NewSessionToken();
    ASSERT_TRUE(first.ok() && second.ok());
    EXPECT_EQ(first->size(), 64u);
    EXPECT_NE(*first, *second);
    // A fixed expected value pins the hash function: if it changed, hashes kept from earlier would
    // no longer match their tokens.
    EXPECT_EQ(HashSessionToken("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(BearerToken("Bearer abc"), "abc");
    // The scheme is matched without regard to case, and spaces around the token are dropped.
    EXPECT_EQ(BearerToken("bearer  abc "), "abc");
    // Another scheme, a missing token and an empty header all give "", so a caller cannot tell
    // them apart and has to treat "" as no token.
    EXPECT_EQ(BearerToken("Basic abc"), "");
    EXPECT_EQ(BearerToken("Bearer "), "");
    EXPECT_EQ(BearerToken(""), "");
}

// The operators' listings show a payee's name as it reads, and only what hides as bytes.
TEST(OperatorTextTest, KeepsWhatIsVisibleAndShowsWhatHidesAsBytes) {
    // Escaping works byte by byte: the right-to-left override is one character but three bytes,
    // and so becomes three escapes. In the fourth row only the newline and the escape byte change,
    // while the harmless "[2J" stays readable.
    const struct {
        std::string text, shown;
    } cases[] = {
        {"张三", "张三"},
        {"Ana María, ref 42", "Ana María, ref 42"},
        {"王\xe2\x80\xae五", "王\\xe2\\x80\\xae五"},
        {"a\nb\x1b[2J", "a\\x0ab\\x1b[2J"},
        {"a\\x0a", "a\\x5cx0a"},  // a backslash cannot pass for an escape
        {"\xff张\xe4\xba", "\\xff张\\xe4\\xba"},
        {"\xc0\xaf", "\\xc0\\xaf"},  // an overlong "/"
    };
    for (const auto& c : cases) EXPECT_EQ(OperatorText(c.text), c.shown) << c.text;
}

TEST(ServerLogTest, EscapesEverythingThatCouldForgeALine) {
    EXPECT_EQ(EscapeForLog("/api/x?a=1"), "/api/x?a=1");
    EXPECT_EQ(EscapeForLog("a\nb\r\x1b[2J\\"), "a\\x0ab\\x0d\\x1b[2J\\x5c");
    // Stricter than OperatorText: here the visible 王 is written as its three bytes too, not only
    // the override behind it.
    EXPECT_EQ(EscapeForLog("王\xe2\x80\xae"), "\\xe7\\x8e\\x8b\\xe2\\x80\\xae");
    // The explicit length is needed, since a string built from the literal alone would end at the
    // zero byte and be empty.
    EXPECT_EQ(EscapeForLog(std::string("\0", 1)), "\\x00");
}

TEST(HttpParsingTest, ReadsRequestsAndRefusesWhatIsNotOne) {
    // Small limits keep the refused requests below short: 17 declared bytes are already one too
    // many, and a header of 300 letters exceeds 256.
    const HttpLimits limits{.maxBodyBytes = 16, .maxHeaderBytes = 256};
    auto parsed = ParseHttpRequest(
        "POST /api/x?y=1 HTTP/1.1\r\nHost: a\r\nauthorization: Bearer t\r\nContent-Length: 2\r\n\r\n{}",
        limits);
    ASSERT_TRUE(parsed.request.has_value());
    EXPECT_EQ(parsed.request->method, "POST");
    EXPECT_EQ(parsed.request->Path(), "/api/x");
    // The request spells the name in lower case, so this also shows that header names are found
    // regardless of case.
    EXPECT_EQ(parsed.request->Header("Authorization"), "Bearer t");
    EXPECT_EQ(parsed.request->body, "{}");

    // The first row sends no body at all, so the refusal must come from the declared length,
    // before any body is read. In the chunked row the size 20 is hexadecimal and means 32 bytes,
    // twice the limit. Two differing Content-Length headers leave the end of the body open to
    // interpretation and count as malformed.
    const struct {
        std::string bytes;
        HttpRefusal refusal;
    } refused[] = {
        {"POST /x HTTP/1.1\r\nContent-Length: 17\r\n\r\n", HttpRefusal::BODY_TOO_LARGE},
        {"POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n20\r\n" + std::string(32, 'a') +
             "\r\n0\r\n\r\n",
         HttpRefusal::BODY_TOO_LARGE},
        {"GET /x HTTP/1.1\r\nX: " + std::string(300, 'a') + "\r\n\r\n", HttpRefusal::MALFORMED},
        {"GET /x\ny HTTP/1.1\r\n\r\n", HttpRefusal::MALFORMED},
        {"GET /x HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", HttpRefusal::MALFORMED},
        {"GET /x HTTP/1.1\r\n", HttpRefusal::MALFORMED},  // never finished
        {"", HttpRefusal::MALFORMED},
    };
    for (const auto& c : refused) {
        const ParsedRequest result = ParseHttpRequest(c.bytes, limits);
        EXPECT_FALSE(result.request.has_value()) << c.bytes.substr(0, 60);
        EXPECT_EQ(result.refusal, c.refusal) << c.bytes.substr(0, 60);
    }
}

}  // namespace
}  // namespace pemmora::server
