/*
 * Draws lists of textured batches with OpenGL, to the bound framebuffer or into an image. render
 * uploads the vertices once, then walks the batches in order, setting clip, blend, texture and
 * program for each; a batch can also bring its own shader or a view that draws itself. drawInto
 * wraps render in a framebuffer over the image's texture, and readBack fetches such pixels for the
 * CPU. Textures are cached by image id and refreshed by version, programs are linked on first
 * need, and a completed render drops those whose owner is gone.
 */
#include "framework/gl/GlRenderer.h"

#include "framework/display/BlendMode.h"
#include "framework/geom/Rectangle.h"
#include "framework/gl/TexturePixels.h"
#include "runtime/Trace.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <memory>
#include <string>

namespace fw {

namespace {

// Maps pixels, y down, to clip space, y up. In a 200 by 100 target the point (50, 25) becomes
// (-0.5, -0.5) and, with uFlip 1, lands at (-0.5, 0.5) in the upper half. For image targets uFlip
// is -1, so y stays -0.5 and the image's first row falls on the texture's first row.
const char* kVertex = R"(#version 120
attribute vec2 aPos;
attribute vec2 aUv;
attribute vec4 aColor;
uniform vec2 uSize;
uniform float uFlip;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    vec2 p = aPos / uSize * 2.0 - 1.0;
    gl_Position = vec4(p.x, -p.y * uFlip, 0.0, 1.0);
}
)";

// Without colour offsets: no branch for the rasteriser to run per pixel.
const char* kPlainFragment = R"(#version 120
uniform sampler2D uTex;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    gl_FragColor = texture2D(uTex, vUv) * vColor;
}
)";

// Offsets apply to straight colour, so the premultiplied colour is divided by its alpha, shifted,
// clamped and multiplied again. Red 0.25 at alpha 0.5 with a red offset of 0.25 goes to 0.5, then
// 0.75, and is written as 0.375. At alpha 0 the division is avoided and the colour taken as black.
const char* kFragment = R"(#version 120
uniform sampler2D uTex;
uniform vec4 uOffset;
uniform float uHasOffset;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    vec4 c = texture2D(uTex, vUv) * vColor;
    if (uHasOffset > 0.5) {
        vec3 s = c.a > 0.0 ? c.rgb / c.a : vec3(0.0);
        vec4 t = clamp(vec4(s, c.a) + uOffset, 0.0, 1.0);
        c = vec4(t.rgb * t.a, t.a);
    }
    gl_FragColor = c;
}
)";

// `what` names the shader in the trace of a failure.
GLuint compile(GLenum kind, const char* text, const std::string& what) {
    // Returns 0 on failure, after tracing the log and deleting the shader, so callers have nothing
    // to free in that case.
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Filled with zeros and read one byte short, so the text is terminated even if the log is
        // cut or empty.
        char log[1024] = {0};
        glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
        RT_TRACE("fw.GlRenderer", "Shader compile failed (" + what + "): " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// Decides from the version string, and on older ES from the extension list, whether GL_MIN and
// GL_MAX can be used as blend equations. "OpenGL ES 3.0" passes on its version, "OpenGL ES 2.0"
// needs the extension, and a string without "OpenGL ES" counts as desktop.
bool GlRenderer::blendMinMaxSupported(const char* version, const char* extensions) {
    if (!version) return false;
    std::string v(version);
    const std::string es = "OpenGL ES";
    auto at = v.find(es);
    if (at == std::string::npos) return true;  // desktop: core since 1.4
    // The scan to the first digit steps over the space, or over a profile suffix as in "OpenGL
    // ES-CM 1.1".
    std::size_t i = at + es.size();
    while (i < v.size() && !std::isdigit(static_cast<unsigned char>(v[i]))) ++i;
    if (i < v.size() && v[i] >= '3') return true;
    if (!extensions) return false;
    std::string list(extensions);
    const std::string name = "GL_EXT_blend_minmax";
    for (std::size_t pos = list.find(name); pos != std::string::npos; pos = list.find(name, pos + 1)) {
        // Matches whole, space-separated names. A longer name that merely starts with this one
        // fails at its end, and the search goes on one character later.
        bool startOk = pos == 0 || list[pos - 1] == ' ';
        std::size_t end = pos + name.size();
        bool endOk = end == list.size() || list[end] == ' ';
        if (startOk && endOk) return true;
    }
    return false;
}

namespace {

// Both default programs take the attributes at the same slots.
GLuint link(const char* fragment, const std::string& what) {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertex, what + ", vertex stage");
    // The fragment stage is skipped when the vertex stage failed, so one fault isn't followed by
    // the trace of a second.
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragment, what + ", fragment stage") : 0;
    if (!fs) {
        if (vs) glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    // Takes effect only at the next link, so it must precede glLinkProgram. The fixed slots let
    // render switch between the two default programs without pointing the attributes again;
    // locPos_, locUv_ and locColor_ must agree with them.
    glBindAttribLocation(p, 0, "aPos");
    glBindAttribLocation(p, 1, "aUv");
    glBindAttribLocation(p, 2, "aColor");
    glLinkProgram(p);
    // Attached shaders are just marked here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[1024] = {0};
        glGetProgramInfoLog(p, sizeof log - 1, nullptr, log);
        RT_TRACE("fw.GlRenderer", "Shader link failed (" + what + "): " + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace

// No program is built here: a software rasteriser spends much of a start-up
// compiling them, so each is built the first time a batch needs it.
GlRenderer::GlRenderer() {
    const GLubyte* version = glGetString(GL_VERSION);
    // GL gives no version string without a current context. usable_ is then not set, and render,
    // drawInto and defaultProgram give up early on it.
    if (!version) return;
    usable_ = true;
    minMax_ = blendMinMaxSupported(reinterpret_cast<const char*>(version),
                                   reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
    glGenBuffers(1, &buffer_);
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    // Batches without an image sample this one white texel, so texture times vertex colour is just
    // the vertex colour and they need no program of their own.
    const unsigned char px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // GL's default minifying filter expects mipmaps; with a single level the texture would be
    // incomplete and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Sampled as the images are (clamped, unfiltered), so a software
    // rasteriser reuses the pipeline it builds for them rather than
    // building one more for the untextured batches.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The first renderer made becomes the shared offscreen one; a later one doesn't push it out.
    if (!OffscreenRenderer::current()) OffscreenRenderer::setCurrent(this);
}

// Links the program on first request and hands out the stored one afterwards. Null means it can't
// be had, now or later, as a failure is remembered.
const GlRenderer::Default* GlRenderer::defaultProgram(bool offsets) {
    Default& d = offsets ? offsets_ : plain_;
    if (d.name) return &d;
    if (d.failed || !usable_) return nullptr;
    GLuint p = offsets ? link(kFragment, "sprite program with colour offsets") : link(kPlainFragment, "plain sprite program");
    if (!p) {
        d.failed = true;  // traced once; not tried again every frame
        return nullptr;
    }
    d.name = p;
    // Names a program lacks give -1. The plain program has neither offset uniform, and render
    // tests hasOffset for that before writing it.
    d.size = glGetUniformLocation(p, "uSize");
    d.tex = glGetUniformLocation(p, "uTex");
    d.flip = glGetUniformLocation(p, "uFlip");
    d.offset = glGetUniformLocation(p, "uOffset");
    d.hasOffset = glGetUniformLocation(p, "uHasOffset");
    ++programsBuilt_;
    return &d;
}

GlRenderer::~GlRenderer() {
    // Pixels only our textures hold go to their images first.
    for (auto& [id, t] : textures_) {
        // Has to run before the textures are deleted further down, since those may hold the sole
        // current copy of the pixels.
        if (auto img = t.image.lock()) img->syncPixels();
    }
    for (auto& [key, p] : programs_) {
        if (p.name) glDeleteProgram(p.name);
    }
    // Checked first so that destroying this renderer doesn't withdraw another one that is
    // registered.
    if (OffscreenRenderer::current() == this) OffscreenRenderer::setCurrent(nullptr);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.name);
    if (white_) glDeleteTextures(1, &white_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (offsets_.name) glDeleteProgram(offsets_.name);
    if (plain_.name) glDeleteProgram(plain_.name);
}

// Selects the window's framebuffer. render clears when it finds 0 bound, so this is what makes the
// next render start from black.
void GlRenderer::beginFrame() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

// Frees textures whose image is gone or disposed. GL names aren't freed by themselves, so the
// delete must come before the erase that forgets the name.
void GlRenderer::collectTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        auto img = it->second.image.lock();
        if (!img || img->isDisposed()) {
            glDeleteTextures(1, &it->second.name);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

unsigned GlRenderer::textureFor(const BitmapDataPtr& bd) {
    // White is returned by name but not bound here, unlike in the overload below, which leaves its
    // texture bound.
    if (!bd || bd->isDisposed()) return white_;
    return textureFor(*bd);
}

// Returns the image's texture and leaves it bound, uploading when the cached version differs from
// the image's. Version 0 marks an entry not filled yet. If the pixels are no longer readable, an
// already filled texture is kept as it is, because there is nothing to refresh it from.
unsigned GlRenderer::textureFor(BitmapData& image) {
    BitmapData* bd = &image;
    // A texture made elsewhere (a GPU-only image) is used as it is.
    if (bd->adoptedTexture() > 0) {
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bd->adoptedTexture()));
        return static_cast<unsigned>(bd->adoptedTexture());
    }
    Texture& t = textures_[bd->id()];
    if (!t.name) {
        glGenTextures(1, &t.name);
        // Held weakly, so the cache doesn't keep the image alive and collectTextures can notice
        // its end.
        t.image = std::static_pointer_cast<BitmapData>(bd->weak_from_this().lock());
        t.version = 0;
    }
    glBindTexture(GL_TEXTURE_2D, t.name);
    if (t.version == 0 && !bd->get_readable()) {
        // No pixels to upload (they were dropped first): blank storage, so
        // the image can still be drawn into.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, bd->get_width(), bd->get_height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        t.version = bd->version();
        // -1 equals neither false nor true, so bindTexture sets the filter and wrap modes at the
        // next use. A new texture depends on it, as GL's default filter expects mipmaps.
        t.smooth = t.repeat = -1;
    } else if (t.version != bd->version() && bd->get_readable()) {
        const auto& src = bd->pixels();
        // Every byte is written below: no zero fill first.
        auto rgba = std::make_unique_for_overwrite<unsigned char[]>(src.size() * 4);
        // Each 32-bit pixel becomes four bytes in RGBA order with colour already multiplied by
        // alpha, the form that the blend factors and fragment shaders here work on.
        TexturePixels::premultipliedRgba(src.data(), src.size(), !bd->get_transparent(), rgba.get());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, bd->get_width(), bd->get_height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.get());
        t.version = bd->version();
        t.smooth = t.repeat = -1;
    }
    return t.name;
}

// Binds the batch's texture and sets its sampling. For cached textures the last modes are
// remembered, so a run of batches with the same settings makes no further parameter calls.
void GlRenderer::bindTexture(const DrawBatch& b) {
    if (!b.texture) {
        glBindTexture(GL_TEXTURE_2D, white_);
        return;
    }
    textureFor(b.texture);
    if (b.texture->adoptedTexture() > 0) {
        // An adopted texture has no cache entry to remember its filter, so it is set at each bind.
        // Its wrap mode is left as its maker set it.
        GLint f = b.smooth ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        return;
    }
    // textureFor has just created or refreshed this entry and left the texture bound, so the
    // parameter calls below reach the right one.
    Texture& t = textures_[b.texture->id()];
    if (t.smooth != int(b.smooth)) {
        GLint f = b.smooth ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        t.smooth = b.smooth;
    }
    if (t.repeat != int(b.repeat)) {
        GLint w = b.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
        t.repeat = b.repeat;
    }
}

// Returns the linked program of an object's shader, or null if it doesn't build. It is rebuilt
// when the source version changes. A failed build is cached too, with name 0, so it is traced once
// per source version and not once per frame.
const GlRenderer::Program* GlRenderer::programFor(const DisplayObjectShaderPtr& shader) {
    Program& p = programs_[shader.get()];
    // The key is a bare address, which a new shader may reuse after the old one is freed. The
    // expired check keeps it from getting the old one's program.
    if (p.version == shader->sourceVersion() && !p.shader.expired()) return p.name ? &p : nullptr;
    if (p.name) glDeleteProgram(p.name);
    p = Program{};
    p.shader = shader;
    // Recorded before compiling, so a failure below is remembered for this version as well.
    p.version = shader->sourceVersion();
    GLuint vs = compile(GL_VERTEX_SHADER, shader->get_glVertexSource().c_str(), "object shader, vertex stage");
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, shader->get_glFragmentSource().c_str(), "object shader, fragment stage") : 0;
    if (vs && fs) {
        GLuint prog = glCreateProgram();
        glAttachShader(prog, vs);
        glAttachShader(prog, fs);
        glLinkProgram(prog);
        GLint linked = 0;
        glGetProgramiv(prog, GL_LINK_STATUS, &linked);
        if (linked) {
            p.name = prog;
            ++programsBuilt_;
        } else {
            char log[1024] = {0};
            glGetProgramInfoLog(prog, sizeof log - 1, nullptr, log);
            RT_TRACE("fw.GlRenderer", std::string("Shader link failed (object shader): ") + log);
            glDeleteProgram(prog);
        }
    }
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!p.name) return nullptr;
    // The linker picked these slots, so they can differ from the default programs' ones. An
    // attribute the shader doesn't use gives -1, which pointAttributes skips.
    p.position = glGetAttribLocation(p.name, "openfl_Position");
    p.texCoord = glGetAttribLocation(p.name, "openfl_TexCoord");
    p.alpha = glGetAttribLocation(p.name, "alpha");
    p.matrix = glGetUniformLocation(p.name, "openfl_Matrix");
    p.texture = glGetUniformLocation(p.name, "texture0");
    // Kept in the same order as the shader's parameters, as drawWithShader pairs the two lists by
    // index. Unused names stay in as -1 so the positions hold.
    for (const auto& param : shader->parameters()) p.params.push_back(glGetUniformLocation(p.name, param->name.c_str()));
    return &p;
}

// Draws one batch with its own program. It leaves that program in use and the attribute arrays
// off, so render must run setUp again afterwards. If the program doesn't build, the batch isn't
// drawn.
void GlRenderer::drawWithShader(std::size_t index, const DrawBatch& b, const DrawList& list) {
    const Program* p = programFor(b.shader);
    if (!p) return;
    glUseProgram(p->name);
    float flip = list.imageTarget ? -1.0f : 1.0f;
    // The same mapping as in kVertex, stored column by column as GL expects. At 200 by 100 with
    // flip 1, x 50 gives 0.01 * 50 - 1 = -0.5 and y 25 gives -0.02 * 25 + 1 = 0.5.
    const float toClip[16] = {2.0f / list.width, 0, 0, 0, 0, -2.0f / list.height * flip, 0, 0, 0, 0, 1, 0, -1, flip, 0, 1};
    if (p->matrix >= 0) glUniformMatrix4fv(p->matrix, 1, GL_FALSE, toClip);
    if (p->texture >= 0) glUniform1i(p->texture, 0);
    const auto& params = b.shader->parameters();
    for (std::size_t i = 0; i < params.size() && i < p->params.size(); ++i) {
        int loc = p->params[i];
        const auto& value = params[i]->value;
        // A parameter without a value isn't sent, so the uniform keeps what the program last held.
        if (loc < 0 || !value) continue;
        std::vector<float> f;
        for (int k = 0; k < value->length(); ++k) f.push_back(static_cast<float>(value->get(k).toFloat()));
        if (f.empty()) continue;
        const std::string& type = params[i]->type;
        auto n = static_cast<GLsizei>(f.size());
        if (type == "mat4" && f.size() >= 16) {
            // The count is in whole elements, here and for the vectors below, so arrays work as
            // well. Five floats for a "vec2" make 5 / 2 = 2 elements, and the last float is left
            // unused.
            glUniformMatrix4fv(loc, n / 16, GL_FALSE, f.data());
        } else if (type == "vec4" && f.size() >= 4) {
            glUniform4fv(loc, n / 4, f.data());
        } else if (type == "vec3" && f.size() >= 3) {
            glUniform3fv(loc, n / 3, f.data());
        } else if (type == "vec2" && f.size() >= 2) {
            glUniform2fv(loc, n / 2, f.data());
        } else if (type == "int" || type == "bool") {
            glUniform1i(loc, static_cast<GLint>(f[0]));
        } else {
            glUniform1fv(loc, n, f.data());
        }
    }
    // Our attributes off first: the program's slots may be other numbers.
    glDisableVertexAttribArray(static_cast<GLuint>(locPos_));
    glDisableVertexAttribArray(static_cast<GLuint>(locUv_));
    glDisableVertexAttribArray(static_cast<GLuint>(locColor_));
    // On the unindexed path drawBatch doesn't point the attributes, so it is done here, once. The
    // indexed path points them again for each chunk. Colour size 1 passes just the alpha.
    if (path_ == VertexPath::Unindexed) pointAttributes(0, false, p->position, p->texCoord, p->alpha, 1);
    drawBatch(index, b, p->position, p->texCoord, p->alpha, 1);
    for (int loc : {p->position, p->texCoord, p->alpha}) {
        if (loc >= 0) glDisableVertexAttribArray(static_cast<GLuint>(loc));
    }
}

// Describes the vertices in the bound array buffer, starting at byte `base`, and switches on the
// slots that exist. In the compact layout texture coordinates are 16-bit and colours 8-bit; GL
// scales them so that 65535 and 255 read as 1.0. The position stands first in both layouts.
void GlRenderer::pointAttributes(std::size_t base, bool compact, int pos, int uv, int color, int colorSize) {
    const GLsizei stride = compact ? sizeof(PackedVertex) : sizeof(DrawVertex);
    auto at = [base](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    // With colour size 1 this is 3, so reading starts at the fourth component, alpha: 3 bytes past
    // `r` when compact, 12 bytes when the components are floats. With size 4 nothing is skipped.
    const std::size_t skip = static_cast<std::size_t>(4 - colorSize);  // components left out at the front
    if (pos >= 0) {
        glEnableVertexAttribArray(static_cast<GLuint>(pos));
        glVertexAttribPointer(static_cast<GLuint>(pos), 2, GL_FLOAT, GL_FALSE, stride, at(0));
    }
    if (uv >= 0) {
        glEnableVertexAttribArray(static_cast<GLuint>(uv));
        if (compact) {
            glVertexAttribPointer(static_cast<GLuint>(uv), 2, GL_UNSIGNED_SHORT, GL_TRUE, stride, at(offsetof(PackedVertex, u)));
        } else {
            glVertexAttribPointer(static_cast<GLuint>(uv), 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(DrawVertex, u)));
        }
    }
    if (color >= 0) {
        glEnableVertexAttribArray(static_cast<GLuint>(color));
        if (compact) {
            glVertexAttribPointer(static_cast<GLuint>(color), colorSize, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(PackedVertex, r) + skip));
        } else {
            glVertexAttribPointer(static_cast<GLuint>(color), colorSize, GL_FLOAT, GL_FALSE, stride, at(offsetof(DrawVertex, r) + skip * sizeof(float)));
        }
    }
}

// Issues the draw calls of one batch. `index` is the batch's place in the list and must match what
// the upload recorded, whether in the two unindexed arrays or in the stream's segments.
void GlRenderer::drawBatch(std::size_t index, const DrawBatch& b, int pos, int uv, int color, int colorSize) {
    if (path_ == VertexPath::Unindexed) {
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(unindexedFirst_[index]), static_cast<GLsizei>(unindexedCount_[index]));
        ++lastDrawCalls_;
        return;
    }
    const VertexStream::Segment& seg = stream_.segments()[index];
    const std::size_t stride = seg.compact ? sizeof(PackedVertex) : sizeof(DrawVertex);
    const std::size_t quads = seg.quads;
    // Indices are 16-bit and reach 65536 vertices, so a chunk can't exceed 16384 quads. Each chunk
    // uses the same indices from the start and moves the attribute base forward by four vertices
    // per quad instead. Ten quads take 40 vertices and 60 indices.
    for (std::size_t done = 0; done < quads; done += VertexStream::MAX_QUADS) {
        std::size_t n = std::min(VertexStream::MAX_QUADS, quads - done);
        pointAttributes(seg.offset + done * 4 * stride, seg.compact, pos, uv, color, colorSize);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, nullptr);
        ++lastDrawCalls_;
    }
}

void GlRenderer::uploadUnindexed(const DrawList& list) {
    unindexed_.clear();
    unindexedFirst_.assign(list.batches.size(), 0);
    unindexedCount_.assign(list.batches.size(), 0);
    for (std::size_t i = 0; i < list.batches.size(); ++i) {
        const DrawBatch& b = list.batches[i];
        unindexedFirst_[i] = unindexed_.size();
        // `first` and `count` are in vertices, four to a quad: first 8 and count 12 cover quads 2,
        // 3 and 4.
        for (std::size_t q = b.first / 4; q < (b.first + b.count) / 4; ++q) {
            const DrawVertex* v = &list.vertices[q * 4];
            // A quad is written out as triangles 0-1-2 and 0-2-3, six vertices, and a lone
            // triangle as three. Batches therefore don't keep their old offsets, which is why the
            // new start and count are recorded for each.
            unindexed_.insert(unindexed_.end(), {v[0], v[1], v[2]});
            if (!list.isTriangle(q)) unindexed_.insert(unindexed_.end(), {v[0], v[2], v[3]});
        }
        unindexedCount_[i] = unindexed_.size() - unindexedFirst_[i];
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    std::size_t bytes = unindexed_.size() * sizeof(DrawVertex);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), unindexed_.data(), GL_STREAM_DRAW);
    uploaded_ += bytes;
}

// Sets equation and factors for premultiplied colour. The normal mode is source + destination * (1
// - source alpha), and a case changes just what differs from it. Multiply, for example, puts a
// source of 0.4 at alpha 0.5 over 0.5 as 0.4 * 0.5 + 0.5 * 0.5 = 0.45.
void GlRenderer::applyBlend(int mode) {
    GLenum eq = GL_FUNC_ADD, src = GL_ONE, dst = GL_ONE_MINUS_SRC_ALPHA;
    switch (mode) {
        case BlendMode::ADD: dst = GL_ONE; break;
        case BlendMode::MULTIPLY: src = GL_DST_COLOR; break;
        case BlendMode::SCREEN: dst = GL_ONE_MINUS_SRC_COLOR; break;
        case BlendMode::SUBTRACT:
            // Reversed, so the source is taken from what is already there: 0.75 minus 0.25 leaves
            // 0.5.
            eq = GL_FUNC_REVERSE_SUBTRACT;
            dst = GL_ONE;
            break;
        case BlendMode::LIGHTEN:
            // Without min/max support the batch is blended as normal. With it, GL ignores the
            // factors and compares the raw values.
            if (!minMax_) break;
            eq = GL_MAX;
            dst = GL_ONE;
            break;
        case BlendMode::DARKEN:
            if (!minMax_) break;
            eq = GL_MIN;
            dst = GL_ONE;
            break;
        // Nothing of the source is added; its alpha alone takes away what is below, and an opaque
        // source clears it. ALPHA works the other way round and keeps the destination where the
        // source is opaque.
        case BlendMode::ERASE: src = GL_ZERO; break;
        case BlendMode::ALPHA:
            src = GL_ZERO;
            dst = GL_SRC_ALPHA;
            break;
        case BlendMode::INVERT:
            src = GL_ONE_MINUS_DST_COLOR;
            dst = GL_ONE_MINUS_SRC_ALPHA;
            break;
        default: break;  // difference, overlay, hardlight, layer, shader: drawn as normal
    }
    glBlendEquation(eq);
    glBlendFunc(src, dst);
}

// Draws the list into the framebuffer bound at the call, which stays bound. Vertices for the whole
// list are uploaded before the first draw, and batches are drawn in list order because later ones
// blend over earlier ones.
void GlRenderer::render(const DrawList& list) {
    lastDrawCalls_ = 0;
    if (!usable_ || list.width <= 0 || list.height <= 0) return;
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glViewport(0, 0, list.width, list.height);
    // Must come before the clear, which would otherwise reach only the part inside a leftover
    // scissor box.
    glDisable(GL_SCISSOR_TEST);
    // Just the window starts from black; an image being drawn into keeps its content. An empty
    // list still clears, as the return for it comes afterwards.
    if (bound == 0) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (list.batches.empty()) return;

    const bool unindexed = path_ == VertexPath::Unindexed;
    // The unindexed path draws everything with the offsets program.
    const Default* first = defaultProgram(unindexed);
    if (!first) return;
    if (unindexed) {
        uploadUnindexed(list);
    } else {
        // With hidden_ in play a batch may end up without quads; the loop below skips those by
        // their segment.
        stream_.upload(list, leaveOutHidden_ ? &hidden_.find(list) : nullptr);
        uploaded_ += stream_.lastUploadBytes();
    }
    bool offsetsOn = false;
    const Default* current = first;
    // Uniforms belong to a program, so size, flip and texture unit are written again at each
    // switch. Offsets are turned off as well, and offsetsOn has to say so.
    auto use = [&](const Default& d) {
        glUseProgram(d.name);
        glUniform2f(d.size, float(list.width), float(list.height));
        glUniform1f(d.flip, list.imageTarget ? -1.0f : 1.0f);
        glUniform1i(d.tex, 0);
        if (d.hasOffset >= 0) glUniform1f(d.hasOffset, 0.0f);
        offsetsOn = false;
        current = &d;
    };
    // Puts back the state the batch loop relies on. It runs once at the start and again after a
    // view or an object's shader, both of which change programs and attributes.
    auto setUp = [&] {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_STENCIL_TEST);
        glEnable(GL_BLEND);
        use(*current);
        glActiveTexture(GL_TEXTURE0);
        if (unindexed) {
            glBindBuffer(GL_ARRAY_BUFFER, buffer_);
            pointAttributes(0, false, locPos_, locUv_, locColor_, 4);
        } else {
            stream_.bind();
        }
    };
    setUp();
    for (std::size_t i = 0; i < list.batches.size(); ++i) {
        const DrawBatch& b = list.batches[i];
        if (b.view) {
            glDisable(GL_SCISSOR_TEST);
            glBlendEquation(GL_FUNC_ADD);
            // Our attribute arrays off, so the view's draws read only its own.
            glDisableVertexAttribArray(static_cast<GLuint>(locPos_));
            glDisableVertexAttribArray(static_cast<GLuint>(locUv_));
            glDisableVertexAttribArray(static_cast<GLuint>(locColor_));
            // The view gets no buffer of ours: with one bound, GL would take its vertex pointers
            // as offsets into that buffer.
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
            b.view->renderView(std::make_shared<Rectangle>(0, 0, list.width, list.height));
            // Its framebuffer stays; everything else is ours again.
            glViewport(0, 0, list.width, list.height);
            // The view may have changed sampling modes through its own GL calls, so the remembered
            // ones are marked unknown and set again on next use.
            for (auto& [id, t] : textures_) t.smooth = t.repeat = -1;
            setUp();
            ++lastDrawCalls_;
            continue;
        }
        if (b.count == 0 || (!unindexed && stream_.segments()[i].quads == 0)) continue;
        if (b.clipped) {
            if (b.clip.w <= 0 || b.clip.h <= 0) continue;
            glEnable(GL_SCISSOR_TEST);
            // GL measures the scissor box from the bottom. In a height of 100, a clip at y 10 with
            // height 20 starts at 100 - 10 - 20 = 70. Image targets are drawn with their first row
            // at the bottom, so y goes in unchanged.
            glScissor(b.clip.x, list.imageTarget ? b.clip.y : list.height - b.clip.y - b.clip.h, b.clip.w, b.clip.h);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        applyBlend(b.blendMode);
        bindTexture(b);
        if (b.shader) {
            drawWithShader(i, b, list);
            setUp();
        } else {
            // Without the offsets program a batch is drawn without its offsets.
            const Default* wanted = unindexed || b.hasOffsets ? defaultProgram(true) : &plain_;
            if (!wanted) wanted = defaultProgram(false);
            if (!wanted) continue;
            if (current != wanted) use(*wanted);
            // The uniforms are written only if this batch or the one before used offsets. On the
            // unindexed path, after a batch with offsets the next one without writes 0 once, and
            // further ones write nothing.
            if (current == &offsets_ && (b.hasOffsets || offsetsOn)) {
                glUniform1f(offsets_.hasOffset, b.hasOffsets ? 1.0f : 0.0f);
                if (b.hasOffsets) glUniform4f(offsets_.offset, b.offsets[0], b.offsets[1], b.offsets[2], b.offsets[3]);
                offsetsOn = b.hasOffsets;
            }
            drawBatch(i, b, locPos_, locUv_, locColor_, 4);
        }
    }

    // Leaves scissor, blend equation, attribute arrays and buffers unset for the GL code that runs
    // next.
    glDisable(GL_SCISSOR_TEST);
    glBlendEquation(GL_FUNC_ADD);
    glDisableVertexAttribArray(static_cast<GLuint>(locPos_));
    glDisableVertexAttribArray(static_cast<GLuint>(locUv_));
    glDisableVertexAttribArray(static_cast<GLuint>(locColor_));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // Deletion waits until the batches are drawn, so a texture or program isn't freed halfway
    // through the list.
    collectTextures();
    for (auto it = programs_.begin(); it != programs_.end();) {
        if (it->second.shader.expired()) {
            if (it->second.name) glDeleteProgram(it->second.name);
            it = programs_.erase(it);
        } else {
            ++it;
        }
    }
}

// Draws a list into an image's texture, then puts back the framebuffer, viewport, program,
// bindings and blend state it found, so it can be called between other drawing. The list's own
// size is replaced by the image's.
void GlRenderer::drawInto(BitmapData& target, const DrawList& list) {
    if (!usable_ || target.isDisposed() || target.get_width() == 0 || target.get_height() == 0) return;
    // Read before textureFor, which already changes the texture binding.
    GLint oldFbo = 0, oldProgram = 0, oldTexture = 0, oldBuffer = 0, oldElements = 0, oldViewport[4] = {0, 0, 0, 0};
    GLint oldSrc = GL_ONE, oldDst = GL_ZERO, oldEq = GL_FUNC_ADD;
    GLboolean oldMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &oldFbo);
    glGetIntegerv(GL_CURRENT_PROGRAM, &oldProgram);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &oldTexture);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &oldBuffer);
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &oldElements);
    glGetIntegerv(GL_VIEWPORT, oldViewport);
    glGetIntegerv(GL_BLEND_SRC_RGB, &oldSrc);
    glGetIntegerv(GL_BLEND_DST_RGB, &oldDst);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &oldEq);
    glGetBooleanv(GL_COLOR_WRITEMASK, oldMask);
    GLboolean oldBlend = glIsEnabled(GL_BLEND), oldScissor = glIsEnabled(GL_SCISSOR_TEST);

    const int w = target.get_width(), h = target.get_height();
    // Uploads the CPU pixels first when they changed since.
    GLuint tex = textureFor(target);
    if (!fbo_) glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        // A copy, since the caller's list is const. imageTarget turns the y flip on, so rows are
        // stored in the same order as uploaded pixels.
        DrawList sized = list;
        sized.width = w;
        sized.height = h;
        sized.imageTarget = true;
        // An opaque image stays opaque whatever is blended into it.
        if (!target.get_transparent()) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        render(sized);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // The version below is read after this call, so the cache holds the number the image has
        // once marked. textureFor then finds the two equal and doesn't upload over the drawing.
        target.markRenderedOnGpu(this);
        // The texture is what the image now shows: no upload of the stale
        // CPU pixels.
        if (target.adoptedTexture() <= 0) textures_[target.id()].version = target.version();
    }
    // Detached so that fbo_, which readBack shares, doesn't stay tied to the image's texture
    // between calls.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(oldFbo));
    glViewport(oldViewport[0], oldViewport[1], oldViewport[2], oldViewport[3]);
    glUseProgram(static_cast<GLuint>(oldProgram));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(oldTexture));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(oldBuffer));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(oldElements));
    glBlendFunc(static_cast<GLenum>(oldSrc), static_cast<GLenum>(oldDst));
    glBlendEquation(static_cast<GLenum>(oldEq));
    glColorMask(oldMask[0], oldMask[1], oldMask[2], oldMask[3]);
    if (oldBlend) glEnable(GL_BLEND); else glDisable(GL_BLEND);
    if (oldScissor) glEnable(GL_SCISSOR_TEST); else glDisable(GL_SCISSOR_TEST);
}

// Copies an image's texture into straight-alpha ARGB pixels. `argb` is left untouched when the
// image has no cached texture, which includes adopted ones, or when the framebuffer is incomplete.
void GlRenderer::readBack(const BitmapData& image, std::vector<std::uint32_t>& argb) {
    auto it = textures_.find(image.id());
    if (it == textures_.end() || !it->second.name) return;
    const int w = image.get_width(), h = image.get_height();
    if (w <= 0 || h <= 0) return;
    GLint oldFbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &oldFbo);
    if (!fbo_) glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, it->second.name, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * h * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        // Rows come out in image order without a flip, because both uploads and drawInto put the
        // first row at the start of the texture.
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        ++readBacks_;
        argb.resize(static_cast<std::size_t>(w) * h);
        const bool transparent = image.get_transparent();
        for (std::size_t i = 0; i < argb.size(); ++i) {
            const unsigned char* p = rgba.data() + i * 4;
            // For an opaque image the stored alpha is ignored. With 255 the division below gives
            // each colour back unchanged.
            std::uint32_t a = transparent ? p[3] : 255;
            // Textures hold premultiplied colour.
            auto un = [a](std::uint32_t c) { return a == 0 ? 0u : std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
            // Undoes the multiplication with rounding: colour 64 at alpha 128 gives (64 * 255 +
            // 64) / 128 = 128. The cap at 255 covers a colour larger than its alpha, which
            // additive blending can leave. Alpha 0 becomes plain 0, as its colour can't be
            // recovered.
            argb[i] = a == 0 ? 0u : (a << 24) | (un(p[0]) << 16) | (un(p[1]) << 8) | un(p[2]);
        }
    }
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(oldFbo));
}

// Reads a rectangle of the bound framebuffer, given with y down, and returns its rows top first.
// Unlike readBack it leaves colours as stored, without dividing by alpha.
std::vector<std::uint32_t> GlRenderer::readPixels(int x, int y, int w, int h, int targetHeight) {
    std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // The rectangle's lower edge is its start for GL: with target height 100, y 10 and h 20
    // reading begins at row 70.
    glReadPixels(x, targetHeight - y - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
    for (int row = 0; row < h; ++row) {
        // GL rows run bottom up.
        const unsigned char* src = rgba.data() + static_cast<std::size_t>(h - 1 - row) * w * 4;
        for (int col = 0; col < w; ++col) {
            const unsigned char* p = src + col * 4;
            out[static_cast<std::size_t>(row) * w + col] = (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
        }
    }
    return out;
}

}  // namespace fw
