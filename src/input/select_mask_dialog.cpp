// The selection mask dialog: its rows, the scan of what the document uses,
// the lists reloaded only when their rows changed, and the masks read back.
#include "input/select_mask_dialog.h"

#include <cstring>
#include <iterator>
#include <string>

#include "base/globals.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "entities/core/colour_table.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "input/selection.h"
#include "input/snap_dialogs.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

// Lets the user choose which object types, layers and colours can be picked, and shows the choice
// in three lists. DLG_SelectMask creates the window and shows or hides it. Update scans the
// document into the listed flags of rows and layers, compares them with the previous scan, and has
// the load methods refill lists from flags and masks. In the other direction, a list event runs a
// read method that stores the selected items in gSelect's default masks or, for layers, in
// maskedLayers. Reading types and colours goes by position, so it relies on the listed flags being
// those the list was filled with.
qozSelectMaskDlgC* pTheSelDlg = nullptr;

namespace {

constexpr const char* kSection = "SelectMaskDlg";
constexpr unsigned kTitle = 2805;
// In group order: types, layers, colours. The constructor indexes this array and the bounds with
// the same group number.
constexpr unsigned kGroupTexts[] = {2806, 2807, 2808};
constexpr unsigned kUsedOnlyText = 3531;
constexpr unsigned kSelectAllText = 2809;
constexpr unsigned kClearAllText = 2810;
// The type rows' labels are 3510 to 3529; the last row, "other types", also
// labels the colours without an entry in the colour table.
constexpr unsigned kFirstTypeLabel = 3510;
constexpr unsigned kNoEntryColorLabel = 3529;

constexpr unsigned kModelessFlags = 0x8000000;
constexpr unsigned kListFlags = 0x10000001;       // multiple selection
constexpr unsigned kLayerListFlags = 0x10000005;  // multiple selection, item data
constexpr unsigned kUsedOnlyFlags = 0x10000000;

// The dialog's bits in a layer's flag word: listed now, listed before the
// last scan.
constexpr unsigned kLayerListed = 0x2000000;
constexpr unsigned kLayerWasListed = 0x4000000;
// The layers the dialog lists: user layers, in tree order.
constexpr unsigned kUserLayers = 2;
constexpr uint16_t kRoot = 0xFFFF;

constexpr int kTypeRowCount = 20;
constexpr int kColorRowCount = kSelectColourCount; // 512 table entries and the row without one
constexpr long kNoEntryColor = 512;

// One row of the type list. Several entity types can share a row, so selected is a summary worked
// out from the type mask, not the mask itself.
struct ETypeData {
    const char* name;
    int16_t wasListed;
    int16_t listed;
    int16_t selected;
};
// The labels' texts live here; the rows point at them.
std::string gTypeNames[kTypeRowCount];
// The extra entry at the end gets a null name and is never listed; the loops here stop at
// kTypeRowCount, before it.
ETypeData ETypeRows[kTypeRowCount + 1] = {};

// Entity type -> its row.
constexpr unsigned char ETDXRef[kSelectTypeCount] = {
    19, 19, 8,  7,  9,  10, 11, 6,  0,  1,  // 0-9
    2,  4,  5,  3,  19, 8,  5,  5,  19, 19, // 10-19
    19, 13, 14, 19, 19, 15, 12, 19, 19, 19, // 20-29
    19, 17, 19, 11, 19, 19, 16, 18, 0,  0,  // 30-39
    0,                                      // 40
};

// Colours need no selected field, because one row stands for exactly one colorMask entry and the
// choice is read and written there directly.
struct EColorData {
    int16_t wasListed;
    int16_t listed;
};
EColorData EColorRows[kColorRowCount];

// Kept outside the dialog object, so the value survives when the dialog is deleted. Nonzero limits
// the lists to rows that some object of the document uses.
int16_t LoadUsedOnly = 0;
int16_t AutoRefresh = 1;

// Gives every row its label and lists it. The rows hold pointers into gTypeNames, so a text and
// its row must be set together: assigning a string again can move its buffer and leave the old
// pointer dangling.
void initRows()
{
    for (int row = 0; row < kTypeRowCount; ++row) {
        gTypeNames[row] = ISTR_Text(kFirstTypeLabel + unsigned(row));
        ETypeRows[row] = {gTypeNames[row].c_str(), 0, 1, 1};
    }
    ETypeRows[kTypeRowCount] = {nullptr, 0, 0, 0};
    for (EColorData& row : EColorRows)
        row = {0, 1};
}

// Null while there is no selection object. The readers of the masks take that as everything
// selectable, and the writers skip the store.
SelectStruct* defaultMasks() { return gSelect ? &gSelect->defaults : nullptr; }

// Calls fn with the id of each user layer, and does nothing without a layer list, so the callbacks
// can use layerlist without testing it again.
template <class Fn>
void forEachLayer(Fn fn)
{
    if (!layerlist)
        return;
    for (uint16_t id = layerlist->FindFirst(kUserLayers, 1, kRoot); id != LAYER_None;
         id = layerlist->FindNext(id, kUserLayers, 1, kRoot))
        fn(id);
}

bool colorHasEntry(long index)
{
    // The row without an entry always counts as present. Testing it first also keeps index 512
    // from being looked up in the table, whose entries end at 511. An entry with an empty name
    // counts as missing.
    return index == kNoEntryColor || (rgbTable && rgbTable->Entry(index).name[0] != 0);
}

// A list's rows replaced in one redraw, its scroll position kept.
class ListReload {
public:
    // Empties the list at once, so anything needed from the old items has to be read before this
    // object is built. A null list is accepted and makes both ends do nothing.
    explicit ListReload(qozListControl* list) : list(list)
    {
        if (!list)
            return;
        haveTop = list->GetTopItem(&top) != 0;
        list->SetRedraw(0);
        list->Reset();
    }
    // Runs when the load method returns, after the new items are in. The scroll position goes back
    // while redraw is still off, so the list is painted once, in its final place.
    ~ListReload()
    {
        if (!list)
            return;
        if (haveTop)
            list->SetTopItem(top);
        list->SetRedraw(1);
    }
    // A copy would run the destructor twice on the same list.
    ListReload(const ListReload&) = delete;
    ListReload& operator=(const ListReload&) = delete;

private:
    qozListControl* list;
    unsigned top = 0;
    bool haveTop = false;
};

// A missing list or a failed query counts as not selected.
bool itemSelected(qozListControl* list, unsigned index)
{
    short on = 0;
    return list && list->ItemIsSelected(index, &on) && on;
}

// The load methods call this straight after AddItem and take the count less one as the index of
// the new item: with 5 items in the list, the newest is item 4.
unsigned itemCount(qozListControl* list)
{
    unsigned n = 0;
    return list && list->GetItemCount(&n) ? n : 0;
}

} // namespace

qozSelectMaskDlgC::qozSelectMaskDlgC(uintptr_t userData, unsigned flags)
    : qozDialog(SYS_OID_DIALOG, ISTR_Text(kTitle).c_str(), {50, 50, 490, 230}, flags, userData, kSection)
{
    RestorePosition(0x10000000, 0);
    // The window can shrink to half of its default size, 220 by 90 from 440 by 180.
    if (IsSizable())
        SetSizeLimits(width / 2, height / 2, 0, 0);
    const std::string& path = DLGC_DialogsIniPath();
    if (!path.empty()) {
        IniFile ini(path, false);
        div1 = ini.GetINT16(kSection, "Div1", div1);
        div2 = ini.GetINT16(kSection, "Div2", div2);
    }
    // Dividers that would leave a list without room fall back to the
    // defaults, which leave the colours' list room for "255,255,255".
    if (div1 < 20 || div2 < div1 + 20 || div2 > width - 20) {
        div1 = 110;
        div2 = 286;
    }
    computeBounds();
    // The group ids run in steps of two, 101, 103 and 105, with each list's id just after its
    // group's. The bounds alternate in the same way, with even entries for groups and odd ones for
    // lists.
    for (int group = 0; group < 3; ++group)
        AddControl(new qozGroupControl(this, kTypeGroupId + 2 * unsigned(group), 0,
                                       ISTR_Text(kGroupTexts[group]).c_str(), bounds[2 * group]));
    typeList = new qozListControl(this, kTypeListId, kListFlags, bounds[1]);
    layerList = new qozListControl(this, kLayerListId, kLayerListFlags, bounds[3]);
    colorList = new qozListControl(this, kColorListId, kListFlags, bounds[5]);
    usedOnlyBox = new qozCheckBtnControl(this, kUsedOnlyId, kUsedOnlyFlags, ISTR_Text(kUsedOnlyText).c_str(),
                                         bounds[6]);
    for (qozControl* control : {static_cast<qozControl*>(typeList), static_cast<qozControl*>(layerList),
                                static_cast<qozControl*>(colorList), static_cast<qozControl*>(usedOnlyBox)})
        AddControl(control);
    AddControl(new qozPushBtnControl(this, kSelectAllId, 0, ISTR_Text(kSelectAllText).c_str(), bounds[7]));
    AddControl(new qozPushBtnControl(this, kClearAllId, 0, ISTR_Text(kClearAllText).c_str(), bounds[8]));
    // The dialog ends itself if one of the lists or the check box has no system object behind it,
    // since the masks could not be shown or read without them.
    if (!typeList->GetSysObj() || !layerList->GetSysObj() || !colorList->GetSysObj() || !usedOnlyBox->GetSysObj())
        Terminate(0);
    typesUntouched = 1;
}

qozSelectMaskDlgC::~qozSelectMaskDlgC()
{
    SavePosition();
    // Clears the global only if it still points here, so the entry functions that test it do not
    // reach a deleted dialog.
    if (pTheSelDlg == this)
        pTheSelDlg = nullptr;
}

void qozSelectMaskDlgC::computeBounds()
{
    // With the default 440 by 180 and dividers 110 and 286, the type group spans 8 to 110 across
    // and 1 to 156 down, and its list 11 to 107 and 16 to 153. The two buttons are 90 wide and
    // keep to the right edge, from 244 and from 342.
    const short w = width, h = height, d1 = div1, d2 = div2;
    // Each list is its group box less the caption's 12 pixels, inset by 3.
    bounds[0] = {8, 1, d1, short(h - 24)};
    bounds[2] = {short(d1 + 8), 1, d2, short(h - 24)};
    bounds[4] = {short(d2 + 8), 1, short(w - 8), short(h - 24)};
    for (int group = 0; group < 3; ++group) {
        const qozRect& g = bounds[2 * group];
        bounds[2 * group + 1] = {short(g.left + 3), short(g.top + 15), short(g.right - 3), short(g.bottom - 3)};
    }
    bounds[6] = {8, short(h - 16), short(w - 204), short(h - 3)};
    bounds[7] = {short(w - 196), short(h - 21), short(w - 106), short(h - 1)};
    bounds[8] = {short(w - 98), short(h - 21), short(w - 8), short(h - 1)};
}

// ---------------------------------------------------------------- masks

void qozSelectMaskDlgC::followDocument() const
{
    if (maskOwner != layerlist) {
        maskOwner = layerlist;
        maskedLayers.clear();
    }
}

// The set holds the layers that are switched off, so a layer it has never seen, such as a newly
// made one, is allowed without being registered.
bool qozSelectMaskDlgC::LayerAllowed(uint16_t layer) const
{
    followDocument();
    return maskedLayers.count(layer) == 0;
}

void qozSelectMaskDlgC::setLayerAllowed(uint16_t layer, bool on)
{
    followDocument();
    if (on)
        maskedLayers.erase(layer);
    else
        maskedLayers.insert(layer);
}

// Without default masks only the layers decide the answer.
bool qozSelectMaskDlgC::AllSelectable() const
{
    followDocument();
    if (!maskedLayers.empty())
        return false;
    if (const SelectStruct* masks = defaultMasks()) {
        for (unsigned char on : masks->typeMask)
            if (!on)
                return false;
        for (unsigned char on : masks->colorMask)
            if (!on)
                return false;
    }
    return true;
}

// ---------------------------------------------------------------- scan

void qozSelectMaskDlgC::scanEnts(unsigned flags)
{
    const int16_t showAll = LoadUsedOnly == 0;
    if (flags & kTypes)
        for (int row = 0; row < kTypeRowCount; ++row) {
            ETypeRows[row].wasListed = ETypeRows[row].listed;
            ETypeRows[row].listed = showAll;
        }
    forEachLayer([showAll](uint16_t id) {
        // The old flag has to be copied before the next line overwrites it, or Update would have
        // nothing to compare with.
        layerlist->SetLayerBit(id, layerlist->GetLayerBit(id, kLayerListed), kLayerWasListed);
        layerlist->SetLayerBit(id, showAll, kLayerListed);
    });
    if (flags & kColors)
        for (long index = 0; index < kColorRowCount; ++index) {
            EColorRows[index].wasListed = EColorRows[index].listed;
            EColorRows[index].listed = showAll && colorHasEntry(index);
        }
    if (showAll || !thelist)
        return;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* ent = el->Data();
        if (!ent || !ent->CheckFlags())
            continue;
        const int type = ent->m_flags.type;
        // The range test keeps the type inside ETDXRef; an object with a type outside it marks no
        // type row, but its layer and colour still count.
        if ((flags & kTypes) && type >= 0 && type < kSelectTypeCount)
            ETypeRows[ETDXRef[type]].listed = 1;
        if ((flags & kLayers) && layerlist)
            layerlist->SetLayerBit(ent->LayerId(), 1, kLayerListed);
        if ((flags & kColors) && rgbTable) {
            // A plain lookup: a refresh never adds colours to the table. A
            // colour the table lacks is the row without an entry.
            const long index = rgbTable->RGBToIndex(ent->Color(), kNoEntryColor, 0);
            if (index >= 0 && index < kColorRowCount)
                EColorRows[index].listed = 1;
        }
    }
}

short qozSelectMaskDlgC::Update(unsigned flags)
{
    const bool forced = (flags & kForce) != 0;
    // With AutoRefresh at 0 only the used-only view is held back, the one whose scan walks every
    // object. The full view is cheap to scan and is still refreshed.
    if (!forced && (!IsManaged() || (AutoRefresh == 0 && LoadUsedOnly != 0)))
        return 0;
    scanEnts(flags);
    if (flags & kTypes) {
        bool changed = forced;
        for (int row = 0; row < kTypeRowCount && !changed; ++row)
            changed = ETypeRows[row].listed != ETypeRows[row].wasListed;
        if (changed)
            loadTypeList();
    }
    if (flags & kLayers) {
        // Without a layer list the loop below visits nothing, so the reload is asked for here; it
        // empties the list of the former document's layers.
        bool changed = forced || !layerlist;
        forEachLayer([&changed](uint16_t id) {
            if (layerlist->GetLayerBit(id, kLayerWasListed) != layerlist->GetLayerBit(id, kLayerListed))
                changed = true;
        });
        if (changed) {
            loadLayerList();
            // The call may have asked for layers only, so the colour flags are brought up to date
            // before their list is refilled. This second scan also makes wasListed equal to
            // listed, so an unforced colour test below finds no change and does not load the list
            // again.
            scanEnts(kTypes | kLayers | kColors);
            loadColorList();
        }
    }
    if (flags & kColors) {
        bool changed = forced;
        for (long index = 0; index < kColorRowCount && !changed; ++index)
            changed = EColorRows[index].listed != EColorRows[index].wasListed;
        if (changed)
            loadColorList();
    }
    return 1;
}

// ---------------------------------------------------------------- lists

void qozSelectMaskDlgC::loadTypeList()
{
    const SelectStruct* masks = defaultMasks();
    for (int row = 0; row < kTypeRowCount; ++row)
        ETypeRows[row].selected = 0;
    // A row shows as selected if any of its types is on. Types 12, 16 and 17 all map to row 5, so
    // the row is selected even when only type 16 is set in the mask. The flags are zeroed first
    // because this step only adds.
    for (int type = 0; type < kSelectTypeCount; ++type)
        ETypeRows[ETDXRef[type]].selected |= masks ? masks->typeMask[type] != 0 : 1;
    ListReload reload(typeList);
    if (!typeList)
        return;
    for (int row = 0; row < kTypeRowCount; ++row) {
        if (!ETypeRows[row].listed)
            continue;
        typeList->AddItem(ETypeRows[row].name);
        if (ETypeRows[row].selected)
            typeList->SelectItem(itemCount(typeList) - 1, 1);
    }
}

void qozSelectMaskDlgC::loadLayerList()
{
    ListReload reload(layerList);
    if (!layerList)
        return;
    // The id is stored with each item, so readLayerList can find the layer again without relying
    // on the order of the list.
    forEachLayer([this](uint16_t id) {
        if (!layerlist->GetLayerBit(id, kLayerListed))
            return;
        char name[256] = "";
        layerlist->GetName(id, name, sizeof name);
        layerList->AddItem(name, id);
        if (LayerAllowed(id))
            layerList->SelectItem(itemCount(layerList) - 1, 1);
    });
}

void qozSelectMaskDlgC::loadColorList()
{
    const SelectStruct* masks = defaultMasks();
    // Held in a local for the whole loop, because label points into its text.
    const std::string noEntry = ISTR_Text(kNoEntryColorLabel);
    ListReload reload(colorList);
    if (!colorList)
        return;
    for (long index = 0; index < kColorRowCount; ++index) {
        if (!EColorRows[index].listed)
            continue;
        const char* label = index == kNoEntryColor ? noEntry.c_str()
                            : rgbTable                ? rgbTable->Entry(index).name
                                                      : "";
        colorList->AddItem(label);
        // The mask, not the former state of the list, decides what is selected, so a colour that
        // was hidden for a while comes back with its old choice.
        if (!masks || masks->colorMask[index])
            colorList->SelectItem(itemCount(colorList) - 1, 1);
    }
}

void qozSelectMaskDlgC::reloadAll()
{
    loadTypeList();
    loadLayerList();
    loadColorList();
}

void qozSelectMaskDlgC::readTypeList()
{
    unsigned item = 0;
    // Items are numbered over the listed rows only: if rows 0, 3 and 7 are listed, they are items
    // 0, 1 and 2. The counter therefore moves on only for a listed row.
    for (int row = 0; row < kTypeRowCount; ++row)
        if (ETypeRows[row].listed)
            ETypeRows[row].selected = itemSelected(typeList, item++);
    // A row's state goes to every type that shares it, so a partly set row becomes uniform once
    // read. Types of unlisted rows keep their mask, as the user could not see them.
    if (SelectStruct* masks = defaultMasks())
        for (int type = 0; type < kSelectTypeCount; ++type)
            if (ETypeRows[ETDXRef[type]].listed)
                masks->typeMask[type] = ETypeRows[ETDXRef[type]].selected ? 1 : 0;
}

void qozSelectMaskDlgC::readLayerList()
{
    const unsigned n = itemCount(layerList);
    for (unsigned item = 0; item < n; ++item) {
        unsigned id = 0;
        // The upper limit matters because of the cast below: 0x10005 would be cut to 5 and change
        // the wrong layer.
        if (!layerList->GetItemUserData(item, id) || id == 0xFFFFFFFFu || id > 0xFFFF)
            continue;
        setLayerAllowed(uint16_t(id), itemSelected(layerList, item));
    }
}

void qozSelectMaskDlgC::readColorList()
{
    SelectStruct* masks = defaultMasks();
    if (!masks)
        return;
    // Counts listed rows as readTypeList does; colours that are not listed keep their mask entry.
    unsigned item = 0;
    for (long index = 0; index < kColorRowCount; ++index)
        if (EColorRows[index].listed)
            masks->colorMask[index] = itemSelected(colorList, item++) ? 1 : 0;
}

// Sets the masks whole, including types, layers and colours that are not listed now. The masks
// come before the reload, since the lists take their selection from them.
void qozSelectMaskDlgC::SelectAll()
{
    if (SelectStruct* masks = defaultMasks()) {
        std::memset(masks->typeMask, 1, sizeof masks->typeMask);
        std::memset(masks->colorMask, 1, sizeof masks->colorMask);
    }
    followDocument();
    maskedLayers.clear();
    reloadAll();
    typesUntouched = 1;
}

// ---------------------------------------------------------------- events

void qozSelectMaskDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case SYS_OID_DIALOG: evtDLG_SelectMask(event); break;
    case kTypeListId: evtLST_EntityType(event); break;
    case kLayerListId: evtLST_EntityLayer(event); break;
    case kColorListId: evtLST_EntityColor(event); break;
    case kUsedOnlyId: evtCHK_ShowUsedOnly(event); break;
    case kSelectAllId: evtBTN_SelectAll(event); break;
    case kClearAllId: evtBTN_ClearAll(event); break;
    default: break;
    }
}

void qozSelectMaskDlgC::evtDLG_SelectMask(qozEvent& event)
{
    // The saved options are read before the update because the scan depends on LoadUsedOnly. The
    // update is forced so that all three lists are filled even if no listed flag differs from the
    // last scan.
    if (event.reason == EVT_DLG_INIT) {
        const std::string& path = DLGC_DialogsIniPath();
        if (!path.empty()) {
            IniFile ini(path, false);
            LoadUsedOnly = ini.GetBool(kSection, "ShowUsedOnly", false) ? 1 : 0;
            AutoRefresh = ini.GetBool(kSection, "AutoRefresh", true) ? 1 : 0;
        }
        if (usedOnlyBox)
            usedOnlyBox->SetChecked(LoadUsedOnly);
        Update(kTypes | kLayers | kColors | kForce);
        event.SetHandled();
    } else if (event.reason == EVT_DLG_CLOSEBOX) {
        Unmanage();
        // The shown byte must go to 0 here, or the next DLG_SelectMask call would flip it from 1
        // to 0 and hide a window that is already closed.
        if (globals)
            globals->selectMaskShown = 0;
        DLG_CheckWindowItem(kWindowItemSelectMask, false);
        event.SetHandled();
    }
}

void qozSelectMaskDlgC::evtLST_EntityType(qozEvent& event)
{
    if (event.reason == EVT_LIST_DBLCLICK) {
        // The selection is changed before the list is read, so that the mask takes in the result.
        if (typeList)
            typeList->SelectItem(QOZ_LIST_NONE, 1);
        readTypeList();
        event.SetHandled();
    } else if (event.reason == EVT_LIST_SELCHANGE) {
        readTypeList();
        // A press on the type list, unlike a selection change, is not marked as handled in the
        // branch below.
        event.SetHandled();
    } else if (event.reason == EVT_MOUSEBTN && (event.modifiers & EVTMOD_LBUTTON_DOWN) && typesUntouched) {
        // The first plain press starts a new choice instead of taking one
        // type out of "everything".
        typesUntouched = 0;
        // Clears the types that are not listed as well, so the new choice starts from nothing. The
        // reload then shows the emptied mask; layers and colours are left alone.
        if (SelectStruct* masks = defaultMasks())
            std::memset(masks->typeMask, 0, sizeof masks->typeMask);
        loadTypeList();
    }
}

void qozSelectMaskDlgC::evtLST_EntityLayer(qozEvent& event)
{
    if (event.reason == EVT_LIST_DBLCLICK && layerList)
        layerList->SelectItem(QOZ_LIST_NONE, 1);
    if (event.reason == EVT_LIST_DBLCLICK || event.reason == EVT_LIST_SELCHANGE) {
        readLayerList();
        event.SetHandled();
    }
}

void qozSelectMaskDlgC::evtLST_EntityColor(qozEvent& event)
{
    if (event.reason == EVT_LIST_DBLCLICK && colorList)
        colorList->SelectItem(QOZ_LIST_NONE, 1);
    if (event.reason == EVT_LIST_DBLCLICK || event.reason == EVT_LIST_SELCHANGE) {
        readColorList();
        event.SetHandled();
    }
}

void qozSelectMaskDlgC::evtCHK_ShowUsedOnly(qozEvent& event)
{
    if (event.reason != EVT_CHECKBTN_HIT)
        return;
    // The new value is stored before the dialog is refreshed and is also written to the settings,
    // where the next EVT_DLG_INIT reads it.
    LoadUsedOnly = usedOnlyBox && usedOnlyBox->IsChecked() ? 1 : 0;
    const std::string& path = DLGC_DialogsIniPath();
    if (!path.empty()) {
        IniFile ini(path, true);
        ini.PutBool(kSection, "ShowUsedOnly", LoadUsedOnly != 0);
    }
    Update(kTypes | kLayers | kColors);
    event.SetHandled();
}

void qozSelectMaskDlgC::evtBTN_SelectAll(qozEvent& event)
{
    if (event.reason != EVT_PUSHBTN_HIT)
        return;
    SelectAll();
    event.SetHandled();
}

void qozSelectMaskDlgC::evtBTN_ClearAll(qozEvent& event)
{
    if (event.reason != EVT_PUSHBTN_HIT)
        return;
    if (SelectStruct* masks = defaultMasks()) {
        std::memset(masks->typeMask, 0, sizeof masks->typeMask);
        std::memset(masks->colorMask, 0, sizeof masks->colorMask);
    }
    // Goes over all user layers, including those the used-only view leaves out, whereas reading
    // the list changes only the layers shown in it.
    forEachLayer([this](uint16_t id) { setLayerAllowed(id, false); });
    reloadAll();
    event.SetHandled();
}

// ---------------------------------------------------------------- entries

void DLG_SelectMask(SelectClass* sel)
{
    // The argument is only tested for null; the dialog itself works on gSelect.
    if (!sel) {
        delete pTheSelDlg;
        pTheSelDlg = nullptr;
        return;
    }
    if (!pTheSelDlg) {
        initRows();
        pTheSelDlg = new qozSelectMaskDlgC(0, kModelessFlags);
        // Marks every user layer as listed, matching the rows that initRows has just set, so that
        // bits left by an earlier dialog do not count.
        forEachLayer([](uint16_t id) {
            layerlist->SetLayerBit(id, 1, kLayerListed);
            layerlist->SetLayerBit(id, 0, kLayerWasListed);
        });
    }
    bool shown = true;
    if (globals) {
        // The byte is the state that is flipped: 0 becomes 1 and the dialog is shown, the next
        // call makes it 0 and hides it. Without globals there is nothing to flip and each call
        // shows the dialog.
        globals->selectMaskShown = globals->selectMaskShown ? 0 : 1;
        shown = globals->selectMaskShown != 0;
    }
    DLG_CheckWindowItem(kWindowItemSelectMask, shown);
    if (shown)
        pTheSelDlg->Manage();
    else
        pTheSelDlg->Unmanage();
}

short DLG_SelectMaskUpdate(unsigned flags)
{
    // The two startup requests return 0 and never reach Update, whose own flags use the bits 1, 2,
    // 4 and 8.
    if (flags & 0x10) {
        if (DLG_DisplayAtStartup(kSection) && gSelect) {
            DLG_SelectMask(gSelect);
            NewOption = 1;
        }
        return 0;
    }
    if (flags & 0x20) {
        DLG_RecordDisplayAtStartup(kSection, pTheSelDlg && pTheSelDlg->IsManaged());
        return 0;
    }
    return pTheSelDlg ? pTheSelDlg->Update(flags) : 0;
}

void DLG_SelectMaskOnScreen(short force) { DLG_ModelessOnScreen(pTheSelDlg, force); }

// TypesUntouched is tested along with the masks because selecting every type by hand fills the
// mask but leaves that flag at 0; only SelectAll sets it again, so that the next first press
// starts a new choice.
void DLG_SelectMaskAll(short force)
{
    if (!pTheSelDlg || (!force && pTheSelDlg->IsManaged()))
        return;
    // Called at every turn of the main loop: nothing to restore costs nothing.
    if (!force && pTheSelDlg->AllSelectable() && pTheSelDlg->TypesUntouched())
        return;
    pTheSelDlg->SelectAll();
}

// The query goes through followDocument, so the first pick after a change of document already
// drops the former document's layer mask.
bool DLG_SelectMaskLayerPickable(uint16_t layer) { return !pTheSelDlg || pTheSelDlg->LayerAllowed(layer); }

// The hook passes its flags as a short and expects no result, so the adapter converts them and
// drops what DLG_SelectMaskUpdate returns.
void SELMASKDLG_InstallHooks()
{
    // The one refresh slot of the layers serves the windows too.
    LAYER_Hooks().selectMaskUpdate = [](short flags) { DLG_SelectMaskUpdate(unsigned(flags)); };
}
