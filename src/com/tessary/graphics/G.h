#pragma once
// The drawing context handed to drawing listeners. Arguments are game
// units, scaled by scaleX/scaleY into screen pixels and placed from the
// origin (x, y), itself in screen pixels. In actor mode the camera is taken
// out of every drawing position unless the actor is on the HUD. Images and
// text keep their own pixel size; texts are rendered once into images kept
// in a process-wide cache that drops what was not drawn for five frames.

#include "com/tessary/engine/DrawingContext.h"
#include "com/tessary/graphics/TemporaryImage.h"
#include "framework/display/BitmapData.h"
#include "framework/geom/Matrix.h"
#include "framework/geom/Point.h"
#include "framework/geom/Rectangle.h"
#include "runtime/Array.h"
#include "runtime/Dynamic.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace com::tessary::models {
class Font;
}

namespace com::tessary::graphics {

class G : public engine::DrawingContext {
public:
    using FontPtr = std::shared_ptr<models::Font>;

    // Frames a rendered string lives after its last use.
    static constexpr int STRING_LIFETIME = 5;

    G();

    // Outlines in strokeColor when strokeSize is not 0; fills in fillColor.
    void drawLine(double x1, double y1, double x2, double y2);
    void drawRect(double rx, double ry, double w, double h);
    void fillRect(double rx, double ry, double w, double h);
    // The corner ellipse `arc` is not scaled.
    void drawRoundRect(double rx, double ry, double w, double h, double arc);
    void fillRoundRect(double rx, double ry, double w, double h, double arc);
    // The radius scales with scaleX alone.
    void drawCircle(double cx, double cy, double r);
    void fillCircle(double cx, double cy, double r);
    // A whole-pixel square of Engine::SCALE, never outlined.
    void fillPixel(double px, double py);

    // A polygon opens with begin*, takes its points and closes with
    // endDrawingPolygon; the camera shift of actor mode lasts from the
    // opening call to the closing one. Fewer than two points close nothing.
    void beginFillPolygon();
    void beginDrawPolygon();
    void addPointToPolygon(double px, double py);
    void endDrawingPolygon();
    // Around a listener's own calls on `graphics`: the camera shift and the
    // line style, then both undone.
    void startGraphics();
    void endGraphics();

    void translate(double dx, double dy);
    // In actor mode relative to the actor's corner, else to the screen.
    void moveTo(double mx, double my);
    void translateToActor(const engine::SceneActorPtr& a) override;
    void translateToScreen() override;

    // Null is ignored.
    void setFont(const FontPtr& f);
    void resetFont();
    // Scales with the screen's asset scale (Engine::SCALE, set before).
    void setAssetScale(double scale) override;
    void resetGraphicsSettings() override;
    // The alpha byte above the 24 colour bits, wrapping as 32 bits do.
    static int toARGB(int rgb, int a);

    // At the image's own pixel size; a non-zero angle (radians) turns the
    // whole image about its top-left corner at the drawing position.
    void drawImage(const fw::BitmapDataPtr& img, double ix, double iy, double angle = 0);
    // A font without glyphs raises the null reference error.
    void drawString(const std::string& text, double tx, double ty);
    std::string getCacheKey(const std::string& text, const FontPtr& f, double a) const;
    // Ages the string cache by one frame (and lets this context's scratch
    // images go once they sat unused a while).
    void visitStringCache() override;
    static void ageStringCache();
    static void resetStatics();

    static inline std::unordered_map<std::string, TemporaryImagePtr> drawnStringCache;
    static inline rt::Dynamic fontCache;

    FontPtr defaultFont;
    // `graphics` comes from the drawing context.
    double x = 0, y = 0;
    double scaleX = 1, scaleY = 1;
    double alpha = 1;
    // Kept for scripts; nothing here reads it.
    std::optional<int> blendMode;
    int strokeSize = 0;
    int fillColor = 0;
    int strokeColor = 0;
    // Null stands for the default font.
    FontPtr font;
    rt::Dynamic fontData;
    fw::MatrixPtr mtx = std::make_shared<fw::Matrix>();
    fw::RectanglePtr rect = std::make_shared<fw::Rectangle>();
    fw::RectanglePtr rect2 = std::make_shared<fw::Rectangle>();
    fw::PointPtr point = std::make_shared<fw::Point>();
    fw::PointPtr point2 = std::make_shared<fw::Point>();
    rt::ArrayPtr data;
    bool drawPoly = false;
    int pointCounter = 0;
    // The first polygon point, scaled, relative to the origin.
    double firstX = 0, firstY = 0;
    bool drawActor = false;
    engine::SceneActorPtr actor;

private:
    fw::Graphics& target() const;
    bool shiftsCamera() const;
    void shift();
    void unshift();
    void setLineStyle(fw::Graphics& g) const;
    void beginPolygon(bool outlineOnly);
    // Origin at the actor's drawing corner.
    void placeAtActor(const engine::SceneActor& a);
    template <class Shape>
    void stroked(bool fill, Shape&& shape);
    void buildKey(const std::string& text, const models::Font& f, double a, std::string& out) const;
    // `img` with every alpha scaled by `alpha`, in a scratch image.
    fw::BitmapDataPtr withAlpha(const fw::BitmapDataPtr& img);
    fw::BitmapDataPtr scratch(int w, int h, bool mask);

    // Scratch images of the alpha path. A target is handed on to
    // `graphics`, so it is reused only once nothing but the pool holds it.
    struct Scratch {
        fw::BitmapDataPtr image;
        bool mask = false;
        std::uint64_t lastUsed = 0;
    };
    std::vector<Scratch> scratch_;
    std::uint64_t frame_ = 0;
    std::string key_;
};

using GPtr = std::shared_ptr<G>;

}  // namespace com::tessary::graphics
