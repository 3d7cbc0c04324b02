/*
 * Turns JSON request bodies into typed records, or into one message that says what is wrong. Each
 * parser puts a Reader over the body, pulls the members out by name and ends with Finish, which
 * gives the record only if no read failed. After the first problem the later reads return 0 or ""
 * unchecked, so parsers need no test between reads. Whether the values make sense, such as a
 * positive amount, is left to the code that uses the record.
 */
#include "server/requests.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace pemmora::server {
namespace {

using engine::Fail;
using engine::Result;
using nlohmann::json;

constexpr size_t kMaxTextBytes = 256;
constexpr size_t kMaxReceiptBytes = 1024;

// Reads members of one request object; the first problem is kept and named.
class Reader {
  public:
    // Parsing runs without exceptions: bad JSON comes back as a discarded value and becomes the
    // first problem.
    explicit Reader(std::string_view body) {
        document = json::parse(body, nullptr, false);
        if (document.is_discarded()) {
            problem = "请求格式错误：不是有效的 JSON";
        } else if (!document.is_object()) {
            problem = "请求格式错误：应为 JSON 对象";
        }
    }

    int64_t Integer(const char* name) {
        const json* value = Member(name);
        if (value == nullptr) return 0;
        // The unsigned test has to precede get<int64_t>: 18446744073709551615 would convert to -1
        // and pass the range. A number written 5.0 counts as a float and is refused.
        if (!value->is_number_integer() ||
            (value->is_number_unsigned() && value->get<uint64_t>() > kInt32Max) ||
            value->get<int64_t>() < std::numeric_limits<int32_t>::min() ||
            value->get<int64_t>() > kInt32Max) {
            Problem(name, "必须是 32 位整数");
            return 0;
        }
        return value->get<int64_t>();
    }

    double Number(const char* name) {
        const json* value = Member(name);
        if (value == nullptr) return 0;
        if (!value->is_number() || !std::isfinite(value->get<double>())) {
            Problem(name, "必须是数字");
            return 0;
        }
        return value->get<double>();
    }

    std::string Text(const char* name, size_t maxBytes = kMaxTextBytes) {
        return TextValue(name, Member(name), maxBytes);
    }

    // A member our own client adds: absent reads as "" too.
    std::string OptionalText(const char* name, size_t maxBytes) {
        // Looks the member up itself, because Member would record its absence as a problem.
        if (!problem.empty()) return "";
        auto found = document.find(name);
        return TextValue(name, found == document.end() ? nullptr : &*found, maxBytes);
    }

    // Takes the record by value so that parsers can move it in.
    template <typename T>
    Result<T> Finish(T record) const {
        if (!problem.empty()) return Fail(problem);
        return record;
    }

  private:
    static constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

    // The pointer leads into document and is good as long as the Reader lives.
    const json* Member(const char* name) {
        if (!problem.empty()) return nullptr;
        auto found = document.find(name);
        if (found == document.end()) {
            Problem(name, "缺失");
            return nullptr;
        }
        return &*found;
    }

    std::string TextValue(const char* name, const json* value, size_t maxBytes) {
        // A null pointer means an earlier problem or an absent optional member; neither adds a new
        // problem.
        if (value == nullptr || value->is_null()) return "";
        if (!value->is_string()) {
            Problem(name, "必须是文本");
            return "";
        }
        // The limit counts bytes: 256 bytes hold 85 Chinese characters of three bytes each.
        if (value->get_ref<const std::string&>().size() > maxBytes) {
            Problem(name, "过长");
            return "";
        }
        return value->get<std::string>();
    }

    void Problem(const char* name, const char* what) {
        if (problem.empty()) problem = std::string("请求格式错误：\"") + name + "\" " + what;
    }

    json document;
    std::string problem;
};

}  // namespace

Result<LoginRequest> ParseLoginRequest(std::string_view body) {
    Reader reader(body);
    // Braces evaluate left to right, so with both members missing the message names deviceId.
    LoginRequest request{reader.Text("deviceId"), reader.Text("fromInviteCode")};
    return reader.Finish(std::move(request));
}

namespace {

bool PrintableWithoutBlanks(std::string_view text, size_t minBytes, size_t maxBytes) {
    if (text.size() < minBytes || text.size() > maxBytes) return false;
    for (const char c : text) {
        // Refuses non-ASCII bytes whether char is signed or not: 0xE5 is negative and below the
        // blank, or 229 and above '~'.
        if (c <= ' ' || c > '~') return false;
    }
    return true;
}

}  // namespace

bool ValidDeviceId(std::string_view deviceId) {
    return PrintableWithoutBlanks(deviceId, kMinDeviceIdBytes, kMaxDeviceIdBytes);
}

bool ValidChosenSecret(std::string_view secret) {
    return PrintableWithoutBlanks(secret, kMinChosenSecretBytes, kMaxChosenSecretBytes);
}

Result<BalanceRequest> ParseBalanceRequest(std::string_view body) {
    Reader reader(body);
    BalanceRequest request{reader.Integer("userId")};
    return reader.Finish(request);
}

Result<EcpmRequest> ParseEcpmRequest(std::string_view body) {
    Reader reader(body);
    EcpmRequest request;
    request.appId = reader.Text("appId");
    request.transId = reader.Integer("transId");
    request.ecpm = reader.Integer("ecpm");
    request.userId = reader.Integer("userId");
    request.adReceipt = reader.OptionalText("adReceipt", kMaxReceiptBytes);
    return reader.Finish(std::move(request));
}

Result<ExchangeRequest> ParseExchangeRequest(std::string_view body) {
    Reader reader(body);
    ExchangeRequest request;
    request.point = reader.Integer("point");
    request.userId = reader.Integer("userId");
    return reader.Finish(request);
}

Result<SavePayeeRequest> ParseSavePayeeRequest(std::string_view body) {
    Reader reader(body);
    SavePayeeRequest request;
    request.userId = reader.Integer("userId");
    request.alipayAccount = reader.Text("alipayAccount");
    request.alipayName = reader.Text("alipayName");
    return reader.Finish(std::move(request));
}

Result<WithdrawRequest> ParseWithdrawRequest(std::string_view body) {
    Reader reader(body);
    WithdrawRequest request;
    request.userId = reader.Integer("userId");
    // Negative amounts pass here; Withdraw compares the value with the balance.
    request.money = reader.Number("money");
    return reader.Finish(request);
}

}  // namespace pemmora::server
