/*
 * Reads a background record into local values and builds the model last, because the velocities
 * decide its class. read casts the view unchecked, so the type name must have passed accepts.
 */
#include "com/tessary/io/BackgroundReader.h"

#include "com/tessary/io/tdx/TdxBackground.h"
#include "com/tessary/models/background/ScrollingBackground.h"

namespace com::tessary::io {

using tdx::TdxBackground;

bool BackgroundReader::accepts(const std::string& typeName) const {
    return typeName == TdxBackground::TDX_BACKGROUND->getName();
}

models::ResourcePtr BackgroundReader::read(::tdx::core::TdxObject& view) {
    auto& v = static_cast<TdxBackground&>(view);
    double vx = v.getXVelocity(), vy = v.getYVelocity();
    double px = v.getXParallaxFactor(), py = v.getYParallaxFactor();
    std::vector<int> durations;
    // Without frames the duration list is not asked for and the vector stays empty. With frames,
    // the list's own length sets how many are read.
    if (v.getNumFrames() > 0) {
        auto& d = v.getDurations();
        for (int i = 0, n = d.length(); i < n; ++i) durations.push_back(d.readInt());
    }
    bool repeats = v.getRepeats();
    // Both must be exactly 0: velocities 0 and 0.5 already give a scrolling background.
    if (vx == 0 && vy == 0)
        return std::make_shared<models::background::ImageBackground>(v.getId(), v.getAtlasID(), v.getName(),
                                                                     std::move(durations), px, py, repeats);
    return std::make_shared<models::background::ScrollingBackground>(v.getId(), v.getAtlasID(), v.getName(),
                                                                     std::move(durations), px, py, repeats, vx, vy);
}

}  // namespace com::tessary::io
