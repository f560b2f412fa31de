// The drawing view, assembly constraint and curve projection pages.
#include "dialogs/edit_object/view_pages.h"

#include "base/international_strings.h"
#include "base/math/scalar_math.h"
#include "base/units.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "document/undo.h"
#include "drawing/auxview.h"
#include "entities/core/links.h"
#include "entities/solids/assembly.h"
#include "ui/message_box.h"
#include "ui/standard_controls.h"

namespace {

// Three dialog pages collect the objects they can edit, merge their values into one set of fields,
// and write a typed value back to the collected objects. AddEntity tests an object, merges its
// value and keeps it; an object of another kind makes the page call Invalidate. ApplyChanges later
// walks the kept objects, recording undo before each change and marking the object for
// regeneration after it. Its casts rely on the type tests made in AddEntity.
std::string stringOf(unsigned n) { return ISTR_Text(n); }

constexpr unsigned char kSolidProjection = 46, kImprintedOnSurface = 60, kProjectedOnSurface = 50;

} // namespace

// ---------------------------------------------------------------- drawing views

qozAuxViewEditPage::qozAuxViewEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozEntEditCtlPage(d, kPageId, tabName, userData, EditKinds().set(ENT_DRAWING_VIEW))
{
    add(new qozTextControl(d, kScaleLabel, 4, stringOf(873).c_str(), d->PageRect(5, 15, 62, 28)));
    scale = add(new qozFloatControl(d, kScale, 0, 0.0, d->PageRect(68, 11, 194, 34)));
}

bool qozAuxViewEditPage::_IsAuxView(const EntData* e) { return e != nullptr && e->m_flags.type == ENT_DRAWING_VIEW; }

short qozAuxViewEditPage::AddEntity(EntData* e)
{
    // A null object is no error: the answer is the page's present validity, and nothing is merged.
    if (e == nullptr || !IsValid())
        return IsValid();
    if (!_IsAuxView(e)) {
        Invalidate();
        return 0;
    }
    scale->MergeVal(static_cast<AuxViewClass*>(e)->Scale());
    keep(e);
    return 1;
}

void qozAuxViewEditPage::ApplyChanges()
{
    double value = 0;
    // Only a typed scale is checked: a bad scale the document already holds
    // says nothing on an Apply the user made on another tab.
    if (!scale->ValChanged(value))
        return;
    // Zero is refused before the loop, so no view has been changed or recorded when the alert
    // appears.
    if (MATHU_ValIsZero(value)) {
        SYS_AlertDialog(1, stringOf(kZeroText).c_str(), stringOf(kZeroTitle).c_str());
        return;
    }
    for (EntData* e : entities) {
        auto* view = static_cast<AuxViewClass*>(e);
        // With views at 1.0 and 2.0 and 2.0 typed, the second view gets no undo record and no
        // regeneration.
        if (!MATHU_ValChanged(view->Scale(), value))
            continue;
        view->Undo(UNDO_MISC_DATA, 0);
        view->Scale(value);
        LINK_SetRegenDue(1, view);
    }
}

// ---------------------------------------------------------------- assembly constraints

qozAssemblyEditPage::qozAssemblyEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozSolidEditPage(d, kPageId, tabName, userData, EditKinds().set(ENT_SOLID))
{
    add(new qozTextControl(d, kOffsetLabel, 4, stringOf(222).c_str(), d->PageRect(8, 9, 92, 22)));
    offset = add(new qozFloatControl(d, kOffset, 0, 0.0, d->PageRect(98, 6, 194, 29)));
}

bool qozAssemblyEditPage::_IsAssembly(const EntData* e)
{
    // The solid test must stay first: the cast to AssemblyClass holds only once the subtype is
    // known.
    return EDITDLG_IsSolidOf(e, {kSubType}) && static_cast<const AssemblyClass*>(e)->GetAsmType() != kConnection;
}

short qozAssemblyEditPage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid())
        return IsValid();
    if (!_IsAssembly(e)) {
        Invalidate();
        return 0;
    }
    // The field shows converted units; ApplyChanges converts back with the same -1, so the two
    // calls must change together.
    offset->MergeVal(UNIT_ConvertTo(static_cast<AssemblyClass*>(e)->GetOffset(), -1));
    keep(e);
    return 1;
}

void qozAssemblyEditPage::ApplyChanges()
{
    double value = 0;
    if (!offset->ValChanged(value))
        return;
    const double model = UNIT_ConvertFrom(value, -1);
    for (EntData* e : entities) {
        auto* constraint = static_cast<AssemblyClass*>(e);
        constraint->Undo(UNDO_MISC_DATA, 0);
        constraint->SetOffset(model);
        LINK_SetRegenDue(1, constraint);
    }
}

// ---------------------------------------------------------------- curve projections

qozCurSurfProjEditPage::qozCurSurfProjEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozEntEditCtlPage(d, kPageId, tabName, userData, EditKinds().set(ENT_SOLID).set(ENT_FREEFORM_SURFACE))
{
    const unsigned labels[3] = {kXLabel, kYLabel, kZLabel}, ids[3] = {kX, kY, kZ}, texts[3] = {2469, 151, 152};
    qozEditControl* xyz[3];
    for (int axis = 0; axis < 3; ++axis) {
        // Rows lie 22 apart. For axis 2, dy is 44: the label spans 50 to 63 and its field 47 to
        // 68.
        const short dy = short(22 * axis);
        add(new qozTextControl(d, labels[axis], 4, stringOf(texts[axis]).c_str(),
                               d->PageRect(2, short(6 + dy), 72, short(19 + dy))));
        xyz[axis] = add(new qozEditControl(d, ids[axis], 0, "", d->PageRect(77, short(3 + dy), 195, short(24 + dy))));
    }
    direction.SetFields(xyz[0], xyz[1], xyz[2]);
}

bool qozCurSurfProjEditPage::_IsCurSurfProjection(const EntData* e)
{
    if (e == nullptr)
        return false;
    // Subtype numbers count per type: 46 qualifies on a solid, 60 and 50 on a free-form surface,
    // not the other way round.
    if (e->m_flags.type == ENT_SOLID)
        return e->m_flags.subType == kSolidProjection;
    return e->m_flags.type == ENT_FREEFORM_SURFACE &&
           (e->m_flags.subType == kImprintedOnSurface || e->m_flags.subType == kProjectedOnSurface);
}

short qozCurSurfProjEditPage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid())
        return IsValid();
    if (!_IsCurSurfProjection(e)) {
        Invalidate();
        return 0;
    }
    // A projection without its two points is neither edited nor foreign.
    if (e->GetNumDefPts() < 2)
        return 1;
    direction.MergePt(e->GetPts(1) - e->GetPts(0));
    keep(e);
    return 1;
}

short qozCurSurfProjEditPage::Manage()
{
    // The base class's answer is the one returned; the direction fields are managed afterwards and
    // do not alter it.
    const short result = qozEntEditCtlPage::Manage();
    direction.Manage();
    return result;
}

void qozCurSurfProjEditPage::Reset()
{
    qozEntEditCtlPage::Reset();
    direction.Reset();
}

void qozCurSurfProjEditPage::Activate(short active, short setFocus)
{
    qozEntEditCtlPage::Activate(active, setFocus);
    if (active)
        direction.Activate(1, kXLabel, kYLabel, kZLabel);
}

void qozCurSurfProjEditPage::ApplyChanges()
{
    Pt3D typed;
    // The flags start as "same", so a coordinate is replaced only where ExtractPt clears its flag.
    short same[3] = {1, 1, 1};
    if (!direction.ExtractPt(typed, &same[0], &same[1], &same[2]))
        return;
    // Every projection the page merged takes the typed coordinates; each
    // keeps its own where the user typed nothing.
    for (EntData* e : entities) {
        const Pt3D tip = e->GetPts(1);
        Pt3D d = tip - e->GetPts(0);
        if (!same[0])
            d.x = typed.x;
        if (!same[1])
            d.y = typed.y;
        if (!same[2])
            d.z = typed.z;
        e->Undo(UNDO_PTS, 0);
        // The tip stays and the start point moves. With start (1,0,0), tip (1,0,5) and a typed z
        // of 2, the direction becomes (0,0,2) and the start (1,0,3).
        e->SetPts(0, tip - d);
        LINK_SetRegenDue(1, e);
    }
}
