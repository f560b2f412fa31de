// The layer rows: their zones, the visibility, lock and colour switches,
// the object counts and work markers, and renaming in place.
#include "dialogs/layer_rows.h"

#include <gtest/gtest.h>

#include "explorer_fixture.h"

using namespace kestro_test;

namespace {

// Opens the layer page for each test, so row() finds its rows at once. The tests call the rows
// directly and then compare the layer data with what the row shows.
class LayerRowsTest : public ExplorerTest {
protected:
    void SetUp() override
    {
        ExplorerTest::SetUp();
        openLayerPage();
    }
    void click(uint16_t id, short zone)
    {
        qozTreeNotifyFlags flags = 0;
        row(id)->ClickZone(zone, flags);
    }
    // The reference points into the menu that was passed, so it may be read just as long as that
    // menu lives; a temporary menu lasts to the end of the full expression. A missing number is
    // reported and gives an empty entry, so the test can go on.
    const DEMenuEntry& entry(const DEMenu& menu, short number)
    {
        for (const DEMenuEntry& e : menu)
            if (e.number == number)
                return e;
        static DEMenuEntry none;
        ADD_FAILURE() << "no entry " << number;
        return none;
    }
    unsigned char colourIndex(uint16_t id)
    {
        // 255 lies outside the indexes 1 to 9 used here, so a colour that is not read shows up in
        // the comparison.
        unsigned char index = 255;
        layers->GetLayerItem(id)->GetColor(index);
        return index;
    }
};

// Edges belong to the zones. In the left part from 10 to 53, Work reaches 31, 32 is a gap and
// Visibility starts at 33. In the right part Lock, Colour and Count are hit at 301, 323 and 345,
// which is 22 apart. The kind decides and not the rectangle: kind 8 answers Label even in the
// right part.
TEST_F(LayerRowsTest, EachZoneAnswersForItsPartOfTheRow)
{
    const qozRect left{10, 40, 53, 60}, label{100, 40, 300, 60}, right{301, 40, 384, 60};
    const struct {
        short kind;
        qozRect part;
        qozPoint p;
        short zone;
    } cases[] = {
        {7, left, {10, 40}, ZoneInfo::Work},       {7, left, {31, 60}, ZoneInfo::Work},
        {7, left, {32, 50}, ZoneInfo::None},       {7, left, {33, 50}, ZoneInfo::Visibility},
        {7, left, {53, 50}, ZoneInfo::Visibility}, {8, label, {200, 50}, ZoneInfo::Label},
        {9, right, {301, 50}, ZoneInfo::Lock},     {9, right, {323, 50}, ZoneInfo::Colour},
        {9, right, {345, 50}, ZoneInfo::Count},    {9, right, {384, 60}, ZoneInfo::Count},
        {9, right, {390, 50}, ZoneInfo::None},     {8, right, {301, 50}, ZoneInfo::Label},
        {7, {10, 60, 53, 40}, {20, 50}, ZoneInfo::None}, // an upside-down part has no zones
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZoneInfo(c.kind, c.part).WhichZone(c.kind, c.p), c.zone)
            << "kind " << c.kind << " at " << c.p.x << "," << c.p.y;
}

TEST_F(LayerRowsTest, TheWorkLayerAndItsAncestorsKeepTheirVisibility)
{
    click(windows, ZoneInfo::Visibility);
    EXPECT_TRUE(layers->GetLayerBit(windows, LAYER_Visible)) << "a click on the work layer does nothing";
    // For the work layer and the layers above it both entries are disabled, while entry 1, the
    // visible state, stays checked.
    for (uint16_t id : {windows, north, walls}) {
        DEMenu menu = row(id)->VisibilityMenu();
        EXPECT_FALSE(entry(menu, 1).enabled) << layers->GetName(id);
        EXPECT_FALSE(entry(menu, 2).enabled) << layers->GetName(id);
        EXPECT_TRUE(entry(menu, 1).checked) << layers->GetName(id);
    }
    // The local menu hides the member of the same name, even within its own initializer, so the
    // layer id needs this->.
    DEMenu south = row(this->south)->VisibilityMenu();
    EXPECT_TRUE(entry(south, 1).enabled);
    EXPECT_TRUE(entry(south, 2).checked) << "South is hidden";
    click(roof, ZoneInfo::Visibility);
    EXPECT_FALSE(layers->IsVisible(roof));
    click(roof, ZoneInfo::Visibility);
    EXPECT_TRUE(layers->IsVisible(roof));
}

TEST_F(LayerRowsTest, TheLockZoneTogglesTheOwnLockAndTheChildrenShowItInherited)
{
    const uint16_t attic = layers->AddLayerUser("Attic", roof, 0);
    // Attic was added after the page opened and has no row until this refresh.
    DELayerMgr_Update(1);
    row(roof)->OpenSubTree(1);
    click(roof, ZoneInfo::Lock);
    EXPECT_TRUE(layers->GetLayerBit(roof, LAYER_Locked));
    EXPECT_EQ(row(roof)->LockPicture(), kPictLocked);
    // Attic's own lock was not touched. Its picture follows from the parent, so it goes away when
    // Roof is unlocked.
    EXPECT_EQ(row(attic)->LockPicture(), kPictLockedByParent);
    click(roof, ZoneInfo::Lock);
    EXPECT_FALSE(layers->IsLocked(roof));
    EXPECT_EQ(row(attic)->LockPicture(), 0);
}

// Roof starts without a colour. Clicks one to nine set the indexes 1 to 9, and the tenth switches
// the colour off.
TEST_F(LayerRowsTest, TheColourZoneStepsThroughTheTableThenTurnsColourOff)
{
    for (unsigned char expected = 1; expected <= 9; ++expected) {
        click(roof, ZoneInfo::Colour);
        ASSERT_TRUE(layers->GetLayerBit(roof, LAYER_UseColor)) << int(expected);
        EXPECT_EQ(colourIndex(roof), expected);
    }
    click(roof, ZoneInfo::Colour);
    EXPECT_FALSE(layers->GetLayerBit(roof, LAYER_UseColor)) << "the tenth click";

    // A free colour has no place in the table to step on from, so the click switches it off.
    layers->SetColor(sketch, RGB8{12, 200, 99});
    ASSERT_TRUE(layers->GetLayerBit(sketch, LAYER_UseColor));
    click(sketch, ZoneInfo::Colour);
    EXPECT_FALSE(layers->GetLayerBit(sketch, LAYER_UseColor)) << "a custom colour goes at the first click";

    // The cast passes the value as a table index, apart from the RGB form used above. With Walls
    // using its colour, the click on North must leave index 5 as it is.
    layers->SetColor(walls, static_cast<unsigned char>(3));
    layers->SetColor(north, static_cast<unsigned char>(5));
    click(north, ZoneInfo::Colour);
    EXPECT_EQ(colourIndex(north), 5) << "below an ancestor that uses its colour nothing changes";
    EXPECT_TRUE(layers->GetLayerBit(north, LAYER_UseColor));
}

// Walls holds 1, North 1, Windows 2 and South 1, so closed Walls shows "5+" and closed North "3+"
// for 1 and 2. An open row shows its own objects, since its children show theirs.
TEST_F(LayerRowsTest, CountsShowTheTotalWithAPlusWhileClosedAndTheOwnCountWhileOpen)
{
    for (uint16_t id : {walls, north, windows, windows, south, marks})
        addEntity(id);
    const uint16_t attic = layers->AddLayerSymbol("Attic marks", roof, 0);
    addEntity(attic);
    DELayerMgr_Update(1);
    EXPECT_EQ(row(walls)->CountText(), "5+");
    // Read after the first count text, which may itself walk the document. The texts after it must
    // come from the numbers kept by that walk.
    const long walksBefore = _pDELayerMgrPg->CountWalks();
    EXPECT_EQ(row(south)->CountText(), "1");
    EXPECT_EQ(row(roof)->CountText(), "1") << "sub-layers filtered out: the total without +";
    row(walls)->OpenSubTree(1);
    EXPECT_EQ(row(walls)->CountText(), "1");
    EXPECT_EQ(row(north)->CountText(), "3+");
    row(north)->OpenSubTree(1);
    EXPECT_EQ(row(north)->CountText(), "1");
    EXPECT_EQ(row(windows)->CountText(), "2");
    EXPECT_EQ(_pDELayerMgrPg->CountWalks(), walksBefore) << "one walk of the document for every row";
    addEntity(roof);
    // One object in Roof was there, the second is new: the total of 1 came from Attic marks, whose
    // row the filter hides.
    EXPECT_EQ(row(roof)->CountText(), "2");
    EXPECT_EQ(_pDELayerMgrPg->CountWalks(), walksBefore + 1) << "a change of the document counts again";
}

// The marker sits on the deepest row that can be seen on the way to Windows. It moves from Walls
// to North and then to Windows itself as the branches open.
TEST_F(LayerRowsTest, TheWorkMarkerShowsOnTheClosedAncestorsOfTheWorkLayerOnly)
{
    row(walls)->OpenSubTree(0);
    EXPECT_EQ(row(walls)->WorkPicture(), kPictWorkInside);
    row(walls)->OpenSubTree(1);
    row(north)->OpenSubTree(0);
    EXPECT_EQ(row(walls)->WorkPicture(), 0);
    EXPECT_EQ(row(north)->WorkPicture(), kPictWorkInside);
    row(north)->OpenSubTree(1);
    EXPECT_EQ(row(north)->WorkPicture(), 0);
    EXPECT_EQ(row(windows)->WorkPicture(), kPictWork);
    EXPECT_EQ(row(roof)->WorkPicture(), 0);
}

// Only the exact spelling of the layer's own name passes unchanged. "north" for North is refused
// just like "SOUTH", which differs from its sibling in case alone.
TEST_F(LayerRowsTest, RenamingAcceptsTheSameNameAndRefusesAnySiblingsNameInAnyCase)
{
    const struct {
        uint16_t layer;
        const char* name;
        short accepted;
        const char* after;
    } cases[] = {
        {north, "North", 1, "North"},
        {north, "SOUTH", 0, "North"},
        {north, "north", 0, "North"},
        {north, "East", 1, "East"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A message appears for refused names alone, so an answer is queued for those cases and
        // for no other.
        if (!c.accepted)
            answer({pressButton(SYS_OID_OK)});
        EXPECT_EQ(row(c.layer)->DoEditApply(c.name), c.accepted);
        EXPECT_STREQ(layers->GetName(c.layer), c.after);
        if (!c.accepted) {
            EXPECT_EQ(shownText, ISTR_Text(2968));
        }
    }
}

TEST_F(LayerRowsTest, TheRowMenuMovesAddsAndShowsLayers)
{
    qozTreeNotifyFlags flags = 0;
    EXPECT_FALSE(entry(row(construction)->RowMenu(), 1).enabled) << "the first row cannot move up";
    EXPECT_FALSE(entry(row(roof)->RowMenu(), 2).enabled) << "the last row cannot move down";
    row(roof)->DoRowMenu(1, flags);
    EXPECT_EQ(rowLabels().back(), "Sketch A");
    // The sibling link in the layer data must agree with the order of the rows: Roof now stands
    // before Sketch A.
    EXPECT_EQ(layers->GetLayerItem(roof)->next->id, sketch);
    // The row is looked up again for each command, since a command that changes the layer tree can
    // replace the rows.
    row(roof)->DoRowMenu(5, flags);
    EXPECT_EQ(layers->GetLayerItem(roof)->child != nullptr, true);
    EXPECT_TRUE(row(roof)->IsOpen());
    row(roof)->DoRowMenu(11, flags);
    EXPECT_FALSE(layers->IsVisible(roof));
    EXPECT_TRUE(layers->IsVisible(windows)) << "the work layer stays";
    row(roof)->DoRowMenu(10, flags);
    EXPECT_TRUE(layers->IsVisible(roof));
}

} // namespace
