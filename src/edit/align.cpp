// Align and equal spacing over the transform engine's single-entity step.
#include "edit/align.h"

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/transforms.h"
#include "base/qoz_list.h"
#include "commands/prompt.h"
#include "document/undo.h"
#include "edit/transform_engine.h"
#include "entities/core/construction_plane.h"
#include "entities/core/construction_plane_grid.h"
#include "entities/core/document_context.h"
#include "entities/core/entity.h"
#include "input/point_input.h"
#include "input/selection.h"
#include "ui/dialog.h"

namespace {

// Moves the selected entities so that their boxes line up with a picked point, land on the grid,
// or sit at equal steps. ENTLIST_Align finds the kind's row in a table, sees to a selection, takes
// a point and moves each entity by an offset worked out from its own box; the two spacing kinds
// branch off to EntListEquallySpaced. NewOption tells that another tool was chosen, and is tested
// after input so that the work stops before an undo command is opened. Both paths wrap their moves
// in one undo list, which has to be closed again.
constexpr unsigned kNothingSelected = 696, kTakePoint = 903, kUndoAlign = 898;

enum class Reference : unsigned char { Minimum, Maximum, Centre };
enum class Rule : unsigned char { AlongX, AlongY, Grid, SpaceY, SpaceX };

// The nine kinds: the instruction, the point of each box that lines up, and
// how it moves.
struct AlignKind {
    unsigned instruction;
    Reference reference;
    Rule rule;
};
// The row order is the numbering: kind n reads row n - 1, so ALIGN_Top (3) finds the third row,
// the maximum corner along Y. A reordered row would change what a menu number does.
constexpr AlignKind kKinds[] = {
    {4225, Reference::Minimum, Rule::AlongX}, {4226, Reference::Maximum, Rule::AlongX},
    {4227, Reference::Maximum, Rule::AlongY}, {4228, Reference::Minimum, Rule::AlongY},
    {4229, Reference::Centre, Rule::AlongX},  {4230, Reference::Centre, Rule::AlongY},
    {4231, Reference::Minimum, Rule::Grid},   {4232, Reference::Centre, Rule::SpaceY},
    {4449, Reference::Centre, Rule::SpaceX},
};

const AlignKind* kindOf(short kind)
{
    // Kinds start at 1. Zero, negative numbers and anything past the table's end give null, which
    // ENTLIST_Align answers with 0 before it prompts.
    return kind >= 1 && kind <= static_cast<short>(std::size(kKinds)) ? &kKinds[kind - 1] : nullptr;
}

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Pt3D times(const Pt3D& v, double s) { return Pt3D(v.x * s, v.y * s, v.z * s); }

// Without a construction plane the X and Y axes of the model stand in. The projections in this
// file multiply a dot product by the axis, which gives a true distance only when the axis has
// length one.
Pt3D planeX() { return cp != nullptr ? cp->CurXAxis() : Pt3D(1, 0, 0); }
Pt3D planeY() { return cp != nullptr ? cp->CurYAxis() : Pt3D(0, 1, 0); }

// The entity's box; false when it has none (never computed, or empty), so
// that the entity is left where it is.
bool boxOf(EntData* e, Pt3D* lo, Pt3D* hi)
{
    // Text is measured from a box turned inside out: if nothing widens it, the last test still
    // finds lo above hi and reports no box.
    if (e->m_flags.type == ENT_TEXT) {
        *lo = Pt3D(1e12, 1e12, 1e12);
        *hi = Pt3D(-1e12, -1e12, -1e12);
        e->GetExtents(-2, lo, hi);
    } else {
        const EntExtents* x = e->Extents();
        if (x == nullptr) return false;
        *lo = x->modelMin;
        *hi = x->modelMax;
    }
    // Equal bounds pass, so a flat box, such as that of a horizontal line, still counts.
    return lo->x <= hi->x && lo->y <= hi->y && lo->z <= hi->z;
}

Pt3D centre(const Pt3D& lo, const Pt3D& hi) { return Pt3D((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2); }

Matrix4 translation(const Pt3D& d) { return MAT_Translation(d); }

EntData* moveBy(EntData* e, const Pt3D& d)
{
    // The transform may hand back another entity in place of the one given, so a caller that goes
    // on using the entity must take the returned pointer.
    EntData* replacement = nullptr;
    TransformOneEnt(e, translation(d), 0, 0, &replacement, nullptr);
    EntData* result = replacement != nullptr ? replacement : e;
    result->DrawAllWindows(1);
    return result;
}

void instruction(unsigned id)
{
    const std::string t = ISTR_Text(id);
    PROMPT_Message(kPromptInstruction, 0, t.c_str());
}

void askForSelection()
{
    if (gSelect == nullptr) return;
    SelectStruct req = gSelect->defaults;
    gSelect->GetSelect(req, 1, false);
}

// One point of the user's; false when a new tool came first.
bool takePoint(Pt3D* at)
{
    DoAlignInputPrompts(0);
    EVT_DAClass input(1, 1);
    input.GetModelPoints(1);
    if (NewOption != 0 || input.numPts < 1) return false;
    *at = input.GetPts(0);
    return true;
}

std::vector<EntData*> entitiesInOrder()
{
    qozList list;
    ENTSel_MakeQList(nullptr, 0, &list);
    std::vector<EntData*> out;
    for (long i = 0; i < list.Count(); ++i) out.push_back(static_cast<EntData*>(list.Data(i)));
    return out;
}

// How far the entity's box moves for the kind and the picked point.
Pt3D offsetFor(const AlignKind& k, const Pt3D& lo, const Pt3D& hi, const Pt3D& picked)
{
    const Pt3D ref = k.reference == Reference::Minimum ? lo : k.reference == Reference::Maximum ? hi : centre(lo, hi);
    if (k.rule == Rule::Grid) {
        Pt3D snapped = ref;
        // OnGrid changes the point in place, so a copy is snapped and its difference from the
        // corner is the move. The picked point plays no part here.
        OnGrid(&snapped.x, &snapped.y, &snapped.z);
        return snapped - ref;
    }
    const Pt3D axis = k.rule == Rule::AlongY ? planeY() : planeX();
    // Only the distance along the axis counts: with the corner at (2, 3, 0), a pick at (10, 7, 0)
    // and the X axis, the dot product is 8 and the move is (8, 0, 0).
    return times(axis, dot(picked - ref, axis));
}

} // namespace

void DoAlignInputPrompts(short)
{
    const std::string t = ISTR_Text(kTakePoint);
    PROMPT_Message(kPromptInformation, 0, t.c_str());
}

short ENTLIST_Align(short kind)
{
    const AlignKind* k = kindOf(kind);
    if (k == nullptr) return 0;
    instruction(k->instruction);
    if (ENTSEL_GetFlagCount(1) == 0) askForSelection();
    if ((k->rule == Rule::SpaceX || k->rule == Rule::SpaceY) && NewOption == 0)
        return EntListEquallySpaced(kind) ? 1 : 0;
    if (ENTSEL_GetFlagCount(1) == 0 || NewOption != 0) {
        instruction(kNothingSelected);
        return 0;
    }
    Pt3D picked;
    // The undo list is opened only once the point is in hand, so giving up here leaves no empty
    // command behind.
    if (!takePoint(&picked)) return 0;
    const std::vector<EntData*> ents = entitiesInOrder();
    const std::string name = ISTR_Text(kUndoAlign);
    if (undo != nullptr) undo->InitList(name.c_str(), 1);
    for (EntData* e : ents) {
        Pt3D lo, hi;
        if (!boxOf(e, &lo, &hi)) continue;
        moveBy(e, offsetFor(*k, lo, hi, picked));
    }
    if (undo != nullptr) undo->CloseList();
    PROMPT_Message(kPromptInstruction, 0, "");
    return 0;
}

bool EntListEquallySpaced(short kind)
{
    std::vector<EntData*> ents = entitiesInOrder();
    if (ents.size() < 3 || NewOption != 0) {
        instruction(kNothingSelected);
        askForSelection();
        return false;
    }
    Pt3D unused;
    // Where the point lies has no effect on the spacing; only whether one was given decides if the
    // work goes on.
    if (!takePoint(&unused)) return false;
    const Pt3D axis = kind == ALIGN_SpaceY ? planeY() : planeX();
    Pt3D lo, hi;
    // The step comes from the first and the last entity; without a box on
    // either there is nothing to measure, and nothing moves.
    if (!boxOf(ents.front(), &lo, &hi)) return false;
    const double first = dot(centre(lo, hi), axis);
    if (!boxOf(ents.back(), &lo, &hi)) return false;
    const double last = dot(centre(lo, hi), axis);
    // A row of n entities has n - 1 gaps: centres at 0, 3 and 10 give a step of 10 / 2 = 5. The
    // absolute value makes it a plain distance; the direction comes from each pair of neighbours.
    const double step = std::fabs(last - first) / static_cast<double>(ents.size() - 1);
    const std::string name = ISTR_Text(kUndoAlign);
    if (undo != nullptr) undo->InitList(name.c_str(), 1);
    EntData* previous = ents.front();
    for (size_t i = 1; i + 1 < ents.size(); ++i) {
        EntData* e = ents[i];
        Pt3D plo, phi;
        if (!boxOf(e, &lo, &hi) || !boxOf(previous, &plo, &phi)) {
            previous = e;
            continue;
        }
        const Pt3D c1 = centre(lo, hi), c0 = centre(plo, phi);
        const Pt3D q = c1 + times(axis, dot(c0 - c1, axis));
        const double d = (q - c1).length();
        // The vector q - c1 points back to the neighbour. With centres 0, 3 and 10, d is 3 and the
        // step 5, so a move of -2 towards the neighbour carries the entity from 3 to 5. The next
        // entity is then measured from this one's new place.
        if (d > 0) previous = moveBy(e, times((q - c1).normal(), d - step));
        else previous = e;
    }
    if (undo != nullptr) undo->CloseList();
    PROMPT_Message(kPromptInstruction, 0, "");
    return true;
}
