#pragma once
// Draws the physics world's shapes and joints into a display's graphics,
// as outlines (and fills at the fill alpha), scaled from metres to scaled
// pixels. The world draws through it while debug drawing is on; each frame
// starts on cleared graphics.

#include "runtime/Object.h"

#include <box2d/box2d.h>

#include <memory>

namespace fw {
class Graphics;
}

namespace com::tessary::engine {

class PhysicsDebugDraw final : public rt::Object, public b2Draw {
public:
    // Thickness in pixels, scale in scaled pixels per metre, alpha 0..1.
    PhysicsDebugDraw(std::shared_ptr<fw::Graphics> graphics, double lineThickness, double drawScale, double fillAlpha);

    void setDrawScale(double scale) { drawScale_ = scale; }
    double drawScale() const { return drawScale_; }
    // Empties the graphics: the start of a frame's drawing, and the scene's end.
    void clear();
    const std::shared_ptr<fw::Graphics>& graphics() const { return graphics_; }

    void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
    void DrawTransform(const b2Transform& xf) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;

private:
    void outline(const b2Vec2* vertices, int32 vertexCount, const b2Color& color, bool fill);

    std::shared_ptr<fw::Graphics> graphics_;
    double lineThickness_;
    double drawScale_;
    double fillAlpha_;
};

}  // namespace com::tessary::engine
