// The mesh parameters dialog: four tolerances, each an edit field with a
// slider, a smooth facets switch, a preview that re-facets the entity (or
// every visible solid and free-form surface) and repaints, Defaults, and
// Cancel putting every previewed entity's own facets back.
#include "tools/surfaces/mesh_params_dialog.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/units.h"
#include "display/render_options.h"
#include "display/drawing_windows.h"
#include "display/view.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_list.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_utilities.h"
#include "entities/surfaces/free_surface.h"
#include "platform/input.h"
#include "ui/edit_controls.h"
#include "ui/screen_dumps.h"
#include "ui/standard_controls.h"

namespace {

// Lets the user set four faceting tolerances and a smoothing switch, and shows their effect by
// re-faceting the model. The constructor takes the entity's defaults and builds the controls, and
// the init event fills the fields and facets once. After that, DispatchEvent routes field, slider
// and button events to handlers that change the stored members, then has _InputsValid set which
// buttons are enabled. Lengths are stored in model units and shown in display units, and the four
// values share one index across fields, sliders and ranges. OK closes with the stored values as
// they are, while Cancel first recomputes the facets of the previewed entities.
constexpr const char* kSection = "Mesh Parameters";
constexpr unsigned kTitle = 2728, kAspectText = 2729, kSurfaceText = 2730, kNormalText = 2731, kEdgeText = 2732,
                   kToleranceGroup = 2733, kPreviewGroup = 2734, kUpdateText = 2735, kFirstCountText = 2736,
                   kSecondCountText = 2737, kDefaultsText = 2738, kSmoothText = 2739, kOkText = 128,
                   kCancelText = 129;
constexpr unsigned kEditIds[4] = {qozMeshParamsDlgC::kAspectId, qozMeshParamsDlgC::kSurfaceId,
                                  qozMeshParamsDlgC::kNormalId, qozMeshParamsDlgC::kEdgeId};
constexpr unsigned kSliderIds[4] = {qozMeshParamsDlgC::kAspectSliderId, qozMeshParamsDlgC::kSurfaceSliderId,
                                    qozMeshParamsDlgC::kNormalSliderId, qozMeshParamsDlgC::kEdgeSliderId};
// Every control, for the preview's disabling.
constexpr unsigned kAllControls[] = {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112,
                                     113, 114, 115, 116, 117, 118, 119, 98,  99,  120, 121};

// Returns by value, so the c_str() of a result used as an argument lives until the end of that
// full expression, which here includes the AddControl call around it.
std::string text(unsigned id) { return ISTR_Text(id); }

// The position found is shared: entry i of kEditIds, kSliderIds, m_sliders and the slider ranges
// must all mean the same tolerance, in the order aspect, surface, normal, edge.
int indexOf(const unsigned (&ids)[4], unsigned id)
{
    for (int i = 0; i < 4; ++i)
        if (ids[i] == id) return i;
    return -1;
}

double toDisplay(double modelLength) { return UNIT_ConvertTo(modelLength, -1); }
double toModel(double displayLength) { return UNIT_ConvertFrom(displayLength, -1); }

// Solids and free-form surfaces are what the preview facets.
bool facetable(EntData* e) { return e != nullptr && (e->m_flags.type == ENT_FREEFORM_SURFACE || e->m_flags.type == ENT_SOLID); }

// The entities the preview touches: the one, or every visible (and, when
// asked, selected) solid and free-form surface of the document.
template <class Visit>
void forEachPreviewed(EntData* entity, short allVisible, short selectedOnly, Visit visit)
{
    // With allVisible 0 the given entity is visited whatever its type, visibility or selection,
    // and selectedOnly is not looked at; both filters belong to the walk over the document.
    if (allVisible == 0) {
        if (entity != nullptr) visit(entity);
        return;
    }
    if (thelist == nullptr) return;
    for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = thelist->GetNext(e)) {
        EntData* d = e->Data();
        if (!facetable(d) || !d->CheckFlags()) continue;
        if (selectedOnly != 0 && d->m_flags.selected == 0) continue;
        visit(d);
    }
}

// The extents diagonal of the entity, 0 without extents.
double diagonal(EntData& entity)
{
    entity.CalcExtents(17);
    const EntExtents* x = entity.Extents();
    if (x == nullptr) return 0;
    const Pt3D d = x->modelMax - x->modelMin;
    // A non-finite length or an x extent that runs backwards counts as no size, so the caller
    // falls back to its minimum limit.
    return std::isfinite(d.length()) && d.x >= 0 ? d.length() : 0;
}

}  // namespace

qozMeshParamsDlgC::qozMeshParamsDlgC(EntData& entity, unsigned X, unsigned flags)
    : qozDialog(kDialogId, text(kTitle).c_str(), {0, 0, 381, 174}, flags, X, kSection), m_entity(&entity)
{
    RestorePosition(QOZ_REF_SCREEN, 0);
    // Must come before m_startSurface is set, since the slider ranges are scaled from the surface
    // deviation read here. Values set later through the setters appear when the dialog opens but
    // do not move those ranges.
    CalcDefaultParams(entity, m_aspect, m_edge, m_surface, m_normal);
    m_smooth = 0;
    m_startSurface = m_surface;
    // Typed lengths are checked in model units against the model's size,
    // at least one unit.
    m_lengthLimit = std::max(1.0, diagonal(entity));

    AddControl(new qozGroupControl(this, 101, 0, text(kToleranceGroup).c_str(), {4, 3, 282, 118}));
    AddControl(new qozTextControl(this, 105, 4, text(kSurfaceText).c_str(), {10, 21, 106, 34}));
    AddControl(new qozFloatControl(this, kSurfaceId, 0, 0.0, {112, 17, 160, 37}));
    // The index follows kSliderIds, not the layout: the surface slider is the top row but has
    // index 1, and the aspect slider at the bottom has index 0.
    AddControl(m_sliders[1] = new qozSliderControl(this, kSurfaceSliderId, 0x10000000, {166, 21, 276, 44}));
    AddControl(new qozTextControl(this, 108, 4, text(kNormalText).c_str(), {10, 46, 106, 59}));
    auto* normal = new qozFloatControl(this, kNormalId, 0, 0.0, {112, 42, 160, 62});
    normal->DisplayAsAngle(1);
    AddControl(normal);
    AddControl(m_sliders[2] = new qozSliderControl(this, kNormalSliderId, 0x10000000, {166, 46, 276, 69}));
    AddControl(new qozTextControl(this, 111, 4, text(kEdgeText).c_str(), {10, 71, 106, 84}));
    AddControl(new qozFloatControl(this, kEdgeId, 0, 0.0, {112, 67, 160, 87}));
    AddControl(m_sliders[3] = new qozSliderControl(this, kEdgeSliderId, 0x10000000, {166, 71, 276, 94}));
    AddControl(new qozTextControl(this, 102, 4, text(kAspectText).c_str(), {10, 96, 106, 109}));
    AddControl(new qozFloatControl(this, kAspectId, 0, 0.0, {112, 92, 160, 112}));
    AddControl(m_sliders[0] = new qozSliderControl(this, kAspectSliderId, 0x10000000, {166, 96, 276, 119}));
    AddControl(new qozGroupControl(this, 114, 0, text(kPreviewGroup).c_str(), {4, 120, 377, 164}));
    AddControl(new qozPushBtnControl(this, kUpdateId, 0, text(kUpdateText).c_str(), {13, 136, 79, 158}));
    AddControl(new qozTextControl(this, 116, 4, text(kFirstCountText).c_str(), {88, 141, 187, 154}));
    AddControl(new qozTextControl(this, kFirstCountId, 4, "???", {192, 141, 246, 154}));
    AddControl(new qozTextControl(this, 118, 4, text(kSecondCountText).c_str(), {258, 141, 308, 154}));
    AddControl(new qozTextControl(this, kSecondCountId, 4, "???", {314, 141, 368, 154}));
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, text(kOkText).c_str(), {289, 7, 380, 30}));
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, text(kCancelText).c_str(), {289, 35, 380, 58}));
    AddControl(new qozPushBtnControl(this, kDefaultsId, 0, text(kDefaultsText).c_str(), {289, 74, 380, 96}));
    AddControl(new qozCheckBtnControl(this, kSmoothId, 0x10000000, text(kSmoothText).c_str(), {291, 98, 377, 120}));
    // Runs last because it needs both m_startSurface and the slider pointers; a slider still null
    // would be skipped and keep no range.
    _SetSliderRanges();
}

qozMeshParamsDlgC::~qozMeshParamsDlgC() { SavePosition(); }

void qozMeshParamsDlgC::CalcDefaultParams(EntData& entity, double& aspect, double& edge, double& surface,
                                          double& normal)
{
    double values[5] = {0, 0, 0, 0, 0};
    short precise = 0;
    // The array order (aspect, surface, normal, edge) differs from the parameter order (aspect,
    // edge, surface, normal). All are doubles, so a swapped pair would compile without complaint.
    SOLIDU_GetValues(&entity, values, &precise);
    aspect = values[0];
    surface = values[1];
    normal = values[2];
    edge = values[3];
}

short qozMeshParamsDlgC::HandleFacets(EntData* entity, long& count1, long& count2, double* values, short smooth,
                                      short allVisible, short selectedOnly)
{
    (void)smooth;  // carried in values[4]
    count1 = count2 = 0;
    // Both counts are totals over all visited entities; nodes starts again at 0 for each one so
    // that no entity's nodes are added twice.
    forEachPreviewed(entity, allVisible, selectedOnly, [&](EntData* e) {
        long nodes = 0;
        count1 += SOLIDU_CalcFacets(e, values, 0, nodes, 0);
        count2 += nodes;
    });
    return 1;
}

void qozMeshParamsDlgC::_SetSliderRanges()
{
    const double d = toDisplay(m_startSurface);
    struct Range {
        double lo, hi, step, page;
    };
    // Rows follow the shared index, and lengths are in display units. A starting deviation of 0.01
    // gives a surface slider from 0.001 to 0.1 with step 0.00101 and page 0.00505, and an edge
    // slider from 0 to 0.5 with step 0.005 and page 0.025.
    const Range ranges[4] = {
        {1, 10, 0.1, 0.5},
        {d / 10, 10 * d, 10.1 * d / 100, 10.1 * d / 20},
        {0, 45, 0.1, 1},
        {0, 50 * d, 50 * d / 100, 50 * d / 20},
    };
    for (int i = 0; i < 4; ++i) {
        qozSliderControl* s = m_sliders[i];
        if (s == nullptr) continue;
        const Range& r = ranges[i];
        // Written as a negated comparison so that a NaN bound is skipped as well as an empty
        // range, such as the 0 to 0 that a starting deviation of 0 gives.
        if (!(r.hi > r.lo) || !std::isfinite(r.hi)) continue;  // an empty range gets no steps
        s->SetMinMax(r.lo, r.hi, 100);
        s->SetStepIncr(r.step);
        s->SetPageIncr(r.page);
    }
}

double qozMeshParamsDlgC::_Shown(unsigned id) const
{
    switch (id) {
    case kAspectId: return m_aspect;
    case kSurfaceId: return toDisplay(m_surface);
    case kNormalId: return m_normal;
    case kEdgeId: return toDisplay(m_edge);
    default: return 0;
    }
}

bool qozMeshParamsDlgC::_Accept(unsigned id, double typed, double* stored) const
{
    if (!std::isfinite(typed)) return false;
    switch (id) {
    case kAspectId:
        if (typed < 1 || typed > 10) return false;
        *stored = typed;
        return true;
    case kNormalId:
        if (typed < 0 || typed > 45) return false;
        *stored = typed;
        return true;
    case kSurfaceId:
    case kEdgeId: {
        // The limit is compared after conversion, because m_lengthLimit is in model units. For a
        // model with a diagonal of 0.3 the limit is 1, and for one of 250 it is 250; 0 is accepted
        // in both cases.
        const double model = toModel(typed);
        if (model < 0 || model > m_lengthLimit) return false;
        *stored = model;
        return true;
    }
    default: return false;
    }
}

void qozMeshParamsDlgC::_FillFields()
{
    // Without this flag, a change event raised by SetControlText would make _Edited read the
    // field's text back over the stored value.
    m_programSet = true;
    for (int i = 0; i < 4; ++i) {
        const double shown = _Shown(kEditIds[i]);
        SetControlText(kEditIds[i], shown, 4);
        if (m_sliders[i] != nullptr) m_sliders[i]->SetValue(shown);
    }
    m_programSet = false;
    // Called after the loop, not inside it, because _SyncChkSmooth clears m_programSet on its way
    // out.
    _SyncChkSmooth(1);
}

void qozMeshParamsDlgC::_SyncChkSmooth(short opening)
{
    // The direction depends on `opening`: nonzero writes m_smooth into the box, zero reads the box
    // into m_smooth. Either way the aspect field is then rewritten from the stored value,
    // replacing any text that was not accepted.
    if (auto* box = dynamic_cast<qozCheckBtnControl*>(FindControl(kSmoothId))) {
        if (opening != 0) box->SetChecked(m_smooth);
        else m_smooth = box->IsChecked() != 0 ? 1 : 0;
    }
    m_programSet = true;
    SetControlText(kAspectId, m_aspect, 4);
    if (m_sliders[0] != nullptr) m_sliders[0]->SetValue(m_aspect);
    m_programSet = false;
}

void qozMeshParamsDlgC::_Open()
{
    _FillFields();
    double values[5] = {m_aspect, m_surface, m_normal, m_edge, m_smooth != 0 ? 1.0 : 0.0};
    long count1 = 0, count2 = 0;
    // The first preview runs with the values just shown, but its counts are dropped. The count
    // fields keep their question marks and m_changed stays 1, so Update remains available.
    HandleFacets(m_entity, count1, count2, values, m_smooth, m_allVisible, m_selectedOnly);
    m_changed = 1;
}

void qozMeshParamsDlgC::_Edited(unsigned id, bool left)
{
    const int i = indexOf(kEditIds, id);
    if (i < 0) return;
    if (left) {
        // Leaving a field shows its stored value again, normalised.
        m_programSet = true;
        SetControlText(id, _Shown(id), 4);
        m_programSet = false;
        return;
    }
    // Raised before the m_programSet test, so a field written by the program also marks the
    // preview as out of date.
    m_changed = 1;
    if (m_programSet) return;
    double typed = 0;
    if (GetControlText(id, &typed) == 0) return;
    double stored = 0;
    // A rejected number leaves the last accepted one in place. If the aspect field goes through 1
    // and then 12, the 1 is stored, the 12 is refused, and leaving the field shows 1 again.
    if (!_Accept(id, typed, &stored)) return;
    switch (id) {
    case kAspectId: m_aspect = stored; break;
    case kSurfaceId: m_surface = stored; break;
    case kNormalId: m_normal = stored; break;
    case kEdgeId: m_edge = stored; break;
    default: break;
    }
    if (m_sliders[i] != nullptr) m_sliders[i]->SetValue(_Shown(id));
}

void qozMeshParamsDlgC::_Slid(unsigned id)
{
    const int i = indexOf(kSliderIds, id);
    if (i < 0 || m_sliders[i] == nullptr) return;
    double value = 0;
    if (m_sliders[i]->GetValue(value) == 0) return;
    switch (id) {
    case kAspectSliderId: m_aspect = value; break;
    // Length sliders work in display units, so the value is converted for storage but can be
    // copied to the edit field unchanged.
    case kSurfaceSliderId: m_surface = toModel(value); break;
    case kNormalSliderId: m_normal = value; break;
    case kEdgeSliderId: m_edge = toModel(value); break;
    default: break;
    }
    m_programSet = true;
    SetControlText(kEditIds[i], value, 4);
    m_programSet = false;
    m_changed = 1;
}

void qozMeshParamsDlgC::_Update()
{
    double values[5] = {m_aspect, m_surface, m_normal, m_edge, 0.0};
    if (auto* box = dynamic_cast<qozCheckBtnControl*>(FindControl(kSmoothId))) m_smooth = box->IsChecked() != 0 ? 1 : 0;
    values[4] = m_smooth != 0 ? 1.0 : 0.0;
    // The controls are disabled while faceting and repainting run, then all are enabled again
    // without regard to their state. The _InputsValid call that follows in DispatchEvent puts the
    // proper states back, and with m_changed at 0 it disables Update.
    for (unsigned id : kAllControls) DisableControl(id);
    long count1 = 0, count2 = 0;
    HandleFacets(m_entity, count1, count2, values, m_smooth, m_allVisible, m_selectedOnly);
    if (globals != nullptr) WINDOW_SetCurrentWindow(globals->curWindowId, 0);
    if (curview != nullptr) curview->Repaint(RenderOptions != nullptr ? RenderOptions->staticMode : 1, 1, 1, nullptr);
    for (unsigned id : kAllControls) EnableControl(id);
    SetControlText(kFirstCountId, static_cast<int>(count1));
    SetControlText(kSecondCountId, static_cast<int>(count2));
    SYS_SetCursor(0);
    m_changed = 0;
}

void qozMeshParamsDlgC::_Defaults()
{
    // Nothing is re-faceted here: the defaults show on the model after the next Update. The slider
    // ranges also stay as they were set at construction.
    CalcDefaultParams(*m_entity, m_aspect, m_edge, m_surface, m_normal);
    m_smooth = 0;
    _FillFields();
    m_changed = 1;
}

void qozMeshParamsDlgC::_RevertFacets()
{
    // Uses the same flags as the preview, so it reaches the same entities as long as visibility
    // and selection are unchanged. CalcFacets is called without the dialog's tolerances; an entity
    // that is neither kind is left alone.
    forEachPreviewed(m_entity, m_allVisible, m_selectedOnly, [](EntData* e) {
        if (ASurfClass* s = SURF_Cast(e)) s->CalcFacets();
        else if (SolidClass* solid = SOLID_Cast(e)) solid->CalcFacets();
    });
}

void qozMeshParamsDlgC::_InputsValid()
{
    bool valid = true;
    for (unsigned id : kEditIds) {
        if (FindControl(id) == nullptr) valid = false;
        // With smoothing off, unreadable text in the aspect field does not block the buttons,
        // though the control itself must still exist.
        if (id == kAspectId && m_smooth == 0) continue;
        double v = 0;
        // Tests whether the text can be read as a number, not its range. OK can therefore stay
        // enabled beside an out-of-range number, since the stored value is still the last accepted
        // one.
        if (valid && GetControlText(id, &v) == 0) valid = false;
    }
    EnableControl(kUpdateId, m_changed != 0 && valid ? 1 : 0);
    EnableControl(SYS_OID_OK, valid ? 1 : 0);
    // A slider without a range (a surface deviation of 0) cannot be moved:
    // its value is entered in the edit field.
    const bool surfaceRange = toDisplay(m_startSurface) > 0;
    EnableControl(kSurfaceSliderId, surfaceRange ? 1 : 0);
    EnableControl(kEdgeSliderId, surfaceRange ? 1 : 0);
}

void qozMeshParamsDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    const unsigned reason = event.reason;
    switch (id) {
    case kDialogId:
        if (reason != EVT_DLG_INIT) return;
        _Open();
        break;
    case SYS_OID_OK:
        if (reason != EVT_PUSHBTN_HIT) return;
        // The stored values are those the dialog accepted.
        event.handled = 1;
        Terminate(1);
        return;
    case SYS_OID_CANCEL:
        if (reason != EVT_PUSHBTN_HIT) return;
        _RevertFacets();
        event.handled = 1;
        Terminate(0);
        return;
    case kAspectId:
    case kSurfaceId:
    case kNormalId:
    case kEdgeId:
        if (reason != EVT_EDIT_TEXTCHANGE && reason != EVT_EDIT_KILLFOCUS) return;
        _Edited(id, reason == EVT_EDIT_KILLFOCUS);
        break;
    case kAspectSliderId:
    case kSurfaceSliderId:
    case kNormalSliderId:
    case kEdgeSliderId:
        // A range test over the slider reasons: it relies on the value change being the lowest of
        // them and the right page step the highest.
        if (reason < EVT_SLIDER_VALCHANGE || reason > EVT_SLIDER_PAGE_RIGHTDN) return;
        _Slid(id);
        break;
    case kUpdateId:
        if (reason != EVT_PUSHBTN_HIT) return;
        _Update();
        break;
    case kDefaultsId:
        if (reason != EVT_PUSHBTN_HIT) return;
        _Defaults();
        break;
    case kSmoothId:
        if (reason != EVT_CHECKBTN_HIT) return;
        _SyncChkSmooth(0);
        m_changed = 1;
        break;
    default: return;
    }
    // Reached just by the cases that break: unhandled reasons return with the event untouched, and
    // OK and Cancel return because the dialog is closing.
    event.handled = 1;
    _InputsValid();
}

void MESHDLG_RegisterScreenDump()
{
    DEV_RegisterScreenDumpDialog("qozMeshParamsDlgC", []() -> std::unique_ptr<qozDialog> {
        // A sample entity of its own, kept for the rest of the run (the
        // dialog holds on to it).
        static SolidClass* sample = new SolidClass();
        // The sample is created the first time this factory runs, and later dialogs share it.
        return std::make_unique<qozMeshParamsDlgC>(*sample, 0, 1);
    });
}
