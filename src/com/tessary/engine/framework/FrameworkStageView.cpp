/*
 * Connects plain engine callbacks to framework events by wrapping each one in a runtime closure.
 * The closure is kept in handlers_ under its event type, because removal has to hand back the same
 * function object that was added. fromWindow decides for both adding and removing whether the
 * window's signals or the stage is used, so the two stay matched. The window is held weakly and
 * locked at each use.
 */
#include "com/tessary/engine/framework/FrameworkStageView.h"

#include "framework/app/Window.h"
#include "framework/display/Stage.h"
#include "runtime/Function.h"

namespace com::tessary::engine {

namespace {
bool fromWindow(const std::string& type) { return type == "restore" || type == "fullscreen"; }
}  // namespace

FrameworkStageView::FrameworkStageView(std::shared_ptr<fw::Stage> stage, std::shared_ptr<fw::Window> window)
    : stage_(std::move(stage)), window_(window) {}

// Detaches what is still registered, so the stage and window do not call handlers after this view
// is gone. The loop ends because each removal erases its map entry first.
FrameworkStageView::~FrameworkStageView() {
    while (!handlers_.empty()) removeEventListener(handlers_.begin()->first);
}

void FrameworkStageView::addEventListener(const std::string& type, std::function<void()> handler) {
    // Drops the earlier handler first; otherwise it would stay attached with no record left to
    // remove it by.
    removeEventListener(type);
    auto fn = rt::makeClosure("engine." + type, 1, [handler = std::move(handler)](std::vector<rt::Dynamic>&) {
        handler();
        return rt::Dynamic();
    });
    if (fromWindow(type)) {
        auto window = window_.lock();
        // With the window gone nothing is recorded, and the earlier handler has already been
        // removed.
        if (!window) return;
        (type == "restore" ? window->onRestore : window->onFullscreen).add(fn);
    } else if (stage_) {
        stage_->addEventListener(type, fn);
    }
    handlers_[type] = fn;
}

std::shared_ptr<fw::RenderContext> FrameworkStageView::renderContext() const {
    auto window = window_.lock();
    return window ? window->get_context() : nullptr;
}

void FrameworkStageView::removeEventListener(const std::string& name) {
    // A copy: `name` may be the key erased below.
    const std::string type = name;
    auto it = handlers_.find(type);
    if (it == handlers_.end()) return;
    auto fn = it->second;
    // The entry goes even if the window has expired, when there is nothing left to detach from.
    handlers_.erase(it);
    if (fromWindow(type)) {
        if (auto window = window_.lock()) (type == "restore" ? window->onRestore : window->onFullscreen).remove(fn);
    } else if (stage_) {
        stage_->removeEventListener(type, fn);
    }
}

int FrameworkStageView::stageWidth() const { return stage_ ? stage_->get_stageWidth() : 0; }

int FrameworkStageView::stageHeight() const { return stage_ ? stage_->get_stageHeight() : 0; }

bool FrameworkStageView::windowFullScreen() const {
    auto window = window_.lock();
    return window && window->fullscreen();
}

void FrameworkStageView::markWindowFullScreen() {
    if (auto window = window_.lock()) window->markFullscreen();
}

void FrameworkStageView::addChild(const std::shared_ptr<fw::DisplayObject>& child) {
    if (stage_ && child) stage_->addChild(child);
}

void FrameworkStageView::removeChild(const std::shared_ptr<fw::DisplayObject>& child) {
    // The parent check makes removing an object that sits elsewhere, or nowhere, a no-op.
    if (stage_ && child && child->get_parent().get() == stage_.get()) stage_->removeChild(child);
}

}  // namespace com::tessary::engine
