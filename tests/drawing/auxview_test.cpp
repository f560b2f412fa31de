// The drawing view entity: its defaults, its record at every file level and
// the older record versions (written here by hand, field by field), the
// picture in the record, copies, undo, picking, the automatic name, frame
// resizing and the view being edited.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "annotation/hatch.h"
#include "annotation/picture.h"
#include "base/fileio.h"
#include "document/undo.h"
#include "drawing_fixture.h"
#include "entities/core/links.h"
#include "entities/core/select_records.h"
#include "input/selection.h"

namespace {

using drawing_testing::DrawingTest;
using drawing_testing::Stream;
using drawing_testing::TestEntity;

using AuxViewTest = DrawingTest;

// A record of an older version as the writer of that version laid it out.
struct OldRecord {
    short version;
    short renderMode;
    // Zero differs from the 1 that reading sets, so a test can tell that the stored value was not
    // taken over.
    short stateFlag = 0;
    short drawScale = 0;
    bool picture = false;
};

// Lays the fields out in the order the reader takes them, for versions 2 to 6. Order, width and
// the version conditions must match the reader exactly: one field too many or too few shifts
// everything after it.
void writeOld(FileStream f, char kind, const OldRecord& r)
{
    // The position is taken before the version is written and handed to FILEIO_SetDataSize at the
    // end, so the stored size covers the whole record.
    const long at = FILEIO_GetDataPos(f, kind);
    FILEIO_write_short(f, kind, r.version);
    FILEIO_write_start(f, kind, "AuxView");
    // The frame's four sides come first, then the scale of 2.0 that the tests read back.
    for (double v : {-10.0, 30.0, -5.0, 25.0, 2.0}) FILEIO_write_double(f, kind, v);
    for (short v : {1, 0, 1, 1, 1, 0}) FILEIO_write_short(f, kind, v);
    FILEIO_write_short(f, kind, r.renderMode);
    FILEIO_write_short(f, kind, r.stateFlag);
    for (short v : {0, 0, 0, 0}) FILEIO_write_short(f, kind, v);
    // The first of these four, 0.5, comes back as the view's dash size.
    for (double v : {0.5, 0.0, 0.0, 0.0}) FILEIO_write_double(f, kind, v);
    // The scale switch has a place in the record in versions 5 and 6 alone. Version 4 goes
    // straight on to the view, and its reader has to leave the switch at 0.
    if (r.version == 5 || r.version == 6) FILEIO_write_short(f, kind, r.drawScale);
    ViewClass own;
    own.WriteHeader(f, kind, 9);
    for (double v : {0.0, 0.0, 1.0}) FILEIO_write_double(f, kind, v);
    // From version 3 on, the five hidden-line switches are stored. For version 2 the reader has to
    // derive them from the render mode.
    if (r.version >= 3)
        for (short b : {255, 0, 255, 255, 0}) FILEIO_write_short(f, kind, b);
    if (r.version >= 4) {
        // The marker is written from version 4 on even when there is no picture, because the
        // reader needs it to know whether a picture follows.
        FILEIO_write_pointer(f, kind, r.picture ? 1u : 0u);
        if (r.picture) {
            PictClass p;
            const uint8_t pixel[4] = {1, 2, 3, 4};
            p.SetPixels(1, 1, pixel);
            // Version 6 stores the picture with its entity header, versions 4 and 5 store its own
            // data without one.
            if (r.version >= 6) p.WriteHeader(f, kind, 9);
            else p.WriteOther(f, kind, 9);
        }
    }
    FILEIO_write_end(f, kind);
    FILEIO_SetDataSize(f, kind, at);
}

// Makes a picture of two pixels, four bytes each. The shade marks it, so a test can tell two
// pictures apart by their first byte. Tests pass it to a view with release(), after which the
// unique_ptr no longer frees it.
std::unique_ptr<PictClass> picture(unsigned char shade)
{
    auto p = std::make_unique<PictClass>();
    const uint8_t pixels[8] = {shade, shade, shade, 0, shade, shade, shade, 0};
    p->SetPixels(2, 1, pixels);
    return p;
}

TEST_F(AuxViewTest, ADefaultViewHasScaleOneHiddenLineModesAndFacesUp)
{
    AuxViewClass v;
    EXPECT_EQ(v.Scale(), 1.0);
    EXPECT_EQ(v.lineMode, 7);
    EXPECT_EQ(v.shadeMode, 0);
    EXPECT_EQ(v.renderMode, 7);
    EXPECT_EQ(v.m_flags.subType, AUXVIEW_Detail);
    EXPECT_EQ(v.m_flags.type, ENT_DRAWING_VIEW);
    EXPECT_EQ(v.sheetNormal, Pt3D(0, 0, 1));
    // A new view starts in the same state of rest that reading a record sets.
    EXPECT_EQ(v.stateFlag, 1);
    EXPECT_EQ(v.sectionImagePending, 1);
}

TEST_F(AuxViewTest, TheRecordVersionFollowsTheFileLevelAndReadsBackInBothForms)
{
    // The levels stand at the ends of each range: 2 to 5 write version 2, 6 to 8 write version 3,
    // and 9 and above write version 7, as does -1. Versions 4 to 6 are not produced here, so
    // writeOld covers them.
    const struct {
        short level;
        short version;
    } cases[] = {{2, 2}, {5, 2}, {6, 3}, {8, 3}, {9, 7}, {12, 7}, {-1, 7}};
    for (const auto& c : cases)
        for (char form : entity_testing::kAllKinds) {
            AuxViewClass v;
            v.Scale(0.5);
            v.frameLeft = -4, v.frameRight = 6, v.frameTop = -2, v.frameBottom = 3;
            // The line and render modes are both 20 because version 2 stores no line mode: the
            // reader derives it from the render mode, and 20 gives a line mode of 20 again.
            v.drawName = 1, v.drawScale = 1, v.lineMode = 20, v.renderMode = 20, v.shadeMode = 3;
            v.hlOptions[1] = 7;
            // Set away from 1 so that the 1 read back can come from the reader alone.
            v.stateFlag = 0;
            Stream s;
            ASSERT_EQ(v.WriteOther(s.get(), form, c.level), ENT_IO_DONE);
            // A known value after the record shows whether the reader stopped exactly at its end.
            // A field too many or too few would give something other than 4321.
            FILEIO_write_short(s.get(), form, 4321);
            s.rewind();
            // The size field stands in front of the version, so it has to be read past before the
            // version can be looked at.
            FILEIO_GetDataSize(s.get(), form);
            EXPECT_EQ(FILEIO_read_short(s.get(), form), c.version) << "level " << c.level << " form " << int(form);
            s.rewind();
            AuxViewClass back;
            ASSERT_EQ(back.ReadOther(s.get(), form), ENT_IO_DONE) << "level " << c.level << " form " << int(form);
            EXPECT_EQ(FILEIO_read_short(s.get(), form), 4321) << "the stream stands after the record";
            EXPECT_EQ(back.Scale(), 0.5);
            EXPECT_EQ(back.frameLeft, -4);
            EXPECT_EQ(back.frameBottom, 3);
            EXPECT_EQ(back.drawName, 1);
            EXPECT_EQ(back.stateFlag, 1) << "reading sets the state to rest";
            EXPECT_EQ(back.lineMode, 20);
            // The shaded mode has a place of its own only in version 7. From versions 2 and 3 it
            // is derived from render mode 20, which gives 0, and the 3 set above is lost.
            EXPECT_EQ(back.shadeMode, c.version == 7 ? 3 : 0);
            EXPECT_EQ(back.drawScale, c.version == 7 ? 1 : 0);
            EXPECT_EQ(back.hlOptions[1], c.version >= 3 ? 7 : 0);
            ASSERT_NE(back.view, nullptr);
            EXPECT_EQ(back.view->data.inDrawingView, 1);
        }
}

TEST_F(AuxViewTest, TheOldestRecordWritesTheShadedModesAsTwenty)
{
    for (short mode : {2, 3, 4, 5, 6, 7, 17})
        for (short level : {5, 9}) {
            AuxViewClass v;
            v.renderMode = mode;
            Stream s;
            v.WriteOther(s.get(), 2, level);
            s.rewind();
            AuxViewClass back;
            ASSERT_EQ(back.ReadOther(s.get(), 2), ENT_IO_DONE);
            // Level 5 writes version 2, which turns modes 2 to 6 into 20. Mode 4 comes back as 20
            // from level 5 and as 4 from level 9, while 7 and 17 pass through both levels
            // unchanged.
            const bool asTwenty = level == 5 && mode >= 2 && mode <= 6;
            EXPECT_EQ(back.renderMode, asTwenty ? 20 : mode) << "mode " << mode << " level " << level;
        }
}

TEST_F(AuxViewTest, OlderRecordsDeriveTheirTwoModesAndHiddenLineSwitches)
{
    const struct {
        OldRecord record;
        short shade, line;
        unsigned char hl[5];
        short drawScale;
        bool picture;
    } cases[] = {
        {{2, 10}, 0, 10, {255, 255, 0, 255, 0}, 0, false},
        {{2, 11}, 0, 11, {255, 0, 255, 255, 0}, 0, false},
        {{2, 18}, 18, 20, {255, 0, 0, 255, 0}, 0, false},
        {{2, 17}, 17, 0, {255, 0, 0, 255, 0}, 0, false},
        {{3, 5}, 5, 0, {255, 0, 255, 255, 0}, 0, false},
        {{4, 7, 0, 0, true}, 0, 7, {255, 0, 255, 255, 0}, 0, true},
        {{5, 19, 0, 1, true}, 19, 0, {255, 0, 255, 255, 0}, 1, true},
        {{6, 20, 0, 1, true}, 0, 20, {255, 0, 255, 255, 0}, 1, true},
    };
    for (const auto& c : cases)
        for (char form : entity_testing::kAllKinds) {
            Stream s;
            writeOld(s.get(), form, c.record);
            FILEIO_write_short(s.get(), form, 4321);
            s.rewind();
            AuxViewClass v;
            const std::string what = "version " + std::to_string(c.record.version) + " mode " +
                                     std::to_string(c.record.renderMode) + " form " + std::to_string(form);
            ASSERT_EQ(v.ReadOther(s.get(), form), ENT_IO_DONE) << what;
            EXPECT_EQ(FILEIO_read_short(s.get(), form), 4321) << what;
            EXPECT_EQ(v.shadeMode, c.shade) << what;
            EXPECT_EQ(v.lineMode, c.line) << what;
            // Splitting the mode must not alter it: the render mode itself comes back as stored.
            EXPECT_EQ(v.renderMode, c.record.renderMode) << what;
            EXPECT_EQ(0, std::memcmp(v.hlOptions, c.hl, 5)) << what;
            EXPECT_EQ(v.drawScale, c.drawScale) << what;
            EXPECT_EQ(v.stateFlag, 1) << what;
            EXPECT_EQ(v.Scale(), 2.0) << what;
            EXPECT_EQ(v.dashSize, 0.5) << what;
            EXPECT_EQ(v.image != nullptr, c.picture) << what;
        }
}

TEST_F(AuxViewTest, ANewerRecordIsPassedOverAndTheDocumentReadsOn)
{
    for (char form : {char(1), char(2)}) {
        Stream s;
        const long at = FILEIO_GetDataPos(s.get(), form);
        // Version 8 is one above the highest that the view writes.
        FILEIO_write_short(s.get(), form, 8);
        // Seven doubles stand for content the reader cannot interpret. The size stored in front of
        // the record is what lets it find the end.
        for (int i = 0; i < 7; ++i) FILEIO_write_double(s.get(), form, 99.0);
        FILEIO_SetDataSize(s.get(), form, at);
        FILEIO_write_short(s.get(), form, 4321);
        s.rewind();
        AuxViewClass v;
        // A scale of 3 differs both from the default of 1 and from the 99 in the record, so either
        // a reset or a partial read would show.
        v.Scale(3);
        EXPECT_EQ(v.ReadOther(s.get(), form), ENT_IO_SKIPPED);
        EXPECT_EQ(FILEIO_read_short(s.get(), form), 4321) << "form " << int(form);
        EXPECT_EQ(v.Scale(), 3) << "nothing of the record was taken";
    }
}

TEST_F(AuxViewTest, AViewWithAPictureSavesTheSameBytesWhereverThePictureLies)
{
    for (char form : entity_testing::kAllKinds) {
        std::string first;
        for (int round = 0; round < 2; ++round) {
            // A picture made anew each round lies elsewhere in memory.
            std::vector<std::unique_ptr<PictClass>> spacers;
            // Round 0 makes one spacer and round 1 makes two, and they live until the round ends,
            // so the picture made after them is allocated under different conditions.
            for (int i = 0; i <= round; ++i) spacers.push_back(std::make_unique<PictClass>());
            AuxViewClass v;
            // The ids are fixed because they may be part of the record, and a new id in each round
            // would make the bytes differ for a reason that has nothing to do with the picture.
            v.SetId(5);
            v.image = picture(200).release();
            v.image->SetId(6);
            Stream s;
            v.WriteOther(s.get(), form, 9);
            if (round == 0) first = s.bytes();
            else {
                EXPECT_EQ(s.bytes(), first) << "form " << int(form);
            }
        }
        Stream s;
        Stream::fill(s, first);
        AuxViewClass back;
        ASSERT_EQ(back.ReadOther(s.get(), form), ENT_IO_DONE);
        ASSERT_NE(back.image, nullptr);
        // Two pixels of four bytes give 8 bytes. The size is asserted first, since the comparison
        // below reads that many from the buffer.
        ASSERT_EQ(back.image->dataSize, 8);
        EXPECT_EQ(std::vector<uint8_t>(back.image->pixels.get(), back.image->pixels.get() + 8),
                  std::vector<uint8_t>({200, 200, 200, 0, 200, 200, 200, 0}));
    }
}

TEST_F(AuxViewTest, TheMarkerOfAPictureIsOneAndADeletedViewWritesNone)
{
    for (unsigned char deleted : {0, 1}) {
        AuxViewClass v;
        v.image = picture(9).release();
        v.m_flags.deleted = deleted;
        // The switches become 11 to 15, a sequence that can be searched for in the text and that
        // shows where the marker begins.
        for (unsigned char i = 0; i < 5; ++i) v.hlOptions[i] = static_cast<unsigned char>(11 + i);
        Stream s;
        v.WriteOther(s.get(), 10, 9);
        const std::string text = s.bytes();
        // The marker is the value written right after the five switches.
        EXPECT_NE(text.find(deleted ? "11 12 13 14 15 00000000" : "11 12 13 14 15 00000001"), std::string::npos)
            << text.substr(text.size() > 400 ? text.size() - 400 : 0);
        AuxViewClass back;
        s.rewind();
        ASSERT_EQ(back.ReadOther(s.get(), 10), ENT_IO_DONE);
        // The live view's picture returns, while the deleted view reads back with none, in line
        // with the marker of 0.
        EXPECT_EQ(back.image != nullptr, deleted == 0);
        EXPECT_EQ(text.find("0x"), std::string::npos) << "no address in the text form";
    }
}

TEST_F(AuxViewTest, ARecordCutShortAnywhereIsRefusedAndLeavesTheViewAsItWas)
{
    for (char form : entity_testing::kAllKinds) {
        AuxViewClass v;
        v.Scale(4);
        v.image = picture(77).release();
        Stream whole;
        v.WriteOther(whole.get(), form, 9);
        const std::string bytes = whole.bytes();
        // The step grows with the record, so that about 97 cuts at most are tried however long it
        // is: 970 bytes give a step of 11 and 89 cuts. The full length is not among them, as the
        // loop stops below it.
        for (size_t cut = 0; cut < bytes.size(); cut += 1 + bytes.size() / 97) {
            Stream s;
            Stream::fill(s, bytes.substr(0, cut));
            AuxViewClass back;
            back.Scale(3);
            EXPECT_NE(back.ReadOther(s.get(), form), ENT_IO_DONE) << "form " << int(form) << " cut at " << cut << " of " << bytes.size() << ": [" << bytes.substr(cut > 60 ? cut - 60 : 0, 60) << "]";
            // The scale must still be 3, not the 4 in the record, even when the cut lies far
            // behind the scale. The reader therefore may not change the view before it has read
            // the whole record.
            EXPECT_EQ(back.Scale(), 3) << "form " << int(form) << " cut at " << cut;
            EXPECT_EQ(back.image, nullptr);
        }
    }
}

TEST_F(AuxViewTest, ACopyOfAStandardViewShowsTheSameModelAndIsNeverFrozen)
{
    auto* v = frame(100, 300, 200, 200);
    v->m_flags.SetSubType(AUXVIEW_Standard);
    // Both flags are set on the original so that a plain copy of its fields would carry them over
    // and fail the checks below.
    v->frozen = 1;
    v->imageValid = 1;
    v->SetName("Front");
    auto* a = new TestEntity(ENT_LINE);
    auto* b = new TestEntity(ENT_CIRCLE);
    list.Insert(a);
    list.Insert(b);
    // The lines are linked as parents, a before b, and the copy must have the same two in the same
    // order.
    LINK_AddPCLink(a, v, LINK_AUXVIEW_PARENT, 0, 2);
    LINK_AddPCLink(b, v, LINK_AUXVIEW_PARENT, 0, 2);
    Matrix4 m;
    m.m[3][0] = 50;
    // The matrix shifts by 50 in x, so the first corner moves from (100, 300) to (150, 300).
    AuxViewClass* copy = v->Copy(m, 0);
    ASSERT_NE(copy, nullptr);
    list.Insert(copy);
    qozList shown;
    copy->GetParents(LINK_AUXVIEW_PARENT, &shown);
    ASSERT_EQ(shown.Count(), 2);
    EXPECT_EQ(LINK_ListEntity(&shown, 0), a);
    EXPECT_EQ(LINK_ListEntity(&shown, 1), b);
    EXPECT_EQ(copy->frozen, 0);
    EXPECT_EQ(copy->imageValid, 0) << "the copy was regenerated";
    EXPECT_NE(copy->m_flags.id, v->m_flags.id);
    // The copy has a view object of its own; sharing one would let a change in either view alter
    // the other.
    EXPECT_NE(copy->view, v->view);
    EXPECT_EQ(copy->GetPts(0), Pt3D(150, 300, 0));
    char name[32];
    EXPECT_STREQ(copy->GetName(name, sizeof name), "Front");
}

TEST_F(AuxViewTest, UndoOfAnOptionsChangeBringsBackTheEarlierPictureAndLeavesTheViewInactive)
{
    undo = new UndoList;
    UNDO_InstallHooks();
    auto* v = frame(100, 300, 200, 200);
    v->image = picture(10).release();
    undo->InitList("Options");
    // The state is recorded before anything changes. The record must hold a picture of its own,
    // because the next line deletes the one in the view and undo still has to bring it back.
    v->Undo(6, 0);
    delete v->image;
    v->image = picture(20).release();
    v->lineMode = 20;
    undo->CloseList();
    // The view is activated after the change is recorded, so undo meets an active view and has to
    // clear both its flag and the global state.
    v->Activate(1);
    EXPECT_EQ(ENT_State().activeAuxView, v);
    undo->PerformUndo(0);
    ASSERT_NE(v->image, nullptr);
    EXPECT_EQ(v->image->pixels[0], 10);
    EXPECT_EQ(v->lineMode, 7);
    EXPECT_EQ(v->active, 0);
    EXPECT_EQ(ENT_State().activeAuxView, nullptr);
    // Redo brings back the second picture and line mode 20, so undo must have kept the state it
    // replaced.
    undo->PerformRedo(0);
    ASSERT_NE(v->image, nullptr);
    EXPECT_EQ(v->image->pixels[0], 20);
    EXPECT_EQ(v->lineMode, 20);
    // Each record frees the picture it holds exactly once (the leak and
    // double-free checks of the sanitizer builds watch this).
    delete undo;
    // The pointer is global and is cleared so that nothing later reaches the deleted list.
    undo = nullptr;
}

TEST_F(AuxViewTest, AViewIsPickedOnlyByItsCornersAndOnlyWhenItFacesTheSheet)
{
    auto* v = frame(100, 300, 200, 200);
    int asked = 0;
    static int* gAsked = nullptr;
    // The lambda captures nothing and reaches the local counter through a static pointer. The
    // assignment is separate from the declaration because a static is initialised once, and a
    // repeated run of the test would otherwise count through an old address.
    gAsked = &asked;
    ENT_Hooks().checkDefPtInBox = [](EntData* e, const SelectStruct&, double*, SelectInfoStruct*) -> short {
        ++*gAsked;
        // Answers yes only if the view offers exactly two points at that moment, which the last
        // part of the test uses with a view of four points.
        return e->GetNumDefPts() == 2 ? 1 : 0;
    };
    // Facing the sheet means a normal along z in either direction. A tilt of 0.0045, about a
    // quarter of a degree, is already too much.
    const struct {
        Pt3D normal;
        unsigned char pickPoints;
        short picked;
    } cases[] = {
        {{0, 0, 1}, 1, 1},
        {{0, 0, -1}, 1, 1},
        {{0, 0, 1}, 0, 0},
        {{0, 0.0045, 0.99999}, 1, 0},
        {{0, 1, 0}, 1, 0},
    };
    for (const auto& c : cases) {
        v->sheetNormal = c.normal;
        SelectStruct how;
        how.pickPoints = c.pickPoints;
        double dist = 0;
        EXPECT_EQ(v->EntSelect(how, &dist, nullptr), c.picked) << c.normal.y << " " << int(c.pickPoints);
    }
    // Two of the five rows get as far as the corner test: the two with a normal along z and point
    // picking on.
    EXPECT_EQ(asked, 2) << "the corners are asked only of views facing the sheet, in point picks";
    v->AssignPts(std::vector<Pt3D>(4).data(), 4);
    v->sheetNormal = Pt3D(0, 0, 1);
    SelectStruct how;
    how.pickPoints = 1;
    EXPECT_EQ(v->EntSelect(how, nullptr, nullptr), 1) << "only the two frame corners are offered";
    // The limit to two points holds during the pick alone; afterwards all four must be there
    // again.
    EXPECT_EQ(v->GetNumDefPts(), 4);
}

// A click on a view's frame, or on the name and scale written under its
// content, picks the view; a click inside it, beside it or a box over it
// does not (the box takes the view by its extents).
TEST_F(AuxViewTest, AClickOnTheFrameOrTheLabelPicksTheView)
{
    auto* v = frame(100, 300, 300, 100); // window x 100 to 300, y 700 to 900
    v->SetName("View:Top");
    AUXVIEW_DrawCalls().font = [](short, short, short) {};
    // A fixed width of 6 pixels per character makes the label's extent predictable: "View:Top" has
    // 8 characters and takes 48 pixels.
    AUXVIEW_DrawCalls().textWidth = [](const char* s) { return short(6 * std::strlen(s)); };
    // The corner test finds nothing here, so a hit has to come from the frame or the label.
    ENT_Hooks().checkDefPtInBox = [](EntData*, const SelectStruct&, double*, SelectInfoStruct*) -> short { return 0; };
    const struct {
        const char* what;
        short x, y;
        bool name, scale, click;
        short picked;
    } cases[] = {
        {"the left edge", 101, 800, false, false, true, 1},
        {"the top edge", 200, 701, false, false, true, 1},
        {"the bottom right corner", 299, 899, false, false, true, 1},
        {"inside", 200, 800, true, true, true, 0},
        {"beside it", 80, 800, false, false, true, 0},
        {"the name", 195, 892, true, false, true, 1},
        {"the scale after the name", 235, 892, true, true, true, 1},
        {"where the name would stand, with none written", 195, 888, false, false, true, 0},
        {"past the end of the name", 240, 892, true, false, true, 0},
        {"the edge in a box selection", 101, 800, false, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        v->drawName = c.name;
        v->drawScale = c.scale;
        double box[4] = {}, z = 0;
        // The click becomes a square of 4 pixels converted to sheet coordinates. Window y grows
        // downwards, so y + 2 belongs to the lower left corner of the box and y - 2 to the upper
        // right.
        sheet.WinToView(double(c.x - 2), double(c.y + 2), &box[0], &box[1], &z);
        sheet.WinToView(double(c.x + 2), double(c.y - 2), &box[2], &box[3], &z);
        SelectInfoStruct info;
        SelectClass::InitDefaultInfo(&info);
        // This flag separates a click from a box selection. The last row uses the same place as
        // the first and must pick nothing without it.
        info.clickPick = c.click ? 1 : 0;
        SelectStruct how;
        how.pickPoints = 0;
        EXPECT_EQ(v->EntSelect(how, box, &info), c.picked);
        if (c.picked == 1) {
            EXPECT_EQ(info.kind, PICK_KIND_EXTENTS);
            EXPECT_EQ(info.ent, v);
        }
    }
}

TEST_F(AuxViewTest, TheAutomaticNameFollowsTheKind)
{
    // The expected words come from the program's own text table, so the test holds in whatever
    // language is loaded.
    const std::string view = ISTR_Text(3740), detail = ISTR_Text(4023), section = ISTR_Text(4024),
                      auxiliary = ISTR_Text(4025);
    // If the table were missing, empty words could match on both sides and the comparisons would
    // prove little.
    ASSERT_FALSE(view.empty());
    const struct {
        unsigned char kind;
        std::string name;
    } cases[] = {
        {0, view + ":"},
        {3, view + ":"},
        {5, view + ":"},
        {8, view + ":"},
        {AUXVIEW_Detail, detail + " A"},
        {AUXVIEW_Section, section + " A-A"},
        {AUXVIEW_AlignedSection, section + " A-A"},
        {AUXVIEW_Auxiliary, auxiliary + " A-A"},
        {AUXVIEW_Standard, view + ":Front"},
    };
    for (const auto& c : cases) {
        auto* v = frame(0, 10, 10, 0);
        // Each view carries the name "Front", but it is expected in the result for the standard
        // kind alone. The other plain kinds end at the colon.
        std::strcpy(v->view->data.name, "Front");
        v->m_flags.SetSubType(c.kind);
        v->AutoName("A");
        char name[128];
        EXPECT_EQ(std::string(v->GetName(name, sizeof name)), c.name) << int(c.kind);
    }
    auto* v = frame(0, 10, 10, 0);
    v->m_flags.SetSubType(AUXVIEW_Section);
    // Two labels of 79 characters with a space and a hyphen make 160 characters besides the
    // leading word. That is more than the buffer of 128 used above, so the check reads the stored
    // name itself.
    const std::string label(79, 'Z');
    v->AutoName(label.c_str());
    EXPECT_EQ(std::string(v->StoredName()), section + " " + label + "-" + label) << "a long label is kept whole";
}

TEST_F(AuxViewTest, GrowingTheFrameKeepsItsCentreAndScalesTheStoredFrame)
{
    for (double scale : {1.0, 2.0}) {
        auto* v = frame(100, 300, 200, 250);
        v->frameLeft = 0, v->frameRight = 100, v->frameTop = 0, v->frameBottom = 50;
        v->Scale(scale);
        // Despite the method's name, a positive fraction enlarges the frame, by that fraction on
        // each side: a width of 100 becomes 100 + 2 * 10 = 120.
        v->ShrinkPercent(0.1);
        // The stored frame is the grown sheet frame times the scale. At scale 2 the width is 240
        // around the centre of 50, so the sides lie at -70 and 170.
        EXPECT_DOUBLE_EQ(v->frameRight - v->frameLeft, 120 * scale) << scale;
        EXPECT_DOUBLE_EQ(v->frameBottom - v->frameTop, 60 * scale) << scale;
        EXPECT_DOUBLE_EQ((v->frameLeft + v->frameRight) / 2, 50) << scale;
        EXPECT_DOUBLE_EQ((v->frameTop + v->frameBottom) / 2, 25) << scale;
        EXPECT_EQ(curview, &sheet) << "the current view is put back";
    }
}

TEST_F(AuxViewTest, ThePrintingImageIsStaleAfterARegeneration)
{
    AuxViewClass v;
    v.image = picture(1).release();
    v.imageResolution = 300;
    v.imageValid = 1;
    // An image of 300 serves a request for 150 but not one for 600. After Regen it is refused at
    // 150 too, although its resolution is unchanged.
    EXPECT_EQ(v.ImageForPrintingIsRelevant(150), 1);
    EXPECT_EQ(v.ImageForPrintingIsRelevant(600), 0);
    v.Regen();
    EXPECT_EQ(v.ImageForPrintingIsRelevant(150), 0);
}

TEST_F(AuxViewTest, TheThreeCopiesOfTheViewBeingEditedAgreeAfterEveryChange)
{
    auto* a = frame(100, 300, 200, 200);
    auto* b = frame(300, 300, 400, 200);
    // Checks that the view pointer, the edited entity and the id name the same view, with an id of
    // 0 when there is none. Code may read any one of the three, so each way of changing the view
    // has to update them together.
    auto agree = [](const char* step) {
        const EntInterfaceState& st = ENT_State();
        EXPECT_EQ(static_cast<EntData*>(st.activeAuxView), st.editedDrawingView) << step;
        EXPECT_EQ(st.activeDrawingViewId, st.activeAuxView != nullptr ? st.activeAuxView->m_flags.id : 0) << step;
    };
    a->Activate(1);
    agree("a on");
    EXPECT_EQ(ENT_State().activeAuxView, a);
    b->Activate(1);
    agree("b on");
    // Switching off a view that is not the active one must leave the active one in place.
    a->Activate(0);
    agree("a off while b is active");
    EXPECT_EQ(ENT_State().activeAuxView, b);
    VIEW_Upcalls().setActiveDrawingView(a);
    agree("set through the view upcall");
    AUXVIEW_DeActivate();
    agree("deactivated");
    EXPECT_EQ(ENT_State().activeAuxView, nullptr);
    EXPECT_EQ(a->active, 0);
    EXPECT_EQ(b->active, 0);
}

TEST_F(AuxViewTest, NewEntitiesJoinTheViewBeingEditedAndItsCurvesAreFeatures)
{
    auto* v = frame(100, 300, 200, 200);
    auto* line = new TestEntity(ENT_LINE);
    list.Insert(line);
    EXPECT_EQ(AUXVIEW_AddNewViewEntities(line), 0) << "no view being edited";
    AUXVIEW_SetActive(v);
    // The view is offered to itself while it is being edited. Accepting it would make it its own
    // content.
    EXPECT_EQ(AUXVIEW_AddNewViewEntities(v), 0) << "a view never joins a view";
    EXPECT_EQ(AUXVIEW_AddNewViewEntities(line), 1);
    EXPECT_EQ(line->m_flags.owningViewId, v->m_flags.id);
    // Being owned by the view does not make a curve a feature. The curve below differs from this
    // line by its child link from the view, and that is what counts.
    EXPECT_EQ(AUXVIEW_IsFeature(line), 0) << "placed in the view, not generated by it";
    auto* curve = new TestEntity(ENT_LINE);
    list.Insert(curve);
    curve->m_flags.owningViewId = v->m_flags.id;
    LINK_AddPCLink(v, curve, LINK_AUXVIEW_CHILD, 0, 1);
    EXPECT_EQ(AUXVIEW_IsFeature(curve), 1);
    qozList children;
    v->GetChildren(LINK_AUXVIEW_CHILD, &children);
    ASSERT_EQ(children.Count(), 1);
    curve->m_flags.deleted = 1;
    qozList live;
    v->GetChildren(LINK_AUXVIEW_CHILD, &live);
    EXPECT_EQ(live.Count(), 0) << "deleted children are left out";
}

// What a command adds while a view is edited in place is the view's: its
// undo record hands it to the view, which owns it and draws it with its
// placed content; a view flattened while it was edited takes nothing more
// and is forgotten.
TEST_F(AuxViewTest, AnEntityACommandAddsWhileAViewIsEditedIsPlacedInTheView)
{
    drawing_testing::DrawingUndoScope scope;
    auto* v = frame(100, 300, 200, 200);
    AUXVIEW_SetActive(v);
    auto* line = new TestEntity(ENT_LINE);
    list.Insert(line);
    undo->InitList("Line", 1);
    // Despite its name, this call records the new line and leaves it in place. Recording is also
    // the moment at which the line is handed to the edited view.
    EXPECT_EQ(undo->RemoveEnt(line, 0), 1);
    undo->CloseList();
    EXPECT_EQ(line->m_flags.owningViewId, v->m_flags.id);
    qozList placed;
    v->GetChildren(LINK_AUXVIEW_VIEWDEPEND, &placed);
    ASSERT_EQ(placed.Count(), 1) << "the view draws what it holds through this link";
    EXPECT_EQ(LINK_ListEntity(&placed, 0), line);
    // The call still answers 1 for a line that is already in the view, but must not add a second
    // link, or the view would list the line twice.
    EXPECT_EQ(AUXVIEW_AddNewViewEntities(line), 1);
    qozList again;
    v->GetChildren(LINK_AUXVIEW_VIEWDEPEND, &again);
    EXPECT_EQ(again.Count(), 1) << "an entity placed already is linked once";

    // The view is marked deleted while it is still the one being edited. The next recorded entity
    // must then be left out of it and the editing state cleared.
    v->m_flags.deleted = 2;
    auto* after = new TestEntity(ENT_LINE);
    list.Insert(after);
    undo->InitList("Line", 1);
    undo->RemoveEnt(after, 0);
    undo->CloseList();
    qozList kept;
    v->GetChildren(LINK_AUXVIEW_VIEWDEPEND, &kept);
    EXPECT_EQ(kept.Count(), 1) << "the deleted view took the new entity";
    EXPECT_EQ(ENT_State().activeAuxView, nullptr) << "a deleted view is no longer edited";
}

// A new entity drawn in an edited view of another scale takes that scale
// out of its pen's; at a scale of 1, outside views and for a copy its pen
// stays as it was.
TEST_F(AuxViewTest, ANewEntityTakesTheEditedViewsScaleOutOfItsPenOnly)
{
    drawing_testing::DrawingUndoScope scope;
    auto* v = frame(100, 300, 200, 200);
    struct Case {
        const char* name;
        bool edited;
        double viewScale;
        UndoFlagType options;
        float penScale;
    };
    // The expected pen scale is 3 divided by the view's scale: 3 / 2 = 1.5 and 3 / 0.5 = 6. The
    // copy keeps its 3 although its view also has a scale of 2.
    const Case cases[] = {
        {"outside views", false, 2, 0, 3.0f},
        {"a view at 1", true, 1, 0, 3.0f},
        {"a view at 2", true, 2, 0, 1.5f},
        {"a view at 0.5", true, 0.5, 0, 6.0f},
        {"a copy into a view at 2", true, 2, UNDO_RemoveCopy, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        v->Scale(c.viewScale);
        AUXVIEW_SetActive(c.edited ? v : nullptr);
        // Each case takes a new line, so a correction from one round cannot carry over into the
        // next.
        auto* line = new TestEntity(ENT_LINE);
        line->m_flags.pen.SetScale(3.0f);
        list.Insert(line);
        undo->InitList("Line", 1);
        EXPECT_EQ(undo->RemoveEnt(line, c.options), 1);
        undo->CloseList();
        EXPECT_FLOAT_EQ(line->m_flags.pen.GetScale(), c.penScale);
    }
    AUXVIEW_SetActive(nullptr);
}

// A hatch of a whole view takes the view's generated curves as its
// boundary, and only the live ones.
TEST_F(AuxViewTest, AHatchOfAWholeViewIsBoundedByTheCurvesTheViewGenerated)
{
    auto* v = frame(100, 300, 200, 200);
    auto* placed = new TestEntity(ENT_LINE);
    list.Insert(placed);
    // The placed line has the same owner id as the generated ones but no child link, so a boundary
    // gathered by owner id would wrongly include it.
    placed->m_flags.owningViewId = v->m_flags.id;
    std::vector<TestEntity*> generated;
    for (int i = 0; i < 3; ++i) {
        generated.push_back(new TestEntity(ENT_LINE));
        list.Insert(generated.back());
        generated.back()->m_flags.owningViewId = v->m_flags.id;
        LINK_AddPCLink(v, generated.back(), LINK_AUXVIEW_CHILD, 0, 1);
    }
    // The middle curve is deleted, so the result has to close the gap and keep the order: first
    // and third.
    generated[1]->m_flags.deleted = 1;
    auto* hatch = new HatchClass();
    hatch->m_flags.subType = HATCH_KindDrawingView;
    list.Insert(hatch);
    LINK_AddPCLink(v, hatch, LINK_HATCH, 0, 1);

    qozList boundary;
    ASSERT_EQ(hatch->LoadCrvList(boundary), 1);
    ASSERT_EQ(boundary.Count(), 2) << "the live generated curves, not the line placed in the view";
    EXPECT_EQ(LINK_ListEntity(&boundary, 0), generated[0]);
    EXPECT_EQ(LINK_ListEntity(&boundary, 1), generated[2]);
}

TEST_F(AuxViewTest, AnUndoActionOutsideItsRangeRecordsNothing)
{
    AuxViewClass v;
    int saved = 0;
    static int* gSaved = nullptr;
    gSaved = &saved;
    ENT_Hooks().undoSavePts = [](EntData*) { ++*gSaved; };
    // 0 and 16 lie outside the range of actions and must not reach the hook that saves the points.
    // Action 1 is inside it and calls the hook once.
    v.Undo(0, 0);
    v.Undo(16, 0);
    EXPECT_EQ(saved, 0);
    v.Undo(1, 0);
    EXPECT_EQ(saved, 1);
}

}  // namespace
