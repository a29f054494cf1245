/*
 * Turns dynamic values into truths and numbers, draws random values, orders texts and encodes text
 * and bytes. The functions keep no state of their own; the random ones all draw through
 * randomFloat. The two larger jobs rest on helpers: convertToPseudoUnicode finds runs of non-ASCII
 * bytes that decodeAt and appendEscape turn into escapes, and fromBase64 reverses toBase64 through
 * base64Value.
 */
#include "com/tessary/behavior/ScriptValues.h"

#include "com/tessary/behavior/Script.h"
#include "com/tessary/utils/TextCodes.h"
#include "framework/system/Random.h"
#include "framework/utils/ByteArray.h"
#include "runtime/ClassBuilder.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace com::tessary::behavior {

namespace {

// The position of a character is its six-bit value. base64Value holds the same order as ranges, so
// the two must change together.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kHexDigits[] = "0123456789ABCDEF";

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    // Padding, blanks and line breaks end up here, and fromBase64 skips them.
    return -1;
}

// Digits come out lowest first and are put in front. 0xE9 gives "E9", padded to "~x00E9", while
// 0x1F600 keeps its five digits as "~x1F600".
void appendEscape(std::string& out, std::uint64_t codePoint) {
    std::string digits;
    do {
        digits.insert(digits.begin(), kHexDigits[codePoint & 0xF]);
        codePoint >>= 4;
    } while (codePoint != 0);
    while (digits.size() < 4) digits.insert(digits.begin(), '0');
    out += "~x";
    out += digits;
}

// One code point from the bytes [at, end) of a run of bytes >= 128. The lead
// byte is shifted within eight bits; a sequence cut off by the run's end
// uses the bytes there are.
std::uint64_t decodeAt(const std::string& text, std::size_t& at, std::size_t end) {
    unsigned lead = static_cast<unsigned char>(text[at++]);
    // A continuation byte with no lead before it becomes a code point of its own from its low six
    // bits.
    if ((lead & 0xC0) == 0x80) return lead & 0x3F;
    unsigned mask = 63;
    int shift = 0;
    int continuations = 0;
    std::uint64_t accumulated = 0;
    // Each round shifts one leading 1 bit out of the lead byte and takes in one continuation byte.
    // For C3 A9 it runs once: lead becomes 0x86, mask 31 and accumulated 0x29. The return then
    // computes (0x43 & 31) << 6 = 0xC0, and with 0x29 that is 0xE9.
    while ((lead & 0xC0) == 0xC0 && at < end) {
        lead = (lead << 1) & 0xFF;
        shift += 6;
        mask >>= 1;
        ++continuations;
        accumulated = accumulated * 64 + (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    return (static_cast<std::uint64_t>((lead >> continuations) & mask) << shift) | accumulated;
}

}  // namespace

bool ScriptValues::asBoolean(const rt::Dynamic& value) {
    if (value.isBool()) return value.boolValue();
    if (value.isString()) return value.stringValue() == "true";
    // Numbers are false whatever their value, 1 included; anything else is judged by its text.
    return !value.isNull() && !value.isNumeric() && value.toString() == "true";
}

double ScriptValues::asNumber(const rt::Dynamic& value) { return value.toFloat(); }

double ScriptValues::randomFloat() { return fw::Random::random(); }

double ScriptValues::randomFloatBetween(double low, double high) {
    if (high < low) std::swap(low, high);
    return randomFloat() * (high - low) + low;
}

int ScriptValues::randomInt(int low, int high) {
    if (high < low) std::swap(low, high);
    // In doubles: the span of two far-apart ints overflows an int.
    const double span = static_cast<double>(high) - static_cast<double>(low) + 1;
    // For 1 to 6 the span is 6: a draw of 0 gives 1, and 0.99 gives floor(5.94) + 1 = 6.
    return static_cast<int>(static_cast<double>(low) + std::floor(span * randomFloat()));
}

bool ScriptValues::strCompareBefore(const std::string& one, const std::string& two) { return one < two; }

bool ScriptValues::strCompareAfter(const std::string& one, const std::string& two) { return one > two; }

// A whichWay of 0 counts as after, and equal texts are false either way.
bool ScriptValues::strCompare(const std::string& one, const std::string& two, int whichWay) {
    return whichWay < 0 ? strCompareBefore(one, two) : strCompareAfter(one, two);
}

std::string ScriptValues::charFromCharCode(int code) {
    if ((code >= 32 && code < 127) || code >= 160) return utils::TextCodes::fromCharCode(code);
    return "";
}

std::string ScriptValues::convertToPseudoUnicode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        if (static_cast<unsigned char>(text[at]) < 128) {
            out.push_back(text[at++]);
            continue;
        }
        // The end of the run is found first, so decodeAt cannot swallow an ASCII character after a
        // sequence that was cut short.
        std::size_t end = at;
        while (end < text.size() && static_cast<unsigned char>(text[end]) >= 128) ++end;
        while (at < end) appendEscape(out, decodeAt(text, at, end));
    }
    return out;
}

std::string ScriptValues::toBase64(const std::shared_ptr<fw::ByteArray>& bytes) {
    std::string out;
    if (!bytes) return out;
    const auto& in = bytes->bytes();
    std::size_t i = 0;
    // Written as i + 2 because size() - 2 would wrap around for inputs under two bytes. Three
    // bytes make four characters: "Man" becomes "TWFu".
    for (; i + 2 < in.size(); i += 3) {
        const unsigned v = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
        for (int s = 18; s >= 0; s -= 6) out.push_back(kAlphabet[(v >> s) & 0x3F]);
    }
    // One byte left over gives two characters and "==", two give three and "=": "M" becomes "TQ=="
    // and "Ma" becomes "TWE=".
    const std::size_t rest = in.size() - i;
    if (rest == 1) {
        const unsigned v = in[i] << 16;
        out += {kAlphabet[(v >> 18) & 0x3F], kAlphabet[(v >> 12) & 0x3F], '=', '='};
    } else if (rest == 2) {
        const unsigned v = (in[i] << 16) | (in[i + 1] << 8);
        out += {kAlphabet[(v >> 18) & 0x3F], kAlphabet[(v >> 12) & 0x3F], kAlphabet[(v >> 6) & 0x3F], '='};
    }
    return out;
}

std::shared_ptr<fw::ByteArray> ScriptValues::fromBase64(const std::string& text) {
    std::size_t length = text.size();
    if (length >= 2 && text[length - 2] == '=') {
        length -= 2;
    } else if (length >= 1 && text[length - 1] == '=') {
        length -= 1;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(length * 3 / 4);
    unsigned bits = 0;
    int count = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const int v = base64Value(text[i]);
        if (v < 0) continue;
        // Old bits may run off the top, since only the lowest count bits, at most 12, are still
        // needed.
        bits = (bits << 6) | static_cast<unsigned>(v);
        count += 6;
        // Bits left at the end that do not fill a byte are dropped, so text without padding
        // decodes too.
        if (count >= 8) {
            count -= 8;
            bytes.push_back(static_cast<std::uint8_t>((bits >> count) & 0xFF));
        }
    }
    return std::make_shared<fw::ByteArray>(std::move(bytes));
}

void ScriptValues::declareStatics(rt::ClassBuilder<Script>& table) {
    table.staticMethod<&ScriptValues::asBoolean>("asBoolean")
        .staticMethod<&ScriptValues::asNumber>("asNumber")
        .staticMethod<&ScriptValues::randomFloat>("randomFloat")
        .staticMethod<&ScriptValues::randomFloatBetween>("randomFloatBetween")
        .staticMethod<&ScriptValues::randomInt>("randomInt")
        .staticMethod<&ScriptValues::strCompareBefore>("strCompareBefore")
        .staticMethod<&ScriptValues::strCompareAfter>("strCompareAfter")
        .staticMethod<&ScriptValues::strCompare>("strCompare")
        .staticMethod<&ScriptValues::charFromCharCode>("charFromCharCode")
        .staticMethod<&ScriptValues::convertToPseudoUnicode>("convertToPseudoUnicode")
        .staticMethod<&ScriptValues::toBase64>("toBase64")
        .staticMethod<&ScriptValues::fromBase64>("fromBase64");
}

}  // namespace com::tessary::behavior
