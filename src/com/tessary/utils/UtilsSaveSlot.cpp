// The save-slot functions and the file helpers of Utils.
#include "com/tessary/utils/Utils.h"

#include "com/tessary/Engine.h"
#include "com/tessary/engine/EngineWatcher.h"

#include "framework/assets/BitmapDataLoader.h"
#include "framework/display/Bitmap.h"
#include "framework/display/BitmapData.h"
#include "framework/storage/SharedObject.h"
#include "framework/system/FileSystem.h"
#include "framework/utils/Cloner.h"
#include "framework/utils/ByteArray.h"

#include "runtime/Function.h"
#include "runtime/Map.h"
#include "runtime/Record.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"

#include <exception>

namespace com::tessary::utils {

namespace {

// Moves values between live objects and named storage, and reads or writes whole files. Single
// fields are deep-copied through the shared cloner in both directions, while the map functions
// hand the stored values over as they are. Setting a field changes only the slot's memory;
// flushSharedObject is the step that writes it out, and saveMap ends by calling it. Outcomes go to
// an optional callback and, for flushes, to the engine's watcher when there is one.
constexpr const char* kClass = "com.tessary.utils.Utils";

void report(const rt::FunctionPtr& onComplete, bool ok) {
    if (onComplete) onComplete->call({ok});
}

}  // namespace

void Utils::saveToSharedObject(const std::shared_ptr<fw::SharedObject>& so, const std::string& name, const rt::Dynamic& value) {
    if (!so) throw rt::ScriptError("No save slot to store " + name + " in");
    // The copy cuts the link to the caller's object, so later changes to it don't alter the slot.
    // The cloner must be set before this runs.
    so->data()->setField(name, cloner->clone(value));
}

rt::Dynamic Utils::loadFromSharedObject(const std::shared_ptr<fw::SharedObject>& so, const std::string& name) {
    // A missing slot and a missing field both give null, so a caller can't tell either from a
    // stored null.
    if (!so || !so->data()->hasField(name)) return rt::Dynamic();
    return cloner->clone(so->data()->field(name));
}

void Utils::flushSharedObject(const std::shared_ptr<fw::SharedObject>& so, const rt::FunctionPtr& onComplete) {
    int status = 0;
    try {
        // Thrown inside the try so that a null slot takes the same path as a failed write: traced,
        // then onComplete(false). The watcher is skipped, as there is no name or data to pass.
        if (!so) throw rt::ScriptError("no save slot");
        status = so->flush(0);
    } catch (const std::exception& e) {
        const auto* script = dynamic_cast<const rt::ScriptError*>(&e);
        rt::trace("Error: Failed to flush save file: " + (script ? script->message() : std::string(e.what())),
                  rt::PosInfos{"Utils", __LINE__, kClass, "flushSharedObject"});
        if (auto* w = Engine::liveWatcher(); w && so) w->slotFlushed(so->name(), so->data(), false);
        report(onComplete, false);
        return;
    }
    // Placed after the try, so an exception from the watcher or the callback reaches the caller
    // instead of being reported as a failed flush.
    if (auto* w = Engine::liveWatcher()) w->slotFlushed(so->name(), so->data(), true);
    // With any other status the callback is not called at all.
    if (status == static_cast<int>(fw::SharedObjectFlushStatus::FLUSHED)) report(onComplete, true);
}

void Utils::saveMap(const rt::MapPtr& map, const std::string& fileName, const rt::FunctionPtr& onComplete) {
    auto so = fw::SharedObject::getLocal(fileName);
    if (map) {
        // Keys become text, so 5 and "5" share one field and the later one wins. Fields already
        // stored under other names stay.
        for (const auto& key : map->keys()) so->data()->setField(key.toString(), map->get(key));
    }
    flushSharedObject(so, onComplete);
}

void Utils::loadMap(const rt::MapPtr& map, const std::string& fileName, const rt::FunctionPtr& onComplete) {
    auto so = fw::SharedObject::getLocal(fileName);
    if (map) {
        // Entries of the map whose names are not in the storage are kept; equal names are
        // overwritten.
        for (const auto& [name, value] : so->data()->entries()) map->set(name, value);
    }
    report(onComplete, true);
}

std::string Utils::getConfigText(const std::string& path) {
    return fw::FileSystem::readText(path);
}

std::string Utils::loadText(const std::string& path) {
    return getConfigText(path);
}

std::shared_ptr<fw::ByteArray> Utils::getConfigBytes(const std::string& path) {
    return fw::FileSystem::readFile(path);
}

std::shared_ptr<fw::ByteArray> Utils::loadBytes(const std::string& path) {
    return getConfigBytes(path);
}

std::shared_ptr<fw::BitmapData> Utils::loadBitmapData(const std::string& path) {
    return fw::BitmapDataLoader::loadBitmapData(path);
}

std::shared_ptr<fw::Future> Utils::getConfigBitmap(const std::string& path) {
    return fw::BitmapDataLoader::loadFromFile(path)->then(
        [](const rt::Dynamic& image) -> rt::Dynamic { return std::make_shared<fw::Bitmap>(image.as<fw::BitmapData>()); });
}

void Utils::saveImage(const std::shared_ptr<fw::BitmapData>& bitmapData, const std::string& path) {
    // An image with no pixels has no PNG form; an empty file would read back
    // as no image at all, so refuse instead of writing one.
    std::vector<std::uint8_t> png = bitmapData ? bitmapData->encodePng() : std::vector<std::uint8_t>();
    // A null image arrives here as an empty buffer too. Throwing before the write leaves a file
    // already at the path untouched.
    if (png.empty()) throw rt::ScriptError("Cannot encode image for " + path);
    fw::FileSystem::writeFile(path, fw::ByteArray(std::move(png), path));
}

}  // namespace com::tessary::utils
