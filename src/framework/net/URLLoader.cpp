/*
 * Makes script attempts to fetch a URL fail with a ScriptError. The constructor throws whatever
 * request it is given, null included, so a script's `new` already fails and load() is not reached.
 * Registration still lets scripts name the class.
 */
#include "framework/net/URLLoader.h"

#include "runtime/ClassBuilder.h"
#include "runtime/ScriptError.h"

namespace fw {

URLLoader::URLLoader(const URLRequestPtr&) {
    throw rt::ScriptError("URL loading is not available");
}

void URLLoader::load(const URLRequestPtr&) {
    throw rt::ScriptError("URL loading is not available");
}

static const bool registered = rt::ClassBuilder<URLLoader>("openfl.net.URLLoader", "openfl.events.EventDispatcher")
                                   .constructor<URLRequestPtr>()
                                   .field<&URLLoader::data>("data")
                                   .method<&URLLoader::load>("load")
                                   .method<&URLLoader::close>("close")
                                   .done();

}  // namespace fw
