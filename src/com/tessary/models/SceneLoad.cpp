// Reading a scene's data file and tile-layer file: the order of load, the
// tile layers, scene layers and colour background, joints and atlases.
#include "com/tessary/models/Scene.h"

#include "com/tessary/Data.h"
#include "com/tessary/behavior/BehaviorInstance.h"
#include "com/tessary/engine/AnimatedTile.h"
#include "com/tessary/engine/CollisionGrid.h"
#include "com/tessary/graphics/BlendModes.h"
#include "com/tessary/io/AttributeValues.h"
#include "com/tessary/io/TileLayerFile.h"
#include "com/tessary/io/tdx/Typedefs.h"
#include "com/tessary/io/tdx/scene/TdxScene.h"
#include "com/tessary/io/tdx/scene/layers/TdxColorBackground.h"
#include "com/tessary/io/tdx/scene/layers/TdxGradientBackground.h"
#include "com/tessary/io/tdx/scene/layers/TdxImageBackground.h"
#include "com/tessary/io/tdx/scene/layers/TdxInteractiveLayer.h"
#include "com/tessary/io/tdx/scene/layers/TdxLayer.h"
#include "com/tessary/io/tdx/scene/physics/TdxHingeJoint.h"
#include "com/tessary/io/tdx/scene/physics/TdxJoint.h"
#include "com/tessary/io/tdx/scene/physics/TdxSlidingJoint.h"
#include "com/tessary/io/tdx/scene/physics/TdxStickJoint.h"
#include "com/tessary/models/Atlas.h"
#include "com/tessary/models/Background.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/background/ColorBackground.h"
#include "com/tessary/models/background/GradientBackground.h"
#include "com/tessary/models/collision/Grid.h"
#include "com/tessary/models/physics/JointDefinition.h"
#include "com/tessary/models/scene/Layer.h"
#include "com/tessary/models/scene/Tile.h"
#include "com/tessary/models/scene/TileLayer.h"
#include "com/tessary/models/scene/Tileset.h"
#include "com/tessary/models/scene/layers/BackgroundLayer.h"
#include "runtime/Map.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"
#include "tdx/io/TdxDynamicList.h"
#include "tdx/io/TdxIntList.h"
#include "tdx/io/TdxReader.h"

#include <algorithm>

namespace com::tessary::models {

namespace {
constexpr const char* kClass = "com.tessary.models.Scene";
using namespace io::tdx::scene;
using namespace io::tdx::scene::layers;
using namespace io::tdx::scene::physics;
}  // namespace

std::string Scene::dataPath() const { return "assets/data/scene-" + std::to_string(ID) + ".tdx"; }
std::string Scene::tilePath() const { return "assets/data/scene-" + std::to_string(ID) + ".scn"; }

// Partial tiles at the right edge are cut off: a scene 650 wide with tiles of 32 has 20 columns,
// not 21. The test for zero keeps the division valid before any sizes are read.
int Scene::gridColumns() const { return tileWidth > 0 ? static_cast<int>(static_cast<double>(sceneWidth) / tileWidth) : 0; }
int Scene::gridRows() const { return tileHeight > 0 ? static_cast<int>(static_cast<double>(sceneHeight) / tileHeight) : 0; }

// The product is taken in 64 bits, since 100000 x 100000 cells would overflow an int. Exactly 1024
// x 1024 cells still pass. A scene smaller than one tile passes too, with a grid of 0 cells.
bool Scene::sizesUsable() const {
    if (sceneWidth <= 0 || sceneHeight <= 0 || tileWidth <= 0 || tileHeight <= 0) return false;
    return static_cast<long long>(gridColumns()) * gridRows() <= MAX_GRID_CELLS;
}

// Old content is dropped first, so each failing return leaves the content fields empty. The sizes
// must be read and checked before any reader that makes grids from them.
bool Scene::load() {
    unload();
    const std::string path = dataPath();
    auto bytes = Data::bytesOf(path);
    if (!bytes) {
        RT_TRACE(kClass, "Scene " + std::to_string(ID) + " cannot be loaded: " + path + " is missing.");
        return false;
    }
    try {
        // The reader lives only while the scene is read.
        auto reader = std::make_shared<::tdx::io::TdxReader>(io::tdx::Typedefs::get(), false, true);
        reader->readData(bytes);
        // The cast gives null when the root is of another type. Nothing has been filled at that
        // point, so no unload is needed.
        auto s = reader->getRoot().as<TdxScene>();
        if (!s) {
            RT_TRACE(kClass, "Scene " + std::to_string(ID) + " cannot be loaded: " + path + " holds no scene record.");
            return false;
        }
        const int depth = s->getDepth();
        sceneWidth = s->getWidth();
        sceneHeight = s->getHeight();
        tileWidth = s->getTileWidth();
        tileHeight = s->getTileHeight();
        gravityX = s->getGravityX();
        gravityY = s->getGravityY();
        // makeGrid and makeTileLayer rely on this check: past it the tile sizes are positive and
        // one grid is within MAX_GRID_CELLS.
        if (!sizesUsable()) {
            RT_TRACE(kClass, "Scene " + std::to_string(ID) + " cannot be loaded: " + path + " gives the sizes " +
                                 std::to_string(sceneWidth) + " x " + std::to_string(sceneHeight) + " with tiles of " +
                                 std::to_string(tileWidth) + " x " + std::to_string(tileHeight) + " (at most " +
                                 std::to_string(MAX_GRID_CELLS) + " cells).");
            unload();
            return false;
        }
        animatedTiles.clear();
        // The count is for one load. Without the reset, each new visit to the scene would add to
        // it until the limit refused a good file.
        cellsMade_ = 0;
        actors = readActors(s->getActorInstances());
        behaviorValues = io::AttributeValues::readBehaviors(s->getSnippets());
        // An event snippet is added as one more behavior, keyed by its ID as text and with no
        // attribute values. An ID of -1 or less means there is none.
        if (const int eventSnippetID = s->getEventSnippetID(); eventSnippetID > -1)
            behaviorValues->set(std::to_string(eventSnippetID),
                                std::make_shared<behavior::BehaviorInstance>(eventSnippetID, rt::Map::make()));
        joints = readJoints(s->getJoints());
        regions = readRegions(s->getRegions());
        terrainRegions = readTerrainRegions(s->getTerrainRegions());
        wireframes = readWireframes(s->getTerrain());
        // The raw tile layers come first because readAllLayers looks them up by ID. A missing tile
        // file gives an empty table, never null, so the dereference below holds and the scene
        // still loads with empty tile layers.
        auto rawLayers = readRawLayers(Data::bytesOf(tilePath()), depth);
        layers = readAllLayers(s->getLayers(), *rawLayers);
        retainsAtlases = s->getRetainAtlases();
        // A scene that retains its atlases lists none of its own.
        atlases = retainsAtlases ? std::vector<int>() : readAtlases(s->getAtlasMembers());
    } catch (const rt::ScriptError& e) {
        // A ScriptError from any reader that gets this far, such as the cell limit of
        // makeTileLayer, ends here. Fields filled before it are dropped, so a scene is never left
        // half loaded.
        RT_TRACE(kClass, "Scene " + std::to_string(ID) + " cannot be loaded: " + path + ": " + e.what());
        unload();
        return false;
    }
    return true;
}

// Also run at the start of load and after a failure, so it must cope with fields that are already
// empty. Releasing a pointer here frees its content only if nobody else still holds it. cellsMade_
// is left to load, which resets it before reading.
void Scene::unload() {
    colorBackground = nullptr;
    actors = nullptr;
    behaviorValues = nullptr;
    layers = nullptr;
    wireframes = nullptr;
    joints = nullptr;
    regions = nullptr;
    terrainRegions = nullptr;
    animatedTiles.clear();
}

// ---- the tile-layer file ----

// The sizes were checked on load, so the grid does not refuse them.
std::shared_ptr<engine::CollisionGrid> Scene::makeGrid() const {
    return std::make_shared<collision::Grid>(sceneWidth, sceneHeight, tileWidth, tileHeight);
}

// The cells are counted before the layer is allocated, so the limit stops the memory from being
// taken at all. Sixteen layers of 1024 x 1024 reach the limit exactly and pass; one more raises
// the error. The scene must be owned by a shared_ptr, or shared_from_this throws.
std::shared_ptr<scene::TileLayer> Scene::makeTileLayer(int layerID, int zOrder) {
    cellsMade_ += static_cast<long long>(gridColumns()) * gridRows();
    if (cellsMade_ > MAX_SCENE_CELLS)
        throw rt::ScriptError("its tile layers would hold more than " + std::to_string(MAX_SCENE_CELLS) + " cells");
    auto self = std::static_pointer_cast<engine::SceneModel>(shared_from_this());
    return std::make_shared<scene::TileLayer>(layerID, zOrder, self, gridColumns(), gridRows());
}

std::shared_ptr<scene::TileLayer> Scene::readRawLayer(int layerID, int zOrder) {
    auto layer = makeTileLayer(layerID, zOrder);
    // Every tile layer of the file gets a grid, in both physics modes.
    layer->grid = makeGrid();
    return layer;
}

namespace {

// Fills the tile layers of the file's blocks, one run at a time.
class RawLayerFiller final : public io::TileLayerFile::Visitor {
public:
    // Making a layer is handed in as a function because readRawLayer is private to Scene. The
    // filler keeps references to the scene and the result, so both must outlive it. The grid size
    // is taken once, here, and must not change during the reading.
    RawLayerFiller(Scene& scene, Scene::RawLayers& result, std::function<std::shared_ptr<scene::TileLayer>(int, int)> make)
        : scene_(scene), result_(result), make_(std::move(make)), cols_(scene.gridColumns()), rows_(scene.gridRows()) {}

    void block(int layerID, int zOrder) override {
        layer_ = make_(layerID, zOrder);
        // Entered at once: a block cut short keeps the cells read before.
        result_.set(layerID, layer_);
        // Each block starts again at the top-left cell; the runs inside it carry on from where the
        // one before stopped.
        col_ = row_ = 0;
    }

    // Fills cells from left to right and wraps to the next row. With 5 columns and the cursor at
    // row 0, column 3, a run of 4 fills columns 3 and 4 of row 0 and columns 0 and 1 of row 1. A
    // run without a usable tile still moves the cursor, so the cells after it keep their places.
    void run(const io::TileLayerFile::Run& run) override {
        // A grid too small for one tile holds no cell.
        if (cols_ <= 0 || rows_ <= 0) return;
        // Looked up once per run.
        std::shared_ptr<scene::Tileset> tileset;
        // A resource that is missing or not a tileset also ends up as null, and the run is then
        // written as cells without a tile.
        if (run.tilesetID != -1) tileset = std::dynamic_pointer_cast<scene::Tileset>(Data::get()->resource(run.tilesetID));
        // Negative values are folded back: -1 gives 0 and -4 gives 3. Adding 1 before the sign
        // change keeps even the lowest int in range.
        const int index = run.index < 0 ? -(run.index + 1) : run.index;
        std::shared_ptr<scene::Tile> tile;
        // A tile ID outside the tileset leaves the tile null, so the vector is never read out of
        // bounds.
        if (tileset && run.tileID >= 0 && run.tileID < static_cast<int>(tileset->tiles.size()))
            tile = tileset->tiles[static_cast<std::size_t>(run.tileID)];
        // Cells past the last row are ignored, so the run stops there.
        for (int k = 0; k < run.count && row_ < rows_; ++k) {
            // The layer takes row then column, but the collision grid below takes column then row.
            // Swapping either would mirror the map or run out of bounds on a grid that is not
            // square.
            layer_->setTileAt(row_, col_, tile, false);
            if (tile) {
                layer_->autotileData[static_cast<std::size_t>(row_)][static_cast<std::size_t>(col_)] = index;
                // Only tiles with a collision shape ID mark the grid; the others are drawn but
                // leave the cell open.
                if (tile->collisionID >= 0 && layer_->grid) layer_->grid->setTile(col_, row_, true);
                // More than one duration makes a tile animated. It is listed once for the whole
                // scene, however many cells and layers show it, because all those cells share the
                // same tile object.
                if (tile->durations.size() > 1 && std::find(scene_.animatedTiles.begin(), scene_.animatedTiles.end(), tile) ==
                                                      scene_.animatedTiles.end())
                    scene_.animatedTiles.push_back(tile);
            }
            if (++col_ >= cols_) {
                col_ = 0;
                ++row_;
            }
        }
    }

private:
    Scene& scene_;
    Scene::RawLayers& result_;
    std::function<std::shared_ptr<scene::TileLayer>(int, int)> make_;
    std::shared_ptr<scene::TileLayer> layer_;
    int cols_, rows_;
    int col_ = 0, row_ = 0;
};

}  // namespace

// Always returns a table. A fault in the file is traced but does not fail the load: layers entered
// before it stay, including the one being filled. count is the number of layers the scene record
// gives.
std::shared_ptr<Scene::RawLayers> Scene::readRawLayers(const std::shared_ptr<const ::tdx::io::ByteBuffer>& bytes, int count) {
    auto result = std::make_shared<RawLayers>(16);
    if (!bytes) return result;
    RawLayerFiller filler(*this, *result, [this](int layerID, int zOrder) { return readRawLayer(layerID, zOrder); });
    if (auto fault = io::TileLayerFile::read(bytes->bytes(), bytes->length(), count, filler))
        RT_TRACE(kClass, tilePath() + ": " + *fault + "; the tile layers after it are not read.");
    return result;
}

// ---- layers ----

rt::ObjectPtr Scene::readColorBackground(const rt::Dynamic& record) {
    // The record's type picks the background class; the two are tried in turn.
    if (auto c = record.as<TdxColorBackground>()) return std::make_shared<background::ColorBackground>(c->getColor());
    if (auto g = record.as<TdxGradientBackground>())
        return std::make_shared<background::GradientBackground>(g->getColor1(), g->getColor2());
    return nullptr;
}

std::shared_ptr<engine::SceneModel::LayerTable> Scene::readAllLayers(::tdx::io::TdxDynamicList& list, RawLayers& rawLayers) {
    auto result = std::make_shared<LayerTable>(16);
    const int n = list.length();
    for (int i = 0; i < n; ++i) {
        // Reading takes the next record from the list, so it must happen once per pass, even for a
        // record that is then skipped.
        rt::Dynamic v = list.readObject();
        // Backgrounds of one colour or a gradient are not layers: they go into the colorBackground
        // field and not into the table. If there are several, the last one stays.
        if (v.as<TdxColorBackground>() || v.as<TdxGradientBackground>()) {
            colorBackground = readColorBackground(v);
            continue;
        }
        auto l = v.as<TdxLayer>();
        if (!l) continue;
        // `visible` and `locked` change nothing: a hidden or locked layer is
        // built and shown like any other.
        const int id = l->getId();
        const std::string layerName = l->getName();
        const int order = l->getOrder();
        const double scrollFactorX = l->getScrollFactorX();
        const double scrollFactorY = l->getScrollFactorY();
        // The record gives percent, the layer wants a fraction: 50 becomes 0.5. Dividing by 100.0
        // and not 100 keeps the fraction for a whole number.
        const double opacity = l->getOpacity() / 100.0;
        const rt::Dynamic blendMode = graphics::BlendModes::get(l->getBlendmode());
        if (v.as<TdxInteractiveLayer>()) {
            // The tiles come from the block with the same ID in the tile file. Without one, an
            // empty tile layer is made, which counts against the cell limit too but gets no
            // collision grid here. Tile layers that no record asks for do not enter the result.
            auto tiles = rawLayers.get(id);
            if (!tiles) tiles = makeTileLayer(id, order);
            tiles->set_name(layerName);
            result->set(id, std::make_shared<scene::Layer>(id, layerName, order, scrollFactorX, scrollFactorY, opacity, blendMode, tiles));
        } else if (auto b = v.as<TdxImageBackground>()) {
            result->set(id, std::make_shared<scene::layers::BackgroundLayer>(id, layerName, order, scrollFactorX, scrollFactorY, opacity,
                                                                             blendMode, b->getResourceID(), b->getCustomScroll()));
        }
    }
    return result;
}

// ---- joints and atlases ----

rt::MapPtr Scene::readJoints(::tdx::io::TdxDynamicList& list) {
    // Keyed by the joint's own ID, not by its place in the list. Records of an unknown type come
    // back as null and are left out, so one of them does not fail the scene.
    auto result = rt::Map::make(rt::Map::KeyKind::Int);
    const int n = list.length();
    for (int i = 0; i < n; ++i)
        if (auto d = readJoint(list.readObject())) result->set(d->ID, d);
    return result;
}

std::shared_ptr<physics::JointDefinition> Scene::readJoint(const rt::Dynamic& record) {
    using physics::JointDefinition;
    // The shared fields at the end are read through j, so each type accepted below must also be a
    // TdxJoint. For any other record j may be null, but the last branch returns before it is used.
    auto j = record.as<TdxJoint>();
    std::shared_ptr<JointDefinition> d;
    if (auto stick = record.as<TdxStickJoint>()) {
        d = std::make_shared<JointDefinition>(JointDefinition::DISTANCE);
        d->dampingRatio = stick->getDamping();
        d->frequencyHz = stick->getFrequency();
    } else if (auto hinge = record.as<TdxHingeJoint>()) {
        // Limits, torque and speed are copied as the record gives them; no units are converted
        // here.
        d = std::make_shared<JointDefinition>(JointDefinition::REVOLUTE);
        d->enableLimit = hinge->getLimit();
        d->enableMotor = hinge->getMotor();
        d->lowerAngle = hinge->getLower();
        d->upperAngle = hinge->getUpper();
        d->maxMotorTorque = hinge->getTorque();
        d->motorSpeed = hinge->getSpeed();
    } else if (auto sliding = record.as<TdxSlidingJoint>()) {
        // Unlike the hinge, this joint is limited by a distance and driven by a force, and it
        // needs the axis along which it slides.
        d = std::make_shared<JointDefinition>(JointDefinition::LINE);
        d->enableLimit = sliding->getLimit();
        d->enableMotor = sliding->getMotor();
        d->lowerTranslation = sliding->getLower();
        d->upperTranslation = sliding->getUpper();
        d->maxMotorForce = sliding->getForce();
        d->motorSpeed = sliding->getSpeed();
        d->localAxisAX = sliding->getX();
        d->localAxisAY = sliding->getY();
    } else {
        // The name stays "null" for a record that is not a Tdx object, so the trace can be written
        // without a type to ask.
        std::string typeName = "null";
        if (auto object = record.as<::tdx::core::TdxObject>()) typeName = object->getTdxType()->getName();
        RT_TRACE(kClass, "Error: unsuppported joint type: " + typeName);
        return nullptr;
    }
    d->ID = j->getId();
    d->actor1 = j->getActor1();
    d->actor2 = j->getActor2();
    d->collideConnected = j->getCollide();
    return d;
}

// Keeps only atlases that the game model knows and that are not shared by all scenes. If the list
// is 1, 2, 9, with 2 shared by all scenes and 9 unknown, the result is just 1.
std::vector<int> Scene::readAtlases(::tdx::io::TdxIntList& list) {
    std::vector<int> result;
    const auto& known = GameModel::get()->atlases;
    const int n = list.length();
    for (int i = 0; i < n; ++i) {
        // Read before the test so that a dropped ID is still taken off the list.
        const int id = list.readInt();
        auto it = known.find(id);
        if (it != known.end() && it->second && !it->second->allScenes) result.push_back(id);
    }
    return result;
}

// ---- the engine's view ----

void Scene::drawColorBackground(const std::shared_ptr<fw::Graphics>& graphics, int w, int h) {
    // Draws nothing when the scene has no colour background or there is no graphics to draw on.
    if (auto background = std::dynamic_pointer_cast<Background>(colorBackground); background && graphics)
        background->draw(graphics.get(), 0, 0, w, h);
}

// The tile objects belong to their tilesets and may outlive a visit to the scene, so frame and
// time are wound back here, or an animation would go on from where it last stopped. updateSource
// is set so that the first frame is picked up again.
std::vector<std::shared_ptr<engine::AnimatedTile>> Scene::resetAnimatedTiles() {
    std::vector<std::shared_ptr<engine::AnimatedTile>> result;
    result.reserve(animatedTiles.size());
    for (const auto& tile : animatedTiles) {
        tile->currFrame = 0;
        tile->currTime = 0;
        tile->updateSource = true;
        result.push_back(tile);
    }
    return result;
}

// The layer is returned and not entered in the layers table. It is made without makeTileLayer, so
// it does not count against the cell limit and cannot raise its error. It scrolls with the scene
// at factor 1 and is fully opaque.
std::shared_ptr<engine::SceneLayer> Scene::createDefaultLayer(int id) {
    auto self = std::static_pointer_cast<engine::SceneModel>(shared_from_this());
    auto tiles = std::make_shared<scene::TileLayer>(id, 0, self, gridColumns(), gridRows());
    return std::make_shared<scene::Layer>(id, "default", 0, 1.0, 1.0, 1.0, graphics::BlendModes::get("normal"), tiles);
}

}  // namespace com::tessary::models
