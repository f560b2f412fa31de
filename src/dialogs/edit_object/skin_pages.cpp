// The skinned surface and skinned solid pages.
#include "dialogs/edit_object/skin_pages.h"

#include <cmath>

#include "base/international_strings.h"
#include "base/math/scalar_math.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "document/undo.h"
#include "entities/core/links.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/advanced_skin_dialog.h"
#include "entities/surfaces/free_surface.h"
#include "ui/standard_controls.h"

namespace {

// Gathers the skinning options of the selected skins, shows them in check boxes and edit fields,
// and writes back what the user changed. Two accessor tables translate the same option and draft
// numbers into the places where surfaces and solids store them, so SkinOptions needs no code of
// its own for either kind. merge folds the skins one by one into shared values, fill shows these,
// and apply compares the controls with them before it edits the skins. reset has to clear the
// shared values before another selection is merged. The page template forwards its calls to
// SkinOptions.
constexpr unsigned kCheckBox = 0x10000001;
constexpr unsigned char kSkinSurface = ASURF_SKIN, kSkinSolid = 224;
constexpr short kClosed = 2;

std::string text(unsigned n) { return ISTR_Text(n); }

// A null field or a read that yields nothing counts as blank too. apply relies on this to take an
// empty field of differing skins as untouched, not as zero.
bool blank(const qozEditControl* field)
{
    char t[qozEditControl::kMaxText + 1] = "";
    return field == nullptr || field->GetText(t, sizeof t) <= 0 || t[0] == 0;
}

// ---- where the skinned surface keeps its options (its parameter block)

KernelSurfaceBlock& block(EntData* e) { return static_cast<ASurfClass*>(e)->Block(); }

// Any index besides the four named ones reads I1, so Perpendicular comes from an integer member
// widened to double.
double surfaceOption(EntData* e, int which)
{
    KernelSurfaceBlock& b = block(e);
    switch (which) {
    case SkinOptions::Simplify: return b.R4;
    case SkinOptions::AutoAlign: return b.R3;
    case SkinOptions::ArcLength: return b.R1;
    case SkinOptions::MinTwist: return b.R2;
    default: return b.I1;
    }
}

void setSurfaceOption(EntData* e, int which, double v)
{
    KernelSurfaceBlock& b = block(e);
    switch (which) {
    case SkinOptions::Simplify: b.R4 = v; break;
    case SkinOptions::AutoAlign: b.R3 = v; break;
    case SkinOptions::ArcLength: b.R1 = v; break;
    case SkinOptions::MinTwist: b.R2 = v; break;
    // The cast drops any fraction; apply passes only 0 or 1 here, so nothing is lost.
    default: b.I1 = int32_t(v); break;
    }
}

// The order is start angle, end angle, start magnitude, end magnitude, the magnitudes lying in two
// components of axisX. The index goes straight into the array and must be 0 to 3.
double surfaceDraft(EntData* e, int which)
{
    KernelSurfaceBlock& b = block(e);
    const double values[4] = {b.R5, b.R6, b.axisX.x, b.axisX.y};
    return values[which];
}

void setSurfaceDraft(EntData* e, int which, double v)
{
    KernelSurfaceBlock& b = block(e);
    // Same order as in surfaceDraft; if the two lists part, a value read from one member is
    // written back into another.
    double* slots[4] = {&b.R5, &b.R6, &b.axisX.x, &b.axisX.y};
    *slots[which] = v;
}

// Entries match the members of SkinAccessors by position. closedCode and guideFlag share a
// signature, as do option and draft, so a swapped pair would still compile and read the wrong
// member.
const SkinAccessors kSurfaceSkin = {
    ENT_FREEFORM_SURFACE,
    kSkinSurface,
    LINK_SURFACE_GUIDECURVE,
    [](EntData* e) -> short { return block(e).S2; },
    [](EntData* e, short c) { block(e).S2 = c; },
    [](EntData* e) -> short { return block(e).S1; },
    surfaceOption,
    setSurfaceOption,
    surfaceDraft,
    setSurfaceDraft,
};

// ---- where the skinned solid keeps them (its values and option words)

SolidStruct& data(EntData* e) { return static_cast<SolidClass*>(e)->data; }

// Indexed by SkinOptions::Option: Simplify is values[3], AutoAlign values[2], ArcLength values[0],
// MinTwist values[1], Perpendicular values[6]. A change to the enum's order must be repeated here.
constexpr int kSolidOptionSlot[SkinOptions::kOptions] = {3, 2, 0, 1, 6};
// Start angle, end angle, start magnitude, end magnitude; slot 6 is left out because Perpendicular
// occupies it.
constexpr int kSolidDraftSlot[4] = {4, 5, 7, 8};

const SkinAccessors kSolidSkin = {
    ENT_SOLID,
    kSkinSolid,
    LINK_SOLID_GUIDECURVE,
    [](EntData* e) -> short { return data(e).options[1]; },
    [](EntData* e, short c) { data(e).options[1] = c; },
    [](EntData* e) -> short { return data(e).options[0]; },
    [](EntData* e, int which) { return data(e).values[kSolidOptionSlot[which]]; },
    [](EntData* e, int which, double v) { data(e).values[kSolidOptionSlot[which]] = v; },
    [](EntData* e, int which) { return data(e).values[kSolidDraftSlot[which]]; },
    [](EntData* e, int which, double v) { data(e).values[kSolidDraftSlot[which]] = v; },
};

} // namespace

// ---------------------------------------------------------------- shared options

SkinOptions::SkinOptions(qozEntEditCtlPage& page, qozEntEditDlgC* d, unsigned firstId, const SkinAccessors& f)
    : dialog(d), first(firstId), fields(f)
{
    // Returns the pointer it was given, as the base type, so a control can be created, added and
    // stored in one expression; callers cast it back.
    auto add = [&](qozControl* c) {
        page.AddControl(c, 0);
        return c;
    };
    // Listed from top to bottom as shown, which is not the order of the id offsets: AutoAlign is
    // the third box but has offset 3, Perpendicular the sixth with offset 2.
    const unsigned boxOffsets[7] = {kClose, kSimplify, kAutoAlign, kArcLength, kMinTwist, kPerpendicular, kDraft};
    const unsigned boxLabels[7] = {3555, 3556, 3557, 3558, 3559, 4701, 4702};
    qozCheckBtnControl* made[7];
    for (int i = 0; i < 7; ++i) {
        // Box 0 spans 3 to 18 and box 6 spans 93 to 108, where the first value row begins.
        const short top = short(3 + 15 * i);
        made[i] = static_cast<qozCheckBtnControl*>(add(new qozCheckBtnControl(
            d, first + boxOffsets[i], kCheckBox, text(boxLabels[i]).c_str(), d->PageRect(4, top, 194, short(top + 15)))));
    }
    // The indices into made follow boxOffsets; reordering that list means reordering these lines.
    closeBox = made[0];
    optionBox[Simplify] = made[1];
    optionBox[AutoAlign] = made[2];
    optionBox[ArcLength] = made[3];
    optionBox[MinTwist] = made[4];
    optionBox[Perpendicular] = made[5];
    draftBox = made[6];
    // Rows: start angle, start magnitude, end angle, end magnitude.
    const unsigned rowOffsets[4] = {kStartAngle, kStartMagnitude, kEndAngle, kEndMagnitude};
    const unsigned rowLabels[4] = {2117, 4703, 2118, 4704};
    // Maps a row on the page to its draft number: the second row shows the start magnitude, which
    // is draft value 2. valueField is therefore indexed like the accessors, not like the rows.
    const int rowValues[4] = {0, 2, 1, 3};
    for (int i = 0; i < 4; ++i) {
        const short top = short(108 + 21 * i);
        // A label takes the id just below its field, so labels use offsets 7, 9, 11 and 13 and
        // stay clear of the boxes' 0 to 6.
        add(new qozTextControl(d, first + rowOffsets[i] - 1, 4, text(rowLabels[i]).c_str(),
                               d->PageRect(14, short(top + 3), 94, short(top + 16))));
        valueField[rowValues[i]] = static_cast<qozEditControl*>(
            add(new qozEditControl(d, first + rowOffsets[i], 0, "", d->PageRect(104, top, 184, short(top + 21)))));
    }
}

bool SkinOptions::accepts(const EntData* e) const
{
    return e != nullptr && e->m_flags.type == fields.type && e->m_flags.subType == fields.subType;
}

bool SkinOptions::hasGuideCurves(EntData* e) const
{
    EntData* parent = nullptr;
    return LINK_GetPLink(e->Links(), fields.guideLink, 1, &parent) != 0;
}

// The added full turn is what marks a draft: an angle of 10 is stored as 370 and one of -170 as
// 190, both beyond 180. One marked end is enough.
bool SkinOptions::draftIsOn(double start, double end)
{
    return start < -180 || start > 180 || end < -180 || end > 180;
}

void SkinOptions::reset()
{
    guided = unguided = 0;
    closed = draft = Shared();
    for (Shared& s : option)
        s = Shared();
    for (Shared& s : value)
        s = Shared();
}

void SkinOptions::merge(EntData* e, bool firstSkin)
{
    // Codes are reduced to open or closed, so two skins with different nonzero codes do not show
    // as mixed.
    const double close = fields.closedCode(e) != 0 ? 1 : 0;
    double opts[kOptions];
    for (int i = 0; i < kOptions; ++i)
        opts[i] = std::trunc(fields.option(e, i));
    // Stored angles of 370 and 365 mean a draft that is on and are shown as 10 and 5.
    const double start = fields.draft(e, 0), end = fields.draft(e, 1);
    const bool on = draftIsOn(start, end);
    // A skin without a draft stands for the values a new draft starts from.
    const double values[4] = {on ? start - kDraftMark : 0, on ? end - kDraftMark : 0, on ? fields.draft(e, 2) : 1,
                              on ? fields.draft(e, 3) : 1};
    // The first skin sets the value and later ones are compared with it. They can only raise the
    // flag, never lower it or replace the value.
    auto take = [&](Shared& s, double v) {
        if (firstSkin)
            s.value = v, s.differs = false;
        else if (!s.differs && MATHU_ValChanged(v, s.value))
            s.differs = true;
    };
    take(closed, close);
    for (int i = 0; i < kOptions; ++i)
        take(option[i], opts[i]);
    take(draft, on ? 1 : 0);
    for (int i = 0; i < 4; ++i)
        take(value[i], values[i]);
    ++(hasGuideCurves(e) ? guided : unguided);
}

void SkinOptions::fill()
{
    auto show = [](qozCheckBtnControl* box, Shared& s) {
        if (s.differs)
            box->SetUnknown();
        else
            box->SetChecked(s.value != 0 ? 1 : 0);
    };
    show(closeBox, closed);
    for (int i = 0; i < kOptions; ++i)
        show(optionBox[i], option[i]);
    show(draftBox, draft);
    for (int i = 0; i < 4; ++i) {
        // The empty text stands for mixed values; apply leaves such a field alone unless something
        // is typed into it.
        if (value[i].differs)
            dialog->SetControlText(valueField[i]->GetId(), "");
        else
            dialog->SetControlText(valueField[i]->GetId(), value[i].value, 0);
    }
    // Works from what the boxes show, so they must be filled first. A single skin with guide
    // curves is enough to make the second argument true.
    const SkinOptionEnables e =
        SKIN_OptionEnables(closeBox->IsChecked() != 0, guided != 0, optionBox[Perpendicular]->IsChecked() != 0, false);
    draftBox->Enable(e.draft ? 1 : 0);
    optionBox[ArcLength]->Enable(e.arcLengthAndTwist ? 1 : 0);
    optionBox[MinTwist]->Enable(e.arcLengthAndTwist ? 1 : 0);
    enableValues();
}

void SkinOptions::enableValues()
{
    const bool on = SKIN_OptionEnables(false, false, optionBox[Perpendicular]->IsChecked() != 0,
                                       draftBox->IsChecked() != 0)
                        .draftValues;
    for (qozEditControl* f : valueField)
        f->Enable(on ? 1 : 0);
}

// apply uses the same test to ignore the close box, so a hidden box cannot change a skin.
void SkinOptions::activate()
{
    if (allHaveGuideCurves())
        closeBox->Show(0);
}

void SkinOptions::dispatch(unsigned id, qozEvent& event)
{
    // Only the seven boxes lie in this id range; the value fields start at offset 8 and their
    // events pass on unhandled.
    if (event.reason != EVT_CHECKBTN_HIT || id < first || id > first + kDraft)
        return;
    auto* box = dynamic_cast<qozCheckBtnControl*>(dialog->FindControl(id));
    if (box == nullptr)
        return;
    // A click on a mixed box leaves it unchecked.
    if (box->IsUnknown())
        box->SetUnchecked();
    if (box == closeBox) {
        const bool open = SKIN_OptionEnables(box->IsChecked() != 0, guided != 0, false, false).arcLengthAndTwist;
        optionBox[ArcLength]->Enable(open ? 1 : 0);
        optionBox[MinTwist]->Enable(open ? 1 : 0);
    } else if (box == optionBox[Perpendicular]) {
        draftBox->Enable(SKIN_OptionEnables(false, false, box->IsChecked() != 0, false).draft ? 1 : 0);
        enableValues();
    } else if (box == draftBox) {
        enableValues();
    }
    // Reached for Simplify and AutoAlign as well, which enable or disable nothing else.
    event.SetHandled();
}

// Works in two passes: it first finds out from the controls what changed, without touching a skin,
// then writes those items into each skin whose own value is different.
void SkinOptions::apply(const std::vector<EntData*>& skins)
{
    // A box left mixed changes nothing; any other box is a change where it
    // shows something else than the skins hold.
    auto boxChange = [](qozCheckBtnControl* box, const Shared& s, double& to) {
        if (box->IsUnknown())
            return false;
        to = box->IsChecked() ? 1 : 0;
        // With differing skins a definite box is a change even when it equals the first skin's
        // value, since some other skin holds something else.
        return s.differs || to != (s.value != 0 ? 1 : 0);
    };
    double closeTo = 0, draftTo = 0, optionTo[kOptions] = {};
    const bool closeChanged = !allHaveGuideCurves() && boxChange(closeBox, closed, closeTo);
    bool optionChanged[kOptions];
    bool any = closeChanged;
    for (int i = 0; i < kOptions; ++i) {
        optionChanged[i] = boxChange(optionBox[i], option[i], optionTo[i]);
        any = any || optionChanged[i];
    }
    // Sections kept perpendicular close the draft controls: what they show
    // is not applied.
    const bool draftOpen = optionBox[Perpendicular]->IsChecked() == 0;
    const bool draftChanged = draftOpen && boxChange(draftBox, draft, draftTo);
    any = any || draftChanged;
    bool valueChanged[4] = {false, false, false, false};
    double typed[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4 && draftOpen; ++i) {
        if (value[i].differs)
            valueChanged[i] = !blank(valueField[i]) && valueField[i]->GetText(&typed[i]) != 0;
        else
            valueChanged[i] = EditValChanged(valueField[i], value[i].value, &typed[i]) != 0;
        any = any || valueChanged[i];
    }
    if (!any)
        return;
    for (EntData* e : skins) {
        bool recorded = false;
        // Must run before each write, so that the undo record holds the old state; the flag limits
        // it to one record per skin.
        auto record = [&] {
            if (!recorded)
                e->Undo(UNDO_MISC_DATA, 0);
            recorded = true;
        };
        // A skin with guide curves keeps its code even in a mixed selection. Comparing only open
        // with closed leaves another nonzero code from being rewritten as kClosed.
        if (closeChanged && !hasGuideCurves(e) && (fields.closedCode(e) != 0) != (closeTo != 0)) {
            record();
            fields.setClosedCode(e, closeTo != 0 ? kClosed : 0);
        }
        for (int i = 0; i < kOptions; ++i) {
            const bool guidedOnly = i == ArcLength || i == MinTwist;
            if (!optionChanged[i] || (guidedOnly && fields.guideFlag(e) != 0))
                continue;
            if (fields.option(e, i) != optionTo[i]) {
                record();
                fields.setOption(e, i, optionTo[i]);
            }
        }
        if (fields.guideFlag(e) == 0 && (draftChanged || valueChanged[0] || valueChanged[1] || valueChanged[2] ||
                                         valueChanged[3])) {
            const double start = fields.draft(e, 0), end = fields.draft(e, 1);
            const bool wasOn = draftIsOn(start, end);
            // If the draft box was not changed, each skin keeps its own state, so a value typed
            // for a mixed selection reaches only the skins that have a draft.
            const bool on = draftChanged ? draftTo != 0 : wasOn;
            double now[4] = {start, end, fields.draft(e, 2), fields.draft(e, 3)};
            if (on) {
                const double own[4] = {wasOn ? start - kDraftMark : 0, wasOn ? end - kDraftMark : 0,
                                       wasOn ? now[2] : 1, wasOn ? now[3] : 1};
                for (int i = 0; i < 4; ++i) {
                    const double v = valueChanged[i] ? typed[i] : own[i];
                    // Switching a draft on with 10 typed as start angle gives 370, 360, 1, 1 for a
                    // skin that had none.
                    now[i] = i < 2 ? v + kDraftMark : v;
                }
            } else if (wasOn) {
                // Zero angles remove the mark; the magnitudes stay as stored.
                now[0] = now[1] = 0;
            }
            for (int i = 0; i < 4; ++i) {
                if (now[i] == fields.draft(e, i))
                    continue;
                record();
                fields.setDraft(e, i, now[i]);
            }
        }
        // Skins that were not written to are not queued for regeneration.
        if (recorded)
            LINK_SetRegenDue(1, e);
    }
}

// ---------------------------------------------------------------- the two pages

template <class Base>
SkinEditPage<Base>::SkinEditPage(qozEntEditDlgC* d, unsigned pageId, const char* tabName, uintptr_t userData,
                                 unsigned char type, unsigned firstId, const SkinAccessors& fields)
    : Base(d, pageId, tabName, userData, EditKinds().set(type)), skin(*this, d, firstId, fields)
{
}

template <class Base>
void SkinEditPage<Base>::Activate(short active, short setFocus)
{
    // The base goes first, so nothing it does to the controls can bring a hidden close box back.
    Base::Activate(active, setFocus);
    if (active)
        skin.activate();
}

template <class Base>
short SkinEditPage<Base>::Manage()
{
    const short result = Base::Manage();
    skin.fill();
    return result;
}

template <class Base>
void SkinEditPage<Base>::Reset()
{
    Base::Reset();
    skin.reset();
}

template <class Base>
void SkinEditPage<Base>::DispatchEvent(unsigned id, qozEvent& event)
{
    skin.dispatch(id, event);
}

// One entity of the wrong kind invalidates the page and drops all skins gathered so far. A null
// entity changes nothing and just returns the page's validity.
template <class Base>
short SkinEditPage<Base>::AddEntity(EntData* e)
{
    if (e == nullptr || !this->IsValid())
        return this->IsValid();
    if (!skin.accepts(e)) {
        this->Invalidate();
        this->forgetAll();
        return 0;
    }
    // The emptiness test must come before keep; otherwise the first skin would be compared with
    // default values instead of setting them.
    skin.merge(e, this->entities.empty());
    this->keep(e);
    return 1;
}

template <class Base>
void SkinEditPage<Base>::ApplyChanges()
{
    skin.apply(this->entities);
}

// The template's members are defined in this file, so each base in use is instantiated here; a
// page over another base needs its own line.
template class SkinEditPage<qozEntEditCtlPage>;
template class SkinEditPage<qozSolidEditPage>;

qozSurfSkinEditPage::qozSurfSkinEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : SkinEditPage(d, kPageId, tabName, userData, ENT_FREEFORM_SURFACE, kFirstId, kSurfaceSkin)
{
}

qozSolSkinEditPage::qozSolSkinEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : SkinEditPage(d, kPageId, tabName, userData, ENT_SOLID, kFirstId, kSolidSkin)
{
}
