#pragma once
// An axis-aligned box fixed to its actor: offset (_x, _y) from the parent's
// collision box corner, size (_width, _height), in pixels.

#include "com/tessary/models/collision/Mask.h"

#include <memory>

namespace com::tessary::models::collision {

class Hitbox : public Mask {
public:
    static constexpr const char* CLASS_NAME = "com.tessary.models.collision.Hitbox";

    Hitbox(int width = 1, int height = 1, int x = 0, int y = 0, bool solid = true, int groupID = 0);

    // Without parent or list.
    std::shared_ptr<Hitbox> clone() const;

    bool collideMask(Mask& other) override;
    virtual bool collideHitbox(Hitbox& other);
    void update() override;

    int get_x() const { return _x; }
    int get_y() const { return _y; }
    int get_width() const { return _width; }
    int get_height() const { return _height; }
    // A change refreshes the list's bounds (or this mask, when it only has a
    // parent); returns the stored value.
    int set_x(int value);
    int set_y(int value);
    int set_width(int value);
    int set_height(int value);

    int _width = 1;
    int _height = 1;
    int _x = 0;
    int _y = 0;

protected:
    // This box in scene pixels.
    double boxX() const;
    double boxY() const;

private:
    int setSide(int& field, int value);
};

using HitboxPtr = std::shared_ptr<Hitbox>;

}  // namespace com::tessary::models::collision
