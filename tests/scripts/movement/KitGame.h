#pragma once
// A small game for the movement kit's tests: the player (473) with the
// pack's own behaviour definitions and attachments (content/game), over a
// floor of tiles, a slab, two slabs side by side, a ledge or nothing at all,
// and the dust puff (476), the jump sound (261), the controls Left, Right,
// Up, Down and Run, and on request a pushable block (507, group 7) and a
// slab of another group to touch.

#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace com::tessary::models {
class Actor;
}

namespace kit {

// What stands under the player.
enum class Ground {
    Tiles,        // a floor of tiles (and its terrain) from x 0 to 320 at y 144
    Nothing,      // no floor and no gravity: contacts come from the test
    Platform,     // a slab of group 4 (an actor) at y 144
    Hazard,       // a slab of group 5 at y 144
    TwoSlabs,     // two slabs of group 4 meeting at x 48 at y 144
    Ledge,        // the floor of tiles, and on it a ledge 4 tiles high from x 0 to 64 (top at y 80)
};

struct Attachment {
    int id;
    nlohmann::json values = nlohmann::json::object();
};

struct KitSetup {
    // Unset: the pack's attachments of 473 in its order, the first four or
    // (wholeKit) every movement behaviour.
    std::vector<Attachment> behaviours{};
    bool wholeKit = false;
    // Changes to the pack's values: behaviour id -> values written over.
    std::vector<Attachment> changes{};
    Ground ground = Ground::Tiles;
    double playerX = 32;
    // 120: standing on the floor at y 144.
    double playerY = 120;
    bool puffType = true;
    // A pushable block (507) and a slab of group 4, both out of reach.
    bool blocks = false;
};

// The pack's attachments of the player: the four movement behaviours of
// walking, ground, animation and jumping, or every movement behaviour.
std::vector<Attachment> packAttachments(bool wholeKit = false);

// The whole kit as the pack attaches it, over a floor of tiles.
KitSetup wholeKit();

std::unique_ptr<testsupport::ContentFolder> build(const KitSetup& setup);

// A bench over a built game, with the player at hand.
class KitBench {
public:
    explicit KitBench(const KitSetup& setup = {});

    testsupport::ScriptBench& bench() { return *bench_; }
    const std::shared_ptr<com::tessary::models::Actor>& player() const { return player_; }

    void step(int steps = 1) { bench_->step(steps); }
    rt::Dynamic value(const std::string& name) const;
    void setValue(const std::string& name, const rt::Dynamic& value);
    rt::Dynamic say(const std::string& behaviour, const std::string& message, std::vector<rt::Dynamic> args = {});
    rt::Dynamic attribute(const std::string& behaviour, const std::string& name) const;
    void setAttribute(const std::string& behaviour, const std::string& name, const rt::Dynamic& value);
    // Animation requests said since the log was last cleared: [animation, category].
    std::vector<std::pair<std::string, std::string>> requests() const;
    // A contact handed to the player's collision handlers as the engine would.
    struct Contact {
        bool fromBottom = false;
        bool sensor = false;
        bool tile = false;
        std::vector<double> normalsY{};
    };
    void touch(const Contact& contact);

private:
    std::unique_ptr<testsupport::ContentFolder> game_;
    std::unique_ptr<testsupport::ScriptBench> bench_;
    std::shared_ptr<com::tessary::models::Actor> player_;
};

}  // namespace kit
