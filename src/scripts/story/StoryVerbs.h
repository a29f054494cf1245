#pragma once
// What a story scene's steps do, one call each. An actor verb given no
// actor does nothing (the step that made it traced why); sounds, actor
// types and scenes are named by their content ids, and a missing one is
// traced and skipped.

#include <memory>
#include <string>

namespace com::tessary::models {
class Actor;
}

namespace scripts::story {

class StoryVerbs {
public:
    StoryVerbs() = delete;

    using ActorPtr = std::shared_ptr<com::tessary::models::Actor>;

    // One unit is 10 pixels a second; x is set first, then y.
    static void vel(const ActorPtr& a, double x, double y);
    static void anim(const ActorPtr& a, const std::string& animation);
    // On the layer of that order (0 front, 1 middle); null, traced, when
    // the type is missing.
    static ActorPtr create(int actorType, double x, double y, int layerOrder = 0);
    static void loop(int sound, int channel);
    static void play(int sound, int channel);
    static void pause(int channel);
    static void shake(double intensity, double seconds);
    // Linear tweens.
    static void move(const ActorPtr& a, double x, double y, double seconds);
    static void fade(const ActorPtr& a, double alpha, double seconds);
    // Straight up, magnitude 12.
    static void jolt(const ActorPtr& a);
    // Black fades out of this scene and into the next, in seconds.
    static void switchTo(int scene, double outSeconds, double inSeconds);
};

}  // namespace scripts::story
