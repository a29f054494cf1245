#pragma once
// Draws the pictures a description asks for ("picture" objects): tiles,
// simple figures with a few frames, backgrounds, glyph sheets. Every
// drawing takes scale-1 coordinates, so one call serves each asset scale.

#include "bkcontent/Canvas.h"
#include "bkcontent/Node.h"

namespace bkcontent {

class Painter {
public:
    // A tile picture: "color", optional "border" and "top" (a strip such
    // as grass). Frame f of n brightens the picture a little for animation.
    static void tile(Canvas& c, const Node& picture, double x, double y, double w, double h, int frame, int frames);
    // A sprite frame: "figure" person, box, spikes or ball; "color",
    // optional "accent"; for a person "pose" walk, jump or stand and
    // "facing" right or left; "label", lines of text drawn over it.
    static void figure(Canvas& c, const Node& picture, double x, double y, double w, double h, int frame, int frames);
    // A background: "gradient" [top, bottom] or "color", optional "hills".
    static void background(Canvas& c, const Node& picture, double w, double h, int frame);
    // Checks a picture's keys for its kind ("tile", "figure", "background").
    static void check(const Node& picture, const std::string& kind);

private:
    static void shape(Canvas& c, const Node& picture, double x, double y, double w, double h, int frame, int frames);
};

}  // namespace bkcontent
