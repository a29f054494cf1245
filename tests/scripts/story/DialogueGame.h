#pragma once
// A small game for the dialogue scenes before the treasures and the Sand
// intro: the scene under test with its heroes and placed actors, the bare
// scenes it leaves to, the frame's and the panels' scripts, and the
// sounds the scenes play.

#include "com/tessary/Engine.h"
#include "com/tessary/models/Actor.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <SDL2/SDL_keycode.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace storytest {

struct Placed {
    int aid;
    int type;
    double x, y;
};

struct DialogueSetup {
    int scene = 25;
    int heroes = 1;
    // Besides the heroes (the usual placed actor of the scene when empty).
    std::vector<Placed> placed{};
    bool defaultPlaced = true;
    // "Spawn Lava" from the content (57, 107).
    bool spawnLava = true;
    bool behaviourEnabled = true;
    // A sound left out of the content; 0 for none.
    int missingSound = 0;
};

std::string dialogueGameJson(const DialogueSetup& setup);

// One bench on the scene with its game built for it.
struct DialogueRun {
    explicit DialogueRun(const DialogueSetup& setup, testsupport::BenchSetup options = {})
        : game(dialogueGameJson(setup), true), bench(withGame(options, setup.scene)), hero(bench.actorOfType(603)) {}
    // Steps until `done` holds (at most `limit` ms more); the time it held, -1 if never.
    int until(const std::function<bool()>& done, int limit = 20000) {
        for (int end = bench.time() + limit; bench.time() < end; bench.step())
            if (done()) return bench.time();
        return done() ? bench.time() : -1;
    }
    // Waits for the panel to be pressable and presses a key; the time of the press.
    int pressPanel(int type) {
        until([&] { return !bench.actorsOfType(type).empty(); });
        bench.run(1100);
        bench.keyDown(SDLK_a);
        bench.keyUp(SDLK_a);
        return bench.time();
    }
    void tapEsc() {
        bench.keyDown(SDLK_ESCAPE);
        bench.step();
        bench.keyUp(SDLK_ESCAPE);
        bench.step();
    }
    // Runs to `ms` after `from`.
    void at(int from, int ms) {
        while (bench.time() < from + ms) bench.step();
    }
    std::string anim() { return hero ? hero->getAnimation() : std::string(); }
    std::string list() { return bench.engine().getGameAttribute("Levels Completed List").toString(); }
    int count(int type) { return int(bench.log().all({.kind = "actor", .action = "created", .id = type}).size()); }
    std::vector<testsupport::BenchRecord> switches() { return bench.log().all({.kind = "switch"}); }

    testsupport::BenchSetup withGame(testsupport::BenchSetup b, int scene) const {
        b.game = &game;
        b.scene = scene;
        return b;
    }

    testsupport::ContentFolder game;
    testsupport::ScriptBench bench;
    std::shared_ptr<com::tessary::models::Actor> hero;
};

}  // namespace storytest
