/*
 * Turns Box2D's debug-draw callbacks into line and fill commands on a graphics object. Both
 * polygon callbacks share one outline routine, while circles and segments issue their own
 * commands. Positions and radii are multiplied by the draw scale on the way, but the line
 * thickness is passed on unscaled. With null graphics every call does nothing.
 */
#include "com/tessary/engine/box2d/PhysicsDebugDraw.h"

#include "framework/display/Graphics.h"

#include <algorithm>
#include <cstdint>

namespace com::tessary::engine {

namespace {

std::uint32_t rgbOf(const b2Color& c) {
    // Clamping keeps an out-of-range value from spilling into the neighbouring channel, and the
    // added 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
    auto channel = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    // Red 1, green 0.5 and blue 0 pack to 0xFF8000.
    return channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

}  // namespace

PhysicsDebugDraw::PhysicsDebugDraw(std::shared_ptr<fw::Graphics> graphics, double lineThickness, double drawScale, double fillAlpha)
    : graphics_(std::move(graphics)), lineThickness_(lineThickness), drawScale_(drawScale), fillAlpha_(fillAlpha) {
    SetFlags(e_shapeBit | e_jointBit);
}

void PhysicsDebugDraw::clear() {
    if (graphics_) graphics_->clear();
}

void PhysicsDebugDraw::outline(const b2Vec2* vertices, int32 vertexCount, const b2Color& color, bool fill) {
    // This also keeps vertices[0] from being read out of an empty array.
    if (!graphics_ || vertexCount < 2) return;
    graphics_->lineStyle(lineThickness_, rgbOf(color), 1);
    if (fill) graphics_->beginFill(rgbOf(color), fillAlpha_);
    graphics_->moveTo(vertices[0].x * drawScale_, vertices[0].y * drawScale_);
    for (int32 i = 1; i < vertexCount; ++i) graphics_->lineTo(vertices[i].x * drawScale_, vertices[i].y * drawScale_);
    // The loop leaves the shape open: four vertices give three lines there, and this fourth one
    // returns to the start.
    graphics_->lineTo(vertices[0].x * drawScale_, vertices[0].y * drawScale_);
    if (fill) graphics_->endFill();
}

void PhysicsDebugDraw::DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    outline(vertices, vertexCount, color, false);
}

void PhysicsDebugDraw::DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    outline(vertices, vertexCount, color, true);
}

void PhysicsDebugDraw::DrawCircle(const b2Vec2& center, float radius, const b2Color& color) {
    if (!graphics_) return;
    graphics_->lineStyle(lineThickness_, rgbOf(color), 1);
    graphics_->drawCircle(center.x * drawScale_, center.y * drawScale_, radius * drawScale_);
}

void PhysicsDebugDraw::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) {
    if (!graphics_) return;
    graphics_->lineStyle(lineThickness_, rgbOf(color), 1);
    graphics_->beginFill(rgbOf(color), fillAlpha_);
    graphics_->drawCircle(center.x * drawScale_, center.y * drawScale_, radius * drawScale_);
    graphics_->endFill();
    // Box2D passes a unit axis that turns with the body, so this line from centre to rim shows the
    // circle's rotation. It comes after endFill to stay out of the fill.
    const b2Vec2 end = center + radius * axis;
    graphics_->moveTo(center.x * drawScale_, center.y * drawScale_);
    graphics_->lineTo(end.x * drawScale_, end.y * drawScale_);
}

void PhysicsDebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) {
    if (!graphics_) return;
    graphics_->lineStyle(lineThickness_, rgbOf(color), 1);
    graphics_->moveTo(p1.x * drawScale_, p1.y * drawScale_);
    graphics_->lineTo(p2.x * drawScale_, p2.y * drawScale_);
}

// Only shapes and joints are drawn.
void PhysicsDebugDraw::DrawTransform(const b2Transform&) {}
// Both are pure virtual in b2Draw, so they need bodies even when empty.
void PhysicsDebugDraw::DrawPoint(const b2Vec2&, float, const b2Color&) {}

}  // namespace com::tessary::engine
