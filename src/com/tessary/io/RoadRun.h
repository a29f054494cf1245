#pragma once
// A road leg being played: told as each engine step begins which scene is
// loaded, it follows the leg's segments (a new scene load moves it to the
// next one), feeds the segment's input through Input's statics counted
// from the scene's first step, and ends after the last segment's steps.
// It stops short, with a trace saying why, at a pending segment (the leg
// goes no further for now) or when a scene other than the one due loads
// (a death reloads the level; a menu went elsewhere). Controls a segment
// left held are let go as the next scene starts, as a player's hands
// would be. The script bench and the program's --play drive it the same
// way.

#include "com/tessary/io/Road.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace com::tessary::engine {
class SceneModel;
}

namespace com::tessary::io {

class RoadRun {
public:
    explicit RoadRun(Road road) : road_(std::move(road)) {}

    // `scene`: the engine's loaded scene (a new object on every load,
    // reloads included); null before the first.
    void stepBegun(const std::shared_ptr<engine::SceneModel>& scene);

    // The leg ran to its end or stopped short.
    bool finished() const { return finished_; }
    // Whether it stopped short, and why (empty when it ran whole).
    const std::string& stoppedBecause() const { return stopped_; }
    // The scene ids loaded, in order.
    const std::vector<int>& scenes() const { return scenes_; }
    const Road& road() const { return road_; }

private:
    void enter(int sceneID);
    void stop(const std::string& why);

    Road road_;
    std::weak_ptr<engine::SceneModel> loaded_;
    bool anyLoaded_ = false;
    // The segment being played, and the step in its scene.
    std::size_t at_ = 0;
    bool started_ = false;
    int step_ = 0;
    bool finished_ = false;
    std::string stopped_;
    std::vector<int> scenes_;
    // What the input holds down now.
    std::set<std::string> held_;
};

}  // namespace com::tessary::io
