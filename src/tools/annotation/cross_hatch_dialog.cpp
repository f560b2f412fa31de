// The cross-hatch dialog.
#include "tools/annotation/cross_hatch_dialog.h"

#include <cmath>
#include <memory>

#include "annotation/hatch_catalogue.h"
#include "base/international_strings.h"
#include "base/math/scalar_math.h"
#include "base/prefs.h"
#include "base/qoz_list.h"
#include "base/string_utils.h"
#include "base/units.h"
#include "entities/core/links.h"
#include "entities/core/select_records.h"
#include "entities/curves/line.h"
#include "input/selection.h"
#include "platform/controls.h"
#include "platform/g2d.h"
#include "tools/annotation/hatch_commands.h"
#include "ui/dialog_port.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"
#include "ui/screen_dumps.h"
#include "ui/standard_controls.h"

namespace {

// Lets the user pick a hatch from a catalogue of up to three levels, set its scale and rotation,
// and either apply it to the selection or make it the default. Choices run downwards: each list's
// handler fills the list below and calls that list's handler, ending in a copy of the hatch in
// m_working. Reading a selection runs the other way, from a hatch name up to its category and
// standard. The preview and Apply both work from m_working, which typed values update once they
// are valid. The counter m_redraw holds back repaint requests while the code itself fills the
// fields.
constexpr unsigned kTitleString = 2227, kSelectionTitle = 2228, kEmptyTitle = 2950, kApplyString = 2159,
                   kSetDefaultString = 2196, kNoHatchText = 2951, kNoHatchTitle = 2952, kScaleNaN = 2953,
                   kScaleSmall = 2954, kRotationNaN = 2955, kRotationRange = 2956, kCheckTitle = 2388,
                   kHatchesString = 2189, kStandardString = 2190, kCategoriesString = 2191,
                   kSettingsString = 2192, kRotationString = 2193, kScaleString = 2194;
constexpr unsigned kLabelStyle = 4, kListStyle = 0x10000000u;
// The least scale the field accepts. As it lies above zero, a scale of 0 can stand for "differs"
// without clashing with a typed value; 999 likewise lies outside the accepted rotations.
constexpr double kMinScale = 0.0001;
// The rotation passed for "differs" and the scale passed for "differs".
constexpr double kNoRotation = 999, kNoScale = 0;
// Preview pixels per model unit.
constexpr double kPreviewPixels = 72;

std::string text(unsigned n) { return ISTR_Text(n); }

// A null control gives QOZ_LIST_NONE. The selection handlers pass the index on to At and stop when
// no entry comes back.
unsigned currentIndex(qozBaseListControl* c)
{
    unsigned i = QOZ_LIST_NONE;
    if (c != nullptr) c->GetCurItem(&i);
    return i;
}

} // namespace

// Brings an angle into -180 to 180, the range the rotation field accepts. 270 becomes -90, -270
// becomes 90 and 540 becomes 180, while 180 and -180 stay as they are. The marker 999 passes
// through unchanged, as otherwise it would turn into -81; infinities and NaN pass through too.
double XHATCHDLG_NormalRotation(double degrees)
{
    if (!std::isfinite(degrees) || degrees == kNoRotation) return degrees;
    double r = std::fmod(degrees, 360.0);
    if (r > 180) r -= 360;
    if (r < -180) r += 360;
    return r;
}

// The lists and fields start empty and are filled by init when the dialog's init event arrives.
// The preview has no control of its own: it is painted straight into its box.
qozCrossHatchDlgC::qozCrossHatchDlgC(unsigned parent, unsigned flags)
    : qozDialog(SYS_OID_DIALOG, text(kTitleString).c_str(), {0, 0, 402, 244}, flags, parent, "Cross Hatch")
{
    RestorePosition(0x10000000, 0);
    AddControl(new qozTextControl(this, kStandardLabelId, kLabelStyle, text(kStandardString).c_str(), {8, 8, 65, 21}));
    AddControl(new qozDropDownControl(this, kStandardsId, kListStyle, {74, 4, 396, 157}));
    AddControl(new qozGroupControl(this, kCategoryGroupId, 0, text(kCategoriesString).c_str(), {5, 29, 122, 191}));
    AddControl(new qozListControl(this, kCategoriesId, kListStyle, {10, 45, 115, 184}));
    AddControl(new qozGroupControl(this, kHatchGroupId, 0, text(kHatchesString).c_str(), {130, 29, 396, 191}));
    AddControl(new qozListControl(this, kHatchesId, kListStyle, {136, 45, 281, 184}));
    AddControl(new qozGroupControl(this, kSettingsGroupId, 0, text(kSettingsString).c_str(), {5, 194, 396, 239}));
    AddControl(new qozTextControl(this, kRotationLabelId, kLabelStyle, text(kRotationString).c_str(), {11, 213, 62, 226}));
    AddControl(new qozEditControl(this, kRotationId, 0, "", {68, 210, 163, 233}));
    AddControl(new qozTextControl(this, kScaleLabelId, kLabelStyle, text(kScaleString).c_str(), {176, 213, 218, 226}));
    AddControl(new qozEditControl(this, kScaleId, 0, "", {224, 210, 294, 233}));
    AddControl(new qozPushBtnControl(this, kApplyId, 1, text(kApplyString).c_str(), {312, 210, 387, 233}));
}

qozCrossHatchDlgC::~qozCrossHatchDlgC() { SavePosition(); }

void qozCrossHatchDlgC::invalidatePreview()
{
    // Just asks for a repaint; the drawing is done when the dialog handles its draw event. Without
    // a window there is nothing to ask.
    if (GetSysObj() != 0) SYS_InvalidateRect(GetSysObj(), kPreviewBox, 0);
}

// Depends on the catalogue having entries, not on a hatch being chosen; _DoApply checks that
// itself.
void qozCrossHatchDlgC::_EnableApply() { EnableControl(kApplyId, xhd_StdIList().Count() > 0 ? 1 : 0); }

// Rows are added in the order of the level, because the handlers use a row's number as the index
// of its entry. A control that put its rows in another order would make them pick the wrong entry.
void qozCrossHatchDlgC::_LoadListBox(qozBaseListControl* control, ItemList* level)
{
    if (control == nullptr) return;
    control->Reset();
    if (level == nullptr) return;
    for (long i = 0; i < level->Count(); ++i) control->AddItem(level->At(i)->label);
    // A remembered choice outside the level falls back to the first row: curSel 7 in a level of 5
    // becomes 0. An empty level gets curSel 0 too, but no row is selected.
    if (level->curSel < 0 || level->curSel >= level->Count()) level->curSel = 0;
    if (level->Count() > 0) control->SetCurItem(static_cast<unsigned>(level->curSel));
}

void qozCrossHatchDlgC::init()
{
    // These pointers refer to levels owned by the catalogue, so they are cleared before the lists
    // are built again.
    m_categoryLevel = m_hatchLevel = nullptr;
    auto* standards = dynamic_cast<qozBaseListControl*>(FindControl(kStandardsId));
    auto* categories = dynamic_cast<qozBaseListControl*>(FindControl(kCategoriesId));
    auto* hatches = dynamic_cast<qozBaseListControl*>(FindControl(kHatchesId));
    for (qozBaseListControl* c : {standards, categories, hatches})
        if (c != nullptr) c->Reset();
    SetControlText(kScaleId, "");
    SetControlText(kRotationId, "");
    ItemList& root = xhd_StdIList();
    // A catalogue that already has entries is used again, with the choices it remembers; filling
    // is tried just when it is empty.
    const bool loaded = root.Count() > 0 || xhd_FillCatalogue(root);
    if (loaded) {
        _LoadListBox(standards, &root);
        // Forced, because _LoadListBox has just selected the row that root.curSel names. An
        // unforced call would see no change and leave the lower lists empty.
        _StandardSelChg(1);
    }
    for (unsigned id : {kStandardsId, kCategoriesId, kHatchesId, kScaleId, kRotationId, kApplyId})
        EnableControl(id, loaded ? 1 : 0);
    // Comes last, since the hatch name found in the selection is looked up and shown in lists that
    // must already be filled. It replaces the choice the cascade above has made.
    Update(gSelect);
}

// A catalogue of fewer levels than three: a missing level shows one entry
// standing for the level below, so that its hatches can still be chosen.
void qozCrossHatchDlgC::_StandardSelChg(short force)
{
    ItemList& root = xhd_StdIList();
    auto* standards = dynamic_cast<qozBaseListControl*>(FindControl(kStandardsId));
    auto* categories = dynamic_cast<qozBaseListControl*>(FindControl(kCategoriesId));
    auto* hatches = dynamic_cast<qozBaseListControl*>(FindControl(kHatchesId));
    // The depth of the catalogue is judged by its first entry alone, so entries of one level are
    // expected to have the same depth.
    if (root.Count() > 0 && root.At(0)->children == nullptr) {
        // A catalogue of hatches only: one standard and one category of them all.
        for (qozBaseListControl* c : {standards, categories})
            if (c != nullptr) {
                c->Reset();
                c->AddItem(root.Name());
                c->SetCurItem(0u);
            }
        m_categoryLevel = &root;
        m_hatchLevel = &root;
        _LoadListBox(hatches, &root);
        _HatchSelChg(1);
        return;
    }
    const unsigned index = currentIndex(standards);
    ItemData* entry = root.At(static_cast<long>(index));
    if (entry == nullptr) return;
    // An event for the row already chosen is ignored, so it does not reload the lower lists and
    // overwrite a scale or rotation the user has typed.
    if (force == 0 && static_cast<long>(index) == root.curSel) return;
    root.curSel = static_cast<long>(index);
    if (entry->children == nullptr) return;
    // Children that have no children of their own are hatches, so one level is missing. The chosen
    // entry then shows both as the standard and as the single category.
    if (entry->children->Count() > 0 && entry->children->At(0)->children == nullptr) {
        // Two levels: the chosen entry is a category of hatches.
        m_categoryLevel = &root;
        if (categories != nullptr) {
            categories->Reset();
            categories->AddItem(entry->label);
            categories->SetCurItem(0u);
        }
        m_hatchLevel = entry->children.get();
        _LoadListBox(hatches, m_hatchLevel);
        _HatchSelChg(1);
        return;
    }
    // Three levels: the categories are loaded with their remembered row, and the forced call
    // carries that choice on to the hatches.
    m_categoryLevel = entry->children.get();
    _LoadListBox(categories, m_categoryLevel);
    _CategorySelChg(1);
}

void qozCrossHatchDlgC::_CategorySelChg(short force)
{
    if (m_categoryLevel == nullptr || m_categoryLevel == &xhd_StdIList()) return;
    auto* categories = dynamic_cast<qozBaseListControl*>(FindControl(kCategoriesId));
    auto* hatches = dynamic_cast<qozBaseListControl*>(FindControl(kHatchesId));
    const unsigned index = currentIndex(categories);
    ItemData* entry = m_categoryLevel->At(static_cast<long>(index));
    if (entry == nullptr) return;
    if (force == 0 && static_cast<long>(index) == m_categoryLevel->curSel) return;
    m_categoryLevel->curSel = static_cast<long>(index);
    if (entry->children == nullptr) {
        if (hatches != nullptr) hatches->Reset();
        return;
    }
    // The level must be set before the call below, since _HatchSelChg looks up the chosen row in
    // m_hatchLevel.
    m_hatchLevel = entry->children.get();
    _LoadListBox(hatches, m_hatchLevel);
    _HatchSelChg(1);
}

void qozCrossHatchDlgC::_HatchSelChg(short force)
{
    if (m_hatchLevel == nullptr) return;
    auto* hatches = dynamic_cast<qozBaseListControl*>(FindControl(kHatchesId));
    const unsigned index = currentIndex(hatches);
    ItemData* entry = m_hatchLevel->At(static_cast<long>(index));
    if (entry == nullptr || entry->hatch == nullptr) return;
    if (force == 0 && static_cast<long>(index) == m_hatchLevel->curSel) return;
    // While the counter is above zero, the text handlers in DispatchEvent do not ask for a
    // repaint. Filling the two fields thus costs the single request made after the counter is back
    // down.
    ++m_redraw;
    // A copy, so later typing changes the working settings and not the catalogue's hatch.
    m_working = *entry->hatch;
    if (qozControl* c = FindControl(kScaleId)) c->SetText(m_working.scale, 0, 16);
    // A catalogue angle of 270 appears as -90, because the field's check refuses anything above
    // 180.
    if (qozControl* c = FindControl(kRotationId)) c->SetAngleText(XHATCHDLG_NormalRotation(m_working.rotation), 6);
    --m_redraw;
    if (m_redraw < 1) invalidatePreview();
    m_hatchLevel->curSel = static_cast<long>(index);
}

// Shows a hatch by name with a given scale and rotation, working upwards from the level that holds
// it. The selection handlers are not called, as _HatchSelChg would replace m_working with the
// catalogue's settings and lose those of the selected hatch. An empty or unknown name leaves the
// lists alone and sets just the two fields.
void qozCrossHatchDlgC::_SetControlsTo(const char* name, double scale, double rotation)
{
    ItemData found;
    if (name != nullptr && *name != 0 && xhd_StdIList().Find(name, found) && found.parent != nullptr) {
        ItemList* level = found.parent;
        auto* hatches = dynamic_cast<qozBaseListControl*>(FindControl(kHatchesId));
        auto* categories = dynamic_cast<qozBaseListControl*>(FindControl(kCategoriesId));
        auto* standards = dynamic_cast<qozBaseListControl*>(FindControl(kStandardsId));
        _LoadListBox(hatches, level);
        if (hatches != nullptr) {
            hatches->SetCurItem(found.label);
            // The row was chosen by label, so its number is read back and remembered. A later
            // event for the same row then counts as no change.
            level->curSel = static_cast<long>(currentIndex(hatches));
        }
        m_hatchLevel = level;
        ItemList& root = xhd_StdIList();
        // A level knows its place in the level above through indexInParent: with 2, its category
        // is the third entry there. The root has no such entry.
        ItemData* category = level == &root ? nullptr : root.At(level->indexInParent);
        // True for a catalogue of one level, and for one of two levels where the hatches lie
        // directly under a root entry. Deeper catalogues take the branch below.
        if (level == &root || (level->parent == &root && category != nullptr)) {
            // One level or two: shown as choosing them shows them, the
            // missing level as one entry.
            const char* label = level == &root ? root.Name() : category->label;
            if (standards != nullptr && level == &root) {
                standards->Reset();
                standards->AddItem(label);
                standards->SetCurItem(0u);
            } else if (standards != nullptr) {
                standards->SetCurItem(label);
                root.curSel = level->indexInParent;
            }
            if (categories != nullptr) {
                categories->Reset();
                categories->AddItem(label);
                categories->SetCurItem(0u);
            }
            // As in _StandardSelChg, the root marks the single category row, so events from that
            // list do nothing.
            m_categoryLevel = &root;
        } else if (ItemList* up = level->parent) {
            if (ItemData* category = up->At(level->indexInParent)) {
                // Loading selects the row remembered for this level, so the category of the found
                // hatch is selected afterwards to override it.
                _LoadListBox(categories, up);
                if (categories != nullptr) categories->SetCurItem(category->label);
                up->curSel = level->indexInParent;
                m_categoryLevel = up;
                if (ItemList* root = up->parent) {
                    if (ItemData* standard = root->At(up->indexInParent)) {
                        if (standards != nullptr) standards->SetCurItem(standard->label);
                        root->curSel = up->indexInParent;
                    }
                }
            }
        }
    }
    ++m_redraw;
    // A marker for differing values shows as an empty field, so the user does not take one hatch's
    // value for that of all.
    if (scale == kNoScale) SetControlText(kScaleId, "");
    else if (qozControl* c = FindControl(kScaleId)) c->SetText(scale, 0, 16);
    if (rotation == kNoRotation) SetControlText(kRotationId, "");
    else if (qozControl* c = FindControl(kRotationId)) c->SetAngleText(XHATCHDLG_NormalRotation(rotation), 6);
    --m_redraw;
    if (m_redraw < 1) invalidatePreview();
}

// Takes the dialog's state from the selection. The first hatch found supplies the working
// settings, and each further hatch is compared with it. With no hatch selected, the default hatch
// is shown instead.
void qozCrossHatchDlgC::Update(SelectClass* selection)
{
    if (selection == nullptr) return;
    // An empty catalogue changes the title and nothing else; the controls have been disabled by
    // init.
    if (xhd_StdIList().Count() == 0) {
        SetTitle(text(kEmptyTitle).c_str());
        return;
    }
    if (!IsManaged() || IsTerminated()) return;
    long hatches = 0, hatchable = 0;
    bool nameDiffers = false, scaleDiffers = false, rotationDiffers = false;
    const short unit = PREFS_DocumentUnit();
    for (long i = 0; i < selection->Count(); ++i) {
        EntData* e = selection->Record(i).ent;
        if (e == nullptr || !e->CheckFlags()) continue;
        if (e->m_flags.type != ENT_HATCH) {
            if (HatchClass::IsHatchableEnt(*e)) ++hatchable;
            continue;
        }
        const auto* h = static_cast<const HatchClass*>(e);
        // Converted to the document's unit before it is stored or compared, so m_working.scale and
        // the field hold the same number.
        const double scale = UNIT_ConvertTo(h->GetScale(1), unit);
        if (hatches++ == 0) {
            m_working = h->Settings();
            m_working.scale = scale;
            continue;
        }
        // Once a difference is found it stays. For scales 1, 1 and 2 the third hatch sets the
        // flag, and the scale field is shown empty.
        if (!nameDiffers) nameDiffers = stricmp(h->GetSpecName(nullptr, 0), m_working.specName) != 0;
        if (!scaleDiffers) scaleDiffers = MATHU_ValChanged(scale, m_working.scale) != 0;
        if (!rotationDiffers) rotationDiffers = MATHU_ValChanged(h->GetRotation(), m_working.rotation) != 0;
    }
    // Default mode needs a selection with neither a hatch nor anything that can take one. A single
    // hatchable entity is enough for Apply to act on the selection, though the values shown are
    // still those of the default hatch.
    m_defaultMode = hatches == 0 && hatchable == 0 ? 1 : 0;
    if (hatches == 0) m_working = xhd_DefHatch();
    else if (nameDiffers) m_working.SetSpecName("");
    _SetControlsTo(m_working.specName, scaleDiffers ? kNoScale : m_working.scale,
                   rotationDiffers ? kNoRotation : m_working.rotation);
    _EnableApply();
    SetTitle(text(m_defaultMode != 0 ? kTitleString : kSelectionTitle).c_str());
    if (qozControl* apply = FindControl(kApplyId))
        apply->SetText(text(m_defaultMode != 0 ? kSetDefaultString : kApplyString).c_str());
}

// A refused value: with a title, the message, and the field's whole text
// selected for typing again; silent without one.
bool qozCrossHatchDlgC::refuse(unsigned id, unsigned message, const char* title)
{
    // The result is false on both paths, so a check can return this call directly.
    if (title == nullptr) return false;
    XHATCHDLG_NoteMessage(message);
    ShowMsgBox(1, text(message).c_str(), title);
    if (auto* e = dynamic_cast<qozEditControl*>(FindControl(id))) {
        e->SetFocus();
        e->SelectAll();
    }
    return false;
}

// Stores the value just when it is accepted, so a caller's number survives a refusal. 0.0001 is
// accepted and 0.00005 is refused as too small.
bool qozCrossHatchDlgC::_ValidateScale(double& value, const char* title)
{
    qozControl* edit = FindControl(kScaleId);
    double typed = 0;
    // The test for a finite number must come before the range test, since NaN compares false with
    // everything and would pass as large enough.
    if (edit == nullptr || !edit->GetText(&typed) || !std::isfinite(typed)) return refuse(kScaleId, kScaleNaN, title);
    if (typed < kMinScale) return refuse(kScaleId, kScaleSmall, title);
    value = typed;
    return true;
}

bool qozCrossHatchDlgC::_ValidateRotation(double& value, const char* title)
{
    qozControl* edit = FindControl(kRotationId);
    double typed = 0;
    if (edit == nullptr || !edit->GetAngleText(&typed) || !std::isfinite(typed))
        return refuse(kRotationId, kRotationNaN, title);
    // Both ends are allowed. A typed 270 is refused and not turned into -90, as it would be when
    // shown from a hatch.
    if (typed < -180 || typed > 180) return refuse(kRotationId, kRotationRange, title);
    value = typed;
    return true;
}

bool qozCrossHatchDlgC::_ValidateInputs(double& scale, double& rotation, short)
{
    const std::string title = text(kCheckTitle);
    // Stops at the first refusal, so the user gets one message at a time and the focus stays in
    // the field at fault.
    return _ValidateScale(scale, title.c_str()) && _ValidateRotation(rotation, title.c_str());
}

void qozCrossHatchDlgC::_DoApply()
{
    // Checked before the numbers, because neither mode can use settings that name no hatch.
    if (m_working.specName[0] == 0) {
        XHATCHDLG_NoteMessage(kNoHatchText);
        ShowMsgBox(1, text(kNoHatchText).c_str(), text(kNoHatchTitle).c_str());
        return;
    }
    // The numbers are read from the fields again, because m_working keeps the last valid value.
    // After typing 2 and then 0, it still holds 2 while the field shows 0, and the check here
    // refuses the 0.
    double scale = 0, rotation = 0;
    if (!_ValidateInputs(scale, rotation, 0)) return;
    if (m_defaultMode != 0) {
        ENTSEL_NotifySelect(1);
        // The whole record is copied first and the checked numbers are put in after it; the other
        // way round, the copy would overwrite them.
        xhd_DefHatch() = m_working;
        xhd_DefHatch().scale = scale;
        xhd_DefHatch().rotation = rotation;
        ENTSEL_NotifySelect(2);
        return;
    }
    // A copy is handed over, so the working settings stay unchanged whatever is done to it.
    HatchClass::HatchStruct settings = m_working;
    xhd_Apply(gSelect, scale, rotation, settings, 0);
}

// Fills the box with the background and draws the pattern over it, returning the number of
// segments drawn. With no hatch name the box stays plain and the result is 0.
long qozCrossHatchDlgC::DrawPreview()
{
    const qozRect& box = kPreviewBox;
    G2D_WinClip(box.left, box.top, box.right, box.bottom);
    // White is used when there are no preferences or no colour group.
    RGB8 background{255, 255, 255};
    if (prefs != nullptr && prefs->colorGroup != nullptr) background = prefs->colorGroup->GetBackground();
    G2D_setRGBcolor(background);
    G2D_rect(2, box.left, box.top, box.right, box.bottom, 0);
    long drawn = 0;
    if (m_working.specName[0] != 0) {
        // The box as a rectangle of model units, its lower left corner at
        // the world origin.
        const double w = (box.right - box.left) / kPreviewPixels, h = (box.bottom - box.top) / kPreviewPixels;
        LineClass edges[4] = {LineClass(Pt3D(0, 0, 0), Pt3D(w, 0, 0)), LineClass(Pt3D(w, 0, 0), Pt3D(w, h, 0)),
                              LineClass(Pt3D(w, h, 0), Pt3D(0, h, 0)), LineClass(Pt3D(0, h, 0), Pt3D(0, 0, 0))};
        // The list refers to the lines by address. It is declared after them and so is destroyed
        // before them.
        qozList rectangle;
        for (LineClass& e : edges) LINK_ListAdd(rectangle, &e);
        HatchClass::HatchStruct pattern = m_working;
        // The preview ignores the scale typed and draws at 1, so a change of scale does not alter
        // the picture. The rotation still comes from m_working.
        pattern.scale = 1.0;
        Pt3DList pts;
        pattern.CalcHatchSegPts(rectangle, pts);
        if (pts.size() > 1) {
            G2D_setRGBcolor(RGB8{0, 0, 0});
            // G2D_PenWidth hands back the earlier width, which is set again after the drawing.
            const short width = G2D_PenWidth(1);
            auto px = [&](const Pt3D& p) { return static_cast<short>(std::lround(box.left + p.x * kPreviewPixels)); };
            // Model y runs up and screen y runs down, so y is taken off the bottom edge: a point
            // at y = 1 lies 72 pixels above it.
            auto py = [&](const Pt3D& p) { return static_cast<short>(std::lround(box.bottom - p.y * kPreviewPixels)); };
            // The points come in pairs, a start and an end for each segment. The bound leaves out
            // an odd last point: 5 points give 2 segments.
            for (size_t i = 0; i + 1 < pts.size(); i += 2, ++drawn)
                G2D_line2d(px(pts[i]), py(pts[i]), px(pts[i + 1]), py(pts[i + 1]));
            G2D_PenWidth(width);
        }
    }
    // Opens the clip again to the size the constructor gives the dialog, so later drawing is not
    // cut to the preview box.
    G2D_WinClip(0, 0, 402, 244);
    return drawn;
}

void qozCrossHatchDlgC::_UpdatePreview()
{
    if (GetSysObj() == 0) return;
    // The port must last through the drawing; it is released when the function returns.
    qozDialogPort port(GetSysObj());
    DrawPreview();
}

// Routes events to the list handlers, the two number fields and Apply. List handlers are called
// unforced here, so an event that repeats the current row has no effect. An id not listed returns
// at once, without touching the Apply button.
void qozCrossHatchDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case SYS_OID_DIALOG:
        if (event.reason == EVT_DLG_INIT) {
            init();
            event.handled = 1;
        } else if (event.reason == EVT_DLG_DRAW) {
            _UpdatePreview();
            event.handled = 1;
        } else if (event.reason == EVT_DLG_CLOSEBOX) {
            Unmanage();
            event.handled = 1;
        }
        break;
    case kStandardsId:
        if (event.reason == EVT_LIST_SELCHANGE || event.reason == EVT_POPBOX_CHANGED) _StandardSelChg(0);
        break;
    case kCategoriesId:
        if (event.reason == EVT_LIST_SELCHANGE) _CategorySelChg(0);
        break;
    case kHatchesId:
        if (event.reason == EVT_LIST_SELCHANGE) _HatchSelChg(0);
        else if (event.reason == EVT_LIST_DBLCLICK) _DoApply();
        break;
    case kScaleId:
        if (event.reason == EVT_EDIT_TEXTCHANGE) {
            double v = 0;
            // Checked without a title, so half-typed text brings up no message. Until it becomes
            // valid, m_working and the preview keep the last good value.
            if (_ValidateScale(v, nullptr)) {
                m_working.scale = v;
                if (m_redraw < 1) invalidatePreview();
            }
            event.handled = 1;
        }
        break;
    case kRotationId:
        if (event.reason == EVT_EDIT_TEXTCHANGE) {
            double v = 0;
            if (_ValidateRotation(v, nullptr)) {
                m_working.rotation = v;
                // While the code itself is filling the fields the counter is above zero, and the
                // repaint is left to the code that raised it.
                if (m_redraw < 1) invalidatePreview();
            }
            event.handled = 1;
        }
        break;
    case kApplyId:
        if (event.reason == EVT_PUSHBTN_HIT) {
            _DoApply();
            event.handled = 1;
        }
        break;
    default: return;
    }
    if (event.handled) _EnableApply();
}

void XHATCHDLG_RegisterScreenDump()
{
    // Registers a function that makes the dialog, not a dialog: one is built with no parent each
    // time the function is called, and the caller owns it through the unique_ptr.
    DEV_RegisterScreenDumpDialog("qozCrossHatchDlgC", []() -> std::unique_ptr<qozDialog> {
        return std::make_unique<qozCrossHatchDlgC>(0u, 0x8000000u);
    });
}
