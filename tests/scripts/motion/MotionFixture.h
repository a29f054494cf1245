#pragma once
// What the motion tests share: a behaviour's script on an actor, its
// velocity, and the drawing a drawing listener leaves on a recording
// context.

#include "com/tessary/behavior/Behavior.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/graphics/G.h"
#include "com/tessary/models/Actor.h"
#include "framework/display/Graphics.h"
#include "runtime/Std.h"
#include "runtime/Trace.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace motiontest {

// The script of the named behaviour on the actor, as its class; null when
// there is none.
template <class S>
std::shared_ptr<S> scriptOf(const std::shared_ptr<com::tessary::models::Actor>& actor, const char* behaviour) {
    if (!actor || !actor->behaviors) return nullptr;
    auto* b = actor->behaviors->find(behaviour);
    return b ? std::dynamic_pointer_cast<S>(b->script) : nullptr;
}

inline double speedOf(const com::tessary::models::Actor& a) { return std::hypot(a.getXVelocity(), a.getYVelocity()); }

// A drawing context that records into a graphics of its own, unscaled.
inline std::shared_ptr<com::tessary::graphics::G> recordingContext() {
    rt::TraceCapture quiet;
    auto g = std::make_shared<com::tessary::graphics::G>();
    g->graphics = std::make_shared<fw::Graphics>();
    g->scaleX = g->scaleY = 1;
    return g;
}

// The shapes drawn: "line(x1,y1,x2,y2)", "circle(x,y,r)" and
// "filled(x,y,r)", with the last line style's width and colour first.
inline std::vector<std::string> drawn(const fw::Graphics& g) {
    using Kind = fw::GraphicsCommand::Kind;
    auto n = [](double v) { return rt::Std::floatToString(std::round(v * 1000) / 1000); };
    std::vector<std::string> out;
    bool filling = false;
    double fromX = 0, fromY = 0;
    for (const auto& c : g.commands()) {
        switch (c.kind) {
            case Kind::BeginFill: filling = true; break;
            case Kind::EndFill: filling = false; break;
            case Kind::MoveTo: fromX = c.v[0], fromY = c.v[1]; break;
            case Kind::LineTo: out.push_back("line(" + n(fromX) + "," + n(fromY) + "," + n(c.v[0]) + "," + n(c.v[1]) + ")"); break;
            case Kind::DrawCircle:
                out.push_back(std::string(filling ? "filled(" : "circle(") + n(c.v[0]) + "," + n(c.v[1]) + "," + n(c.v[2]) + ")");
                break;
            case Kind::LineStyle:
                if (!std::isnan(c.v[0]) && out.empty()) out.push_back("style(" + n(c.v[0]) + "," + std::to_string(c.rgb) + ")");
                break;
            default: break;
        }
    }
    return out;
}

// Calls a drawing listener as the engine does: (g, x, y, list).
template <class S>
void drawWith(S& script, const std::shared_ptr<com::tessary::graphics::G>& g) {
    std::vector<rt::Dynamic> args{rt::Dynamic(std::static_pointer_cast<rt::Object>(g)), rt::Dynamic(0.0), rt::Dynamic(0.0), rt::Dynamic()};
    script.draw(args);
}

}  // namespace motiontest
