// The selection mask dialog: its first lists, the lists of what the visible
// objects use, the first press that starts a new type choice, double
// clicks, Select All and Clear All, the reset while hidden, the layer mask
// kept apart from the layers' own flags, the colour table left alone by a
// refresh, and the settings kept in "drDialogs.ini".
#include "input/select_mask_dialog.h"

#include <algorithm>

#include "input/dlg_fixture.h"

namespace {

using dlg_testing::DlgTest;
using Mask = qozSelectMaskDlgC;

class DlgMaskTest : public DlgTest {
protected:
    void SetUp() override
    {
        DlgTest::SetUp();
        layerA = layerlist->AddLayerUser("Walls", 0, 0);
        layerB = layerlist->AddLayerUser("Doors", 0, 0);
        for (uint16_t id : {layerA, layerB}) {
            layerlist->SetLayerBit(id, 1, LAYER_Visible);
            layerlist->SetSelectable(id, 1);
        }
    }
    Mask& open()
    {
        DLG_SelectMask(gSelect);
        EXPECT_NE(pTheSelDlg, nullptr);
        return *pTheSelDlg;
    }
    void list(Mask& d, unsigned id, short reason, unsigned modifiers = 0)
    {
        qozEventList e(reason, d.FindControl(id));
        e.modifiers = modifiers;
        d.SysDispatchEvent(&d, id, e);
    }
    // The user selects exactly these rows of a list.
    void choose(Mask& d, unsigned id, std::vector<unsigned> chosen)
    {
        auto* l = static_cast<qozListControl*>(d.FindControl(id));
        l->SelectItem(QOZ_LIST_NONE, 0);
        for (unsigned row : chosen)
            l->SelectItem(row, 1);
        list(d, id, EVT_LIST_SELCHANGE);
    }
    long namedColours() const
    {
        long n = 0;
        for (long i = 0; i < RGB_TableSize; ++i)
            n += rgbTable->Entry(i).name[0] != 0;
        return n;
    }
    std::vector<std::string> layerNames() const
    {
        std::vector<std::string> out;
        for (uint16_t id = layerlist->FindFirst(2, 1, LAYER_None); id != LAYER_None;
             id = layerlist->FindNext(id, 2, 1, LAYER_None))
            out.push_back(layerlist->GetName(id));
        return out;
    }
    bool pickable(EntData* e) const { return ENTSEL_CheckMask(e, LastSelect, 1) != 0; }
    static bool allOn(const std::vector<bool>& v)
    {
        for (bool on : v)
            if (!on)
                return false;
        return !v.empty();
    }

    uint16_t layerA = 0, layerB = 0;
};

TEST_F(DlgMaskTest, FirstOpeningListsEveryTypeLayerAndNamedColourAllSelected)
{
    Mask& d = open();
    EXPECT_TRUE(d.IsManaged());
    EXPECT_TRUE(checked(kWindowItemSelectMask));
    EXPECT_EQ(globals->selectMaskShown, 1);
    const auto types = rows(d, Mask::kTypeListId);
    ASSERT_EQ(types.size(), 20u);
    EXPECT_EQ(types[1], ISTR_Text(3511));
    EXPECT_EQ(types[19], ISTR_Text(3529));
    EXPECT_EQ(rows(d, Mask::kLayerListId), layerNames());
    EXPECT_EQ(long(rows(d, Mask::kColorListId).size()), namedColours() + 1) << "named colours and the row without one";
    EXPECT_EQ(rows(d, Mask::kColorListId).back(), ISTR_Text(3529));
    for (unsigned id : {Mask::kTypeListId, Mask::kLayerListId, Mask::kColorListId})
        EXPECT_TRUE(allOn(selectedRows(d, id))) << id;
    for (unsigned id : {101u, 103u, 105u, 107u, 108u, 109u})
        EXPECT_FALSE(text(d, id).empty()) << id;
}

TEST_F(DlgMaskTest, ShowUsedOnlyListsWhatTheVisibleObjectsUse)
{
    const RGB8 red = rgbTable->IndexToRGB(2, nullptr);
    add(ENT_LINE, layerA, red);
    add(ENT_CIRCLE, layerA, red);
    const uint16_t hidden = layerlist->AddLayerUser("Hidden", 0, 0);
    layerlist->SetLayerBit(hidden, 0, LAYER_Visible);
    add(ENT_TEXT, hidden, red);
    add(ENT_POLYGON, layerA, red)->SetDeleted(1);
    add(ENT_SOLID, layerB, red)->SetOwnerKind(2); // a group member

    Mask& d = open();
    clickBox(d, Mask::kUsedOnlyId);
    EXPECT_EQ(rows(d, Mask::kTypeListId), (std::vector<std::string>{ISTR_Text(3511), ISTR_Text(3512)}));
    EXPECT_EQ(rows(d, Mask::kLayerListId), (std::vector<std::string>{"Walls"}));
    EXPECT_EQ(rows(d, Mask::kColorListId), (std::vector<std::string>{rgbTable->Entry(2).name}));
    EXPECT_TRUE(iniBool("SelectMaskDlg", "ShowUsedOnly", false));

    clickBox(d, Mask::kUsedOnlyId);
    EXPECT_EQ(rows(d, Mask::kTypeListId).size(), 20u);
    EXPECT_FALSE(iniBool("SelectMaskDlg", "ShowUsedOnly", true));
}

// A refresh used to enter every colour it met into the document's colour
// table, filling it up as a side effect; it only looks the colour up now,
// and a colour without an entry is the row for colours without one.
TEST_F(DlgMaskTest, UsedOnlyRefreshLeavesTheColourTableAlone)
{
    const RGB8 odd{17, 201, 99};
    ASSERT_EQ(rgbTable->RGBToIndex(odd, -1, 0), -1) << "the colour must be new to the table";
    add(ENT_LINE, layerA, odd);
    putIniBool("SelectMaskDlg", "ShowUsedOnly", true);
    const long before = namedColours();
    Mask& d = open();
    EXPECT_EQ(namedColours(), before);
    EXPECT_EQ(rgbTable->RGBToIndex(odd, -1, 0), -1);
    EXPECT_EQ(rows(d, Mask::kColorListId), (std::vector<std::string>{ISTR_Text(3529)}));

    // Choosing no colour then leaves the line unpickable, through row 512.
    choose(d, Mask::kColorListId, {});
    EXPECT_EQ(gSelect->defaults.colorMask[512], 0);
    EXPECT_FALSE(pickable(thelist->GetFirstData()));
}

TEST_F(DlgMaskTest, FirstPlainPressStartsANewTypeChoice)
{
    Mask& d = open();
    list(d, Mask::kTypeListId, EVT_MOUSEBTN, EVTMOD_LBUTTON_DOWN);
    for (unsigned char on : gSelect->defaults.typeMask)
        EXPECT_EQ(on, 0);
    EXPECT_FALSE(allOn(selectedRows(d, Mask::kTypeListId)));
    choose(d, Mask::kTypeListId, {1}); // lines
    EXPECT_EQ(gSelect->defaults.typeMask[ENT_LINE], 1);
    EXPECT_EQ(gSelect->defaults.typeMask[ENT_CIRCLE], 0);

    // Later presses change nothing by themselves.
    list(d, Mask::kTypeListId, EVT_MOUSEBTN, EVTMOD_LBUTTON_DOWN);
    EXPECT_EQ(gSelect->defaults.typeMask[ENT_LINE], 1);

    // After Select All the next press starts afresh again; a press with
    // the control key never does.
    push(d, Mask::kSelectAllId);
    list(d, Mask::kTypeListId, EVT_MOUSEBTN, 0);
    EXPECT_EQ(gSelect->defaults.typeMask[ENT_LINE], 1);
    list(d, Mask::kTypeListId, EVT_MOUSEBTN, EVTMOD_LBUTTON_DOWN);
    EXPECT_EQ(gSelect->defaults.typeMask[ENT_LINE], 0);
}

TEST_F(DlgMaskTest, RowsStandForTheirTypesAndDoubleClickSelectsAll)
{
    Mask& d = open();
    choose(d, Mask::kTypeListId, {0, 5}); // points and the spline kinds
    const SelectStruct& m = gSelect->defaults;
    for (int t : {8, 38, 39, 40, 12, 16, 17})
        EXPECT_EQ(m.typeMask[t], 1) << t;
    for (int t : {9, 10, 4, 0, 1})
        EXPECT_EQ(m.typeMask[t], 0) << t;
    list(d, Mask::kTypeListId, EVT_LIST_DBLCLICK);
    for (unsigned char on : m.typeMask)
        EXPECT_EQ(on, 1);
    choose(d, Mask::kColorListId, {0});
    EXPECT_EQ(m.colorMask[0], 1);
    EXPECT_EQ(m.colorMask[1], 0);
    list(d, Mask::kColorListId, EVT_LIST_DBLCLICK);
    EXPECT_TRUE(allOn(selectedRows(d, Mask::kColorListId)));
    EXPECT_EQ(m.colorMask[1], 1);
}

TEST_F(DlgMaskTest, ClearAllLeavesNothingPickableAndSelectAllRestoresEverything)
{
    auto* line = add(ENT_LINE, layerA);
    auto* text = add(ENT_TEXT, layerB);
    Mask& d = open();
    push(d, Mask::kClearAllId);
    EXPECT_FALSE(pickable(line));
    EXPECT_FALSE(pickable(text));
    for (unsigned id : {Mask::kTypeListId, Mask::kLayerListId, Mask::kColorListId})
        for (bool on : selectedRows(d, id))
            EXPECT_FALSE(on) << id;
    EXPECT_TRUE(layerlist->IsSelectable(layerA)) << "the layer's own flag is the layer manager's";
    push(d, Mask::kSelectAllId);
    EXPECT_TRUE(pickable(line));
    EXPECT_TRUE(pickable(text));
    EXPECT_TRUE(allOn(selectedRows(d, Mask::kLayerListId)));
}

// Hiding the dialog used to make every layer selectable at the next turn of
// the main loop, whatever the layer manager had said. The dialog's layer
// mask is its own now and only that is reset.
TEST_F(DlgMaskTest, LayerMaskIsKeptApartFromTheLayersOwnSelectableFlag)
{
    auto* onA = add(ENT_LINE, layerA);
    auto* onB = add(ENT_LINE, layerB);
    layerlist->SetSelectable(layerA, 0); // the layer manager's choice
    Mask& d = open();
    const auto names = rows(d, Mask::kLayerListId);
    const auto doors = std::find(names.begin(), names.end(), "Doors");
    ASSERT_NE(doors, names.end());
    std::vector<unsigned> allButDoors;
    for (unsigned i = 0; i < names.size(); ++i)
        if (names[i] != "Doors")
            allButDoors.push_back(i);
    choose(d, Mask::kLayerListId, allButDoors);
    EXPECT_FALSE(pickable(onB)) << "masked by the dialog";
    EXPECT_TRUE(layerlist->IsSelectable(layerB)) << "the layer's own flag untouched";
    EXPECT_FALSE(pickable(onA)) << "unselectable by its own flag";

    DLG_SelectMask(gSelect); // hidden
    EXPECT_FALSE(d.IsManaged());
    EXPECT_FALSE(checked(kWindowItemSelectMask));
    DLG_SelectMaskAll(0);
    EXPECT_TRUE(pickable(onB)) << "the dialog's masks act only while it is shown";
    EXPECT_FALSE(layerlist->IsSelectable(layerA)) << "the layer manager's choice survives";
    EXPECT_FALSE(pickable(onA));
}

TEST_F(DlgMaskTest, MasksAreResetOnlyWhileTheDialogIsHidden)
{
    Mask& d = open();
    push(d, Mask::kClearAllId);
    DLG_SelectMaskAll(0);
    EXPECT_EQ(gSelect->defaults.typeMask[ENT_LINE], 0) << "shown: the masks act";
    DLG_SelectMaskAll(1);
    EXPECT_EQ(gSelect->defaults.typeMask[ENT_LINE], 1) << "forced";
    push(d, Mask::kClearAllId);
    qozEventDlg closeBox(EVT_DLG_CLOSEBOX);
    d.SysDispatchEvent(&d, SYS_OID_DIALOG, closeBox);
    EXPECT_FALSE(d.IsManaged());
    EXPECT_EQ(globals->selectMaskShown, 0);
    EXPECT_FALSE(checked(kWindowItemSelectMask));
    DLG_SelectMaskAll(0);
    for (unsigned char on : gSelect->defaults.typeMask)
        EXPECT_EQ(on, 1);
    for (unsigned char on : gSelect->defaults.colorMask)
        EXPECT_EQ(on, 1);
    EXPECT_EQ(d.TypesUntouched(), 1);
}

TEST_F(DlgMaskTest, ListsFollowTheDocumentAndKeepTheirScrollPosition)
{
    putIniBool("SelectMaskDlg", "ShowUsedOnly", true);
    add(ENT_LINE, layerA);
    Mask& d = open();
    EXPECT_EQ(rows(d, Mask::kTypeListId).size(), 1u);
    add(ENT_CIRCLE, layerB);
    DLG_SelectMaskUpdate(7); // an undo command closed
    EXPECT_EQ(rows(d, Mask::kTypeListId).size(), 2u);
    EXPECT_EQ(rows(d, Mask::kLayerListId).size(), 2u);

    clickBox(d, Mask::kUsedOnlyId); // every row again
    auto* colours = static_cast<qozListControl*>(d.FindControl(Mask::kColorListId));
    colours->SetTopItem(5);
    DLG_SelectMaskUpdate(Mask::kColors | Mask::kForce);
    unsigned top = 0;
    colours->GetTopItem(&top);
    EXPECT_EQ(top, 5u);
}

TEST_F(DlgMaskTest, StartUpStateIsKeptInTheDialogsIni)
{
    DLG_SelectMaskUpdate(0x10);
    EXPECT_EQ(pTheSelDlg, nullptr) << "DisplayAtStartup missing";
    open();
    DLG_SelectMaskUpdate(0x20);
    EXPECT_TRUE(iniBool("SelectMaskDlg", "DisplayAtStartup", false));
    DLG_SelectMask(nullptr);
    EXPECT_EQ(pTheSelDlg, nullptr);
    globals->selectMaskShown = 0;
    NewOption = 0;
    DLG_SelectMaskUpdate(0x10);
    ASSERT_NE(pTheSelDlg, nullptr);
    EXPECT_TRUE(pTheSelDlg->IsManaged());
    EXPECT_EQ(NewOption, 1);
    EXPECT_EQ(DLG_SelectMaskUpdate(7), 1);
}

} // namespace
