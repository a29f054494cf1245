/*
 * Finds the uniform declarations in two GLSL texts and keeps one parameter object for each name
 * the owner may set. Setting either text rescans both, so the list reflects the current pair.
 * Lookup by field name tries that list first and falls back to the ordinary object fields.
 */
#include "framework/display/DisplayObjectShader.h"

#include "runtime/ClassBuilder.h"

#include <regex>

namespace fw {

std::string DisplayObjectShader::set_glVertexSource(const std::string& s) {
    vertex_ = s;
    scan();
    return vertex_;
}

std::string DisplayObjectShader::set_glFragmentSource(const std::string& s) {
    fragment_ = s;
    scan();
    return fragment_;
}

void DisplayObjectShader::scan() {
    // Counted on each assignment, even of an identical text.
    ++sourceVersion_;
    std::vector<std::shared_ptr<ShaderParameter>> found;
    // Precision word and array size are matched but not kept: `uniform lowp vec4 tint[2];` gives
    // type vec4 and name tint.
    static const std::regex decl(R"(uniform\s+(?:(?:lowp|mediump|highp)\s+)?(\w+)\s+(\w+)\s*(?:\[\s*\d+\s*\])?\s*;)");
    for (const std::string* text : {&vertex_, &fragment_}) {
        for (std::sregex_iterator it(text->begin(), text->end(), decl), end; it != end; ++it) {
            std::string type = (*it)[1], name = (*it)[2];
            if (name.rfind("openfl_", 0) == 0 || name == "texture0" || type.rfind("sampler", 0) == 0) continue;
            // A uniform declared in both texts gives one parameter, with the type from the vertex
            // text, which is read first.
            bool seen = false;
            for (const auto& p : found) seen = seen || p->name == name;
            if (seen) continue;
            // A parameter that was there before keeps its value.
            auto old = parameter(name);
            found.push_back(old ? old : std::make_shared<ShaderParameter>(name, type));
        }
    }
    // Replaced only now, because parameter() in the loop still has to search the old list.
    params_ = std::move(found);
}

std::shared_ptr<ShaderParameter> DisplayObjectShader::parameter(const std::string& name) const {
    for (const auto& p : params_) {
        if (p->name == name) return p;
    }
    return nullptr;
}

rt::Dynamic DisplayObjectShader::getFieldByName(const std::string& name, bool propertyAccess) {
    if (auto p = parameter(name)) return rt::Dynamic(p);
    return rt::Object::getFieldByName(name, propertyAccess);
}

static const bool registered = rt::ClassBuilder<DisplayObjectShader>("openfl.display.DisplayObjectShader")
                                   .method<&DisplayObjectShader::get_glVertexSource>("get_glVertexSource")
                                   .method<&DisplayObjectShader::set_glVertexSource>("set_glVertexSource")
                                   .method<&DisplayObjectShader::get_glFragmentSource>("get_glFragmentSource")
                                   .method<&DisplayObjectShader::set_glFragmentSource>("set_glFragmentSource")
                                   .done();

}  // namespace fw
