#pragma once
// Identifiers and keys of outside services. They are secrets of the
// installation, so none is built in: each is read at start from the
// environment variable BK_API_<name> (for example BK_API_newgroundsKey) or,
// failing that, from a "name=value" line of the keys file, which lives
// outside the repository: $BK_API_KEYS_FILE, else
// $XDG_CONFIG_HOME/bramblekeep/api-keys (~/.config when unset). An empty text
// means the service is not configured. Values are never traced.
// steamAppID, the store's id of the game, is a whole number above 0; any
// other value is traced (naming where it came from) and left empty.

#include <functional>
#include <string>

namespace com::tessary {

class APIKeys {
public:
    static std::string whirlID;
    static std::string whirlID1;
    static std::string ioswhirlID;
    static std::string ioswhirlID1;
    static std::string cpmstarID;
    static std::string newgroundsID;
    static std::string newgroundsKey;
    static std::string androidPublicKey;
    static std::string steamAppID;

    // steamAppID as the store client takes it (fw::Steam::init); 0 while
    // it is not set, which keeps the store off.
    static int steamAppIDValue();

    using Environment = std::function<const char*(const char* name)>;

    // Reads every key again from the given environment (and the keys file it
    // names). Start-up does this once with the process environment.
    static void load(const Environment& env);
    // The keys file that `env` points at.
    static std::string keysFile(const Environment& env);
};

}  // namespace com::tessary
