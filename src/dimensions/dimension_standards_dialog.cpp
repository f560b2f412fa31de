// The dimension standards dialog.
#include "dimensions/dimension_standards_dialog.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "base/ini_names.h"
#include "base/international_strings.h"
#include "base/units.h"
#include "dimensions/dimension_menus.h"
#include "ui/dialog_buttons.h"
#include "ui/edit_controls.h"
#include "ui/input_dialogs.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

// The drop-down's current item decides what the other controls show: its user data is a standard
// id, chosenId reads it, _DimStdSelectChange looks it up in gDimStdDefs and _SyncControls fills
// the fields. Typed edits stay in the controls until Save or Save As, where _ReadControls lays
// them over a copy of the item and the copy goes into the table. After a table change the controls
// are filled again from the table. Without a table or a selection the settings given to the
// constructor are shown instead, with Save and Delete disabled.
constexpr unsigned kTitle = 2822;
constexpr unsigned kCancelText = 129, kDoneText = 6544;
// 2969 is the interference results' Save button; the save question has its own title.
constexpr unsigned kDeleteTitle = 2958, kSaveTitle = 6345, kConfirmText = 2959, kNamePrompt = 2962;
constexpr unsigned kEmptyNameText = 6545, kNameTitle = 6546, kBuiltInText = 2965, kBuiltInTitle = 2966,
                   kReplaceText = 2967, kReplaceTitle = 6547, kBadNameText = 6548;
constexpr long kDistancesPicture = 10050, kNoLeaderPicture = 10051, kLeaderPicture = 10052;
// The drop-down without a selection.
constexpr unsigned short kNoSelection = 0xFFFF;

std::string text(unsigned id) { return ISTR_Text(id); }

// The length fields: control, the record's member.
struct LengthField {
    unsigned id;
    double DimenValues::*member;
};
// _SyncControls and _ReadControls both walk this table, so a field is shown and read back through
// the same member. A new length needs a row here and one in kNumberFields, which creates its
// control. The tolerance percentage is left out because it is a ratio and must not go through the
// unit conversion.
constexpr LengthField kLengthFields[] = {
    {qozDimensionStdDlgC::kTextOffsetId, &DimenValues::textOffset},
    {qozDimensionStdDlgC::kWitnessOverId, &DimenValues::witnessOver},
    {qozDimensionStdDlgC::kNextOffsetId, &DimenValues::nextOffset},
    {qozDimensionStdDlgC::kFirstOffsetId, &DimenValues::firstOffset},
    {qozDimensionStdDlgC::kArrowLeaderId, &DimenValues::arrowLeader},
    {qozDimensionStdDlgC::kWitnessGapId, &DimenValues::witnessGap},
};
// The zero check boxes: control, the record's member.
struct ZeroBox {
    unsigned id;
    int16_t DimenValues::*member;
};
// Each of these members holds a plain 0 or 1. kScaleWithTextId is not among them because its state
// is a single bit of dimFlags, handled on its own.
constexpr ZeroBox kZeroBoxes[] = {
    {qozDimensionStdDlgC::kDimLeadingId, &DimenValues::dimLeadingZeros},
    {qozDimensionStdDlgC::kDimTrailingId, &DimenValues::dimTrailingZeros},
    {qozDimensionStdDlgC::kTolLeadingId, &DimenValues::tolLeadingZeros},
    {qozDimensionStdDlgC::kTolTrailingId, &DimenValues::tolTrailingZeros},
};

// The label rows: the text, its rectangle.
struct Label {
    unsigned text;
    qozRect rect;
};
constexpr Label kLabels[] = {
    {2823, {10, 8, 55, 21}},    {2824, {0, 38, 77, 51}},    {2825, {276, 56, 330, 69}},
    {2826, {0, 74, 77, 87}},    {2827, {0, 111, 77, 124}},  {2828, {0, 150, 77, 163}},
    {2829, {276, 142, 330, 155}}, {4481, {0, 205, 120, 218}}, {4482, {0, 222, 120, 235}},
    {4483, {0, 242, 120, 255}}, {5904, {35, 262, 120, 275}},
};
struct NumberField {
    unsigned id;
    qozRect rect;
};
// The distances' fields as wide as a distance with three decimals: those
// left of the picture reach further left, those right of it further right.
constexpr NumberField kNumberFields[] = {
    {qozDimensionStdDlgC::kTextOffsetId, {22, 51, 79, 71}},   {qozDimensionStdDlgC::kWitnessOverId, {276, 69, 333, 88}},
    {qozDimensionStdDlgC::kNextOffsetId, {22, 87, 79, 106}},  {qozDimensionStdDlgC::kFirstOffsetId, {22, 124, 79, 144}},
    {qozDimensionStdDlgC::kArrowLeaderId, {22, 163, 79, 182}}, {qozDimensionStdDlgC::kWitnessGapId, {276, 155, 333, 174}},
    {qozDimensionStdDlgC::kTolPercentId, {125, 239, 175, 259}},
};
struct CheckBox {
    unsigned id;
    unsigned text;
    qozRect rect;
};
constexpr CheckBox kCheckBoxes[] = {
    {qozDimensionStdDlgC::kScaleWithTextId, 4064, {95, 34, 273, 50}},
    {qozDimensionStdDlgC::kDimLeadingId, 2830, {125, 204, 202, 220}},
    {qozDimensionStdDlgC::kDimTrailingId, 2831, {207, 204, 280, 220}},
    {qozDimensionStdDlgC::kTolLeadingId, 2830, {125, 221, 202, 237}},
    {qozDimensionStdDlgC::kTolTrailingId, 2831, {207, 221, 280, 237}},
};

// Tests for a zero fraction with a margin for rounding. NaN is not tiny, since a comparison with
// it is false.
bool tiny(double v) { return std::fabs(v) <= 1e-8; }

}  // namespace

// Trims first and measures afterwards, so blanks around a name do not count against its length: "
// Shop 2 " gives "Shop 2", with the inner blank kept. Every refusal returns the empty string, and
// so does null, so the caller needs just one test.
std::string DIMEN_StorableStandardName(const char* typed)
{
    if (typed == nullptr) return {};
    std::string name = typed;
    // Line breaks are not trimmed as blanks; one at either end stays in the name and makes the
    // control character test refuse it.
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!name.empty() && blank(name.back())) name.pop_back();
    size_t start = 0;
    while (start < name.size() && blank(name[start])) ++start;
    name.erase(0, start);
    // A name that is too long is refused rather than cut, as a cut name could match another
    // standard.
    if (name.empty() || name.size() > static_cast<size_t>(DIMEN_StdLabelMax)) return {};
    // The bytes are taken as unsigned: with a signed char, accented letters above 0x7F would be
    // negative, fall below 0x20 and be refused.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F) return {};
    return INI_WritableName(name.c_str()) ? name : std::string();
}

// Keeps a reference to `settings`, not a copy, so the caller's structure must outlive the dialog.
// The controls start without values; evtDLG_DimensionStd fills them when the dialog reports its
// initialization.
qozDimensionStdDlgC::qozDimensionStdDlgC(DimenStruct& settings, unsigned userData, unsigned dialogFlags)
    : qozDialog(SYS_OID_DIALOG, text(kTitle).c_str(), {50, 50, 389, 380}, dialogFlags, userData, "Standards Settings"),
      m_settings(settings)
{
    for (const Label& l : kLabels) AddControl(new qozTextControl(this, SYS_OID_DONTCARE, 0, text(l.text).c_str(), l.rect));
    AddControl(new qozDropDownControl(this, kStandardsId, QOZ_LIST_USERDATA, {61, 4, 264, 262}));
    AddControl(new qozPushBtnControl(this, kDeleteId, 0, text(2832).c_str(), {270, 3, 329, 26}));
    AddControl(new qozBoxControl(this, SYS_OID_DONTCARE, 0, {10, 32, 329, 34}));
    AddControl(new qozBitmapControl(this, 103, 0, {82, 51, 273, 195}, kDistancesPicture));
    for (const NumberField& f : kNumberFields)
        AddControl(new qozFloatControl(this, f.id, qozFloatControl::kNumericFlag, 0.0, f.rect));
    for (const CheckBox& b : kCheckBoxes) AddControl(new qozCheckBtnControl(this, b.id, 0, text(b.text).c_str(), b.rect));
    AddControl(new qozBoxControl(this, SYS_OID_DONTCARE, 0, {10, 200, 329, 202}));
    AddControl(new qozTextControl(this, SYS_OID_DONTCARE, 0, "%", {177, 242, 192, 255}));
    auto* none = new qozRadioBtnControl(this, kNoLeaderId, 0, "", {130, 262, 145, 275});
    auto* leader = new qozRadioBtnControl(this, kLeaderId, 0, "", {205, 262, 220, 275});
    AddControl(none);
    AddControl(new qozBitmapControl(this, 104, 0, {150, 262, 180, 275}, kNoLeaderPicture));
    AddControl(leader);
    AddControl(new qozBitmapControl(this, 105, 0, {225, 262, 255, 275}, kLeaderPicture));
    // _SyncControls checks one of the two buttons and never clears the other, so the pair depends
    // on this set to stay exclusive. The set lives as long as the dialog.
    m_leaderSet = std::make_unique<qozRadioBtnSet>(none, leader);
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, text(kCancelText).c_str(), {20, 297, 95, 320}));
    AddControl(new qozPushBtnControl(this, kSaveAsId, 0, text(2833).c_str(), {104, 297, 209, 320}));
    AddControl(new qozPushBtnControl(this, kSaveId, 1, text(2834).c_str(), {216, 297, 291, 320}));
    RestorePosition(QOZ_REF_SCREEN, 0);
}

// Defined here and not in the header, where qozRadioBtnSet is merely declared: destroying
// m_leaderSet needs the complete type.
qozDimensionStdDlgC::~qozDimensionStdDlgC() { SavePosition(); }

// Routes by control id. The number fields, check boxes and leader buttons have no handler, so
// typing in them changes nothing until a save reads them.
void qozDimensionStdDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case SYS_OID_CANCEL: evtSYS_OID_CANCEL(id, event); return;
    case SYS_OID_DIALOG: evtDLG_DimensionStd(id, event); return;
    case kStandardsId: evtDD_DimStandard(id, event); return;
    case kDeleteId: evtBTN_Delete(id, event); return;
    case kSaveId: evtBTN_Save(id, event); return;
    case kSaveAsId: evtBTN_SaveAs(id, event); return;
    default: return;
    }
}

// Leaves *id untouched when it returns false, so callers must test the result before they use the
// id.
bool qozDimensionStdDlgC::chosenId(unsigned short* id) const
{
    auto* list = dynamic_cast<qozDropDownControl*>(FindControl(kStandardsId));
    unsigned value = 0, index = 0;
    if (list == nullptr || list->GetCurItemUserData(value, index) == 0 || index == QOZ_LIST_NONE) return false;
    *id = static_cast<unsigned short>(value);
    return true;
}

// Rebuilds the list from the table and selects `id`, or nothing for kNoSelection. It does not
// touch the other controls, which is why its callers go on to _DimStdSelectChange.
void qozDimensionStdDlgC::_LoadStdDropDn(unsigned short id)
{
    auto* list = dynamic_cast<qozDropDownControl*>(FindControl(kStandardsId));
    if (list == nullptr) return;
    // The list is emptied before the table is tested, so a missing table leaves an empty list and
    // not stale names.
    list->Reset();
    if (gDimStdDefs == nullptr) return;
    // Rows are added in table order and carry the standard's id as user data. Lookups go by that
    // id, while evtBTN_Delete relies on the order to choose the next row.
    for (long i = 0; i < gDimStdDefs->Count(); ++i)
        if (const DimStdDefItem* item = gDimStdDefs->Data(i)) list->AddItem(item->data.stdLabel, item->data.dimStandard);
    unsigned index = 0;
    if (id != kNoSelection) list->SetCurItemByUserData(id, index);
}

void qozDimensionStdDlgC::_DimStdSelectChange()
{
    unsigned short id = 0;
    DimStdDefItem* item = gDimStdDefs != nullptr && chosenId(&id) ? gDimStdDefs->Data(id, nullptr) : nullptr;
    if (item != nullptr) {
        _SyncControls(*item);
        return;
    }
    // With nothing chosen, or an id the table does not know, the given settings are shown through
    // a temporary item. Marking it not editable is what disables Save and Delete.
    DimStdDefItem shown;
    shown.editable = 0;
    shown.data = m_settings;
    _SyncControls(shown);
}

// Fills the controls from `item` and sets Delete and Save by its editable mark. Save As is left
// alone, since a built-in standard may be the basis of a new one.
void qozDimensionStdDlgC::_SyncControls(DimStdDefItem& item)
{
    DimenStruct& s = item.data;
    // The unit argument must match the one in _ReadControls, or a length would change by being
    // shown and saved again.
    for (const LengthField& f : kLengthFields)
        if (auto* field = dynamic_cast<qozFloatControl*>(FindControl(f.id))) field->SetVal(UNIT_ConvertTo(s.*f.member, -1));
    auto setBox = [this](unsigned id, bool on) {
        if (auto* box = dynamic_cast<qozCheckBtnControl*>(FindControl(id))) box->SetChecked(on ? 1 : 0);
    };
    setBox(kScaleWithTextId, (s.dimFlags & DIMFLAG_ScaleWithText) != 0);
    for (const ZeroBox& b : kZeroBoxes) setBox(b.id, s.*b.member != 0);
    // Written into the item itself, so a fraction of zero shows as 100 percent and the item then
    // holds 1.0.
    if (tiny(s.tolTextPercent)) s.tolTextPercent = 1.0;
    if (auto* percent = dynamic_cast<qozFloatControl*>(FindControl(kTolPercentId))) percent->SetVal(100.0 * s.tolTextPercent);
    if (auto* r = dynamic_cast<qozRadioBtnControl*>(FindControl(s.leaderPresent != 0 ? kLeaderId : kNoLeaderId)))
        r->SetChecked(1);
    const short editable = item.editable != 0 ? 1 : 0;
    EnableControl(kDeleteId, editable);
    EnableControl(kSaveId, editable);
}

// Overwrites just what the dialog shows; the label, id, font and arrow settings in `s` stay.
// Length and percentage fields that report no change are skipped, so `s` must already hold the
// shown standard's values.
void qozDimensionStdDlgC::_ReadControls(DimenStruct& s)
{
    for (const LengthField& f : kLengthFields) {
        auto* field = dynamic_cast<qozFloatControl*>(FindControl(f.id));
        double typed = 0;
        // An untouched length keeps its stored digits instead of passing through the unit
        // conversion and back. Infinite and NaN input is dropped and the old value stays.
        if (field != nullptr && field->ValChanged(typed) != 0 && std::isfinite(typed))
            s.*f.member = UNIT_ConvertFrom(typed, -1);
    }
    if (auto* percent = dynamic_cast<qozFloatControl*>(FindControl(kTolPercentId))) {
        double typed = 0;
        if (percent->ValChanged(typed) != 0 && std::isfinite(typed)) s.tolTextPercent = typed / 100.0;
    }
    // The field holds percent and the record a fraction: 75 becomes 0.75, while 0 or -20 falls
    // back to 1.0, that is 100 percent.
    if (tiny(s.tolTextPercent) || s.tolTextPercent < 0) s.tolTextPercent = 1.0;
    auto checked = [this](unsigned id) {
        auto* box = dynamic_cast<qozCheckBtnControl*>(FindControl(id));
        return box != nullptr && box->IsChecked() != 0;
    };
    // Changes this one bit and keeps the other flags. The complement is computed as an int, hence
    // the cast back to 16 bits.
    if (checked(kScaleWithTextId)) s.dimFlags |= DIMFLAG_ScaleWithText;
    else s.dimFlags = static_cast<uint16_t>(s.dimFlags & ~DIMFLAG_ScaleWithText);
    for (const ZeroBox& b : kZeroBoxes) s.*b.member = checked(b.id) ? 1 : 0;
    auto* leader = dynamic_cast<qozRadioBtnControl*>(FindControl(kLeaderId));
    s.leaderPresent = leader != nullptr && leader->IsChecked() != 0 ? 1 : 0;
}

// A null `message` asks the general question kConfirmText. Any answer but Yes counts as a refusal,
// so closing the box changes nothing.
bool qozDimensionStdDlgC::_ConfirmOp(const char* title, const char* message)
{
    const std::string body = message != nullptr ? std::string(message) : text(kConfirmText);
    return ShowMsgBox(0x4, body.c_str(), title) == SYS_OID_YES;
}

void qozDimensionStdDlgC::note(unsigned message, unsigned title)
{
    ShowMsgBox(0x1, text(message).c_str(), text(title).c_str());
}

// Called after each stored change. Only the button's caption changes; its id and its handler stay
// the same.
void qozDimensionStdDlgC::tableChanged() { SetControlText(SYS_OID_CANCEL, text(kDoneText).c_str()); }

void qozDimensionStdDlgC::evtSYS_OID_CANCEL(unsigned, qozEvent& event) { DLG_EndOnPush(*this, event, 0); }

void qozDimensionStdDlgC::evtDLG_DimensionStd(unsigned, qozEvent& event)
{
    // The first fill waits for the initialization event. The list has to come before
    // _DimStdSelectChange, which reads the selection from it.
    if (event.group != EVTGRP_DIALOG || event.reason != EVT_DLG_INIT) return;
    _LoadStdDropDn(DIMEN_GetStandard(m_settings));
    _DimStdSelectChange();
}

void qozDimensionStdDlgC::evtDD_DimStandard(unsigned, qozEvent& event)
{
    if (event.reason == EVT_LIST_SELCHANGE) _DimStdSelectChange();
}

void qozDimensionStdDlgC::evtBTN_Save(unsigned, qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    unsigned short id = 0;
    long position = -1;
    if (gDimStdDefs == nullptr || !chosenId(&id)) return;
    const DimStdDefItem* chosen = gDimStdDefs->Data(id, &position);
    // Tested again although Save is disabled for such items, so that the table is protected
    // whatever the button's state.
    if (chosen == nullptr || gDimStdDefs->ItemIsEditable(chosen) == 0) return;
    if (!_ConfirmOp(text(kSaveTitle).c_str(), nullptr)) return;
    // The edits go into a copy and reach the table in one Set. The copy keeps the label and id,
    // because _ReadControls writes neither.
    DimStdDefItem copy = *chosen;
    _ReadControls(copy.data);
    gDimStdDefs->Set(position, copy);
    _DimStdSelectChange();
    tableChanged();
}

void qozDimensionStdDlgC::evtBTN_Delete(unsigned, qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    unsigned short id = 0;
    long position = -1;
    if (gDimStdDefs == nullptr || !chosenId(&id)) return;
    // `position` is taken while the standard still exists; it is needed below to choose the next
    // selection. `chosen` must not be used after the deletion.
    const DimStdDefItem* chosen = gDimStdDefs->Data(id, &position);
    if (chosen == nullptr || gDimStdDefs->ItemIsEditable(chosen) == 0) return;
    if (!_ConfirmOp(text(kDeleteTitle).c_str(), nullptr)) return;
    if (gDimStdDefs->Delete(id) == 0) return;
    _LoadStdDropDn(kNoSelection);
    auto* list = dynamic_cast<qozDropDownControl*>(FindControl(kStandardsId));
    unsigned count = 0;
    if (list != nullptr && list->GetItemCount(&count) != 0 && count > 0) {
        // Selects the standard that moved up into the gap, or the new last one. Of five rows,
        // deleting row 1 selects the new row 1; deleting row 4 leaves a count of 4 and selects row
        // 3.
        const unsigned at = static_cast<unsigned>(position) < count ? static_cast<unsigned>(position) : count - 1;
        list->SetCurItem(at);
    }
    _DimStdSelectChange();
    tableChanged();
    DIMEN_SetMenus();
}

// Builds the new standard in a local copy and touches the table only after the name has passed its
// checks, so each early return leaves everything as it was.
void qozDimensionStdDlgC::evtBTN_SaveAs(unsigned, qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    DimStdDefItem copy;
    unsigned short id = 0;
    const DimStdDefItem* chosen = gDimStdDefs != nullptr && chosenId(&id) ? gDimStdDefs->Data(id, nullptr) : nullptr;
    if (chosen != nullptr) {
        copy = *chosen;
    } else {
        copy.editable = 0;
        copy.data = m_settings;
    }
    // The text and arrow settings come from the current defaults.
    DimenStruct& s = copy.data;
    s.font = gDimenData.font;
    s.style = gDimenData.style;
    s.textHeight = gDimenData.textHeight;
    s.arrowHeight = gDimenData.arrowHeight;
    s.arrowWidth = gDimenData.arrowWidth;
    s.textPlacement = gDimenData.textPlacement;
    s.arrowType = gDimenData.arrowType;
    s.dimNumDecimals = gDimenData.dimNumDecimals;

    char typed[DIMEN_StdLabelRoom] = "";
    // Offers the basis's own label as the name. The last byte is left out of the copy and stays
    // zero, so the text is terminated even if the label fills its room.
    std::memcpy(typed, s.stdLabel, sizeof typed - 1);
    qozInputStrDlgC input(this, text(kNamePrompt).c_str(), typed, DIMEN_StdLabelMax, 0, QOZ_DLG_MODAL);
    if (input.Manage() != 1) return;
    // An empty field gets its own message. A name of nothing but blanks passes here and is refused
    // below as unusable.
    if (typed[0] == 0) {
        note(kEmptyNameText, kNameTitle);
        return;
    }
    // The name becomes a section and a key of the standards file: one the
    // file cannot hold back would lose the standard at the next start.
    const std::string name = DIMEN_StorableStandardName(typed);
    if (name.empty()) {
        note(kBadNameText, kNameTitle);
        return;
    }
    if (gDimStdDefs == nullptr) return;
    long position = -1;
    // Looked up by the trimmed name, so "Shop " finds an existing "Shop" instead of adding a
    // second one beside it.
    if (const DimStdDefItem* same = gDimStdDefs->Data(name.c_str(), &position)) {
        if (gDimStdDefs->ItemIsEditable(same) == 0) {
            note(kBuiltInText, kBuiltInTitle);
            return;
        }
        if (!_ConfirmOp(text(kReplaceTitle).c_str(), text(kReplaceText).c_str())) return;
        _ReadControls(s);
        // The replaced standard keeps its id and its stored label. Both are copied out first, as
        // `same` points into the table and its row is overwritten by Set before the id is used
        // again.
        const unsigned short sameId = same->data.dimStandard;
        char sameLabel[DIMEN_StdLabelRoom] = "";
        std::memcpy(sameLabel, same->data.stdLabel, sizeof sameLabel);
        s.SetDimStdLabel(sameLabel);
        s.SetDimStandard(sameId);
        // The copy may come from a built-in standard or from the given settings, both not
        // editable. Without this the new contents could not be saved over or deleted later.
        copy.editable = 1;
        gDimStdDefs->Set(position, copy);
        _LoadStdDropDn(sameId);
        _DimStdSelectChange();
        tableChanged();
        DIMEN_SetMenus();
        return;
    }
    _ReadControls(s);
    s.SetDimStdLabel(name.c_str());
    copy.editable = 1;
    // When the table refuses the item, nothing is written to the file and the dialog stays as it
    // is.
    if (gDimStdDefs->Add(copy) == 0) return;
    gDimStdDefs->WriteItemToIni(copy);
    _LoadStdDropDn(copy.data.dimStandard);
    _DimStdSelectChange();
    tableChanged();
    DIMEN_SetMenus();
}
