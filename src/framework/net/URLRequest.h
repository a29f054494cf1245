#pragma once
// An address with a method and an optional body.

#include "runtime/Object.h"

#include <memory>
#include <string>

namespace fw {

class URLRequest final : public rt::Object {
public:
    explicit URLRequest(std::string url = {}) : url(std::move(url)) {}
    std::string url;
    std::string method = "GET";
    rt::Dynamic data;
};

using URLRequestPtr = std::shared_ptr<URLRequest>;

}  // namespace fw
