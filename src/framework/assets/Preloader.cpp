/*
 * Reads assets into their libraries' caches, a slice per frame. load turns the given and the named
 * libraries into one queue; each update reads items until the frame's byte budget is spent,
 * reports progress and calls finish once the queue is used up. next_ is the first item not yet
 * read. Libraries have to be added before load, which builds the queue only once.
 */
#include "framework/assets/Preloader.h"

#include "framework/assets/Assets.h"
#include "framework/events/Event.h"
#include "framework/events/EventDispatcher.h"
#include "framework/events/ProgressEvent.h"

namespace fw {

Preloader::Preloader(std::shared_ptr<EventDispatcher> display) : display_(std::move(display)) {}

Preloader::Preloader(DisplayMaker makeDisplay) : makeDisplay_(std::move(makeDisplay)) {}

void Preloader::addLibrary(const AssetLibraryPtr& library) {
    if (library) libraries_.push_back(library);
}

void Preloader::addLibraryName(const std::string& name) {
    libraryNames_.push_back(name);
}

void Preloader::setDisplayHooks(DisplayHook show, DisplayHook hide) {
    show_ = std::move(show);
    hide_ = std::move(hide);
}

void Preloader::load() {
    if (started_) return;
    for (const std::string& name : libraryNames_) libraries_.push_back(Assets::loadLibrary(name));
    libraryNames_.clear();
    for (const AssetLibraryPtr& lib : libraries_) {
        for (const auto& e : lib->manifest().assets) {
            // The library's preload map decides, not e.preload, so marks changed since the library
            // was built count.
            if (!lib->preload()->get(e.id).toBool()) continue;
            queue_.push_back(Item{lib, e.id, static_cast<double>(e.size)});
            bytesTotal_ += static_cast<double>(e.size);
        }
        // Ids marked by hand that the manifest lacks are read (and traced) too.
        for (const auto& key : lib->preload()->keys()) {
            // Size 0 keeps these ids out of the byte totals and the budget.
            if (!lib->exists(key.toString()) && lib->preload()->get(key).toBool()) queue_.push_back(Item{lib, key.toString(), 0});
        }
    }
    started_ = true;
    if (display_ && show_) show_(display_);
}

void Preloader::update() {
    if (!started_ || complete_) return;
    double budget = bytesPerFrame_;
    bool any = false;
    // The first item is read whatever its size. With a budget of 4 MB and files of 3, 2 and 1 MB,
    // the first two are read, leaving -1 MB, and the third waits for the next frame.
    while (next_ < queue_.size() && (!any || budget > 0)) {
        Item& item = queue_[next_++];
        // The result is not looked at: an unreadable asset still counts as progress and does not
        // hold up the queue.
        item.library->cache(item.id);
        bytesLoaded_ += item.size;
        budget -= item.size;
        any = true;
    }
    if (next_ < queue_.size() && !display_ && makeDisplay_) {
        display_ = makeDisplay_();
        // Cleared so that the maker runs at most once, even if it gave null.
        makeDisplay_ = nullptr;
        if (display_ && show_) show_(display_);
    }
    if (any && display_) display_->dispatchEvent(std::make_shared<ProgressEvent>(ProgressEvent::PROGRESS, false, false, bytesLoaded_, bytesTotal_));
    if (next_ >= queue_.size()) finish();
}

void Preloader::finish() {
    // Set before the events go out, so a handler that calls update again returns at once.
    complete_ = true;
    if (display_) {
        display_->dispatchEvent(std::make_shared<Event>(Event::COMPLETE));
        if (hide_) hide_(display_);
    }
    onComplete.dispatch();
}

}  // namespace fw
