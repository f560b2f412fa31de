// The attribute dialog and the table settings dialog of the bill of
// materials, and the slots of the bill of materials they answer: the table
// settings, the export's file name and its message.
#include "tools/drawing/attribute_dialog.h"

#include <memory>
#include <unordered_set>
#include <string>
#include <vector>

#include "base/file_name_spec.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/string_utils.h"
#include "commands/prompt.h"
#include "display/render_options.h"
#include "display/view.h"
#include "document/undo.h"
#include "drawing/attributes.h"
#include "drawing/bom_table.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_regen.h"
#include "input/point_input.h"
#include "input/selection.h"
#include "input/snap_dialogs.h"
#include "ui/dialog_buttons.h"
#include "ui/edit_controls.h"
#include "ui/file_dialog.h"
#include "ui/list_controls.h"
#include "ui/message_box.h"
#include "ui/screen_dumps.h"
#include "ui/standard_controls.h"

// Runs the bill of materials: an attribute set is chosen and its fields filled in, then it is
// attached to parts, and a table is made, updated, exported or given balloons from it.
// UpdateFields carries a set into the rows and UpdateBOMFields carries typed values back into the
// definition chosen in the name list, which Apply, Make Table, Update and Export do before they
// act. The bill of materials code reaches the settings dialog, the save dialog and the alert
// through hooks, so ATTBOMDLG_InstallHooks has to run before those are wanted. This pointer is the
// open attribute dialog, or null; the functions at the end of the file reach the dialog through
// it.
qozAttBomDlgC* _pAttBomDlg = nullptr;
// Text height the settings dialog starts with. A confirmed dialog writes its height back, so the
// next table starts from it, until DLG_AttBom resets it to 0.2.
double gTextHeight = 0.2;

namespace {

// Both dialogs use this id, and each gets its own init event under it. The control ids below are
// local to one dialog: 101 is the name list in one and the height label in the other.
constexpr unsigned kDialogId = 100;
constexpr const char* kSection = "AttBomDlg";
constexpr const char* kSettingsSection = "BOM Settings";
constexpr unsigned kNameList = 101, kKindList = 105, kFieldList = 103, kApply = 104, kMakeTable = 106,
                   kExport = 107, kBalloons = 108, kUpdateTable = 109;
// Rows: titles, value edits and kind lists get ids of their own per row.
constexpr unsigned kTitleBase = 200, kValueBase = 220, kKindBase = 240;
constexpr unsigned kTitleString = 5207, kApplyString = 5208, kMakeTableString = 5209, kBalloonsString = 5210,
                   kExportString = 5211, kUpdateString = 5212, kRefusedString = 5221, kNameLabelString = 5305,
                   kPickString = 5050;
// Why Make Table makes nothing: no part carries the chosen set.
constexpr unsigned kNoPartsString = 6243;
constexpr unsigned kBomUndoString = 6450, kApplyUndoString = 6451, kUpdateUndoString = 6452, kKindNamesString = 6453;
// Menu item that carries a check mark while the attribute dialog is up; the constructor and the
// init event set it, the closed event and the destructor clear it.
constexpr unsigned kWindowItemAttributes = 22;
constexpr unsigned kModelessFlags = 0x8000000;
constexpr short kSaveTextKind = 43;

// Settings dialog.
constexpr unsigned kHeightLabel = 101, kHeightEdit = 102, kTopLeft = 103, kTopRight = 104, kBottomLeft = 105,
                   kBottomRight = 106, kHiddenBox = 107, kOrderBox = 108;
constexpr unsigned kSettingsTitle = 5051, kHeightString = 5052, kCornerGroupString = 5053, kTopLeftString = 5054,
                   kTopRightString = 5055, kBottomLeftString = 5056, kBottomRightString = 5057,
                   kHiddenString = 5058, kOrderString = 5059, kOkString = 128, kCancelString = 129;

// Returns by value, so a c_str() taken from it lasts only to the end of the full expression. Use
// it directly as a call's argument, or keep the string in a variable first.
std::string text(unsigned n) { return ISTR_Text(n); }

// The field kind shown by each item of a kind list; kinds not listed show
// the integer item.
constexpr short kKindOfItem[15] = {ATT_KindFloat,  ATT_KindInteger, ATT_KindString, ATT_KindArea,
                                   ATT_KindPerimeter, ATT_KindVolume, ATT_KindWeight, ATT_KindQty,
                                   ATT_KindIndex,  ATT_KindName,    ATT_KindCGX,    ATT_KindCGY,
                                   ATT_KindCGZ,    ATT_KindSum,     ATT_KindMaterial};

// Reverse lookup in kKindOfItem, whose order is the item order of the kind lists: ATT_KindVolume
// stands at index 5, so item 5 is shown.
unsigned itemOfKind(short kind)
{
    for (unsigned i = 0; i < 15; ++i)
        if (kKindOfItem[i] == kind) return i;
    // Kinds without an item, such as ATT_KindLayer and ATT_KindNone, end here.
    return 1;
}

// Cuts one semicolon-separated string into the captions of the kind lists. The n-th name captions
// the n-th entry of kKindOfItem, so the string and that table must keep the same order.
std::vector<std::string> kindNames()
{
    std::vector<std::string> names;
    const std::string all = text(kKindNamesString);
    size_t from = 0;
    while (names.size() < 15) {
        const size_t at = all.find(';', from);
        names.push_back(all.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    // A short string is padded with empty names: "a;b" gives "a", "b" and 13 blanks. Names past
    // the fifteenth were already left out by the loop, so the item numbers always fit kKindOfItem.
    names.resize(15);
    return names;
}

// Takes a snapshot of the selection, so callers can change the selection afterwards and still walk
// the old one. Empty when there is no selection object.
std::vector<EntData*> selected()
{
    std::vector<EntData*> out;
    if (gSelect == nullptr) return out;
    qozList list;
    ENTSel_MakeQList(nullptr, 0, &list);
    for (long i = 0; i < list.Count(); ++i) out.push_back(static_cast<EntData*>(list.Data(i)));
    return out;
}

void repaint()
{
    if (curview != nullptr && RenderOptions != nullptr) curview->Repaint(RenderOptions->drawMode, 1, 1, nullptr);
}

// Looks for a parent over the table link. UpdateBOM links the part as parent and the table's
// record as child, so a part listed in a table is not caught here by that link, while the record
// is.
bool inTable(EntData* e)
{
    EntData* parent = nullptr;
    return e != nullptr && LINK_GetPLink(e->Links(), LINK_ATT_BOM_TABLE, 1, &parent) && parent != nullptr;
}

} // namespace

// ------------------------------------------------------------------ attribute dialog

qozAttBomDlgC::qozAttBomDlgC(unsigned x, unsigned flags)
    : qozDialog(kDialogId, text(kTitleString).c_str(), {50, 50, 474, 334}, flags, x, kSection)
{
    // The newest dialog takes over the global pointer, even from one that is still open.
    _pAttBomDlg = this;
    SetMenuCheck(kWindowMenuId, kWindowItemAttributes);
    AddControl(new qozTextControl(this, 0, 0, text(kNameLabelString).c_str(), {5, 7, 89, 26}));
    nameList = new qozDropDownControl(this, kNameList, 0x10000000, {94, 5, 279, 274});
    AddControl(nameList);
    const struct {
        unsigned id, string;
        short top;
    } buttons[] = {{kApply, kApplyString, 39},     {kMakeTable, kMakeTableString, 85},
                   {kUpdateTable, kUpdateString, 111}, {kExport, kExportString, 137},
                   {kBalloons, kBalloonsString, 183}};
    for (const auto& b : buttons)
        AddControl(new qozPushBtnControl(this, b.id, 0, text(b.string).c_str(),
                                         {289, b.top, 419, static_cast<short>(b.top + 23)}));
    RestorePosition(0x10000000, 0);
}

qozAttBomDlgC::~qozAttBomDlgC()
{
    SavePosition();
    DLG_CheckWindowItem(kWindowItemAttributes, false);
    BOM_FreeList(definitions);
    // Cleared only if it still points here; a dialog constructed later may have replaced it, and
    // its pointer must survive this destructor.
    if (_pAttBomDlg == this) _pAttBomDlg = nullptr;
}

// The chosen definition, found by using the row number of the name list as an index into the
// definitions. Null only when there are no definitions, no name list, or the entry is not an
// attribute set. The object belongs to the definitions list, not to the caller.
AttributeClass* qozAttBomDlgC::Selected() const
{
    if (definitions.Count() == 0 || nameList == nullptr) return nullptr;
    unsigned k = 0;
    // No current row, or one past the end, falls back to the first definition.
    if (!nameList->GetCurItem(&k) || k >= static_cast<unsigned>(definitions.Count())) k = 0;
    return ATT_Cast(static_cast<EntData*>(definitions.Data(static_cast<long>(k))));
}

void qozAttBomDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case kDialogId: evtDLG_AttBom(event); break;
    case kNameList: evtDD_Name(event); break;
    case kFieldList:
        if (event.reason == EVT_LIST_SELCHANGE) event.SetHandled();
        break;
    case kApply:
    case kMakeTable:
    case kExport:
    case kBalloons:
    case kUpdateTable: evtBTN(id, event); break;
    default: break;
    }
}

void qozAttBomDlgC::evtDLG_AttBom(qozEvent& event)
{
    switch (event.reason) {
    case EVT_DLG_INIT:
        BOM_InitDefaultList(definitions);
        // Without definitions the event stays unhandled and no rows are made; rowsMade remains
        // false, which keeps the other methods away from the row controls.
        if (definitions.Count() == 0) return;
        CreateNames();
        // A repeated init event must not add a second set of controls with the same ids.
        if (!rowsMade) CreateFields();
        UpdateFields(nullptr);
        DLG_CheckWindowItem(kWindowItemAttributes, true);
        event.SetHandled();
        break;
    case EVT_DLG_CLOSED:
        DLG_CheckWindowItem(kWindowItemAttributes, false);
        event.SetHandled();
        break;
    default: break;
    }
}

void qozAttBomDlgC::evtDD_Name(qozEvent& event)
{
    if (event.reason != EVT_LIST_SELCHANGE) return;
    UpdateFields(nullptr);
    event.SetHandled();
}

void qozAttBomDlgC::evtBTN(unsigned id, qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    event.SetHandled();
    switch (id) {
    case kApply: ApplyAttribute(); break;
    case kMakeTable: CreateBOM(); break;
    case kUpdateTable: UpdateBOM(); break;
    case kExport: ExportBOM(); break;
    case kBalloons:
        if (AttributeClass* d = Selected()) BOM_AttachBalloons(d);
        break;
    default: break;
    }
}

// Refills the name list and chooses its starting row. SetCurItem is given an index into the
// definitions, so rows and definitions have to stay in step.
void qozAttBomDlgC::CreateNames()
{
    if (nameList == nullptr) return;
    nameList->Reset();
    long standard = -1;
    for (long i = 0; i < definitions.Count(); ++i) {
        AttributeClass* d = ATT_Cast(static_cast<EntData*>(definitions.Data(i)));
        // An entry that is not an attribute set still gets a row, with an empty name; skipping it
        // would shift all later rows against the definitions.
        nameList->AddItem(d != nullptr ? d->setName : "");
        // The search runs on after a match, so the last name containing "Standard" wins.
        if (d != nullptr && std::string(d->setName).find("Standard") != std::string::npos) standard = i;
    }
    // Without a "Standard" definition the second is chosen, or the only one.
    if (standard < 0) standard = definitions.Count() > 1 ? 1 : 0;
    nameList->SetCurItem(static_cast<unsigned>(standard));
}

// Makes the title, value edit and kind list of every row once, whatever the chosen set needs;
// UpdateFields later shows the first fieldCount rows and hides the rest.
void qozAttBomDlgC::CreateFields()
{
    const std::vector<std::string> names = kindNames();
    for (int i = 0; i < kRows; ++i) {
        // Rows are 24 units apart: row 2 is moved down by 48, so its title runs from 89 to 108.
        const short dy = static_cast<short>(24 * i);
        fieldTitles[i] = new qozTextControl(this, kTitleBase + i, 0, "", {5, static_cast<short>(41 + dy), 89,
                                                                             static_cast<short>(60 + dy)});
        AddControl(fieldTitles[i]);
        fieldValueEdits[i] = new qozEditControl(this, kValueBase + i, 0, "",
                                                {94, static_cast<short>(39 + dy), 184, static_cast<short>(60 + dy)});
        AddControl(fieldValueEdits[i]);
        fieldKindLists[i] = new qozDropDownControl(this, kKindBase + i, 0x10000000,
                                                   {189, static_cast<short>(39 + dy), 279,
                                                    static_cast<short>(318 + dy)});
        AddControl(fieldKindLists[i]);
        for (const std::string& n : names) fieldKindLists[i]->AddItem(n.c_str());
        fieldKindLists[i]->SetCurItem(2u);
    }
    (void)kKindList;
    // From here on UpdateFields and UpdateBOMFields may use the row pointers.
    rowsMade = true;
}

// Shows a set in the rows. Null means the definition chosen in the list, whose texts and values
// are emptied first; a set passed in is shown with the values it holds. Callers that want to keep
// what was typed must therefore pass the set, as ApplyAttribute does.
void qozAttBomDlgC::UpdateFields(AttributeClass* set)
{
    if (thelist == nullptr) return;
    if (set == nullptr) {
        set = Selected();
        if (set == nullptr) return;
        // Both limits are checked, so no slot outside the set's storage is written.
        for (int32_t i = 0; i < set->capacity && i < set->Slots(); ++i) {
            set->SetText(i, "");
            set->SetValue(i, 0);
        }
    }
    qozList parts, sets;
    // Run before the rows are filled, so they read the set as it stands after the computation. The
    // two lists are needed for the call only and are not read here.
    BOM_Compute(set->setName, 0, false, parts, sets);
    if (!rowsMade) return;
    for (int i = 0; i < kRows; ++i) {
        if (i >= set->fieldCount) {
            fieldValueEdits[i]->Enable(1);
            fieldTitles[i]->Hide();
            fieldValueEdits[i]->Hide();
            fieldKindLists[i]->Hide();
            continue;
        }
        fieldTitles[i]->Show();
        fieldValueEdits[i]->Show();
        fieldKindLists[i]->Show();
        fieldTitles[i]->SetText(set->Label(i));
        fieldKindLists[i]->SetCurItem(itemOfKind(set->Kind(i)));
        // The kind belongs to the set's definition and is only displayed; it cannot be changed
        // from this dialog.
        fieldKindLists[i]->Disable();
        qozEditControl* edit = fieldValueEdits[i];
        switch (set->Kind(i)) {
        case ATT_KindFloat:
        case ATT_KindInteger:
            // Integers are typed like floats and kept whole.
            edit->Enable(1);
            edit->SetText(set->Value(i), 0, 16);
            break;
        case ATT_KindString:
            edit->Enable(1);
            edit->SetText(set->FieldText(i));
            break;
        case ATT_KindQty:
            edit->SetText(set->Value(i), 0, 16);
            edit->Disable();
            break;
        case ATT_KindLayer:
        case ATT_KindName:
        case ATT_KindMaterial:
            edit->SetText(set->FieldText(i));
            edit->Disable();
            break;
        case ATT_KindIndex: edit->Disable(); break;
        case ATT_KindNone:
            edit->SetText("");
            edit->Disable();
            break;
        // The remaining kinds, such as area, volume or centre of gravity, are read through
        // GetIndexValue instead of Value and cannot be typed over.
        default:
            edit->SetText(set->GetIndexValue(i, 1), 0, 16);
            edit->Disable();
            break;
        }
    }
}

// Shows a set found on a part and moves the name list to the definition of the same name. The
// buttons go on working with that definition, not with the part's set: UpdateBOMFields reads the
// displayed values into it. With no match the list keeps its row while the fields show the given
// set.
void qozAttBomDlgC::SetItem(AttributeClass* set)
{
    if (set == nullptr) return;
    long match = -1;
    for (long i = 0; i < definitions.Count(); ++i) {
        AttributeClass* d = ATT_Cast(static_cast<EntData*>(definitions.Data(i)));
        // A nonzero result counts as a match here, unlike strcmp. If several definitions match,
        // the last one is taken.
        if (d != nullptr && STR_ICompare(d->setName, set->setName, 255)) match = i;
    }
    if (match >= 0 && nameList != nullptr) nameList->SetCurItem(static_cast<unsigned>(match));
    UpdateFields(set);
}

// The way back from UpdateFields: reads the edits into the chosen definition. Rows beyond kRows
// have no controls, so such fields keep their values.
void qozAttBomDlgC::UpdateBOMFields()
{
    AttributeClass* d = Selected();
    if (d == nullptr || !rowsMade) return;
    for (int32_t i = 0; i < d->fieldCount && i < kRows; ++i) {
        qozEditControl* edit = fieldValueEdits[i];
        double v = 0;
        switch (d->Kind(i)) {
        case ATT_KindString: {
            // The text is limited to one slot of the set, and the buffer starts zeroed, so it is a
            // valid empty string even if nothing is written to it.
            char buffer[ATT_TextSlot] = {};
            edit->GetText(buffer, static_cast<short>(sizeof buffer));
            d->SetText(i, buffer);
            break;
        }
        case ATT_KindInteger:
            // The cast drops the fraction toward zero: 3.7 is stored as 3 and -3.7 as -3. If the
            // edit gives no number, the old value stays.
            if (edit->GetText(&v)) d->SetValue(i, static_cast<double>(static_cast<long long>(v)));
            break;
        case ATT_KindPerimeter:
        case ATT_KindArea:
        case ATT_KindVolume:
        case ATT_KindFloat:
        case ATT_KindWeight:
        case ATT_KindDensity:
        case ATT_KindSum:
        case ATT_KindQty:
            // Fields the geometry fills are disabled and so keep their
            // values; typed numbers go through the expression evaluator.
            if (edit->GetText(&v)) d->SetValue(i, v);
            break;
        default: break;
        }
    }
}

// Gives the chosen definition, with the values just typed, to the selected objects, as one
// undoable command.
void qozAttBomDlgC::ApplyAttribute()
{
    AttributeClass* d = Selected();
    if (d == nullptr || thelist == nullptr) return;
    UpdateBOMFields();
    const std::vector<EntData*> chosen = selected();
    // The whole selection is checked before anything is attached, so one object belonging to a
    // table refuses the command and leaves the parts unchanged.
    for (EntData* e : chosen)
        if (inTable(e)) {
            SYS_AlertDialog(1, text(kRefusedString).c_str(), text(kTitleString).c_str());
            return;
        }
    // One command, so the sets can be undone and the document is marked
    // changed.
    const bool recording = undo != nullptr && undo->InitList(text(kApplyUndoString).c_str(), 1) == 1;
    AttributeClass* last = attachSet(d, chosen);
    if (recording) undo->CloseList();
    // The set is passed explicitly because null would empty the fields. With nothing selected this
    // is the definition itself.
    UpdateFields(last);
}

// Gives each entity a set like d: a set of that name already on the part is overwritten, otherwise
// a copy is linked to it. Each set becomes the source of the next, so for parts A and B the values
// go from d to A's set and from there to B's. Returns the last set written, or d if there was
// none. Callers open the undo command around it.
AttributeClass* qozAttBomDlgC::attachSet(AttributeClass* d, const std::vector<EntData*>& entities)
{
    AttributeClass* last = d;
    AttributeClass* source = d;
    for (EntData* e : entities) {
        EntData* part = e;
        // For a solid, the set goes on its history container; a solid for which none is returned
        // is skipped.
        if (e != nullptr && e->m_flags.type == ENT_SOLID) part = SOLIDU_GetHistoryContainer(e, 1);
        if (part == nullptr) continue;
        if (AttributeClass* existing = BOM_FirstSet(part, source->setName)) {
            // The old contents must be recorded before Copy overwrites them, or undo would have
            // nothing to bring back.
            existing->Undo(UNDO_MISC_DATA, 0);
            existing->Copy(source);
            last = source = existing;
            continue;
        }
        EntData* made = source->Copy(Matrix4());
        AttributeClass* copy = ATT_Cast(made);
        if (copy == nullptr) {
            // Not yet inserted in the document, so it has to be deleted here.
            delete made;
            continue;
        }
        // The part's links are saved before the new one is added, so undo restores the part
        // without it.
        if (undo != nullptr) undo->SaveLinks(part);
        thelist->Insert(copy);
        LINK_AddPCLink(part, copy, LINK_ATT_BOM, 0, 1);
        // Recorded as an addition: undoing it takes the inserted set out again.
        copy->Undo(UNDO_REMOVE, 0);
        last = source = copy;
    }
    return last;
}

// Tells whether a table can be made and which objects must first be given the chosen set. True
// with an empty list means that some part already carries it; false comes with an alert unless the
// definition or the document is absent. It changes nothing in the document, so it can be called
// more than once.
bool qozAttBomDlgC::PartsForTable(std::vector<EntData*>& giving)
{
    giving.clear();
    AttributeClass* d = Selected();
    if (d == nullptr || thelist == nullptr) return false;
    qozList parts;
    BOM_MakeEntityList(d->setName, parts, 0);
    // One part with the set is enough; the selection is then not looked at, and no further part is
    // given the set.
    if (parts.Count() > 0) return true;
    // No part carries the set yet: the selected objects get it, as Apply
    // gives it, or with nothing selected every part of the drawing.
    for (EntData* e : selected())
        if (!inTable(e)) giving.push_back(e);
    if (giving.empty()) {
        // The solids shown, and the model objects the drawing views show
        // (the parts of a sheet whose model is out of sight), as the table
        // gathers them.
        std::vector<EntData*> parts;
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
            EntData* e = el->Data();
            if (e == nullptr || e->m_flags.deleted != 0 || !e->CheckFlags()) continue;
            if (e->m_flags.type == ENT_SOLID) parts.push_back(e);
            if (e->m_flags.type != ENT_DRAWING_VIEW) continue;
            EntData* shown = nullptr;
            // Visits every parent of the view over this link; each step continues from the
            // previous link, and shown receives the object at its other end.
            for (SmartStruct* r = LINK_GetNextLink(e, nullptr, LINK_DIR_PARENT, LINK_AUXVIEW_PARENT, &shown); r != nullptr;
                 r = LINK_GetNextLink(e, r, LINK_DIR_PARENT, LINK_AUXVIEW_PARENT, &shown))
                if (shown != nullptr && shown->m_flags.deleted == 0) parts.push_back(shown);
        }
        // A part is listed once, by the first of its solids.
        std::unordered_set<EntData*> seen;
        // Solids A and B in one history container H, followed by an object C without one, give H
        // and C: A brings in H, B finds it already seen, and C stands for itself. The set only
        // filters, so the drawing's order is kept.
        for (EntData* e : parts) {
            EntData* part = e->m_flags.type == ENT_SOLID ? SOLIDU_GetHistoryContainer(e, 0) : nullptr;
            if (part == nullptr) part = e;
            if (seen.insert(part).second) giving.push_back(part);
        }
    }
    if (!giving.empty()) return true;
    SYS_AlertDialog(1, text(kNoPartsString).c_str(), text(kTitleString).c_str());
    return false;
}

// Asks for the table's corner and passes it to CreateBOMAt, which does the work without any
// picking.
void qozAttBomDlgC::CreateBOM()
{
    // Said before the table's place is asked: a click would make nothing.
    std::vector<EntData*> giving;
    // The list serves only as a check here. CreateBOMAt gathers it again, since the selection and
    // the document may have changed during the pick.
    if (Selected() == nullptr || !PartsForTable(giving)) return;
    // The instruction asks for the table's corner while the point is
    // awaited; the running tool's comes back once the pick is over.
    const std::string instruction = PROMPT_Instruction();
    PROMPT_Message(1, 0, text(kPickString).c_str());
    // A new command: a tool chosen while the point is awaited ends it.
    NewOption = 0;
    EVT_DAClass da(1, 1);
    da.GetModelPoints(1);
    // Put back before the result is examined, so an abandoned pick restores the instruction too.
    PROMPT_Message(1, 0, instruction.c_str());
    if (NewOption != 0 || da.numPts < 1) return;
    CreateBOMAt(da.GetPts(0));
}

// Makes the table at a given point. The settings are asked before the undo command is opened, so
// cancelling them leaves no empty command behind; the typed values have by then been read into the
// definition.
void qozAttBomDlgC::CreateBOMAt(const Pt3D& point)
{
    AttributeClass* d = Selected();
    std::vector<EntData*> giving;
    if (d == nullptr || thelist == nullptr || !PartsForTable(giving)) return;
    UpdateBOMFields();
    BomLayout layout;
    // Without the hook no dialog appears and the table gets the default layout. The hook may
    // change all four values; zero means cancelled.
    if (BOM_Hooks().tableSettings != nullptr &&
        BOM_Hooks().tableSettings(layout.height, layout.order, layout.hidden, layout.corner) == 0)
        return;
    // The parts to be given the set were collected above, so clearing the selection does not lose
    // them. It leaves room for the new table's pieces to become the selection.
    if (gSelect != nullptr) gSelect->DeSelect(1);
    // The sets given here belong to the table's command: its undo takes
    // them away with the table.
    const bool recording = undo != nullptr && undo->InitList(text(kBomUndoString).c_str(), 1) == 1;
    // With an empty list this does nothing, which is the case where parts already carry the set.
    attachSet(d, giving);
    qozList pieces;
    AttributeClass* record = BOM_CreateBOMWith(d, point, layout, pieces);
    if (record == nullptr) {
        if (recording) {
            undo->CloseList();
            // The sets attached above are already in the document, so the command just closed is
            // undone to remove them. If none were given, there is nothing to take back.
            if (!giving.empty()) UNDO_UndoCmd(1);
        }
        return;
    }
    for (long i = 0; i < pieces.Count(); ++i) {
        auto* piece = static_cast<EntData*>(pieces.Data(i));
        thelist->Insert(piece);
        piece->Undo(UNDO_REMOVE, 0);
        if (gSelect != nullptr) gSelect->SelectOne(piece, 0, 1, 0);
    }
    // The record goes with its pieces: undoing the table leaves no record
    // behind to rebuild it.
    record->Undo(UNDO_REMOVE, 0);
    if (recording) undo->CloseList();
    repaint();
}

// Brings an existing table up to date: finds its record through the parts that carry the set,
// links the parts that joined since, and regenerates the record.
void qozAttBomDlgC::UpdateBOM()
{
    AttributeClass* d = Selected();
    if (d == nullptr || thelist == nullptr) return;
    UpdateBOMFields();
    qozList parts;
    BOM_MakeEntityList(d->setName, parts, 0);
    AttributeClass* record = nullptr;
    // The search does not stop at the first hit: if the parts lead to several live records, the
    // last one found is updated.
    for (long i = 0; i < parts.Count(); ++i) {
        EntData* child = nullptr;
        auto* part = static_cast<EntData*>(parts.Data(i));
        for (SmartStruct* r = LINK_GetNextLink(part, nullptr, LINK_DIR_CHILD, LINK_ATT_BOM_TABLE, &child);
             r != nullptr; r = LINK_GetNextLink(part, r, LINK_DIR_CHILD, LINK_ATT_BOM_TABLE, &child))
            if (child != nullptr && child->m_flags.deleted == 0) record = ATT_Cast(child);
    }
    // No table yet, or a linked set that is not a table record: nothing is changed and no undo
    // command is opened.
    if (record == nullptr || record->m_flags.subType != ATT_SubBomRecord) return;
    const bool recording = undo != nullptr && undo->InitList(text(kUpdateUndoString).c_str(), 1) == 1;
    for (long i = 0; i < parts.Count(); ++i) {
        auto* part = static_cast<EntData*>(parts.Data(i));
        // A part linked to any table is left alone, which also prevents a second link to the same
        // record.
        if (LINK_CountLinks(part, LINK_DIR_CHILD, LINK_ATT_BOM_TABLE) != 0) continue;
        if (recording) {
            // The new link touches both ends, so the links of part and record are both saved
            // before it is added.
            undo->SaveLinks(part);
            undo->SaveLinks(record);
        }
        LINK_AddPCLink(part, record, LINK_ATT_BOM_TABLE, 0, 3);
    }
    {
        // The scope object covers only the regeneration; the inner braces end it before the undo
        // command is closed.
        BomRecordingScope scope;
        record->Regen();
    }
    if (recording) undo->CloseList();
    repaint();
}

// Exports the chosen set with the values typed so far. The file name and messages come from the
// hooks installed at the end of this file.
void qozAttBomDlgC::ExportBOM()
{
    AttributeClass* d = Selected();
    if (d == nullptr) return;
    UpdateBOMFields();
    // Keeps the attribute dialog from taking input while the export runs its own dialogs; every
    // path from here reaches the Enable below.
    Disable();
    BOM_ExportBOM(d);
    Enable(1);
}

// ------------------------------------------------------------------ settings dialog

qozBOMOptsDlgC::qozBOMOptsDlgC(double height, short order_, short hidden, short corner_, unsigned x, unsigned flags)
    : qozDialog(kDialogId, text(kSettingsTitle).c_str(), {0, 0, 258, 200}, flags, x, kSettingsSection),
      order(order_), hiddenOption(hidden), textHeight(height), corner(corner_)
{
    AddControl(new qozTextControl(this, kHeightLabel, 0, text(kHeightString).c_str(), {16, 19, 106, 34}));
    // Only a starting text; the init event writes the real height into it.
    AddControl(new qozEditControl(this, kHeightEdit, 0, "0.0", {116, 16, 236, 37}));
    AddControl(new qozGroupControl(this, 0, 0, text(kCornerGroupString).c_str(), {4, 45, 250, 105}));
    AddControl(new qozRadioBtnControl(this, kTopLeft, 0, text(kTopLeftString).c_str(), {15, 63, 125, 80}));
    AddControl(new qozRadioBtnControl(this, kTopRight, 0, text(kTopRightString).c_str(), {130, 63, 245, 80}));
    AddControl(new qozRadioBtnControl(this, kBottomLeft, 0, text(kBottomLeftString).c_str(), {15, 83, 125, 100}));
    AddControl(new qozRadioBtnControl(this, kBottomRight, 0, text(kBottomRightString).c_str(), {130, 83, 245, 100}));
    auto* hiddenBox = new qozCheckBtnControl(this, kHiddenBox, 0, text(kHiddenString).c_str(), {16, 115, 246, 130});
    AddControl(hiddenBox);
    auto* orderBox = new qozCheckBtnControl(this, kOrderBox, 0, text(kOrderString).c_str(), {16, 136, 246, 151});
    AddControl(orderBox);
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, text(kOkString).c_str(), {48, 173, 123, 196}));
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, text(kCancelString).c_str(), {135, 173, 210, 196}));
    SwapBounds(SYS_OID_OK, SYS_OID_CANCEL);
    orderBox->SetChecked(order != 0 ? 1 : 0);
    checkCorner(corner);
    // The box is never shown, but it still carries the option: it is checked from the value passed
    // in and read again on OK, so the caller gets its own setting back as 0 or 1.
    hiddenBox->Hide();
    hiddenBox->SetChecked(hiddenOption != 0 ? 1 : 0);
    RestorePosition(0x10000000, 0);
}

qozBOMOptsDlgC::~qozBOMOptsDlgC() { SavePosition(); }

// Corners are numbered clockwise from the top left: 1 top left, 2 top right, 3 bottom right, 4
// bottom left. The control ids run in another order, with bottom left before bottom right, so the
// array translates. A number outside 1 to 4 unchecks all four buttons.
void qozBOMOptsDlgC::checkCorner(short which)
{
    const unsigned ids[4] = {kTopLeft, kTopRight, kBottomRight, kBottomLeft};
    for (short c = 1; c <= 4; ++c)
        if (auto* radio = dynamic_cast<qozRadioBtnControl*>(FindControl(ids[c - 1])))
            radio->SetChecked(c == which ? 1 : 0);
}

// Fills the controls on init and reads them back on OK. The members keep their old values until
// then; DLG_AttBOMSettings reads them once the dialog has ended.
void qozBOMOptsDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    const auto box = [this](unsigned control) { return dynamic_cast<qozCheckBtnControl*>(FindControl(control)); };
    switch (id) {
    case kDialogId:
        if (event.reason != EVT_DLG_INIT) return;
        if (auto* b = box(kOrderBox)) b->SetChecked(order != 0 ? 1 : 0);
        if (auto* b = box(kHiddenBox)) b->SetChecked(hiddenOption != 0 ? 1 : 0);
        if (qozControl* edit = FindControl(kHeightEdit)) edit->SetText(textHeight, 0, 16);
        event.SetHandled();
        break;
    // The radio events only move the check mark; the corner member is set on OK.
    case kTopLeft: checkCorner(1); break;
    case kTopRight: checkCorner(2); break;
    case kBottomRight: checkCorner(3); break;
    case kBottomLeft: checkCorner(4); break;
    case SYS_OID_OK: {
        if (!DLG_IsPush(event)) return;
        event.SetHandled();
        if (auto* b = box(kOrderBox)) order = b->IsChecked() == 1 ? 1 : 0;
        if (auto* b = box(kHiddenBox)) hiddenOption = b->IsChecked() == 1 ? 1 : 0;
        const unsigned ids[4] = {kTopLeft, kTopRight, kBottomRight, kBottomLeft};
        // If no button is checked, the corner keeps the value the dialog was opened with.
        for (short c = 1; c <= 4; ++c)
            if (auto* radio = dynamic_cast<qozRadioBtnControl*>(FindControl(ids[c - 1])); radio && radio->IsChecked())
                corner = c;
        // Only a readable height above zero is taken. Typing 0 or -1 over 0.2 keeps 0.2, and the
        // dialog still closes as confirmed.
        double h = textHeight;
        if (qozControl* edit = FindControl(kHeightEdit); edit != nullptr && edit->GetText(&h) && h > 0) textHeight = h;
        Terminate(1);
        break;
    }
    case SYS_OID_CANCEL:
        if (!DLG_IsPush(event)) return;
        event.SetHandled();
        Terminate(0);
        break;
    default: break;
    }
}

// ------------------------------------------------------------------ module

void DLG_AttBom(short command)
{
    gTextHeight = 0.2;
    DLG_RunModelessCommand(_pAttBomDlg, kSection, command);
}

void DLG_AttBomOnScreen(short force) { DLG_ModelessOnScreen(_pAttBomDlg, force); }

// Makes the open dialog follow the selection: the first selected object's set is shown, and with
// no selection or no set, the chosen definition with emptied fields.
void DLG_AttBomUpdate()
{
    if (_pAttBomDlg == nullptr) return;
    const std::vector<EntData*> chosen = selected();
    if (chosen.empty()) {
        _pAttBomDlg->UpdateFields(nullptr);
        return;
    }
    EntData* first = chosen.front();
    // A solid's set sits on its history container, where attachSet puts it. If there is none, the
    // fields stay as they are.
    if (first != nullptr && first->m_flags.type == ENT_SOLID) first = SOLIDU_GetHistoryContainer(first, 0);
    if (first == nullptr) return;
    if (AttributeClass* set = BOM_FirstSet(first)) _pAttBomDlg->SetItem(set);
    else _pAttBomDlg->UpdateFields(nullptr);
}

// Asks for the table settings; returns 1 when confirmed and 0 when cancelled, with the arguments
// then untouched. The height passed in is not used: the dialog starts from gTextHeight, and height
// is only an output.
short DLG_AttBOMSettings(double& height, short& order, short& hidden, short& corner)
{
    qozBOMOptsDlgC dialog(gTextHeight, order, hidden, corner, 0, QOZ_DLG_MODAL);
    if (dialog.Manage() != 1) return 0;
    // The height is remembered for the next table as well as returned.
    height = gTextHeight = dialog.textHeight;
    order = dialog.order;
    hidden = dialog.hiddenOption;
    corner = dialog.corner;
    return 1;
}

// Connects the bill of materials code to the dialogs here. Until it has run, CreateBOMAt finds no
// tableSettings hook from this file.
void ATTBOMDLG_InstallHooks()
{
    BomHooks& h = BOM_Hooks();
    h.tableSettings = DLG_AttBOMSettings;
    // False means no file was chosen: the save dialog was cancelled, or the name came back empty.
    // In the second case path has already been overwritten, so it counts only when the result is
    // true.
    h.exportPath = [](std::string& path) {
        FileNameSpec spec;
        if (SYS_SafeSaveFile(kSaveTextKind, &spec) == 0) return false;
        path = spec.FullName();
        return !spec.name.empty();
    };
    h.alert = [](const char* message) { SYS_AlertDialog(1, message, text(kTitleString).c_str()); };
}

// Registers factories by name; a dialog is built only when its factory is called, and the caller
// owns it. Building the attribute dialog also sets _pAttBomDlg for as long as it is the newest
// one.
void ATTBOMDLG_RegisterScreenDumps()
{
    DEV_RegisterScreenDumpDialog("qozAttBomDlgC", []() -> std::unique_ptr<qozDialog> {
        return std::make_unique<qozAttBomDlgC>(0, kModelessFlags);
    });
    DEV_RegisterScreenDumpDialog("qozBOMOptsDlgC", []() -> std::unique_ptr<qozDialog> {
        // Sample settings: height 0.2, the order box checked, the hidden option off and the
        // table's corner at the top left.
        return std::make_unique<qozBOMOptsDlgC>(0.2, 1, 0, 1, 0, 1);
    });
}
