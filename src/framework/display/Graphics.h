#pragma once
// Vector drawing recorded as a list of commands. The list is turned into
// triangles once per change (see GraphicsTessellator), not once per frame.

#include "framework/display/BitmapData.h"
#include "framework/geom/Matrix.h"
#include "runtime/Array.h"
#include "runtime/Object.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class DisplayObject;

struct Bounds;
struct TessellatedGraphics;

// How a region is filled. A gradient carries its colour ramp as a 256×1
// image, mapped across gradient space (-819.2 to 819.2) by `matrix`.
struct GraphicsFill {
    enum class Type { Solid, Bitmap, Gradient };
    Type type = Type::Solid;
    std::uint32_t color = 0;
    double alpha = 1;
    BitmapDataPtr bitmap;
    // Bitmap pixel space to shape space.
    Matrix matrix;
    bool repeat = true;
    bool smooth = false;
};

struct GraphicsCommand {
    enum class Kind { BeginFill, EndFill, LineStyle, MoveTo, LineTo, CurveTo, DrawRect, DrawRoundRect, DrawCircle, DrawEllipse };
    explicit GraphicsCommand(Kind k, std::initializer_list<double> values = {}) : kind(k) {
        int i = 0;
        for (double x : values) {
            if (i < 6) v[i++] = x;
        }
    }
    Kind kind;
    double v[6] = {0, 0, 0, 0, 0, 0};
    // BeginFill only.
    std::shared_ptr<const GraphicsFill> fill;
    // LineStyle: v[0] thickness (NaN: no line), color in `rgb`, v[1] alpha.
    std::uint32_t rgb = 0;
};

class Graphics : public rt::Object {
public:
    static inline const std::string LINEAR = "linear";
    static inline const std::string RADIAL = "radial";
    static inline const std::string PAD = "pad";

    Graphics();
    ~Graphics() override;

    // Drops every command, the line style and an open fill.
    void clear();
    void beginFill(std::uint32_t rgb = 0, double alpha = 1);
    // A null matrix puts bitmap pixel (x, y) at shape point (x, y).
    void beginBitmapFill(const BitmapDataPtr& bitmap, const MatrixPtr& matrix = nullptr, bool repeat = true, bool smooth = false);
    // Linear gradients; alphas above 1 count as opaque, ratios run 0-255.
    void beginGradientFill(const std::string& type, const rt::ArrayPtr& colors, const rt::ArrayPtr& alphas, const rt::ArrayPtr& ratios,
                           const MatrixPtr& matrix = nullptr, const std::string& spreadMethod = "pad");
    void endFill();
    // No thickness (NaN) means no outline.
    void lineStyle(double thickness, std::uint32_t rgb = 0, double alpha = 1);
    void lineStyleNone();
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double cx, double cy, double ax, double ay);
    void drawRect(double x, double y, double w, double h);
    // The corner ellipse is ellipseW × ellipseH (ellipseH = ellipseW when NaN).
    void drawRoundRect(double x, double y, double w, double h, double ellipseW, double ellipseH);
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double w, double h);

    // By-name forms, where a missing argument arrives as null: alpha 1, and
    // lineStyle without a thickness means no outline.
    void beginFillByName(const rt::Dynamic& rgb, const rt::Dynamic& alpha);
    void lineStyleByName(const rt::Dynamic& thickness, const rt::Dynamic& rgb, const rt::Dynamic& alpha);
    void drawRoundRectByName(double x, double y, double w, double h, double ellipseW, const rt::Dynamic& ellipseH);

    const std::vector<GraphicsCommand>& commands() const { return commands_; }
    std::uint64_t version() const { return version_; }
    bool isEmpty() const { return commands_.empty(); }
    // Triangles of the current commands, remade only after a change.
    const TessellatedGraphics& tessellated() const;
    void bounds(Bounds& out, bool withStrokes) const;
    // The object showing this drawing, told of each change; it clears
    // itself when it goes.
    void setOwner(DisplayObject* owner) { owner_ = owner; }

private:
    void push(GraphicsCommand c);
    void changed();

    std::vector<GraphicsCommand> commands_;
    std::uint64_t version_ = 0;
    mutable std::unique_ptr<TessellatedGraphics> cache_;
    mutable std::uint64_t cacheVersion_ = ~0ull;
    DisplayObject* owner_ = nullptr;
};

}  // namespace fw
