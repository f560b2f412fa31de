// The display page and the display values of groups.
#include "dialogs/edit_object/display_page.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "commands/palette.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "display/analysis_dialogs.h"
#include "display/drawing_windows.h"
#include "display/env_map_dialog.h"
#include "display/render_options.h"
#include "display/surface_analysis.h"
#include "display/view.h"
#include "document/undo.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/free_surface.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

// Edits how solids, surfaces, meshes and groups of them are displayed: transparency, curve counts,
// display method and three surface analysis settings. AddEntity merges the selection into the
// page's shared values, Manage shows them, and ApplyChanges reads the fields back and writes what
// differs. A group is not edited itself: GrpDisplayEntData walks its members, including those of
// nested groups, once to merge their values and again to write them. Each written object is
// recorded for undo and erased first, then recalculated and redrawn, and at the end the current
// window is restored.
constexpr unsigned kNoId = unsigned(-1);
constexpr unsigned kCheckBox = 0x10000001;
constexpr unsigned kDropDown = 0x10000000;
constexpr unsigned kPushButton = 0;
// The undo record of an object's transparency switch.
constexpr short kTransparencyFlag = 14;

std::string text(unsigned n) { return ISTR_Text(n); }

// These four tests accept null and answer false for it.
bool isSolid(const EntData* e) { return e != nullptr && e->m_flags.type == ENT_SOLID; }
bool isSurface(const EntData* e) { return e != nullptr && e->m_flags.type == ENT_FREEFORM_SURFACE; }
bool isMesh(const EntData* e) { return e != nullptr && e->m_flags.type == ENT_MESH; }
bool isGroup(const EntData* e) { return e != nullptr && e->m_flags.type == ENT_GROUP; }

// Whatever is not a solid is cast to a surface, so callers must rule out meshes and groups first.
// setMethod and setIso rest on the same rule.
short methodOf(EntData* e)
{
    if (isSolid(e))
        return static_cast<SolidClass*>(e)->DisplayMethod();
    return static_cast<ASurfClass*>(e)->DisplayMethod();
}

void setMethod(EntData* e, short m)
{
    if (isSolid(e))
        static_cast<SolidClass*>(e)->DisplayMethod(m);
    else
        static_cast<ASurfClass*>(e)->DisplayMethod(m);
}

// A negative count means that the object keeps its own; callers pass -1 for that.
void setIso(EntData* e, short u, short v)
{
    if (isSolid(e)) {
        SolidStruct& d = static_cast<SolidClass*>(e)->data;
        if (u >= 0)
            d.isoU = u;
        if (v >= 0)
            d.isoV = v;
        return;
    }
    // These are the same two fields that EDITDLG_IsoU and EDITDLG_IsoV read, so a change here must
    // be made there too.
    KernelSurfaceBlock& b = static_cast<ASurfClass*>(e)->Block();
    if (u >= 0)
        b.S3 = u;
    if (v >= 0)
        b.S4 = v;
}

// Recorded for undo and erased before a change; drawn again after it.
void beforeChange(EntData* e)
{
    // Both calls must come before the first write: undo needs the old values, and the erasing has
    // to match what is still on the screen.
    e->Undo(UNDO_MISC_DATA, 0);
    e->DrawAllWindows(4);
}

void afterChange(EntData* e)
{
    // The display points are rebuilt first, so that the drawing shows the new values.
    e->CalcDisplayPts(1, 0);
    e->DrawAllWindows(1);
}

// Drawing in every window leaves the last one current: the current window
// is made current again once the objects are drawn.
void restoreCurrentWindow()
{
    // With no globals or a negative id there is no window to return to, and nothing is done.
    if (globals != nullptr && globals->curWindowId >= 0)
        WINDOW_SetCurrentWindow(globals->curWindowId, 0);
}

// A whole number or a blend value read from a field; false for a blank or
// unreadable text.
bool readNumber(qozDialog* d, unsigned id, double& v)
{
    // The cast gives null both for a missing control and for one that is not an edit field, so
    // either reads as blank.
    auto* field = dynamic_cast<qozEditControl*>(d->FindControl(id));
    char t[qozEditControl::kMaxText + 1] = "";
    if (field == nullptr || field->GetText(t, sizeof t) <= 0 || t[0] == 0)
        return false;
    return field->GetText(&v) != 0;
}

// Shows a blend value: a whole percentage, as the slider gives, without
// decimals ("100", where the units' text "100.0" is wider than the field),
// any other with the units' decimals.
void showBlend(qozDialog* d, unsigned id, double v)
{
    // The limit keeps the conversion to long long within range. 100 equals its rounding and shows
    // as "100"; 37.5 rounds to 38 and so goes to the units' text.
    if (v == std::round(v) && std::fabs(v) < 1e9)
        d->SetControlText(id, std::to_string(static_cast<long long>(v)).c_str());
    else
        d->SetControlText(id, v, 0);
}

} // namespace

// Takes a solid or a surface only. The const_cast is there because Block() is not const; the block
// is only read.
short EDITDLG_IsoU(const EntData* e)
{
    return isSolid(e) ? static_cast<const SolidClass*>(e)->data.isoU
                      : const_cast<ASurfClass*>(static_cast<const ASurfClass*>(e))->Block().S3;
}

short EDITDLG_IsoV(const EntData* e)
{
    return isSolid(e) ? static_cast<const SolidClass*>(e)->data.isoV
                      : const_cast<ASurfClass*>(static_cast<const ASurfClass*>(e))->Block().S4;
}

// Points into the object's own data, so writing through it changes the object and needs
// beforeChange first. Meshes and groups give null.
SurfAnalData* EDITDLG_AnalysisOf(EntData* e)
{
    if (isSolid(e))
        return &static_cast<SolidClass*>(e)->data.analysis;
    if (isSurface(e))
        return &static_cast<ASurfClass*>(e)->Surf().analysis;
    return nullptr;
}

// ---------------------------------------------------------------- groups

void GrpDisplayEntData::Eval(EntData* entity, eStopMode mode)
{
    // Everything is cleared first, so one record can be used for several objects in turn. An
    // object that is no group leaves the counts at 0.
    stopMode = mode;
    solids = meshes = surfaces = 0;
    isoU = isoV = method = transparency = Value();
    stopped = false;
    if (isGroup(entity))
        LINK_ForEachChild(entity, LINK_GROUP, QryTransCB, this);
}

void GrpDisplayEntData::MergeVals(short t, short u, short v, short m)
{
    auto merge = [](Value& to, short value) {
        // A difference is final. Members with 3, 3 and 5 leave value 3 with `differs` set, and a
        // later 3 changes nothing.
        if (value == kUnseen || to.differs)
            return;
        if (to.value == kUnseen)
            to.value = value;
        else if (to.value != value)
            to.differs = 1;
    };
    // The unseen mark is passed on before the value is reduced to 0 or 1, since it would otherwise
    // be merged as a real setting.
    merge(transparency, t == kUnseen ? kUnseen : short(t != 0 ? 1 : 0));
    merge(isoU, u);
    merge(isoV, v);
    merge(method, m);
}

short GrpDisplayEntData::QryTransCB(EntData* e, void* record)
{
    auto* g = static_cast<GrpDisplayEntData*>(record);
    // Once the walk is stopped, each further call returns 0 at once, without counting or merging.
    if (g == nullptr || g->stopped)
        return g == nullptr ? 1 : 0;
    if (isGroup(e)) {
        // The nested walk's result is not used; `stopped` in the shared record carries the stop
        // out to the enclosing group.
        LINK_ForEachChild(e, LINK_GROUP, QryTransCB, g);
    } else if (isSolid(e) || isSurface(e)) {
        ++(isSolid(e) ? g->solids : g->surfaces);
        g->MergeVals(e->m_transparent, EDITDLG_IsoU(e), EDITDLG_IsoV(e), methodOf(e));
    } else if (isMesh(e)) {
        ++g->meshes;
        // A mesh has only its transparency to offer, so the other three are passed as unseen and
        // leave the merge as it was.
        g->MergeVals(e->m_transparent, kUnseen, kUnseen, kUnseen);
    }
    // The walk can end before the last member, so the counts answer whether a kind is present and
    // are no totals.
    if ((g->stopMode == kAllKinds && g->solids > 0 && g->meshes > 0 && g->surfaces > 0) ||
        (g->stopMode == kAnyKind && (g->solids > 0 || g->meshes > 0 || g->surfaces > 0)))
        g->stopped = true;
    return g->stopped ? 0 : 1;
}

// The caller fills the values beforehand. Here `differs` means that the members keep their own
// value, whereas after Eval it means that they disagree.
void GrpDisplayEntData::Set(EntData* group)
{
    if (isGroup(group))
        LINK_ForEachChild(group, LINK_GROUP, SetTransCB, this);
    restoreCurrentWindow();
}

short GrpDisplayEntData::SetTransCB(EntData* e, void* record)
{
    auto* g = static_cast<GrpDisplayEntData*>(record);
    if (g == nullptr)
        return 1;
    if (isGroup(e)) {
        // Nested groups are walked with the same record. This callback returns 1 on every path and
        // does not look at `stopped`, so it does not cut the walk short.
        LINK_ForEachChild(e, LINK_GROUP, SetTransCB, g);
        return 1;
    }
    if (isSolid(e) || isSurface(e)) {
        ++(isSolid(e) ? g->solids : g->surfaces);
        beforeChange(e);
        // A count that is to be kept is passed as -1, which setIso skips.
        setIso(e, g->isoU.differs ? short(-1) : g->isoU.value, g->isoV.differs ? short(-1) : g->isoV.value);
        if (!g->method.differs)
            setMethod(e, g->method.value);
    } else if (isMesh(e)) {
        ++g->meshes;
        beforeChange(e);
    } else {
        // Other kinds leave before anything is recorded or erased for them.
        return 1;
    }
    // Compared as on and off, since the stored flag may be any nonzero number. The flag has an
    // undo record of its own, saved just before it changes and only if it does.
    if (!g->transparency.differs && (e->m_transparent != 0) != (g->transparency.value != 0)) {
        ENTU_SaveWhichFlag(e, kTransparencyFlag);
        e->m_transparent = g->transparency.value != 0 ? 1 : 0;
    }
    afterChange(e);
    return 1;
}

// Fills `group` for a group only; for any other object it stays as the caller passed it. A group
// without solids, surfaces or meshes does not count as a display object.
bool _IsDisplayEnt(EntData* e, GrpDisplayEntData& group)
{
    if (isMesh(e) || isSolid(e) || isSurface(e))
        return true;
    if (!isGroup(e))
        return false;
    group.Eval(e, GrpDisplayEntData::kAllKinds);
    return group.solids > 0 || group.meshes > 0 || group.surfaces > 0;
}

// ---------------------------------------------------------------- page

qozDisplayEditPage::qozDisplayEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    // Every kind: an object that is no display object is passed over, and
    // the page still shows for the others.
    : qozEntEditCtlPage(d, kPageId, tabName, userData, EditKinds().set())
{
    transparencyBox = add(new qozCheckBtnControl(d, kTransparency, kCheckBox, text(4726).c_str(), d->PageRect(4, 4, 194, 18)));
    add(new qozTextControl(d, kULabel, 4, text(2410).c_str(), d->PageRect(4, 27, 44, 40)));
    add(new qozEditControl(d, kU, 0, "", d->PageRect(48, 23, 96, 45)));
    add(new qozTextControl(d, kVLabel, 4, text(2411).c_str(), d->PageRect(102, 27, 142, 40)));
    add(new qozEditControl(d, kV, 0, "", d->PageRect(146, 23, 194, 45)));
    // The method's list on a row of its own under its label, as wide as
    // its longest method.
    add(new qozTextControl(d, kMethodLabel, 4, text(2412).c_str(), d->PageRect(4, 54, 70, 67)));
    methodList = add(new qozDropDownControl(d, kMethod, kDropDown, d->PageRect(4, 70, 240, 170)));
    const unsigned methods[3] = {2413, 2414, 2415};
    // Each item carries its index as user data. Manage selects by index and Apply reads the user
    // data, so the two must stay equal.
    for (unsigned i = 0; i < 3; ++i)
        methodList->AddItem(text(methods[i]).c_str(), i);
    // The environment map first, then curvature and draft angle.
    const int order[3] = {2, 0, 1};
    const unsigned labels[3] = {3151, 3152, 6574};
    for (int k = 0; k < 3; ++k) {
        const int i = order[k];
        // `k` is the row and `i` the analysis: i = 2 stands at 102, i = 0 at 152 and i = 1 at 202.
        // Controls and ids are stored by `i`, so the order of the rows can change without touching
        // the other methods.
        const short top = short(102 + 50 * k);
        std::string label = text(labels[i]);
        if (i == 2)
            label += "...";
        switchBox[i] = add(new qozCheckBtnControl(d, kSwitch[i], kCheckBox, label.c_str(), d->PageRect(4, top, 194, short(top + 14))));
        // The value's field has room for a typed percentage with its
        // decimals ("37.50").
        add(new qozEditControl(d, kBlendText[i], 0, "100", d->PageRect(4, short(top + 18), 62, short(top + 38))));
        slider[i] = add(new qozSliderControl(d, kBlendSlider[i], 0, d->PageRect(66, short(top + 18), 140, short(top + 38))));
        slider[i]->SetMinMax(0.0, 100.0, 100);
        slider[i]->SetStepIncr(1.0);
        slider[i]->SetPageIncr(20.0);
        slider[i]->SetValue(100.0);
        add(new qozPushBtnControl(d, kEdit[i], kPushButton, "Edit...", d->PageRect(144, short(top + 17), 194, short(top + 39))));
    }
}

void qozDisplayEditPage::Reset()
{
    qozEntEditCtlPage::Reset();
    isoU = isoV = method = transparency = Shared();
    for (int i = 0; i < 3; ++i) {
        analysis[i] = Shared();
        blend[i] = 0;
        blendKeep[i] = 0;
    }
    hasSolids = hasSurfaces = hasMeshes = 0;
}

// With `first` set, the object's values are taken over as the base; otherwise they are compared
// with it and a difference sets the flag. The object must be a solid or surface, as `a` is null
// for others.
void qozDisplayEditPage::mergeSolidOrSurface(EntData* e, bool first)
{
    const SurfAnalData* a = EDITDLG_AnalysisOf(e);
    const short values[4] = {EDITDLG_IsoU(e), EDITDLG_IsoV(e), methodOf(e), short(e->m_transparent != 0 ? 1 : 0)};
    Shared* shared[4] = {&isoU, &isoV, &method, &transparency};
    for (int i = 0; i < 4; ++i) {
        if (first)
            shared[i]->value = values[i];
        else if (values[i] != shared[i]->value)
            shared[i]->flag = 1;
    }
    // The blend values come from the base object alone and are not compared, while the on and off
    // switches are.
    for (int i = 0; i < 3; ++i) {
        const short on = a->switches[i] ? 1 : 0;
        if (first) {
            analysis[i].value = on;
            blend[i] = a->values[i];
        } else if (on != analysis[i].value) {
            analysis[i].flag = 1;
        }
    }
}

short qozDisplayEditPage::AddEntity(EntData* e)
{
    GrpDisplayEntData group;
    // Another kind of object neither joins the page nor stops it: the tab
    // shows while the selection holds one display object.
    if (e == nullptr || !_IsDisplayEnt(e, group))
        return 0;
    // Read before keep() adds the object at the end.
    const bool first = entities.empty();
    if (isMesh(e)) {
        if (first)
            transparency.value = e->m_transparent != 0 ? 1 : 0;
        else if ((e->m_transparent != 0 ? 1 : 0) != transparency.value)
            transparency.flag = 1;
        hasMeshes = 1;
    } else if (isSolid(e) || isSurface(e)) {
        // The first solid or surface gives the blend values and switches.
        const bool firstOfKind = !hasSolidsOrSurfaces();
        // True when meshes, or groups of meshes, came earlier. The counts, method and switches
        // still hold their reset values, so this object's are taken as the base instead of being
        // compared with those.
        if (firstOfKind && !first) {
            mergeSolidOrSurface(e, true);
            // Merged with the meshes' transparency before it.
            transparency.flag = 1;
        } else {
            mergeSolidOrSurface(e, first);
        }
        (isSolid(e) ? hasSolids : hasSurfaces) = 1;
    } else {
        // A group: its members' switches are never shown, and its values
        // merge with the page's.
        const bool shaped = group.solids > 0 || group.surfaces > 0;
        // Flagged from the start, so Manage shows the three boxes as mixed.
        if (first)
            for (Shared& s : analysis)
                s.value = 0, s.flag = 1;
        auto merge = [&](Shared& s, const GrpDisplayEntData::Value& v) {
            // A value that no member of the group has must not make the page look mixed.
            if (v.value == GrpDisplayEntData::kUnseen)
                return;
            if (first)
                s.value = v.value, s.flag = v.differs;
            else if (v.differs || v.value != s.value)
                s.flag = 1;
        };
        // Counts and method exist for solids and surfaces only; the transparency below is merged
        // for groups of meshes as well.
        if (shaped) {
            merge(isoU, group.isoU);
            merge(isoV, group.isoV);
            merge(method, group.method);
        }
        merge(transparency, group.transparency);
        hasSolids |= group.solids > 0 ? 1 : 0;
        hasSurfaces |= group.surfaces > 0 ? 1 : 0;
        hasMeshes |= group.meshes > 0 ? 1 : 0;
    }
    keep(e);
    return 1;
}

short qozDisplayEditPage::Manage()
{
    const short result = qozEntEditCtlPage::Manage();
    // Nothing is shown or altered unless the base class managed the page.
    if (!result)
        return result;
    const Shared* counts[2] = {&isoU, &isoV};
    const unsigned countIds[2] = {kU, kV};
    for (int i = 0; i < 2; ++i) {
        if (counts[i]->flag)
            dialog->SetControlText(countIds[i], "");
        else
            dialog->SetControlText(countIds[i], std::to_string(counts[i]->value).c_str());
    }
    // No accepted count is negative, so with -1 here any count typed into the blank field differs
    // and is written by Apply.
    if (isoU.flag)
        isoU.value = -1;
    if (isoV.flag)
        isoV.value = -1;
    for (int i = 0; i < 3; ++i) {
        if (blendKeep[i]) {
            dialog->SetControlText(kBlendText[i], "");
            blend[i] = 50;
        } else {
            showBlend(dialog, kBlendText[i], blend[i]);
            slider[i]->SetValue(blend[i]);
        }
        if (analysis[i].flag) {
            switchBox[i]->SetUnknown();
            analysis[i].value = 1;
        } else {
            switchBox[i]->SetChecked(analysis[i].value);
        }
        // Up to here the flag meant that the objects differ. From now on it means a click, and
        // left set it would make Apply write a switch nobody touched.
        analysis[i].flag = 0;
    }
    if (method.flag) {
        // No choice is shown, and -1 matches none of the items 0 to 2, so picking any method
        // counts as a change.
        methodList->SetCurItem(QOZ_LIST_NONE);
        method.value = -1;
    } else {
        methodList->SetCurItem(method.value >= 0 && method.value < 3 ? unsigned(method.value) : QOZ_LIST_NONE);
    }
    if (transparency.flag) {
        transparencyBox->SetUnknown();
        transparency.value = -1;
    } else {
        transparencyBox->SetChecked(transparency.value);
    }
    // Cleared for the same reason as the analysis flags above.
    transparency.flag = 0;
    return result;
}

void qozDisplayEditPage::Activate(short active, short setFocus)
{
    qozEntEditCtlPage::Activate(active, setFocus);
    // The base class has run by now, so the hiding below has the last word on which controls are
    // visible.
    if (!active || hasSolidsOrSurfaces())
        return;
    // Meshes alone: the transparency box only.
    for (long i = 0; i < ControlCount(); ++i)
        if (ControlAt(i) != transparencyBox)
            ControlAt(i)->Show(0);
}

// Used around the "Edit..." dialogs: the other two buttons are switched off while one is open, and
// the pressed button is left as it is.
void qozDisplayEditPage::enableButtons(unsigned except, short on)
{
    for (unsigned id : kEdit)
        if (id != except)
            dialog->EnableControl(id, on);
}

void qozDisplayEditPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (event.reason == EVT_CHECKBTN_HIT) {
        // Unlike evtCHK, any click sets the flag, even one that returns to the earlier state.
        // Apply compares with each object before it changes the switch.
        auto box = [&](qozCheckBtnControl* b, Shared& s) {
            if (b->IsUnknown())
                b->SetUnchecked();
            s.value = b->IsChecked() ? 1 : 0;
            s.flag = 1;
            event.SetHandled();
        };
        if (id == kTransparency)
            box(transparencyBox, transparency);
        for (int i = 0; i < 3; ++i)
            if (id == kSwitch[i])
                box(switchBox[i], analysis[i]);
        // A click on a box never reaches the button handling below.
        return;
    }
    for (int i = 0; i < 3; ++i) {
        if (id == kBlendSlider[i] && event.group == EVTGRP_SLIDER) {
            // The value beside the slider follows it; the stored blend value
            // waits for Apply, which reads the text.
            double v = 0;
            // Rounded before it is shown: a slider at 37.4 gives "37", and Apply later reads 37
            // from the text.
            slider[i]->GetValue(v);
            if (v < 0)
                dialog->SetControlText(kBlendText[i], "Off");
            else
                showBlend(dialog, kBlendText[i], std::round(v));
            event.SetHandled();
            return;
        }
    }
    if (event.reason != EVT_PUSHBTN_HIT)
        return;
    if (id == kEdit[0])
        evtBTN_Gauss(event);
    else if (id == kEdit[1])
        evtBTN_DA(event);
    else if (id == kEdit[2])
        evtBTN_EnvMap(event);
}

void qozDisplayEditPage::evtBTN_Gauss(qozEvent& event)
{
    enableButtons(kEdit[0], 0);
    // Works on the page's own list of objects, and the view is repainted afterwards whatever the
    // dialog did.
    rnd_Gaussian(entities);
    if (curview != nullptr && RenderOptions != nullptr)
        curview->Repaint(RenderOptions->staticMode, 1, 1, nullptr);
    enableButtons(kEdit[0], 1);
    event.SetHandled();
}

void qozDisplayEditPage::evtBTN_DA(qozEvent& event)
{
    enableButtons(kEdit[1], 0);
    rnd_DraftAngle(entities);
    if (curview != nullptr && RenderOptions != nullptr)
        curview->Repaint(RenderOptions->staticMode, 1, 1, nullptr);
    enableButtons(kEdit[1], 1);
    event.SetHandled();
}

void qozDisplayEditPage::evtBTN_EnvMap(qozEvent& event)
{
    enableButtons(kEdit[2], 0);
    // Set before the window is looked up, so the early return leaves the event handled as well.
    event.SetHandled();
    qozWindowClass* window = nullptr;
    if (WINDOW_CurDrawWinClass(&window) == 0 || window == nullptr) {
        MSGLOG_AddErrorMsg("Cannot get current window", kModule, __LINE__);
        // This way out has to switch the buttons on again, or the other two would stay disabled.
        enableButtons(kEdit[2], 1);
        return;
    }
    SurfAnalClass* settings = window->GetSurfAnals();
    qozEnvMapDlg envMap(settings->envMap, nullptr, QOZ_DLG_MODAL);
    // Only a result of 1 takes over the chosen map, into the render options if there are any and
    // into the window's settings, which supply the dialog's start value next time.
    if (envMap.Manage() == 1) {
        if (RenderOptions != nullptr)
            RenderOptions->envMap = envMap.Map();
        settings->envMap = envMap.Map();
    }
    if (curview != nullptr && RenderOptions != nullptr)
        curview->Repaint(RenderOptions->staticMode, 1, 1, nullptr);
    enableButtons(kEdit[2], 1);
}

void qozDisplayEditPage::ApplyChanges()
{
    const bool shaped = hasSolidsOrSurfaces();
    const bool any = shaped || hasMeshes;
    bool analysisChanged = false, analysisOn = false;
    // Two questions are answered here: whether any switch was clicked, and whether any of the
    // clicked ones was turned on. Only the second calls for switching on the analysis display.
    for (const Shared& s : analysis) {
        analysisChanged = analysisChanged || s.flag != 0;
        analysisOn = analysisOn || (s.flag != 0 && s.value != 0);
    }
    bool todo = (any && transparency.flag) || (shaped && analysisChanged);
    const bool turnOnAnalysis = shaped && analysisChanged && analysisOn;
    // The fields: a readable, different, not negative value is written; any
    // other leaves each object's own (keep).
    short keepU = 1, keepV = 1, keepMethod = 1;
    if (shaped) {
        double v = 0;
        // The fraction is cut off before the comparison: 3.7 over a stored 3 is no change, while
        // 4.2 is written as 4.
        if (readNumber(dialog, kU, v) && v >= 0 && short(v) != isoU.value)
            isoU.value = short(v), keepU = 0, todo = true;
        if (readNumber(dialog, kV, v) && v >= 0 && short(v) != isoV.value)
            isoV.value = short(v), keepV = 0, todo = true;
        for (int i = 0; i < 3; ++i) {
            blendKeep[i] = 1;
            // A blend value is compared and stored as typed, fraction included. If the test fails,
            // blendKeep stays 1 and each object keeps its own value.
            if (readNumber(dialog, kBlendText[i], v) && v >= 0 && v != blend[i])
                blend[i] = v, blendKeep[i] = 0, todo = true;
        }
        unsigned item = QOZ_LIST_NONE, data = 0;
        if (methodList->GetCurItem(&item) && item != QOZ_LIST_NONE && methodList->GetItemUserData(item, data) &&
            short(data) != method.value)
            method.value = short(data), keepMethod = 0, todo = true;
    } else {
        // Without solids and surfaces there is nothing to blend, so all three values are marked as
        // kept.
        blendKeep[0] = blendKeep[1] = blendKeep[2] = 1;
    }
    // Leaves before any undo record, erasing or redrawing.
    if (!todo)
        return;
    bool switchedOn = false;
    for (EntData* e : entities) {
        if (isSolid(e) || isSurface(e)) {
            beforeChange(e);
            setIso(e, keepU ? short(-1) : isoU.value, keepV ? short(-1) : isoV.value);
            // Not null in this branch, and it points into the object, so the writes below come
            // after beforeChange.
            SurfAnalData* a = EDITDLG_AnalysisOf(e);
            for (int i = 0; i < 3; ++i) {
                if (!blendKeep[i])
                    a->values[i] = blend[i];
                if (analysis[i].flag && a->switches[i] != (analysis[i].value != 0))
                    a->switches[i] = analysis[i].value != 0;
            }
            // Asked only while the analysis display is off. Once POPUP_Select succeeds it is not
            // called again for the following objects; after a 0 the next object tries once more.
            if (turnOnAnalysis && !switchedOn && !RND_AnalysisOn())
                switchedOn = POPUP_Select(40, 8) != 0;
            if (!keepMethod)
                setMethod(e, method.value);
        } else if (isMesh(e)) {
            beforeChange(e);
        } else if (isGroup(e)) {
            // The record serves here as a set of orders. Its first field is `differs`, so keepU =
            // 1 leaves the members' own counts and keepU = 0 writes isoU.value.
            GrpDisplayEntData g;
            g.stopMode = GrpDisplayEntData::kAllKinds;
            g.isoU = {keepU, isoU.value};
            g.isoV = {keepV, isoV.value};
            g.method = {keepMethod, method.value};
            // Turned round, because the page's flag means "changed": flag 1 becomes `differs` 0,
            // and the members are written.
            g.transparency = {short(transparency.flag ? 0 : 1), transparency.value};
            g.Set(e);
            // Set has already recorded and redrawn the members, so the group skips the common
            // ending below.
            continue;
        } else {
            continue;
        }
        // An object that already has the wanted transparency gets no separate undo record for it.
        if (transparency.flag && (e->m_transparent != 0) != (transparency.value != 0)) {
            ENTU_SaveWhichFlag(e, kTransparencyFlag);
            e->m_transparent = transparency.value != 0 ? 1 : 0;
        }
        afterChange(e);
    }
    // Done once after the loop, because each redraw goes through the windows and can leave another
    // one current.
    restoreCurrentWindow();
    // The plots' colour ranges follow the changed solids and surfaces (the
    // plots know no groups or meshes).
    std::vector<EntData*> plotted;
    // Taken from the selection itself, so solids inside a selected group are not in this list.
    for (EntData* e : entities)
        if (isSolid(e) || isSurface(e))
            plotted.push_back(e);
    if (plotted.empty())
        return;
    // Manage stores 1 for a mixed switch, so the plot is also checked when only some of the
    // objects have the analysis on.
    if (analysis[0].value != 0) {
        qozCrvPlotSettingsDlgC plot(plotted, 0);
        plot.CheckForUpdate(0);
    }
    if (analysis[1].value != 0) {
        qozDraftAnglePlotSettingsDlgC plot(plotted, 0);
        plot.CheckForUpdate(0);
    }
}
