/*
 * Reads and writes the server's JSON configuration from a single table of fields. Each entry pairs
 * a dotted name with a reader that checks and stores a value and a writer that fetches it, so
 * parsing and the default text share the same names. Parsing checks the syntax, then each field in
 * table order, then looks for unknown names, and last applies the rules that span several fields.
 * The first problem found ends it with an error text.
 */
#include "server/server_config.h"

#include <nlohmann/json.hpp>

#include "server/ad_receipt.h"

#include <arpa/inet.h>

#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace pemmora::server {
namespace {

using nlohmann::json;

// One field of the file: its dotted name, how to read it and how to write its default.
struct Field {
    const char* name;
    // A reader may already have changed the configuration when it reports an error, so the caller
    // must drop that configuration, as ParseServerConfig does.
    std::function<std::string(const json&, ServerConfig&)> read;  // error text, empty when fine
    std::function<json(const ServerConfig&)> write;
    bool required = true;  // the fields of the first release; later ones may be left out
};

// Leaving such a field out keeps the default from ServerConfig; when it is present, it is checked
// like the others.
Field Optional(Field field) {
    field.required = false;
    return field;
}

// `access` returns a reference to the field inside a configuration.
template <typename Access>
Field IntegerField(const char* name, Access access, int64_t low, int64_t high) {
    using Target = std::remove_reference_t<std::invoke_result_t<Access, ServerConfig&>>;
    // The lambdas capture by copy because the Field outlives this call. The same accessor serves
    // both: its auto& parameter binds to a mutable configuration for reading in and to a const one
    // for writing out.
    return {name,
            [=](const json& value, ServerConfig& config) -> std::string {
                // Judged by how the number is written: 5 passes, while 5.0 is a floating-point
                // value and is refused.
                if (!value.is_number_integer()) return "must be an integer";
                int64_t number = value.get<int64_t>();
                // An unsigned value beyond the signed range would wrap in the conversion above:
                // 18446744073709551615 becomes -1, which a field with a negative lower bound would
                // accept. Setting it just past the upper bound makes the range check refuse it;
                // high + 1 cannot overflow with the bounds used in Fields.
                if (value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(high)) number = high + 1;
                if (number < low || number > high) {
                    return "must lie between " + std::to_string(low) + " and " + std::to_string(high);
                }
                // The cast may narrow, so the bounds given for a field must also fit the type of
                // its member.
                access(config) = static_cast<Target>(number);
                return "";
            },
            [=](const ServerConfig& config) { return json(access(config)); }};
}

template <typename Access>
Field BoolField(const char* name, Access access) {
    return {name,
            [=](const json& value, ServerConfig& config) -> std::string {
                // Numbers and texts such as 1 or "true" are refused rather than converted.
                if (!value.is_boolean()) return "must be true or false";
                access(config) = value.get<bool>();
                return "";
            },
            [=](const ServerConfig& config) { return json(access(config)); }};
}

// A list of non-empty texts.
template <typename Access>
Field TextListField(const char* name, Access access) {
    return {name,
            [=](const json& value, ServerConfig& config) -> std::string {
                // An empty list is accepted. The texts are gathered separately first, so a bad
                // item leaves the configured list untouched.
                if (!value.is_array()) return "must be a list of texts";
                std::vector<std::string> texts;
                for (const json& item : value) {
                    // The type test has to come first, because get_ref throws when the value is
                    // not a string.
                    if (!item.is_string() || item.get_ref<const std::string&>().empty())
                        return "must be a list of non-empty texts";
                    texts.push_back(item.get<std::string>());
                }
                access(config) = std::move(texts);
                return "";
            },
            [=](const ServerConfig& config) { return json(access(config)); }};
}

// An IP address in the form a connection's address is written in ("::1" for "0:0::1"), so
// the two compare as text; nothing when it is not an address.
std::optional<std::string> CanonicalAddress(const std::string& text) {
    // Both buffers are sized for IPv6, which is also enough for IPv4.
    unsigned char bytes[sizeof(in6_addr)];
    char written[INET6_ADDRSTRLEN];
    for (const int family : {AF_INET, AF_INET6}) {
        if (inet_pton(family, text.c_str(), bytes) == 1 && inet_ntop(family, bytes, written, sizeof written))
            return std::string(written);
    }
    return std::nullopt;
}

// A list of IP addresses (a host name or a port would never match a connection).
template <typename Access>
Field AddressListField(const char* name, Access access) {
    Field texts = TextListField(name, access);
    return {name,
            [access, read = texts.read](const json& value, ServerConfig& config) -> std::string {
                // The plain list reader stores the texts in the configuration first; the loop
                // below then rewrites them there in canonical form.
                if (std::string problem = read(value, config); !problem.empty()) return problem;
                for (std::string& address : access(config)) {
                    auto canonical = CanonicalAddress(address);
                    if (!canonical)
                        return "must be a list of IP addresses, and \"" + address + "\" is not one";
                    address = *canonical;
                }
                return "";
            },
            texts.write};
}

template <typename Access>
Field TextField(const char* name, Access access) {
    return {name,
            [=](const json& value, ServerConfig& config) -> std::string {
                if (!value.is_string()) return "must be a text";
                // An empty text is accepted; for adReceiptPublicKey it means that no key is given.
                access(config) = value.get<std::string>();
                return "";
            },
            [=](const ServerConfig& config) { return json(access(config)); }};
}

// Built on the first call and shared afterwards. The order decides which problem is reported first
// when a file has several.
const std::vector<Field>& Fields() {
    // About 1.1 trillion. A number of seconds this large still fits in 64 bits after conversion to
    // milliseconds.
    constexpr int64_t kBig = int64_t{1} << 40;
    static const std::vector<Field> fields = {
        IntegerField(
            "threads", [](auto& c) -> auto& { return c.threads; }, 1, 4096),
        IntegerField(
            "maxBodyBytes", [](auto& c) -> auto& { return c.maxBodyBytes; }, 64, 1 << 26),
        IntegerField(
            "dbConnections", [](auto& c) -> auto& { return c.dbConnections; }, 1, 1024),
        IntegerField(
            "sqliteBusyTimeoutMs", [](auto& c) -> auto& { return c.sqliteBusyTimeoutMs; }, 0, 600000),
        IntegerField(
            "sessionTtlSeconds", [](auto& c) -> auto& { return c.sessionTtlSeconds; }, 1, kBig),
        BoolField(
            "accessLog", [](auto& c) -> auto& { return c.accessLog; }),
        TextField(
            "sysAdvSwitch", [](auto& c) -> auto& { return c.sysAdvSwitch; }),
        TextField(
            "sysLogSwitch", [](auto& c) -> auto& { return c.sysLogSwitch; }),
        {"ecpm.pointsPerEcpm",
         [](const json& value, ServerConfig& config) -> std::string {
             // Written out by hand because this field takes fractions; whole numbers pass as well.
             if (!value.is_number()) return "must be a number";
             const double rate = value.get<double>();
             // Phrased as a negation so that a NaN, for which both comparisons are false, would be
             // refused too.
             if (!(rate >= 0 && rate <= 1e6)) return "must lie between 0 and 1000000";
             config.ecpm.pointsPerEcpm = rate;
             return "";
         },
         [](const ServerConfig& config) { return json(config.ecpm.pointsPerEcpm); }},
        IntegerField(
            "ecpm.minEcpm", [](auto& c) -> auto& { return c.ecpm.minEcpm; }, 0, kBig),
        IntegerField(
            "ecpm.maxEcpm", [](auto& c) -> auto& { return c.ecpm.maxEcpm; }, 0, kBig),
        IntegerField(
            "ecpm.dailyPointCap", [](auto& c) -> auto& { return c.ecpm.dailyPointCap; }, 0, kBig),
        IntegerField(
            "ecpm.minIntervalSeconds", [](auto& c) -> auto& { return c.ecpm.minIntervalSeconds; }, 0, 86400),
        IntegerField(
            "ecpm.dayStartUtcOffsetMinutes", [](auto& c) -> auto& { return c.ecpm.dayStartUtcOffsetMinutes; },
            -24 * 60, 24 * 60),
        IntegerField(
            "pointsPerYuan", [](auto& c) -> auto& { return c.pointsPerYuan; }, 1, 1000000),
        Optional(IntegerField(
            "ecpm.maxPointsPerReport", [](auto& c) -> auto& { return c.ecpm.maxPointsPerReport; }, 0, kBig)),
        Optional(TextListField(
            "ecpm.appIds", [](auto& c) -> auto& { return c.ecpm.appIds; })),
        Optional(IntegerField(
            "maxConnections", [](auto& c) -> auto& { return c.maxConnections; }, 1, 1 << 20)),
        Optional(IntegerField(
            "maxConnectionsPerAddress", [](auto& c) -> auto& { return c.maxConnectionsPerAddress; }, 1,
            1 << 20)),
        Optional(IntegerField(
            "headerTimeoutMs", [](auto& c) -> auto& { return c.headerTimeoutMs; }, 100, 600000)),
        Optional(IntegerField(
            "bodyTimeoutMs", [](auto& c) -> auto& { return c.bodyTimeoutMs; }, 100, 600000)),
        Optional(IntegerField(
            "idleTimeoutMs", [](auto& c) -> auto& { return c.idleTimeoutMs; }, 100, 3600000)),
        Optional(IntegerField(
            "maxQueuedRequests", [](auto& c) -> auto& { return c.maxQueuedRequests; }, 1, 1 << 20)),
        Optional(AddressListField(
            "trustedProxies", [](auto& c) -> auto& { return c.trustedProxies; })),
        Optional(IntegerField(
            "accountsPerAddress", [](auto& c) -> auto& { return c.accountsPerAddress; }, 1, kBig)),
        Optional(IntegerField(
            "accountWindowSeconds", [](auto& c) -> auto& { return c.accountWindowSeconds; }, 0, kBig)),
        Optional(IntegerField(
            "secretRecoverySeconds", [](auto& c) -> auto& { return c.secretRecoverySeconds; }, 0, kBig)),
        Optional(BoolField(
            "acceptUntokenedRequests", [](auto& c) -> auto& { return c.acceptUntokenedRequests; })),
        Optional(BoolField(
            "requireAdReceipt", [](auto& c) -> auto& { return c.adReceipt.required; })),
        Optional(TextField(
            "adReceiptPublicKey", [](auto& c) -> auto& { return c.adReceipt.publicKey; })),
        Optional(IntegerField(
            "adReceiptMaxAgeSeconds", [](auto& c) -> auto& { return c.adReceipt.maxAgeSeconds; }, 1, kBig)),
    };
    return fields;
}

// Splits "ecpm.minEcpm" into its group and member.
std::pair<std::string, std::string> SplitName(const std::string& name) {
    // A name without a dot, such as "threads", gets an empty group, which stands for the top level
    // of the file.
    const auto dot = name.find('.');
    if (dot == std::string::npos) return {"", name};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

}  // namespace

engine::Result<ServerConfig> ParseServerConfig(std::string_view text) {
    // The last argument turns exceptions off, so a syntax error comes back as a discarded value
    // instead.
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded()) return engine::Fail("config: not valid JSON");
    if (!document.is_object()) return engine::Fail("config: the top level must be an object");

    ServerConfig config;
    std::set<std::string> known;
    for (const Field& field : Fields()) {
        const auto [group, member] = SplitName(field.name);
        known.insert(field.name);
        // The group counts as a known name too, so that "ecpm" itself passes the search for
        // unknown fields below.
        if (!group.empty()) known.insert(group);
        const json* holder = &document;
        if (!group.empty()) {
            // The presence test must precede the lookup, because operator[] on a const document
            // requires the key to exist.
            if (!document.contains(group) || !document[group].is_object()) {
                return engine::Fail("config: \"" + group + "\" is missing or not an object");
            }
            holder = &document[group];
        }
        if (!holder->contains(member)) {
            if (!field.required) continue;
            return engine::Fail("config: \"" + std::string(field.name) + "\" is missing");
        }
        const std::string problem = field.read((*holder)[member], config);
        if (!problem.empty()) return engine::Fail("config: \"" + std::string(field.name) + "\" " + problem);
    }
    // Catches misspelled names. Without this pass, "maxConnection" for the optional
    // "maxConnections" would be ignored and the default would quietly apply.
    for (const auto& [name, value] : document.items()) {
        if (!known.count(name)) return engine::Fail("config: unknown field \"" + name + "\"");
        if (!value.is_object()) continue;
        for (const auto& [member, inner] : value.items()) {
            if (!known.count(name + "." + member)) {
                return engine::Fail("config: unknown field \"" + name + "." + member + "\"");
            }
        }
    }
    // Checked after the loop because a reader sees one value at a time. Equal limits are allowed.
    if (config.ecpm.minEcpm > config.ecpm.maxEcpm) {
        return engine::Fail("config: \"ecpm.minEcpm\" must not exceed \"ecpm.maxEcpm\"");
    }
    const std::string& key = config.adReceipt.publicKey;
    // An empty key passes only while receipts are not required. A key that is given must decode
    // even then, so a mistyped one is reported at parse time.
    if ((config.adReceipt.required || !key.empty()) && !DecodeAdReceiptKey(key)) {
        return engine::Fail(
            "config: \"adReceiptPublicKey\" must be Base64 of a 32-byte Ed25519 public key"
            " (required by \"requireAdReceipt\")");
    }
    return config;
}

// Writes the optional fields as well, so the text shows every setting in the table with its
// default value.
std::string DefaultServerConfigText() {
    const ServerConfig defaults;
    json document = json::object();
    for (const Field& field : Fields()) {
        const auto [group, member] = SplitName(field.name);
        if (group.empty()) {
            document[member] = field.write(defaults);
        } else {
            // The first member of a group creates the group's object, and later ones are added to
            // it.
            document[group][member] = field.write(defaults);
        }
    }
    return document.dump(2) + "\n";
}

}  // namespace pemmora::server
