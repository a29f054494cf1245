/*
 * Converts between an encoded query string and an ordered list of name and value pairs. decode()
 * splits the text, unescapes each piece and stores it through set(); toString() escapes the pairs
 * and joins them in stored order. Script field access goes through get() and set() as well, so a
 * field name is a variable name.
 */
#include "framework/net/URLVariables.h"

#include "runtime/ClassBuilder.h"

namespace fw {

URLVariables::URLVariables(const std::string& source) {
    if (!source.empty()) decode(source);
}

std::string URLVariables::escape(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned bytes keep the table index in range above 127: byte 0xC3 gives "%C3". A space
    // becomes "%20", not "+".
    for (unsigned char c : text) {
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || std::string("-_.!~*'()").find(static_cast<char>(c)) != std::string::npos;
        if (keep && c != 0) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string URLVariables::unescape(const std::string& text) {
    auto hexValue = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Adds to the pairs already held rather than replacing them. "a=1&b&a=2" leaves a=2 and b with an
// empty value, a keeping its first place.
void URLVariables::decode(const std::string& source) {
    std::size_t start = 0;
    // A trailing '&' gives one last empty part, which is skipped.
    while (start <= source.size()) {
        std::size_t end = source.find('&', start);
        if (end == std::string::npos) end = source.size();
        std::string part = source.substr(start, end - start);
        if (!part.empty()) {
            std::size_t eq = part.find('=');
            // Unescaping comes after the split, so "%26" or "%3D" inside a value does not act as a
            // separator.
            std::string name = unescape(part.substr(0, eq));
            std::string value = eq == std::string::npos ? std::string() : unescape(part.substr(eq + 1));
            set(name, value);
        }
        start = end + 1;
    }
}

std::string URLVariables::toString() const {
    std::string out;
    for (const auto& [name, value] : pairs_) {
        if (!out.empty()) out += '&';
        out += escape(name) + "=" + escape(value);
    }
    return out;
}

rt::Dynamic URLVariables::get(const std::string& name) const {
    for (const auto& p : pairs_)
        if (p.first == name) return p.second;
    return rt::Dynamic();
}

void URLVariables::set(const std::string& name, const std::string& value) {
    for (auto& p : pairs_) {
        if (p.first == name) {
            p.second = value;
            return;
        }
    }
    pairs_.emplace_back(name, value);
}

rt::Dynamic URLVariables::getFieldByName(const std::string& name, bool) {
    return get(name);
}

// Stores the value as text and returns that text, not the value passed in.
rt::Dynamic URLVariables::setFieldByName(const std::string& name, const rt::Dynamic& value) {
    set(name, value.toString());
    return value.toString();
}

static const bool registered = rt::ClassBuilder<URLVariables>("openfl.net.URLVariables").constructor<std::string>().method<&URLVariables::decode>("decode").done();

}  // namespace fw
