#include "framework/render/DrawList.h"

#include <cstring>

namespace fw {

void DrawList::clear() {
    vertices.clear();
    batches.clear();
    hasPending_ = false;
}

void DrawList::setState(const BitmapDataPtr& texture, bool smooth, bool repeat, int blendMode, const ClipRect* clip,
                        const DisplayObjectShaderPtr& shader) {
    DrawBatch b;
    b.shader = shader;
    b.texture = texture;
    // Sampling does not matter without a texture.
    b.smooth = texture ? smooth : false;
    b.repeat = texture ? repeat : false;
    b.blendMode = blendMode;
    b.clipped = clip != nullptr;
    if (clip) b.clip = *clip;
    b.first = vertices.size();
    if (!batches.empty()) {
        const DrawBatch& last = batches.back();
        if (!last.view && last.shader == b.shader && last.texture == b.texture && last.smooth == b.smooth && last.repeat == b.repeat && last.blendMode == b.blendMode &&
            last.clipped == b.clipped && (!b.clipped || last.clip == b.clip)) {
            hasPending_ = false;
            return;
        }
    }
    pending_ = b;
    hasPending_ = true;
}

void DrawList::addView(const OpenGLViewPtr& view) {
    if (!view) return;
    DrawBatch b;
    b.view = view;
    b.first = vertices.size();
    // The batch state before the view resumes after it.
    if (!hasPending_ && !batches.empty()) {
        pending_ = batches.back();
        pending_.view.reset();
        pending_.count = 0;
        hasPending_ = true;
    }
    batches.push_back(std::move(b));
}

void DrawList::openBatch() {
    if (hasPending_) {
        pending_.first = vertices.size();
        batches.push_back(pending_);
        hasPending_ = false;
    }
    if (batches.empty() || batches.back().view) batches.push_back(DrawBatch{});
}

namespace {
bool same(const DrawVertex& a, const DrawVertex& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

bool DrawList::isTriangle(std::size_t q) const {
    const std::size_t i = q * 4;
    return i + 3 < vertices.size() && same(vertices[i + 2], vertices[i + 3]);
}

void DrawList::addTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c) {
    openBatch();
    DrawBatch& batch = batches.back();
    if (batch.count >= 4 && isTriangle(vertices.size() / 4 - 1)) {
        DrawVertex* last = &vertices[vertices.size() - 4];
        if (same(last[0], a) && same(last[2], b)) {
            last[3] = c;
            return;
        }
    }
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    vertices.push_back(c);
    batch.count += 4;
}

void DrawList::addQuad(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, const DrawVertex& d) {
    openBatch();
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    vertices.push_back(d);
    batches.back().count += 4;
}

}  // namespace fw
