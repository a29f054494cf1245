/*
 * Converts between text and numbers for scripts. Both parsers skip leading blanks, read the
 * leading number and ignore what follows it; toInt and floatToString settle the special values
 * before their general conversion.
 */
#include "runtime/Std.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace rt {

double Std::parseFloat(const std::string& text) {
    const char* s = text.c_str();
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r') ++s;
    // Only the plain decimal syntax counts: strtod would also take "inf",
    // "nan" and hexadecimal floats.
    const char* p = s;
    if (*p == '+' || *p == '-') ++p;
    bool digits = false;
    // Digits on either side of the point are enough: "5." and ".5" are numbers, "." is not.
    while (std::isdigit(static_cast<unsigned char>(*p))) { ++p; digits = true; }
    if (*p == '.') {
        ++p;
        while (std::isdigit(static_cast<unsigned char>(*p))) { ++p; digits = true; }
    }
    if (!digits) return std::numeric_limits<double>::quiet_NaN();
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        if (*q == '+' || *q == '-') ++q;
        // An exponent counts only with a digit in it: "2em" stops before the e and gives 2, while
        // "1e-3" is read whole.
        if (std::isdigit(static_cast<unsigned char>(*q))) {
            while (std::isdigit(static_cast<unsigned char>(*q))) ++q;
            p = q;
        }
    }
    // The copy ends at p, so strtod sees only the checked text: "0x10" is cut to "0".
    return std::strtod(std::string(s, p).c_str(), nullptr);
}

Dynamic Std::parseInt(const std::string& text) {
    const char* s = text.c_str();
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r') ++s;
    bool negative = false;
    if (*s == '+' || *s == '-') {
        negative = *s == '-';
        ++s;
    }
    int base = 10;
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s += 2;
    }
    long long value = 0;
    bool digits = false;
    for (;; ++s) {
        int d;
        unsigned char c = static_cast<unsigned char>(*s);
        if (std::isdigit(c)) d = c - '0';
        else if (base == 16 && std::isxdigit(c)) d = std::tolower(c) - 'a' + 10;
        else break;
        digits = true;
        // Wrap like a 32-bit integer rather than overflow.
        value = (value * base + d) & 0xFFFFFFFFLL;
    }
    // "0x" with no digit after it ends here too, since the prefix was already skipped.
    if (!digits) return Dynamic();
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    // Negates in unsigned arithmetic, which wraps: "-1" turns 1 into 0xFFFFFFFF, read back as -1.
    if (negative) bits = 0u - bits;
    return Dynamic(static_cast<std::int32_t>(bits));
}

std::int32_t Std::toInt(double value) {
    if (std::isnan(value)) return 0;
    // The limits come before the cast, which is undefined for a double outside the integer's
    // range.
    if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

std::string Std::floatToString(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Negative zero also equals 0.0, so it prints "0" and not "-0".
    if (value == 0.0) return "0";
    char buf[32];
    // Fifteen digits hide binary rounding: 0.1 + 0.2 prints "0.3". From 1e15 up the exponent form
    // appears, as "1e+15".
    std::snprintf(buf, sizeof buf, "%.15g", value);
    return buf;
}

}  // namespace rt
