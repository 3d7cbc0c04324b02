#pragma once
// Result of an operation that can fail by nature (bad outside data, I/O, network):
// either a value or an error text for the caller to report.
#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace engine {

struct Error {
    std::string message;
};

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : state(std::move(value)) {}
    Result(Error error) : state(std::move(error)) {}

    bool ok() const { return state.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        assert(ok());
        return std::get<0>(state);
    }
    const T& value() const& {
        assert(ok());
        return std::get<0>(state);
    }
    T&& value() && {
        assert(ok());
        return std::get<0>(std::move(state));
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const std::string& error() const {
        assert(!ok());
        return std::get<1>(state).message;
    }

private:
    std::variant<T, Error> state;
};

// Success without a value.
struct Ok {};
using Status = Result<Ok>;

inline Error Fail(std::string message) { return Error{std::move(message)}; }

}  // namespace engine
