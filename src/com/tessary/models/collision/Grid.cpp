/*
 * Stores solid cells row by row and answers collision tests by turning a pixel box into a range of
 * cells. Both constructors go through setUp, which files one check for each kind of mask under its
 * class name. Those checks lead to the collide methods, and the box tests share findSolid, which
 * stops at the first solid cell. The scratch rectangle and points come from Utils and are shared,
 * so their contents do not outlast a test.
 */
#include "com/tessary/models/collision/Grid.h"

#include "com/tessary/engine/SceneActor.h"
#include "com/tessary/models/collision/MaskCalls.h"
#include "com/tessary/models/collision/Pixelmask.h"
#include "com/tessary/utils/Utils.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"

#include <algorithm>
#include <cmath>

namespace com::tessary::models::collision {

namespace {

constexpr const char* TRACE_CLASS = "com.tessary.models.collision.Grid";

// Toward zero, kept inside the int range.
int truncated(double v) {
    // NaN would pass through the clamp, and casting NaN or an out-of-range double to int is
    // undefined. Otherwise 3.9 gives 3 and -0.4 gives 0.
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

}  // namespace

Grid::Grid(int width, int height, int tileWidth, int tileHeight, int x, int y) {
    // Tested before anything else because the tile sizes are divisors below.
    if (width == 0 || height == 0 || tileWidth == 0 || tileHeight == 0)
        throw rt::ScriptError("Illegal Grid, sizes cannot be 0.");
    setUp();
    // A partial tile at the edge gets no cell: a width of 100 with 32 pixel tiles gives 3 columns,
    // covering 96 pixels.
    columns = truncated(static_cast<double>(width) / tileWidth);
    rows = truncated(static_cast<double>(height) / tileHeight);
    _tile = std::make_shared<fw::Rectangle>(0, 0, tileWidth, tileHeight);
    _width = width;
    _height = height;
    _x = x;
    _y = y;
    usePositions = false;
    // Negative sizes make no cells rather than a negative row count.
    data.resize(static_cast<std::size_t>(std::max(rows, 0)));
}

// Columns and rows stay 0, so checkTile refuses every cell until they are written. The empty _tile
// is there because the tile size getters dereference it.
Grid::Grid(rt::EmptyInstance) {
    setUp();
    _tile = std::make_shared<fw::Rectangle>();
}

// Runs after the Hitbox base is built, so the class name and group set here are the ones that
// last.
void Grid::setUp() {
    _class = CLASS_NAME;
    _rect = utils::Utils::rect;
    _point = utils::Utils::point;
    _point2 = utils::Utils::point2;
    // The built-in terrain group.
    groupID = 1;
    setCheck(Mask::CLASS_NAME, [](Mask& self, Mask& other) { return self.collideMask(other); });
    setCheck(Hitbox::CLASS_NAME, [](Mask& self, Mask& other) {
        // Both casts depend on the key: this check must stay filed under the class name of the
        // type it casts to.
        return static_cast<Grid&>(self).collideHitbox(static_cast<Hitbox&>(other));
    });
    setCheck(Pixelmask::CLASS_NAME, [](Mask& self, Mask& other) {
        return static_cast<Grid&>(self).collidePixelmask(static_cast<Pixelmask&>(other));
    });
}

bool Grid::checkTile(int column, int row) const { return column >= 0 && column <= columns - 1 && row >= 0 && row <= rows - 1; }

void Grid::setTile(int column, int row, bool solid) {
    // Pixel positions become cell indexes here: with 32 pixel tiles, 70 falls in column 2.
    if (usePositions) {
        column = truncated(static_cast<double>(column) / get_tileWidth());
        row = truncated(static_cast<double>(row) / get_tileHeight());
    }
    // Rows written by name may be fewer than the grid has.
    if (!checkTile(column, row) || static_cast<std::size_t>(row) >= data.size()) return;
    auto& cells = data[static_cast<std::size_t>(row)];
    // A row grows only as far as the highest column written, with clear cells in between: writing
    // column 5 of an empty row makes six cells.
    if (cells.size() < static_cast<std::size_t>(column) + 1) cells.resize(static_cast<std::size_t>(column) + 1, 0);
    cells[static_cast<std::size_t>(column)] = solid ? 1 : 0;
}

bool Grid::getTile(int column, int row) const {
    if (usePositions) {
        column = truncated(static_cast<double>(column) / get_tileWidth());
        row = truncated(static_cast<double>(row) / get_tileHeight());
    }
    if (!checkTile(column, row) || static_cast<std::size_t>(row) >= data.size()) return false;
    const auto& cells = data[static_cast<std::size_t>(row)];
    // A column past the end of a short row was never written and reads as clear.
    return static_cast<std::size_t>(column) < cells.size() && cells[static_cast<std::size_t>(column)] != 0;
}

void Grid::setRect(int column, int row, int width, int height, bool solid) {
    // Converts start and size separately, each rounded toward zero: at 32 pixel tiles a width of
    // 70 covers 2 cells, and a width under 32 covers none.
    if (usePositions) {
        const double tw = get_tileWidth(), th = get_tileHeight();
        column = truncated(column / tw);
        row = truncated(row / th);
        width = truncated(width / tw);
        height = truncated(height / th);
    }
    // By cell index from here on, whatever usePositions says.
    const bool positions = usePositions;
    // Without this, setTile would divide again: pixel 64 becomes column 2 above, and a second
    // division by 32 would make it 0.
    usePositions = false;
    // Counted in 64 bits, so a start plus a size beyond the int range does not overflow.
    for (long long r = row; r < static_cast<long long>(row) + height; ++r) {
        for (long long c = column; c < static_cast<long long>(column) + width; ++c) {
            setTile(static_cast<int>(c), static_cast<int>(r), solid);
        }
    }
    usePositions = positions;
}

// Leaves column and row untouched when it returns false, so callers may read them only after a
// hit.
bool Grid::findSolid(double x, double y, double width, double height, int& column, int& row) const {
    const double tw = get_tileWidth(), th = get_tileHeight();
    // The - 1 makes the far edge exclusive. A box at x = 32, 32 wide, ends at pixel 63 and stays
    // in column 1 for 32 pixel tiles; without it, the box would also touch column 2.
    int c0 = truncated(x / tw), c1 = truncated((x + width - 1) / tw);
    int r0 = truncated(y / th), r1 = truncated((y + height - 1) / th);
    if (!usePositions) {
        // Cells outside the grid read false; skipping them changes nothing,
        // and the cells left are read straight from their rows.
        c0 = std::max(c0, 0);
        r0 = std::max(r0, 0);
        c1 = std::min(c1, columns - 1);
        // Data may hold fewer rows than the grid claims. With no rows at all, r1 becomes -1 and
        // the loop does not run.
        r1 = std::min({r1, rows - 1, static_cast<int>(data.size()) - 1});
        for (int r = r0; r <= r1; ++r) {
            const auto& cells = data[static_cast<std::size_t>(r)];
            // Each row has its own length, so the last column is limited row by row.
            const int last = std::min(c1, static_cast<int>(cells.size()) - 1);
            for (int c = c0; c <= last; ++c) {
                if (cells[static_cast<std::size_t>(c)] != 0) {
                    column = c;
                    row = r;
                    return true;
                }
            }
        }
        return false;
    }
    for (long long r = r0; r <= r1; ++r) {
        for (long long c = c0; c <= c1; ++c) {
            if (getTile(static_cast<int>(c), static_cast<int>(r))) {
                column = static_cast<int>(c);
                row = static_cast<int>(r);
                return true;
            }
        }
    }
    return false;
}

bool Grid::collideMask(Mask& other) {
    auto& p = requireParent();
    auto& o = other.requireParent();
    fw::Rectangle& rect = rt::ScriptError::deref(_rect);
    // The other actor's position is taken relative to this grid's actor, and its cached size
    // serves as the box. Unlike collideHitbox, this test records no bounds and no group.
    rect.x = o.colX - p.colX;
    rect.y = o.colY - p.colY;
    int c = 0, r = 0;
    return findSolid(rect.x, rect.y, o.cacheWidth, o.cacheHeight, c, r);
}

bool Grid::collideHitbox(Hitbox& other) {
    auto& o = other.requireParent();
    fw::Rectangle& rect = rt::ScriptError::deref(_rect);
    // The box is the actor's position plus the hitbox's own offset, used directly as grid pixels
    // without subtracting a position for the grid.
    rect.x = o.colX + other._x;
    rect.y = o.colY + other._y;
    int c = 0, r = 0;
    if (!findSolid(rect.x, rect.y, other._width, other._height, c, r)) return false;
    const double tw = get_tileWidth(), th = get_tileHeight();
    // Records the bounds of the tile that was hit, not those of the box: column 3, row 2 with 32
    // pixel tiles gives (96, 64, 32, 32).
    lastBounds->setTo(c * tw, r * th, tw, th);
    // Tells the hitbox which group it met; a miss leaves its earlier value in place.
    other.lastColID = groupID;
    return true;
}

bool Grid::collidePixelmask(Pixelmask&) {
    RT_TRACE(TRACE_CLASS,
             "Pixelmasks will not work in targets other than flash due to hittest not being implemented in openfl.");
    return false;
}

// For example, (5, 2) gives (2, 5), while (2, 5) stays as it is. Axis and point must be different
// objects, since the swap reads axis.x after point.x has been written.
void Grid::squareProjection(const fw::Point& axis, fw::Point& point) const {
    if (axis.x < axis.y) {
        point.x = axis.x;
        point.y = axis.y;
    } else {
        point.x = axis.y;
        point.y = axis.x;
    }
}

namespace {

rt::Dynamic getData(rt::Object& self) {
    auto rowsOut = rt::Array::make();
    for (const auto& cells : static_cast<Grid&>(self).data) {
        auto row = rt::Array::make();
        for (auto cell : cells) row->push(cell != 0);
        rowsOut->push(row);
    }
    return rowsOut;
}

rt::Dynamic setData(rt::Object& self, const rt::Dynamic& value) {
    auto& grid = static_cast<Grid&>(self);
    grid.data.clear();
    if (auto rowsIn = value.asArray()) {
        for (const auto& rowIn : rowsIn->items()) {
            // The row is added before its value is looked at, so an entry that is not an array
            // still takes up a row and later rows keep their index.
            auto& cells = grid.data.emplace_back();
            if (auto row = rowIn.asArray()) {
                for (const auto& item : row->items()) cells.push_back(item.toBool() ? 1 : 0);
            }
        }
    }
    return getData(self);
}

rt::Dynamic callSquareProjection(rt::Object* self, std::vector<rt::Dynamic>& args) {
    // A missing argument is passed on as null, and deref deals with it before squareProjection
    // runs.
    auto axis = args.size() > 0 ? args[0].as<fw::Point>() : nullptr;
    auto point = args.size() > 1 ? args[1].as<fw::Point>() : nullptr;
    static_cast<Grid&>(*self).squareProjection(rt::ScriptError::deref(axis), rt::ScriptError::deref(point));
    return {};
}

const bool registered =
    rt::ClassBuilder<Grid>("com.tessary.models.collision.Grid", Hitbox::CLASS_NAME)
        .constructor<int, int, int, int, int, int>()
        .field<&Grid::usePositions>("usePositions")
        .field<&Grid::columns>("columns")
        .field<&Grid::rows>("rows")
        .fieldAdapter("data", rt::FieldType::Object, &getData, &setData)
        .field<&Grid::_tile>("_tile")
        .field<&Grid::_rect>("_rect")
        .field<&Grid::_point>("_point")
        .field<&Grid::_point2>("_point2")
        .methodAdapter("collidePixelmask", 1, &calls::test<Grid, Pixelmask, &Grid::collidePixelmask>)
        .method<&Grid::setTile>("setTile")
        .method<&Grid::clearTile>("clearTile")
        .method<&Grid::getTile>("getTile")
        .method<&Grid::checkTile>("checkTile")
        .method<&Grid::setRect>("setRect")
        .method<&Grid::clearRect>("clearRect")
        .method<&Grid::get_tileWidth>("get_tileWidth")
        .method<&Grid::get_tileHeight>("get_tileHeight")
        .methodAdapter("squareProjection", 2, &callSquareProjection)
        .done();

}  // namespace

}  // namespace com::tessary::models::collision
