/*
 * Turns drawing commands into meshes of plain triangles, six floats each. Builder replays the
 * commands in order with a pen, the sub-paths of the open fill and the points of the open stroke.
 * Closing a fill cuts its sub-paths together into horizontal slabs, and a stroke becomes a disc at
 * its points and a rectangle along its segments. Strokes made while a fill is open wait until its
 * mesh is stored, so they are drawn over it.
 */
#include "framework/render/GraphicsTessellator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fw {

namespace {

using P = GraphicsTessellator::P;

struct LineStyle {
    bool on = false;
    double thickness = 0;
    std::uint32_t rgb = 0;
    double alpha = 1;
};

// Points along an elliptical arc, `from` to `to` radians.
void arc(std::vector<P>& out, double cx, double cy, double rx, double ry, double from, double to) {
    double r = std::max(std::fabs(rx), std::fabs(ry));
    // Enough segments to stay within a tenth of a pixel of the curve.
    int full = r <= 0.5 ? 8 : static_cast<int>(std::ceil(std::numbers::pi / std::acos(std::max(-1.0, 1 - 0.1 / r))));
    // A chord over the angle 2 pi / n strays r * (1 - cos(pi / n)) from the curve, which solved
    // for a tenth gives the count above: radius 50 needs 50 segments. The cap of 360 holds that
    // limit up to a radius of about 2600.
    full = std::clamp(full, 8, 360);
    // The arc's share of the full circle, rounded up: a quarter of 50 segments gives 13, hence 14
    // points with both ends.
    int n = std::max(2, static_cast<int>(std::ceil(full * std::fabs(to - from) / (2 * std::numbers::pi))));
    for (int i = 0; i <= n; ++i) {
        double t = from + (to - from) * i / n;
        out.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
    }
}

std::vector<P> ellipsePolygon(double cx, double cy, double rx, double ry) {
    std::vector<P> pts;
    arc(pts, cx, cy, rx, ry, 0, 2 * std::numbers::pi);
    // The point at 2 pi repeats the first one, and the users of the polygon close it themselves.
    pts.pop_back();
    return pts;
}

std::vector<P> roundRectPolygon(double x, double y, double w, double h, double ew, double eh) {
    // The corner sizes are full ellipse widths, so 40 gives a radius of 20, and half the side is
    // the most a corner may take.
    double rx = std::min(std::fabs(ew) / 2, std::fabs(w) / 2), ry = std::min(std::fabs(eh) / 2, std::fabs(h) / 2);
    if (rx <= 0 || ry <= 0) return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    const double pi = std::numbers::pi;
    std::vector<P> pts;
    // The arcs run clockwise on screen from the right end of the top edge; the straight sides come
    // from joining one arc's end to the next one's start.
    arc(pts, x + w - rx, y + ry, rx, ry, -pi / 2, 0);
    arc(pts, x + w - rx, y + h - ry, rx, ry, 0, pi / 2);
    arc(pts, x + rx, y + h - ry, rx, ry, pi / 2, pi);
    arc(pts, x + rx, y + ry, rx, ry, pi, 3 * pi / 2);
    return pts;
}

// Holds the state of one replay. A set fill_ means a fill is open, and it decides whether points
// are gathered for filling and where finished strokes go.
class Builder {
public:
    TessellatedGraphics result;

    void run(const std::vector<GraphicsCommand>& commands) {
        using K = GraphicsCommand::Kind;
        for (const auto& c : commands) {
            switch (c.kind) {
                case K::BeginFill:
                    // The earlier fill must be stored before fill_ changes, or its sub-paths would
                    // be painted with the new one.
                    closeFill();
                    fill_ = c.fill;
                    current_ = {pen_};
                    break;
                case K::EndFill: closeFill(); break;
                case K::LineStyle:
                    // emitStroke reads the current style, so points gathered so far must be
                    // emitted before it changes.
                    flushStroke();
                    // A NaN thickness switches the line off; other values are raised to at least
                    // 1, so 0 still draws a line.
                    line_.on = !std::isnan(c.v[0]);
                    line_.thickness = std::isnan(c.v[0]) ? 0 : std::max(c.v[0], 1.0);
                    line_.rgb = c.rgb;
                    line_.alpha = c.v[1];
                    break;
                case K::MoveTo:
                    flushStroke();
                    pen_ = {c.v[0], c.v[1]};
                    if (fill_) {
                        // The fill itself stays open, so the sub-paths are filled together and one
                        // can cut a hole in another.
                        closeSubpath();
                        current_ = {pen_};
                    }
                    break;
                case K::LineTo: lineTo({c.v[0], c.v[1]}); break;
                case K::CurveTo: {
                    // Copied because lineTo moves the pen at each of the 16 steps. From (0,0) with
                    // control (10,20) and end (20,0), step 8 gives (10,10).
                    P from = pen_;
                    for (int i = 1; i <= 16; ++i) {
                        double t = i / 16.0, u = 1 - t;
                        lineTo({u * u * from.x + 2 * u * t * c.v[0] + t * t * c.v[2], u * u * from.y + 2 * u * t * c.v[1] + t * t * c.v[3]});
                    }
                    break;
                }
                case K::DrawRect:
                    shape({{c.v[0], c.v[1]}, {c.v[0] + c.v[2], c.v[1]}, {c.v[0] + c.v[2], c.v[1] + c.v[3]}, {c.v[0], c.v[1] + c.v[3]}});
                    break;
                case K::DrawRoundRect: shape(roundRectPolygon(c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5])); break;
                case K::DrawCircle: shape(ellipsePolygon(c.v[0], c.v[1], c.v[2], c.v[2])); break;
                case K::DrawEllipse: shape(ellipsePolygon(c.v[0] + c.v[2] / 2, c.v[1] + c.v[3] / 2, c.v[2] / 2, c.v[3] / 2)); break;
            }
        }
        // A fill never ended is drawn as if it were.
        closeFill();
        flushStroke();
    }

private:
    void lineTo(P p) {
        if (line_.on) {
            // A path starts at the pen only when a line is drawn, so moves alone leave no stroke.
            if (stroke_.empty()) stroke_.push_back(pen_);
            stroke_.push_back(p);
        }
        if (fill_) {
            if (current_.empty()) current_.push_back(pen_);
            current_.push_back(p);
        }
        pen_ = p;
    }

    // A closed shape: its own sub-path of the fill and its own outline.
    void shape(std::vector<P> pts) {
        if (pts.empty()) return;
        flushStroke();
        if (fill_) {
            closeSubpath();
            subpaths_.push_back(pts);
        }
        if (line_.on) {
            std::vector<P> ring = pts;
            ring.push_back(pts.front());
            emitStroke(ring);
        }
        pen_ = pts.front();
        // A new sub-path starts at the shape's first point; if nothing follows, closeSubpath drops
        // it for having fewer than three points.
        if (fill_) current_ = {pen_};
    }

    void closeSubpath() {
        if (current_.size() >= 3) subpaths_.push_back(current_);
        current_.clear();
    }

    void closeFill() {
        if (!fill_) return;
        // The outline closes back to the start of the open sub-path.
        if (line_.on && !stroke_.empty() && current_.size() >= 2) {
            // The fill closes by itself in fillPolygons, but the stroke needs its closing side as
            // a point of its own.
            P first = current_.front(), last = current_.back();
            if (first.x != last.x || first.y != last.y) stroke_.push_back(first);
        }
        // Must run while fill_ is still set, so that this stroke joins pendingStrokes_ and is
        // stored after the fill's mesh.
        flushStroke();
        closeSubpath();
        GraphicsMesh mesh;
        mesh.fill = fill_;
        GraphicsTessellator::fillPolygons(subpaths_, mesh.xy);
        for (const auto& sp : subpaths_) {
            for (const P& p : sp) result.fillBounds.add(p.x, p.y);
        }
        if (!mesh.xy.empty()) result.meshes.push_back(std::move(mesh));
        for (auto& s : pendingStrokes_) result.meshes.push_back(std::move(s));
        pendingStrokes_.clear();
        subpaths_.clear();
        current_.clear();
        fill_.reset();
    }

    void flushStroke() {
        if (stroke_.size() >= 2) emitStroke(stroke_);
        stroke_.clear();
    }

    void emitStroke(const std::vector<P>& pts) {
        auto f = std::make_shared<GraphicsFill>();
        f->color = line_.rgb;
        f->alpha = line_.alpha;
        GraphicsMesh mesh;
        mesh.fill = std::move(f);
        GraphicsTessellator::strokePolyline(pts, line_.thickness, mesh.xy);
        // Bounds grow by half the thickness on each side: a point at x 10 with thickness 4 covers
        // 8 to 12.
        double h = line_.thickness / 2;
        for (const P& p : pts) {
            result.strokeBounds.add(p.x - h, p.y - h);
            result.strokeBounds.add(p.x + h, p.y + h);
        }
        if (mesh.xy.empty()) return;
        if (fill_) {
            pendingStrokes_.push_back(std::move(mesh));
        } else {
            result.meshes.push_back(std::move(mesh));
        }
    }

    P pen_{0, 0};
    LineStyle line_;
    std::shared_ptr<const GraphicsFill> fill_;
    std::vector<std::vector<P>> subpaths_;
    std::vector<P> current_;
    std::vector<P> stroke_;
    std::vector<GraphicsMesh> pendingStrokes_;
};

void tri(std::vector<float>& out, double ax, double ay, double bx, double by, double cx, double cy) {
    out.insert(out.end(), {float(ax), float(ay), float(bx), float(by), float(cx), float(cy)});
}

}  // namespace

TessellatedGraphics GraphicsTessellator::tessellate(const std::vector<GraphicsCommand>& commands) {
    Builder b;
    b.run(commands);
    // Returning a member would copy it, so it is moved out explicitly.
    return std::move(b.result);
}

// Splits the plane at each vertex height and edge crossing. Inside such a slab the edges keep
// their left to right order, so pairs of them bound trapezoids. Pairing first with second and
// third with fourth makes this an even-odd fill over all polygons at once.
void GraphicsTessellator::fillPolygons(const std::vector<std::vector<P>>& polygons, std::vector<float>& out) {
    struct Edge {
        double x0, y0, x1, y1;  // y0 < y1
        double xAt(double y) const { return x0 + (x1 - x0) * (y - y0) / (y1 - y0); }
    };
    std::vector<Edge> edges;
    std::vector<double> ys;
    for (const auto& poly : polygons) {
        std::size_t n = poly.size();
        if (n < 3) continue;
        for (std::size_t i = 0; i < n; ++i) {
            P a = poly[i], b = poly[(i + 1) % n];
            // Drops just the edges touching a NaN or infinite point; NaN would also break the
            // ordering the sorts rely on.
            if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) continue;
            ys.push_back(a.y);
            // Horizontal edges bound no slab from the side, and xAt would divide by zero for them.
            if (a.y == b.y) continue;
            if (a.y < b.y) {
                edges.push_back({a.x, a.y, b.x, b.y});
            } else {
                edges.push_back({b.x, b.y, a.x, a.y});
            }
        }
    }
    if (edges.empty()) return;
    // Crossings split slabs so edges keep their order inside each slab.
    for (std::size_t i = 0; i < edges.size(); ++i) {
        for (std::size_t j = i + 1; j < edges.size(); ++j) {
            const Edge &e = edges[i], &f = edges[j];
            double lo = std::max(e.y0, f.y0), hi = std::min(e.y1, f.y1);
            if (hi <= lo) continue;
            double d0 = e.xAt(lo) - f.xAt(lo), d1 = e.xAt(hi) - f.xAt(hi);
            // The horizontal gap changes sign, so its zero is found linearly: gaps of -2 at y 0
            // and 6 at y 8 cross at y 2.
            if ((d0 < 0 && d1 > 0) || (d0 > 0 && d1 < 0)) ys.push_back(lo + (hi - lo) * d0 / (d0 - d1));
        }
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    // Sorted by upper end so the scan of a slab can stop at the first edge starting below it.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });

    struct Span {
        double top, bottom, mid;
    };
    std::vector<Span> spans;
    for (std::size_t s = 0; s + 1 < ys.size(); ++s) {
        double ya = ys[s], yb = ys[s + 1];
        if (yb - ya <= 1e-12) continue;
        // Tested at mid-height, because edges may meet at the slab's borders, where neither
        // membership nor order would be clear.
        double ym = (ya + yb) / 2;
        spans.clear();
        for (const Edge& e : edges) {
            if (e.y0 > ym) break;
            if (e.y1 < ym) continue;
            spans.push_back({e.xAt(ya), e.xAt(yb), e.xAt(ym)});
        }
        std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.mid < b.mid; });
        // Mid positions 0, 10, 20 and 30 fill 0 to 10 and 20 to 30 and leave the hole between; a
        // last edge without a partner is left out.
        for (std::size_t k = 0; k + 1 < spans.size(); k += 2) {
            const Span &l = spans[k], &r = spans[k + 1];
            // Both triangles share the first corner and the diagonal, the order
            // DrawList::addTriangle can join into one quad.
            tri(out, l.top, ya, r.top, ya, r.bottom, yb);
            tri(out, l.top, ya, r.bottom, yb, l.bottom, yb);
        }
    }
}

void GraphicsTessellator::strokePolyline(const std::vector<P>& points, double thickness, std::vector<float>& out) {
    double h = thickness / 2;
    if (h <= 0 || points.size() < 2) return;
    // Round joins and caps: a disc at every vertex.
    std::vector<P> disc = ellipsePolygon(0, 0, h, h);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const P& p = points[i];
        // A point equal to the one before would only repeat its disc.
        if (i > 0 && p.x == points[i - 1].x && p.y == points[i - 1].y) continue;
        for (std::size_t k = 0; k < disc.size(); ++k) {
            const P& a = disc[k];
            const P& b = disc[(k + 1) % disc.size()];
            tri(out, p.x, p.y, p.x + a.x, p.y + a.y, p.x + b.x, p.y + b.y);
        }
    }
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        P a = points[i], b = points[i + 1];
        double dx = b.x - a.x, dy = b.y - a.y;
        double len = std::hypot(dx, dy);
        // The normal is divided by the length, so an empty segment is left to its disc.
        if (len == 0) continue;
        // The unit normal scaled to half the thickness: from (0,0) to (10,0) with thickness 4 it
        // is (0,2), giving sides at y 2 and -2.
        double nx = -dy / len * h, ny = dx / len * h;
        tri(out, a.x + nx, a.y + ny, b.x + nx, b.y + ny, b.x - nx, b.y - ny);
        tri(out, a.x + nx, a.y + ny, b.x - nx, b.y - ny, a.x - nx, a.y - ny);
    }
}

}  // namespace fw
