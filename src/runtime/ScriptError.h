#pragma once
// The failure that carries a text message. Listener walks, attribute set-up
// and property-change handlers catch it, trace it and go on; any other
// exception propagates to the process handler.

#include <exception>
#include <memory>
#include <string>

namespace rt {

class ScriptError : public std::exception {
public:
    explicit ScriptError(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& message() const { return message_; }

    // Member access on null in script code.
    [[noreturn]] static void nullObjectReference();
    // The object behind a reference, raising the null reference error when
    // there is none.
    template <class T>
    static T& deref(const std::shared_ptr<T>& p) {
        if (!p) nullObjectReference();
        return *p;
    }
    // A cast to a class the value does not have.
    [[noreturn]] static void classCastError();

private:
    std::string message_;
};

}  // namespace rt
