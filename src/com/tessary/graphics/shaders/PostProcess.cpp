/*
 * Keeps the GL objects of a pass, its clock and its uniform table, and draws one picture into the
 * next. The constructor makes the framebuffer, attaches storage through rebuild, uploads the quad
 * and then looks up the program's slots. In a frame, capture leaves the framebuffer bound for the
 * drawing that follows, and _render later samples the resulting texture into renderTo. Passes are
 * chained by set_to, which copies a framebuffer handle. setUniform and tweenUniform change records
 * that _render reads on each draw.
 */
#include "com/tessary/graphics/shaders/PostProcess.h"

#include "com/tessary/Engine.h"
#include "com/tessary/engine/SceneNode.h"
#include "com/tessary/engine/RootSprite.h"
#include "com/tessary/engine/StageView.h"
#include "com/tessary/graphics/shaders/Shader.h"
#include "framework/assets/Assets.h"
#include "framework/display/DisplayObjectContainer.h"
#include "framework/gl/RenderContext.h"
#include "framework/tween/Actuate.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassInfo.h"
#include "runtime/ClassRegistry.h"
#include "runtime/ConvertOptional.h"
#include "runtime/Map.h"
#include "runtime/Record.h"
#include "runtime/Std.h"
#include "runtime/Trace.h"

#include <pugixml.hpp>

#include <algorithm>

namespace com::tessary::graphics::shaders {

namespace {

constexpr const char* CLASS = "com.tessary.graphics.shaders.PostProcess";
using RC = fw::RenderContext;

// Two triangles in clip space sharing the diagonal from (1, -1) to (-1, 1). The lower left corner
// samples (0, 0), the texture's origin, so the picture keeps its orientation.
const std::vector<float> QUAD{-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, -1, 1, 0, 1, 1, 1, 1, -1, 1, 0, 1};

std::function<std::pair<double, double>()>& sizeSource() {
    static std::function<std::pair<double, double>()> source;
    return source;
}

bool endsWithGlslx(const std::string& s) {
    static const std::string ext = ".glslx";
    return s.size() > ext.size() && s.compare(s.size() - ext.size(), ext.size(), ext) == 0;
}

}  // namespace

const std::string PostProcess::vertexShader =
    "#ifdef GL_ES\n"
    "precision mediump float;\n"
    "#endif\n"
    "attribute vec4 aVertex;\n"
    "attribute vec2 aTexCoord;\n"
    "varying vec2 vTexCoord;\n"
    "void main() {\n"
    "\tvTexCoord = aTexCoord;\n"
    "\tgl_Position = vec4(aVertex.x, aVertex.y, 0.0, 1.0);\n"
    "}";

rt::ArrayPtr PostProcess::vertices() {
    auto list = rt::Array::make();
    for (float v : QUAD) list->push(static_cast<double>(v));
    return list;
}

// An installed source wins over the Universal class; with neither present the size is 0 by 0.
// Nothing is cached, so each call sees the current values.
std::pair<int, int> PostProcess::windowSize() {
    std::pair<double, double> size{0, 0};
    if (sizeSource()) {
        size = sizeSource()();
    } else if (const rt::ClassInfo* universal = rt::ClassRegistry::instance().resolveClass("Universal")) {
        size = {universal->getStatic("windowWidth").value.toFloat(), universal->getStatic("windowHeight").value.toFloat()};
    }
    return {rt::Std::toInt(size.first), rt::Std::toInt(size.second)};
}

void PostProcess::useWindowSize(std::function<std::pair<double, double>()> size) { sizeSource() = std::move(size); }

// The order counts: rebuild attaches to the framebuffer made just before it, and the status check
// needs the attachments in place. Without a context the Shader is still created, so
// fullScreenShader is set either way.
PostProcess::PostProcess(const std::string& source, std::optional<bool> isText) : gl_(Shader::context()) {
    uniforms = rt::Map::make();
    if (!gl_) RT_TRACE(CLASS, "No GL context: the pass draws nothing");
    if (gl_) {
        framebuffer = gl_->createFramebuffer();
        rebuild();
        checkFramebuffer();
        buffer = gl_->createBuffer();
        gl_->bindBuffer(RC::ARRAY_BUFFER, buffer);
        gl_->bufferData(RC::ARRAY_BUFFER, QUAD, RC::STATIC_DRAW);
        gl_->bindBuffer(RC::ARRAY_BUFFER, 0);
    }
    const auto [vertex, fragment] = texts(source, isText.value_or(false));
    auto sources = rt::Array::of({std::make_shared<rt::Record>(std::initializer_list<std::pair<std::string, rt::Dynamic>>{{"src", vertex}, {"fragment", false}}),
                                  std::make_shared<rt::Record>(std::initializer_list<std::pair<std::string, rt::Dynamic>>{{"src", fragment}, {"fragment", true}})});
    fullScreenShader = std::make_shared<Shader>(sources);
    // Failed lookups give -1, and GL ignores uniform writes to location -1, so a fragment text may
    // leave out uTime or the resolutions.
    imageUniform = fullScreenShader->uniform("uImage0");
    timeUniform = fullScreenShader->uniform("uTime");
    resolutionUniform = fullScreenShader->uniform("uResolution");
    resolutionUsUniform = fullScreenShader->uniform("uResolutionUs");
    vertexSlot = fullScreenShader->attribute("aVertex");
    texCoordSlot = fullScreenShader->attribute("aTexCoord");
}

// Only reports: an incomplete framebuffer is traced and the pass is kept. Like rebuild, it ends by
// binding 0, so later drawing goes to the screen's framebuffer again.
void PostProcess::checkFramebuffer() {
    gl_->bindFramebuffer(RC::FRAMEBUFFER, framebuffer);
    const int status = gl_->checkFramebufferStatus(RC::FRAMEBUFFER);
    if (status == RC::FRAMEBUFFER_COMPLETE) {
    } else if (status == 0x8CD6) {
        RT_TRACE(CLASS, "FRAMEBUFFER_INCOMPLETE_ATTACHMENT");
    } else if (status == 0x8CDD) {
        RT_TRACE(CLASS, "GL_FRAMEBUFFER_UNSUPPORTED");
    } else {
        RT_TRACE(CLASS, "Check frame buffer: " + std::to_string(status));
    }
    gl_->bindFramebuffer(RC::FRAMEBUFFER, 0);
}

// A source that cannot be read leaves an empty fragment text: its program
// fails with the usual traces and the pass can still be used.
std::pair<std::string, std::string> PostProcess::texts(const std::string& source, bool isText) {
    if (isText) return {vertexShader, source};
    const std::optional<std::string> text = fw::Assets::getText(source);
    if (!text) {
        RT_TRACE(CLASS, "Shader file not found: " + source);
        return {vertexShader, ""};
    }
    if (!endsWithGlslx(source)) return {vertexShader, *text};
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_string(text->c_str());
    const pugi::xml_node root = doc.document_element();
    if (!parsed || !root) {
        RT_TRACE(CLASS, "Shader file is no XML: " + source + (parsed ? "" : std::string(" (") + parsed.description() + ")"));
        return {vertexShader, ""};
    }
    // A missing vertex element falls back to the built-in text, but an empty one yields an empty
    // text, since the test is on the element and not on its content.
    const pugi::xml_node vertex = root.child("vertex");
    const pugi::xml_node fragment = root.child("fragment");
    if (!fragment) RT_TRACE(CLASS, "Shader file has no fragment element: " + source);
    return {vertex ? std::string(vertex.text().get()) : vertexShader, fragment ? std::string(fragment.text().get()) : std::string()};
}

// The framebuffer is bound first because the two create methods attach to whichever one is bound.
// On the first call both handles are 0 and nothing is deleted. The framebuffer handle itself
// survives, so passes that copied it through set_to still point at it.
void PostProcess::rebuild() {
    if (!gl_) return;
    gl_->bindFramebuffer(RC::FRAMEBUFFER, framebuffer);
    if (texture) gl_->deleteTexture(texture);
    if (renderbuffer) gl_->deleteRenderbuffer(renderbuffer);
    const auto [w, h] = windowSize();
    createTexture(w, h);
    createRenderbuffer(w, h);
    gl_->bindFramebuffer(RC::FRAMEBUFFER, 0);
}

// Allocates storage without pixels. Only level 0 exists, so the minifying filter must be one
// without mipmaps, or the texture would be incomplete; clamping also lets OpenGL ES 2 accept sizes
// that are no power of two. The handle is overwritten, which is why rebuild deletes the old one
// first.
void PostProcess::createTexture(int width, int height) {
    if (!gl_) return;
    texture = gl_->createTexture();
    gl_->bindTexture(RC::TEXTURE_2D, texture);
    gl_->texImage2D(RC::TEXTURE_2D, 0, RC::RGB, width, height, 0, RC::RGB, RC::UNSIGNED_BYTE);
    gl_->texParameteri(RC::TEXTURE_2D, RC::TEXTURE_WRAP_S, RC::CLAMP_TO_EDGE);
    gl_->texParameteri(RC::TEXTURE_2D, RC::TEXTURE_WRAP_T, RC::CLAMP_TO_EDGE);
    gl_->texParameteri(RC::TEXTURE_2D, RC::TEXTURE_MIN_FILTER, RC::LINEAR);
    gl_->texParameteri(RC::TEXTURE_2D, RC::TEXTURE_MAG_FILTER, RC::LINEAR);
    gl_->framebufferTexture2D(RC::FRAMEBUFFER, RC::COLOR_ATTACHMENT0, RC::TEXTURE_2D, texture, 0);
}

void PostProcess::createRenderbuffer(int width, int height) {
    if (!gl_) return;
    renderbuffer = gl_->createRenderbuffer();
    gl_->bindRenderbuffer(RC::RENDERBUFFER, renderbuffer);
    gl_->renderbufferStorage(RC::RENDERBUFFER, RC::DEPTH_COMPONENT16, width, height);
    gl_->framebufferRenderbuffer(RC::FRAMEBUFFER, RC::DEPTH_ATTACHMENT, RC::RENDERBUFFER, renderbuffer);
}

// The framebuffer stays bound on return, so whatever is drawn next lands in the texture. The
// viewport uses the current window size while the attachments keep that of the last rebuild, so a
// resize calls for rebuild before the next capture.
void PostProcess::capture() {
    if (!gl_) return;
    const auto [w, h] = windowSize();
    gl_->bindFramebuffer(RC::FRAMEBUFFER, framebuffer);
    gl_->viewport(0, 0, w, h);
    gl_->clear(RC::COLOR_BUFFER_BIT | RC::DEPTH_BUFFER_BIT);
}

void PostProcess::renderView(const fw::RectanglePtr& rect) {
    if (get_render()) {
        fw::OpenGLView::renderView(rect);
    } else {
        _render(rect);
    }
}

// Time advances before the context check, so the clock runs without GL too. With timeScale 0.5 and
// 16 ms elapsed, time grows by 8.
void PostProcess::_render(const fw::RectanglePtr&) {
    time += timeScale * Engine::elapsedTime;
    if (!gl_) return;
    const auto [w, h] = windowSize();
    gl_->bindFramebuffer(RC::FRAMEBUFFER, renderTo);
    gl_->viewport(0, 0, w, h);
    gl_->clear(RC::COLOR_BUFFER_BIT | RC::DEPTH_BUFFER_BIT);

    fullScreenShader->bind();
    gl_->enableVertexAttribArray(vertexSlot);
    gl_->enableVertexAttribArray(texCoordSlot);
    gl_->activeTexture(RC::TEXTURE0);
    gl_->bindTexture(RC::TEXTURE_2D, texture);
    // Enabling TEXTURE_2D belongs to the fixed-function pipeline; OpenGL ES 2 rejects it as an
    // invalid enum, hence the desktop test.
    const bool desktop = gl_->isDesktop();
    if (desktop) gl_->enable(RC::TEXTURE_2D);
    gl_->bindBuffer(RC::ARRAY_BUFFER, buffer);
    // The pointers refer to the buffer bound above. A vertex is four floats of 4 bytes, so the
    // stride is 16, and u, v start after x, y at byte 8.
    gl_->vertexAttribPointer(vertexSlot, 2, RC::FLOAT, false, 16, 0);
    gl_->vertexAttribPointer(texCoordSlot, 2, RC::FLOAT, false, 16, 8);

    const double stageWidth = Engine::stage ? Engine::stage->stageWidth() : 0;
    const double stageHeight = Engine::stage ? Engine::stage->stageHeight() : 0;
    // A sampler takes the number of the texture unit, here 0 for TEXTURE0, and not the texture's
    // handle.
    gl_->uniform1i(imageUniform, 0);
    gl_->uniform1f(timeUniform, time);
    gl_->uniform2f(resolutionUniform, rt::Std::toInt(stageWidth), rt::Std::toInt(stageHeight));
    // The size with the scaling divided out: a stage 1280 wide with screenScaleX 2 and SCALE 1
    // gives 640, while uResolution gets 1280.
    gl_->uniform2f(resolutionUsUniform, rt::Std::toInt(stageWidth / (Engine::screenScaleX * Engine::SCALE)),
                   rt::Std::toInt(stageHeight / (Engine::screenScaleY * Engine::SCALE)));
    // Walked in place: setting uniforms never changes the map.
    uniforms->forEach([&](const rt::Dynamic&, const rt::Dynamic& e) {
        auto entry = e.as<rt::Record>();
        if (!entry) return;
        const int id = entry->field("id").toInt();
        const rt::Dynamic value = entry->field("value");
        // A list is sent as a float array, so [0.2, 0.8] fills a uniform declared as float
        // name[2]; other values go out as one float.
        if (rt::ArrayPtr list = value.asArray()) {
            std::vector<float> floats;
            floats.reserve(list->items().size());
            for (const rt::Dynamic& v : list->items()) floats.push_back(static_cast<float>(v.toFloat()));
            gl_->uniform1fv(id, floats);
        } else {
            gl_->uniform1f(id, value.toFloat());
        }
    });
    gl_->drawArrays(RC::TRIANGLES, 0, 6);

    gl_->bindBuffer(RC::ARRAY_BUFFER, 0);
    if (desktop) gl_->disable(RC::TEXTURE_2D);
    gl_->bindTexture(RC::TEXTURE_2D, 0);
    gl_->disableVertexAttribArray(vertexSlot);
    gl_->disableVertexAttribArray(texCoordSlot);
    gl_->useProgram(0);
}

// A pass made without GL has framebuffer 0, the same handle as the screen.
PostProcessPtr PostProcess::set_to(const PostProcessPtr& pass) {
    renderTo = pass ? pass->framebuffer : defaultFramebuffer;
    return pass;
}

// The index numChildren is one past the last child, which puts the pass above the others. With no
// root, or one that is no container, only the target is set.
void PostProcess::enable(const PostProcessPtr& to) {
    if (Engine::engine && Engine::engine->root) {
        auto root = std::dynamic_pointer_cast<fw::DisplayObjectContainer>(engine::displayObjectOf(Engine::engine->root));
        if (root) root->addChildAt(std::static_pointer_cast<fw::DisplayObject>(self()), std::max(0, root->get_numChildren()));
    }
    set_to(to);
}

// The first successful call stores the program's location with the value; later calls change that
// same record, so no second lookup is made. A name that is not found, or a first call without GL,
// stores nothing: getUniform then answers -1 and tweenUniform does nothing.
void PostProcess::setUniform(const std::string& name, const rt::Dynamic& value) {
    if (auto entry = uniforms->get(name).as<rt::Record>()) {
        entry->setField("value", value);
        return;
    }
    const int id = gl_ ? gl_->getUniformLocation(fullScreenShader->program, name) : UNIFORM_NOT_FOUND;
    if (id == UNIFORM_NOT_FOUND) return;
    uniforms->set(name, std::make_shared<rt::Record>(std::initializer_list<std::pair<std::string, rt::Dynamic>>{{"id", id}, {"value", value}}));
}

double PostProcess::getUniform(const std::string& name) {
    auto entry = uniforms->get(name).as<rt::Record>();
    return entry ? entry->field("value").toFloat() : -1;
}

// Moves the value field of the stored record, which _render reads at each draw. The name must have
// been set before, since that record supplies the starting value.
void PostProcess::tweenUniform(const std::string& name, double value, std::optional<double> duration, const rt::Dynamic& easing) {
    auto entry = uniforms->get(name).as<rt::Record>();
    if (!entry) return;
    fw::TweenOptions options;
    options.ease = easing;
    fw::Actuate::tween(entry, duration.value_or(1.0), fw::TweenProperties{{"value", value}}, options);
}

namespace {

// Reading the property gives null, since a pass keeps only the target's handle and not the target.
rt::Dynamic readTo(rt::Object&) { return rt::Dynamic(); }
rt::Dynamic writeTo(rt::Object& self, const rt::Dynamic& value) {
    static_cast<PostProcess&>(self).set_to(value.as<PostProcess>());
    return value;
}
rt::Dynamic readVertices() { return rt::Dynamic(PostProcess::vertices()); }

using P = PostProcess;
const bool registered = rt::ClassBuilder<P>(CLASS, "openfl.display.OpenGLView")
                            .constructor<std::string, std::optional<bool>>()
                            .fieldAdapter("to", rt::FieldType::Object, &readTo, &writeTo)
                            .field<&P::framebuffer>("framebuffer")
                            .field<&P::renderbuffer>("renderbuffer")
                            .field<&P::texture>("texture")
                            .field<&P::fullScreenShader>("fullScreenShader")
                            .field<&P::buffer>("buffer")
                            .field<&P::renderTo>("renderTo")
                            .field<&P::defaultFramebuffer>("defaultFramebuffer")
                            .field<&P::time>("time")
                            .field<&P::timeScale>("timeScale")
                            .field<&P::vertexSlot>("vertexSlot")
                            .field<&P::texCoordSlot>("texCoordSlot")
                            .field<&P::imageUniform>("imageUniform")
                            .field<&P::resolutionUniform>("resolutionUniform")
                            .field<&P::resolutionUsUniform>("resolutionUsUniform")
                            .field<&P::timeUniform>("timeUniform")
                            .field<&P::uniforms>("uniforms")
                            .method<&P::capture>("capture")
                            .method<&P::_render>("_render")
                            .method<&P::rebuild>("rebuild")
                            .method<&P::createTexture>("createTexture")
                            .method<&P::createRenderbuffer>("createRenderbuffer")
                            .method<&P::set_to>("set_to")
                            .method<&P::enable>("enable")
                            .method<&P::setUniform>("setUniform")
                            .method<&P::getUniform>("getUniform")
                            .method<&P::tweenUniform>("tweenUniform")
                            .staticField<&P::UNIFORM_NOT_FOUND>("UNIFORM_NOT_FOUND")
                            .staticConstant<&P::vertexShader>("vertexShader")
                            .staticProperty("vertices", &readVertices)
                            .done();

}  // namespace

}  // namespace com::tessary::graphics::shaders
