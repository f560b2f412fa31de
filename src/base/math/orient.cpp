// The tables of standard view orientations.
#include "base/math/orient.h"

#include "base/assertion.h"

namespace {

struct ViewRow {
    double offset[3];  // the camera relative to the target
    // Only a hint, but it must not run parallel to the offset: the rows that look straight along Z
    // therefore give Y as up.
    double up[3];
};

// One row per view number.
constexpr ViewRow kStandard[Orient::kViewCount] = {
    {{0, -500, 0}, {0, 0, 1}},
    {{0, 500, 0}, {0, 0, 1}},
    {{-500, 0, 0}, {0, 0, 1}},
    {{500, 0, 0}, {0, 0, 1}},
    {{0, 0, 500}, {0, 1, 0}},
    {{0, 0, -500}, {0, 1, 0}},
    {{500, -500, 500}, {0, 0, 1}},
    {{500, 500, 500}, {0, 0, 1}},
    {{-500, 500, 500}, {0, 0, 1}},
    {{-500, -500, 500}, {0, 0, 1}},
    {{500, -500, -500}, {0, 0, 1}},
    {{500, 500, -500}, {0, 0, 1}},
    {{-500, -500, -500}, {0, 0, 1}},
    {{-500, 500, -500}, {0, 0, 1}},
    {{382.1755, -256.2, 195.712}, {0, 0, 1}},
};

// Indexed by the same view numbers as kStandard, so the row order must follow ViewEnum. The corner
// rows are the standard ones with x negated: row 6 goes from (500, -500, 500) to (-500, -500,
// 500). Top, bottom and oblique are equal in both tables.
constexpr ViewRow kFyrn[Orient::kViewCount] = {
    {{-500, 0, 0}, {0, 0, 1}},
    {{500, 0, 0}, {0, 0, 1}},
    {{0, -500, 0}, {0, 0, 1}},
    {{0, 500, 0}, {0, 0, 1}},
    {{0, 0, 500}, {0, 1, 0}},
    {{0, 0, -500}, {0, 1, 0}},
    {{-500, -500, 500}, {0, 0, 1}},
    {{-500, 500, 500}, {0, 0, 1}},
    {{500, 500, 500}, {0, 0, 1}},
    {{500, -500, 500}, {0, 0, 1}},
    {{-500, -500, -500}, {0, 0, 1}},
    {{-500, 500, -500}, {0, 0, 1}},
    {{500, -500, -500}, {0, 0, 1}},
    {{500, 500, -500}, {0, 0, 1}},
    {{382.1755, -256.2, 195.712}, {0, 0, 1}},
};

void aim(CoordinateFrame& f, const ViewRow* table, Orient::ViewEnum v)
{
    const int index = static_cast<int>(v);
    // ViewEnum has int as its underlying type, so a cast value can hold any int; the check keeps
    // it from indexing past the table.
    if (index < 0 || index >= Orient::kViewCount) {
        QOZ_ASSERT(0);
        return;
    }
    const ViewRow& row = table[index];
    // Negating the offset turns the camera's place into the direction from it to the origin: Left
    // in kStandard sits at (-500, 0, 0) and looks along (500, 0, 0).
    f.LookAt(Vec3<double>(-row.offset[0], -row.offset[1], -row.offset[2]),
             Vec3<double>(row.up[0], row.up[1], row.up[2]));
}

} // namespace

void Orient::SetView(CoordinateFrame& f, ViewEnum v) { aim(f, kStandard, v); }
void Orient::SetViewFyrn(CoordinateFrame& f, ViewEnum v) { aim(f, kFyrn, v); }
