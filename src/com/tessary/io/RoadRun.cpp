/*
 * Plays the road one engine step at a time. A change of scene object moves the run to its next
 * segment; the step count then picks which input entries are due. Either the last segment's time
 * running out or a stop sets finished_, after which further calls do nothing.
 */
#include "com/tessary/io/RoadRun.h"

#include "com/tessary/Input.h"
#include "com/tessary/engine/SceneModel.h"
#include "runtime/Trace.h"

namespace com::tessary::io {

namespace {
constexpr const char* kClass = "com.tessary.io.RoadRun";
}

void RoadRun::stepBegun(const std::shared_ptr<engine::SceneModel>& scene) {
    if (finished_ || !scene) return;
    // Objects are compared, not IDs, so a reload of the same scene counts as a fresh load and must
    // match the next segment.
    const bool fresh = !anyLoaded_ || loaded_.expired() || loaded_.lock() != scene;
    if (fresh) {
        // Let go before enter(), which may finish the run and so leave no later call to do it.
        for (const std::string& control : held_) Input::typeKey(control, false);
        held_.clear();
        loaded_ = scene;
        anyLoaded_ = true;
        enter(scene->ID);
        if (finished_) return;
    }
    const Road::Segment& segment = road_.segments[at_];
    const bool last = at_ + 1 == road_.segments.size();
    // With lastSteps 10, steps 0 to 9 are played and the eleventh call ends the leg.
    if (last && step_ >= road_.lastSteps) {
        finished_ = true;
        RT_TRACE(kClass, "Road " + road_.name + ": done in scene " + std::to_string(segment.scene));
        return;
    }
    if (step_ < segment.input.steps) {
        for (const Playthrough::Entry& e : segment.input.input) {
            if (e.step != step_) continue;
            // Releases come first, so a control that one entry both releases and holds stays in
            // held_.
            for (const std::string& c : e.release) held_.erase(c);
            for (const std::string& c : e.hold) held_.insert(c);
        }
        segment.input.apply(step_);
    }
    ++step_;
}

void RoadRun::enter(int sceneID) {
    scenes_.push_back(sceneID);
    // The first scene is checked against segment 0, each later one against the segment after at_.
    const std::size_t next = started_ ? at_ + 1 : 0;
    if (next >= road_.segments.size()) {
        stop("scene " + std::to_string(sceneID) + " loaded after the last segment");
        return;
    }
    if (road_.segments[next].scene != sceneID) {
        stop("scene " + std::to_string(sceneID) + " loaded where scene " + std::to_string(road_.segments[next].scene) + " was due");
        return;
    }
    started_ = true;
    at_ = next;
    step_ = 0;
    RT_TRACE(kClass, "Road " + road_.name + ": in scene " + std::to_string(sceneID));
    if (road_.segments[at_].pending) stop("the playthrough " + road_.segments[at_].play + " of scene " + std::to_string(sceneID) + " is pending");
}

void RoadRun::stop(const std::string& why) {
    stopped_ = why;
    finished_ = true;
    RT_TRACE(kClass, "Road " + road_.name + ": stopped: " + why);
}

}  // namespace com::tessary::io
