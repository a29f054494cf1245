#pragma once
// The program's way in: reads the configuration, builds the application and
// its window, hands the asset library to the preloader behind the loading
// screen, runs the event loop, and reloads the whole game on request.

#include "runtime/Array.h"
#include "runtime/Object.h"
#include "runtime/Record.h"

#include <memory>

namespace fw {
class Application;
class Preloader;
}  // namespace fw

class Universal;

class ApplicationMain final : public rt::Object {
public:
    static inline std::shared_ptr<fw::Application> app;
    static inline std::shared_ptr<Universal> universal;
    // Called at the start of every reload, in order.
    static inline rt::ArrayPtr reloadListeners = rt::Array::make();
    // The event loop's result: the process exit code.
    static inline int exitCode = 0;

    static void main();
    // Returns once the event loop has ended.
    static void create(const rt::RecordPtr& config);
    static void reloadGame();

    static rt::RecordPtr windowConfig();
    static rt::RecordPtr applicationConfig();
    // Reads "config/preloadPaths.txt" and marks its ids, with IMG_BASE
    // replaced, for preloading in every library handed over as an object.
    static void markPreloadPaths();
    // Lets go of the engine, the root sprite and the application, in that
    // order, while the window system is still up.
    static void shutdown();

private:
    static inline std::shared_ptr<fw::Preloader> preloader_;
};
