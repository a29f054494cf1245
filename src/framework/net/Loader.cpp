/*
 * Registers the loader with the script runtime during static initialisation, exposing
 * contentLoaderInfo, load and close; `pending` is not exposed to scripts.
 */
#include "framework/net/Loader.h"

#include "runtime/ClassBuilder.h"

namespace fw {

static const bool registered = rt::ClassBuilder<Loader>("openfl.display.Loader", "openfl.events.EventDispatcher")
                                   .field<&Loader::contentLoaderInfo>("contentLoaderInfo")
                                   .method<&Loader::load>("load")
                                   .method<&Loader::close>("close")
                                   .done();

}  // namespace fw
