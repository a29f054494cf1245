/*
 * Fills a set of static strings from an environment look-up, with a text file of name=value lines
 * as the fallback, and blanks whatever neither of them supplies. One table ties each name to its
 * string, so the file reader and the loader accept the same names. A static initializer at the end
 * runs the load with the process environment; a later load overwrites every string in the table
 * again.
 */
#include "com/tessary/APIKeys.h"

#include "framework/system/FileSystem.h"

#include "runtime/Trace.h"

#include <cstdlib>
#include <limits>
#include <map>
#include <sstream>

namespace com::tessary {

namespace {

constexpr const char* kClass = "com.tessary.APIKeys";

struct Slot {
    const char* name;
    std::string* value;
    // A whole number above 0 rather than free text.
    bool number = false;
};

const Slot kSlots[] = {
    {"whirlID", &APIKeys::whirlID},           {"whirlID1", &APIKeys::whirlID1},
    {"ioswhirlID", &APIKeys::ioswhirlID},     {"ioswhirlID1", &APIKeys::ioswhirlID1},
    {"cpmstarID", &APIKeys::cpmstarID},       {"newgroundsID", &APIKeys::newgroundsID},
    {"newgroundsKey", &APIKeys::newgroundsKey}, {"androidPublicKey", &APIKeys::androidPublicKey},
    {"steamAppID", &APIKeys::steamAppID, true},
};

// Decimal digits only, above 0, within an int; 0 for anything else.
int positiveNumber(const std::string& text) {
    // The largest int, 2147483647, has ten digits, so the cap also keeps n far from overflowing.
    // Leading zeros count: "0000000007" gives 7, but one more zero gives 0.
    if (text.empty() || text.size() > 10) return 0;
    long long n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n > 0 && n <= std::numeric_limits<int>::max() ? static_cast<int>(n) : 0;
}

std::string trim(const std::string& s) {
    // The carriage return is in the set because getline leaves it on lines of files with CRLF
    // ends.
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Problems name the line and the file, never what the line holds.
std::map<std::string, std::string> readKeysFile(const std::string& path) {
    std::map<std::string, std::string> out;
    if (path.empty() || !fw::FileSystem::exists(path)) return out;
    std::istringstream in(fw::FileSystem::readText(path));
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        // Only the first '=' splits, so a value may hold more of them: "newgroundsKey = ab=="
        // gives "ab==". A line without one gets an empty name, which matches no slot and is
        // reported.
        auto eq = t.find('=');
        std::string name = eq == std::string::npos ? std::string() : trim(t.substr(0, eq));
        bool known = false;
        for (const Slot& s : kSlots) known = known || name == s.name;
        if (!known) {
            rt::trace("Ignoring line " + std::to_string(number) + " of service keys file " + path, rt::PosInfos{"APIKeys", __LINE__, kClass, "load"});
            continue;
        }
        // When a name is repeated, the last line wins.
        out[name] = trim(t.substr(eq + 1));
    }
    return out;
}

const char* processEnv(const char* name) {
    return std::getenv(name);
}

}  // namespace

// An empty variable counts as unset here and the next place is tried. With none left the path is
// empty, which readKeysFile answers with no entries.
std::string APIKeys::keysFile(const Environment& env) {
    if (const char* f = env("BK_API_KEYS_FILE"); f && *f) return f;
    if (const char* x = env("XDG_CONFIG_HOME"); x && *x) return std::string(x) + "/bramblekeep/api-keys";
    if (const char* h = env("HOME"); h && *h) return std::string(h) + "/.config/bramblekeep/api-keys";
    return "";
}

void APIKeys::load(const Environment& env) {
    const std::string file = keysFile(env);
    auto fromFile = readKeysFile(file);
    for (const Slot& s : kSlots) {
        std::string var = std::string("BK_API_") + s.name;
        std::string from;
        // A variable that is set but empty still wins over the file, so it can switch off a key
        // the file supplies.
        if (const char* v = env(var.c_str())) {
            *s.value = v;
            from = "the environment variable " + var;
        } else if (auto it = fromFile.find(s.name); it != fromFile.end()) {
            *s.value = it->second;
            from = "service keys file " + file;
        } else {
            // Without this, a second load would keep a value whose source has gone.
            s.value->clear();
        }
        if (s.number && !s.value->empty() && positiveNumber(*s.value) == 0) {
            rt::trace(std::string("Service key ") + s.name + " from " + from + " is not a whole number above 0; the service stays off.",
                      rt::PosInfos{"APIKeys", __LINE__, kClass, "load"});
            s.value->clear();
        }
    }
}

// Parses on each call because the string is public and can be assigned without passing through
// load.
int APIKeys::steamAppIDValue() { return positiveNumber(steamAppID); }

// Keep these definitions above `loaded`: objects in one file are initialized in order, and load
// assigns to all of them.
std::string APIKeys::whirlID;
std::string APIKeys::whirlID1;
std::string APIKeys::ioswhirlID;
std::string APIKeys::ioswhirlID1;
std::string APIKeys::cpmstarID;
std::string APIKeys::newgroundsID;
std::string APIKeys::newgroundsKey;
std::string APIKeys::androidPublicKey;
std::string APIKeys::steamAppID;

// Once, when the program starts; the class answers nothing by name.
static const bool loaded = (APIKeys::load(&processEnv), true);

}  // namespace com::tessary
