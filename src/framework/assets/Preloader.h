#pragma once
// Loads the assets the libraries mark for preloading over several frames
// behind a display object. Each frame it reads a slice of the files, sends
// "progress" (bytes by manifest size) to the display, and at the end sends
// "complete" to it, takes it away and raises onComplete. With nothing to
// load it completes in its first frame. A display given by a maker is made
// only when loading outlasts a frame (before that frame draws, with that
// frame's progress): a load that ends in its first frame never shows it.

#include "framework/app/Signal.h"
#include "framework/assets/AssetLibrary.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class EventDispatcher;

class Preloader {
public:
    // Called with the display when loading begins and ends (the application
    // puts it on top of the stage and takes it off again).
    using DisplayHook = std::function<void(const std::shared_ptr<EventDispatcher>&)>;

    using DisplayMaker = std::function<std::shared_ptr<EventDispatcher>()>;

    explicit Preloader(std::shared_ptr<EventDispatcher> display = nullptr);
    explicit Preloader(DisplayMaker makeDisplay);

    void addLibrary(const AssetLibraryPtr& library);
    // Reads and registers the library from Assets::libraryPaths when loading starts.
    void addLibraryName(const std::string& name);
    // Starts loading: registers named libraries (a missing or invalid manifest
    // raises a text error) and shows the display (one given made).
    void load();
    // One frame of loading; the application calls it each frame.
    void update();

    Signal onComplete;

    bool started() const { return started_; }
    bool complete() const { return complete_; }
    double bytesLoaded() const { return bytesLoaded_; }
    double bytesTotal() const { return bytesTotal_; }
    const std::shared_ptr<EventDispatcher>& display() const { return display_; }

    void setDisplayHooks(DisplayHook show, DisplayHook hide);
    // Bytes read per frame before the rest waits for the next frame (at
    // least one asset is read per frame).
    void setBytesPerFrame(double bytes) { bytesPerFrame_ = bytes; }

private:
    struct Item {
        AssetLibraryPtr library;
        std::string id;
        double size;
    };
    void finish();

    std::shared_ptr<EventDispatcher> display_;
    DisplayMaker makeDisplay_;
    std::vector<AssetLibraryPtr> libraries_;
    std::vector<std::string> libraryNames_;
    std::vector<Item> queue_;
    std::size_t next_ = 0;
    double bytesLoaded_ = 0;
    double bytesTotal_ = 0;
    double bytesPerFrame_ = 4.0 * 1024 * 1024;
    bool started_ = false;
    bool complete_ = false;
    DisplayHook show_;
    DisplayHook hide_;
};

}  // namespace fw
