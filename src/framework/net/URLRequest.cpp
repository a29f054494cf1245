/*
 * Registers the request type with the script runtime during static initialisation, so scripts can
 * construct it from a string and access url, method and data.
 */
#include "framework/net/URLRequest.h"

#include "runtime/ClassBuilder.h"

namespace fw {

static const bool registered = rt::ClassBuilder<URLRequest>("openfl.net.URLRequest")
                                   .constructor<std::string>()
                                   .field<&URLRequest::url>("url")
                                   .field<&URLRequest::method>("method")
                                   .field<&URLRequest::data>("data")
                                   .done();

}  // namespace fw
