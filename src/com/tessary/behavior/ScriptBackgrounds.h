#pragma once
// The scripts' background functions: adding background layers made from a
// background resource or an image, switching what they show, removing and
// scrolling them, and the colour or gradient behind everything. Layers of
// another kind are ignored. Script's statics of the same names forward here.

#include <memory>
#include <optional>
#include <string>

namespace rt {
template <class C>
class ClassBuilder;
}

namespace fw {
class BitmapData;
}

namespace com::tessary::models::scene::layers {
class RegularLayer;
}

namespace com::tessary::behavior {

class Script;

class ScriptBackgrounds {
public:
    using LayerPtr = std::shared_ptr<models::scene::layers::RegularLayer>;
    using ImagePtr = std::shared_ptr<fw::BitmapData>;

    ScriptBackgrounds() = delete;

    // Adds these functions to Script's statics by name.
    static void declareStatics(rt::ClassBuilder<Script>& table);

    // A new background layer with the next free layer ID, no scrolling with
    // the camera, inserted at `order`. A name the content registry does not
    // know (it traces it) adds nothing.
    static void addBackground(const std::string& backgroundName, const std::string& layerName, int order);
    // The same showing `img`, repeated when `tiled`.
    static void addBackgroundFromImage(const ImagePtr& img, bool tiled, const std::string& layerName, int order);
    // Only an image background resource goes into a background layer.
    static void changeBackground(const LayerPtr& layer, const std::string& newBackName);
    static void changeBackgroundImage(const LayerPtr& layer, const ImagePtr& img);
    static void removeBackground(const LayerPtr& layer);
    // A null layer: every background layer of the engine, in its order.
    static void setScrollSpeedForBackground(const LayerPtr& layer, double xSpeed, double ySpeed);
    // Clears the colour layer; -2 leaves it empty, -1 is white. With a
    // second colour other than -2: a gradient from the first at the top.
    static void setColorBackground(int color, std::optional<int> color2);

    static constexpr int NO_COLOR = -2;
};

}  // namespace com::tessary::behavior
