#pragma once
// A GL program a display object's images are drawn through instead of the
// default one. The renderer compiles the two texts on first use and feeds
// attributes openfl_Position (vec4, pixels of the target), openfl_TexCoord
// (vec2), alpha (float, the object's alpha) and uniforms openfl_Matrix
// (mat4, those pixels to clip space) and texture0 (unit 0, premultiplied).
// Every other declared uniform becomes a parameter, reachable by its name,
// whose value the renderer sends when it is set. A shader set on a
// container applies to the bitmaps under it that have none of their own.

#include "framework/display/ShaderParameter.h"
#include "runtime/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace fw {

class DisplayObjectShader;
using DisplayObjectShaderPtr = std::shared_ptr<DisplayObjectShader>;

class DisplayObjectShader : public rt::Object {
public:
    DisplayObjectShader() = default;

    std::string get_glVertexSource() const { return vertex_; }
    std::string set_glVertexSource(const std::string& s);
    std::string get_glFragmentSource() const { return fragment_; }
    std::string set_glFragmentSource(const std::string& s);

    // Null for a name that is no parameter.
    std::shared_ptr<ShaderParameter> parameter(const std::string& name) const;
    const std::vector<std::shared_ptr<ShaderParameter>>& parameters() const { return params_; }
    // Changes whenever a text changes, so the renderer builds again.
    int sourceVersion() const { return sourceVersion_; }

    rt::Dynamic getFieldByName(const std::string& name, bool propertyAccess = true) override;

private:
    void scan();

    std::string vertex_, fragment_;
    std::vector<std::shared_ptr<ShaderParameter>> params_;
    int sourceVersion_ = 0;
};

}  // namespace fw
