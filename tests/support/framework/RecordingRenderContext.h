#pragma once
// A render context without a GPU: every call is written to a log, handles
// count up from 1, shaders compile and programs link, and parameters come
// from a table a test may fill (MAX_TEXTURE_SIZE is 4096 by default).

#include "framework/gl/RenderContext.h"

#include <map>
#include <string>
#include <vector>

namespace fw {

class RecordingRenderContext : public RenderContext {
public:
    RecordingRenderContext();

    std::vector<std::string> calls;
    std::map<int, rt::Dynamic> parameters;
    std::string type = "opengl";
    // Bindings as the calls left them.
    int boundFramebuffer = 0;
    int boundTexture = 0;
    // Bytes handed over with data (storage sized without data not counted).
    std::size_t bytesUploaded = 0;

    std::string get_type() const override;
#define BK_GL_CALL(result, name, parameters) result name parameters override;
#include "framework/gl/RenderContextCalls.def"

private:
    void log(const std::string& call) { calls.push_back(call); }
    int next_ = 1;
};

}  // namespace fw
