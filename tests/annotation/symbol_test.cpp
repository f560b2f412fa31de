// The symbol entity: its transform by placement, extents, record in every
// stream form, copies, undo snapshot and sub-name; and the hot button's
// record, rectangle and undo snapshot.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "annotation/hot_button.h"
#include "annotation/symbol.h"
#include "annotation/symbol_library.h"
#include "annotation_fixture.h"
#include "base/fileio.h"
#include "display/view.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/links.h"
#include "entities/core/test_stream.h"
#include "entities/curves/line.h"
#include "support/log_capture.h"

namespace {

using entity_testing::Stream;

// Shared ground for the symbol and hot button tests. Entities are inserted in the list inherited
// from AnnotationTest; definition() builds what an instance shows and place() puts an instance of
// it in that list.
class SymbolTest : public AnnotationTest {
protected:
    void SetUp() override
    {
        AnnotationTest::SetUp();
        // Tests count and index definitions by name, so any remembered from elsewhere are dropped
        // before each test and again after it.
        SYMBOL_ForgetDefinitions();
    }
    void TearDown() override
    {
        // Some tests point the global undo at an UndoList on their own stack. That list is gone
        // once the test body returns, so the pointer is cleared before the rest of the teardown
        // runs.
        undo = nullptr;
        SYMBOL_ForgetDefinitions();
        AnnotationTest::TearDown();
    }
    // A definition at `base` with one line member, both in the list.
    SymbolClass* definition(const Pt3D& base, const Pt3D& a, const Pt3D& b, const char* name = "part")
    {
        SymbolClass* def = nullptr;
        // EXPECT rather than ASSERT: a fatal assertion can be used only in a function returning
        // void, and this one returns the definition.
        EXPECT_EQ(SYMBOL_NewSymbol(&def, base, name), 1);
        auto* line = new LineClass(a, b);
        list.Insert(line);
        // This link is what makes the line a member of the definition; being in the same list is
        // not enough.
        LINK_AddPCLink(line, def, LINK_SYMBOL, 0, 3);
        // Taken last, once the line is linked, so that the definition's extents include it.
        def->CalcExtents(17);
        return def;
    }
    // The number of points chooses the placement: with one, scale, angle and mirror apply about
    // it; with two, the instance is aligned along them. The scale is the same on all three axes
    // and the angle, in degrees, goes in as the rotation about Z.
    SymbolClass* place(SymbolClass* def, std::initializer_list<Pt3D> pts, double scale = 1, double angle = 0,
                       unsigned char mirror = 0)
    {
        std::vector<Pt3D> p(pts);
        SymbolClass* s = SYMBOL_CreateInstance(def, static_cast<long>(p.size()), p.data(), mirror,
                                               Pt3D(scale, scale, scale), Pt3D(0, 0, angle));
        list.Insert(s);
        // Regen works out the transform from the definition and the placement data, so it comes
        // before any test reads Info().transform.
        s->Regen();
        return s;
    }
    static void expectNear(const Pt3D& a, const Pt3D& b, const char* what)
    {
        // The tolerance absorbs the rounding of sines, cosines and matrix products; exact equality
        // would fail on a quarter turn.
        EXPECT_NEAR(a.x, b.x, 1e-9) << what;
        EXPECT_NEAR(a.y, b.y, 1e-9) << what;
        EXPECT_NEAR(a.z, b.z, 1e-9) << what;
    }
};

TEST_F(SymbolTest, TheManagersListFollowsADefinitionDeletedAndBroughtBackBetweenQuestions)
{
    SymbolClass* bolt = definition(Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(1, 0, 0), "bolt");
    definition(Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(1, 0, 0), "nut");
    char name[SYMBOL_NameSize] = {}, count[32] = {};
    ASSERT_EQ(SYMBOL_CountNames(), 2);
    ASSERT_EQ(SYMBOL_GetInfo(0, name, count), 1);
    EXPECT_STREQ(name, "bolt");
    // Deleted and brought back as undo does, the list the same list.
    bolt->SetDeleted(1);
    // Nothing tells the name list of the change, so a count cached from the first question would
    // still say 2. With bolt gone, nut moves from index 1 to index 0 and index 1 is past the end,
    // where SYMBOL_GetInfo gives 0.
    EXPECT_EQ(SYMBOL_CountNames(), 1);
    ASSERT_EQ(SYMBOL_GetInfo(0, name, count), 1);
    EXPECT_STREQ(name, "nut");
    EXPECT_EQ(SYMBOL_GetInfo(1, name, count), 0);
    bolt->SetDeleted(0);
    EXPECT_EQ(SYMBOL_CountNames(), 2);
    // Bolt returns to its old place at index 0, not to the end after nut.
    ASSERT_EQ(SYMBOL_GetInfo(0, name, count), 1);
    EXPECT_STREQ(name, "bolt");
}

TEST_F(SymbolTest, AnInstanceMapsMembersByBaseScaleMirrorAngleAndInsertionPoint)
{
    // The base is off the origin so that forgetting to subtract it shows. Member (2, 0, 0) lies
    // (1, 0, 0) from the base; scale 2 makes that (2, 0, 0), and the insertion point brings it to
    // (12, 20, 0). At 90 degrees the same offset becomes (0, 2, 0), giving (10, 22, 0).
    SymbolClass* def = definition(Pt3D(1, 0, 0), Pt3D(2, 0, 0), Pt3D(3, 0, 0));
    const Pt3D at(10, 20, 0), member(2, 0, 0);
    struct Case {
        const char* what;
        double angle;
        unsigned char mirror;
        Pt3D image;
    } cases[] = {
        {"scale 2, angle 0", 0, 0, at + Pt3D(2, 0, 0)},
        {"angle 90 turns to +Y", 90, 0, at + Pt3D(0, 2, 0)},
        {"mirror 1: a half turn about Y", 0, 1, at + Pt3D(-2, 0, 0)},
        {"mirror 2: a half turn about X", 0, 2, at + Pt3D(2, 0, 0)},
    };
    for (const Case& c : cases) {
        SymbolClass* s = place(def, {at}, 2, c.angle, c.mirror);
        // Points are row vectors, multiplied from the left, so in a product of matrices the
        // leftmost acts first.
        expectNear(member * s->Info().transform, c.image, c.what);
        // The stored inverse has to follow each change of the transform; going there and back must
        // give the member again.
        expectNear((member * s->Info().transform) * s->Info().inverse, member, c.what);
    }
    // Mirror 3 is mirror 2; a point off the X axis tells the half turns apart.
    const Pt3D off(1, 1, 1);
    SymbolClass* m2 = place(def, {at}, 1, 30, 2);
    SymbolClass* m3 = place(def, {at}, 1, 30, 3);
    expectNear(off * m2->Info().transform, off * m3->Info().transform, "mirror 3 as mirror 2");
    // Point (1, 1, 0) is (0, 1, 0) from the base. The half turn about X makes it (0, -1, 0), and
    // the 30 degree turn then gives about (0.5, -0.866). Turning first and flipping after would
    // give x = -0.5 instead, so this fixes the order of the two steps.
    expectNear(Pt3D(1, 1, 0) * m2->Info().transform, at + Pt3D(std::cos(M_PI / 6) * 0 - std::sin(M_PI / 6) * -1,
                                                              std::sin(M_PI / 6) * 0 + std::cos(M_PI / 6) * -1, 0),
               "mirror 2 flips Y before the turn");
}

TEST_F(SymbolTest, ATwoPointInstanceAlignsAlongItsPointsAndIgnoresAngleAndMirror)
{
    SymbolClass* def = definition(Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    // The points are 4 apart, yet only their direction counts: (1, 0, 0) scaled by 3 and laid
    // along +Y from (5, 5, 0) ends at (5, 8, 0). The distance does not stretch the symbol.
    SymbolClass* plain = place(def, {Pt3D(5, 5, 0), Pt3D(5, 9, 0)}, 3);
    SymbolClass* turned = place(def, {Pt3D(5, 5, 0), Pt3D(5, 9, 0)}, 3, 45, 1);
    expectNear(Pt3D(1, 0, 0) * plain->Info().transform, Pt3D(5, 8, 0), "along +Y, scaled 3");
    expectNear(Pt3D(1, 0, 0) * turned->Info().transform, Pt3D(5, 8, 0), "angle and mirror ignored");
}

TEST_F(SymbolTest, ExtentsEncloseTheTransformedMembersAndAnOrphanLeavesTheBoxAlone)
{
    SymbolClass* def = definition(Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(1, 1, 0));
    SymbolClass* s = place(def, {Pt3D(5, 5, 0)}, 2);
    // The box starts inside out because GetExtents grows the box it is given. The line from (0, 0)
    // to (1, 1), doubled and moved to (5, 5), must turn it into (5, 5) to (7, 7).
    Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
    s->GetExtents(2, &lo, &hi);
    expectNear(lo, Pt3D(5, 5, 0), "lower corner");
    expectNear(hi, Pt3D(7, 7, 0), "upper corner");

    // Without a definition: identity, and the given box unchanged.
    auto orphan = std::make_unique<SymbolClass>();
    orphan->m_flags.SetSubType(SYMBOL_KindInstance);
    const Pt3D p(3, 3, 3);
    orphan->AssignPts(&p, 1);
    // A shift is put in beforehand so that the identity found afterwards must come from Regen and
    // not from a transform that was simply left as constructed.
    orphan->Info().transform.translate(4, 4, 4);
    orphan->Regen();
    expectNear(Pt3D(1, 2, 3) * orphan->Info().transform, Pt3D(1, 2, 3), "identity");
    Pt3D a(-1, -1, -1), b(1, 1, 1);
    orphan->GetExtents(2, &a, &b);
    expectNear(a, Pt3D(-1, -1, -1), "min untouched");
    expectNear(b, Pt3D(1, 1, 1), "max untouched");
}

// However a definition came to show itself (directly or through another
// definition), its extents are taken and its instances drawn without the
// walk of the members running away.
TEST_F(SymbolTest, ADefinitionThatShowsItselfIsMeasuredAndDrawnWithoutEndlessNesting)
{
    // Draw needs a current view. This one belongs to the test, so curview is set back to null
    // before the view is destroyed.
    auto view = std::make_unique<ViewClass>();
    view->SetWinLimits(0, 0, 400, 400);
    curview = view.get();
    for (int through : {0, 1}) {
        SCOPED_TRACE(through == 0 ? "directly" : "through another definition");
        SymbolClass* a = definition(Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(1, 0, 0), through == 0 ? "self" : "a");
        // In the first round b is a itself, so an instance of a becomes a member of a. In the
        // second, a holds instances of b and b holds instances of a, a ring of two.
        SymbolClass* b = through == 0 ? a : definition(Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 1, 0), "b");
        // Two members each way, so that a walk bounded by depth alone
        // would still take for ever.
        for (int k = 0; k < 2; ++k) {
            // Each level holds two nested instances, so a walk that only limits depth doubles its
            // work at each step: 20 levels already mean over a million visits.
            SymbolClass* inB = place(a, {Pt3D(2.0 + k, 0, 0)});
            LINK_AddPCLink(inB, b, LINK_SYMBOL, 0, 3);
            if (through == 1) {
                SymbolClass* inA = place(b, {Pt3D(0, 2.0 + k, 0)});
                LINK_AddPCLink(inA, a, LINK_SYMBOL, 0, 3);
            }
        }
        testing_support::LogCapture log;
        SymbolClass* shown = place(a, {Pt3D(10, 10, 0)});
        // definition() took the extents before the ring was closed, so they are taken again now
        // that the definition contains itself.
        a->CalcExtents(17);
        Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
        shown->GetExtents(2, &lo, &hi);
        // The line from x = 0 to 1, placed at (10, 10), spans 10 to 11. The checks are
        // inequalities because the nested instances may widen the box, by an amount that depends
        // on how far the walk follows them.
        EXPECT_LE(lo.x, 10);
        EXPECT_GE(hi.x, 11) << "the members it can show are measured";
        shown->Draw(1);
        a->Draw(1);
    }
    curview = nullptr;
}

// A member that counts its draws.
long gMembersDrawn = 0;
// Draw counts instead of drawing. The count is a global because the drawing instance reaches its
// members through the definition, and the test has no hand in those calls.
class CountedLine : public LineClass {
public:
    using LineClass::LineClass;
    void Draw(short) override { ++gMembersDrawn; }
};

TEST_F(SymbolTest, AnInstanceDrawsTheMembersItsDefinitionHoldsAtEachDraw)
{
    auto view = std::make_unique<ViewClass>();
    view->SetWinLimits(0, 0, 400, 400);
    curview = view.get();
    SymbolClass* def = nullptr;
    // Built by hand rather than with definition(), which would add a plain LineClass that counts
    // nothing.
    ASSERT_EQ(SYMBOL_NewSymbol(&def, Pt3D(0, 0, 0), "part"), 1);
    auto member = [&](double y) {
        auto* line = new CountedLine(Pt3D(0, y, 0), Pt3D(1, y, 0));
        list.Insert(line);
        LINK_AddPCLink(line, def, LINK_SYMBOL, 0, 3);
        return line;
    };
    member(0);
    SymbolClass* shown = place(def, {Pt3D(5, 5, 0)});
    SymbolClass* other = place(def, {Pt3D(9, 9, 0)});
    auto drawn = [&] {
        // Reset for each round, so the result is members times instances: one member shown by two
        // instances gives 2, two members give 4.
        gMembersDrawn = 0;
        shown->Draw(1);
        other->Draw(1);
        return gMembersDrawn;
    };
    EXPECT_EQ(drawn(), 2);
    EXPECT_EQ(drawn(), 2) << "drawn again alike";
    // A member added after the instances were drawn, then taken out again.
    CountedLine* added = member(1);
    // Neither instance was regenerated after the new line was linked, so a member list remembered
    // from the earlier draws would still give 2.
    EXPECT_EQ(drawn(), 4);
    // Removing the link takes the line out of the definition while it stays in the list.
    LINK_RemoveLinks(added, 0, 0);
    EXPECT_EQ(drawn(), 2);
    curview = nullptr;
}

TEST_F(SymbolTest, RecordsRoundTripInEveryFormAndADefinitionIsParkedAgain)
{
    // The longest name that fits: the field is 80 bytes, one of them the terminator.
    const std::string name79(79, 'n');
    for (char form : entity_testing::kAllKinds) {
        for (unsigned char kind : {SYMBOL_KindDefinition, SYMBOL_KindInstance}) {
            SymbolClass s;
            s.m_flags.SetSubType(kind);
            s.SetSymbolName(name79.c_str());
            s.Info().scale = Pt3D(2, 3, 4);
            s.Info().rotation = Pt3D(0, 0, 33);
            s.Info().mirror = 2;
            s.Info().transform.translate(7, 8, 9);
            Stream st;
            ASSERT_EQ(s.WriteOther(st.get(), form, 10), ENT_IO_DONE);
            // A marker behind the record. If the reader takes too few or too many bytes, the short
            // read back is not 4321.
            FILEIO_write_short(st.get(), form, 4321);
            st.rewind();
            SymbolClass back;
            // The kind is set before reading because the record itself does not carry it, and
            // ReadOther treats definitions and instances differently.
            back.m_flags.SetSubType(kind);
            ASSERT_EQ(back.ReadOther(st.get(), form), ENT_IO_DONE) << int(form);
            EXPECT_EQ(FILEIO_read_short(st.get(), form), 4321) << "the stream stands after the record";
            EXPECT_EQ(std::string(back.SymbolName()), name79);
            expectNear(back.Info().scale, Pt3D(2, 3, 4), "scale");
            EXPECT_EQ(back.Info().rotation.z, 33);
            EXPECT_EQ(back.Info().mirror, 2);
            if (kind == SYMBOL_KindDefinition) {
                EXPECT_EQ(back.m_flags.ownerKind, SYMBOL_ParkedOwner) << "parked again";
                // Row 3 of the matrix holds the translation. The same shift by 7 in x was set on
                // both kinds before writing; an instance gets it back, a definition reads as 0.
                EXPECT_EQ(back.Info().transform.m[3][0], 0) << "a definition is never transformed";
            } else {
                EXPECT_EQ(back.Info().transform.m[3][0], 7);
            }
        }
    }
}

// A symbol record as the writer lays it out, with a name field of its own.
void writeRaw(FileStream f, char form, short version, const char* name80, bool extra)
{
    // This position is handed to FILEIO_SetDataSize after the last field, which sets the size of
    // the block so that a reader can find its end.
    const long pos = FILEIO_GetDataPos(f, form);
    FILEIO_write_short(f, form, version);
    for (int i = 0; i < 4; ++i) Pt3D(1, 1, 1).Write(f, form);
    Matrix4().Write(f, form);
    Matrix4().Write(f, form);
    FILEIO_write_string(f, form, name80, 80);
    FILEIO_write_char(f, form, 0);
    // Written before the size is set, so it counts as part of the block: a reader that does not
    // know this field must still step over it.
    if (extra) FILEIO_write_double(f, form, 99.0);
    FILEIO_SetDataSize(f, form, pos);
}

TEST_F(SymbolTest, ANameFieldWithoutTerminatorAndOtherVersionsKeepTheStreamInStep)
{
    char full[80];
    std::memset(full, 'x', sizeof full);
    for (char form : {char(1), char(2)}) {
        Stream st;
        writeRaw(st.get(), form, 1, full, true);
        // The version 7 record lies between the first one and the marker. Skipping it must move
        // the stream past its whole block, otherwise the last read does not give 4321.
        writeRaw(st.get(), form, 7, full, true);
        FILEIO_write_short(st.get(), form, 4321);
        st.rewind();
        SymbolClass a, b;
        ASSERT_EQ(a.ReadOther(st.get(), form), ENT_IO_DONE) << "a longer block is passed over to its end";
        EXPECT_EQ(std::strlen(a.SymbolName()), 79u) << "the name ends within its field";
        EXPECT_EQ(b.ReadOther(st.get(), form), ENT_IO_SKIPPED) << "another version";
        EXPECT_EQ(FILEIO_read_short(st.get(), form), 4321) << int(form);
    }
    // The clipboard's stream kind is refused without reading.
    SymbolClass c;
    EXPECT_EQ(c.ReadOther(nullptr, 4), ENT_IO_SKIPPED);
}

TEST_F(SymbolTest, ARecordCutShortFailsAndLeavesTheSymbolAsItWas)
{
    SymbolClass s;
    s.SetSymbolName("whole");
    Stream st;
    ASSERT_EQ(s.WriteOther(st.get(), 2, 10), ENT_IO_DONE);
    const std::string image = st.bytes();
    // The last cut drops just two bytes, so almost the whole record has been read when the failure
    // shows. The name must still be "before", which means the values may be taken over only once
    // the complete record is in.
    for (size_t cut : {size_t(6), size_t(40), image.size() - 2}) {
        Stream part;
        Stream::fill(part, image.substr(0, cut));
        SymbolClass back;
        back.SetSymbolName("before");
        EXPECT_EQ(back.ReadOther(part.get(), 2), ENT_IO_FAILED) << cut;
        EXPECT_STREQ(back.SymbolName(), "before") << cut;
    }
}

TEST_F(SymbolTest, NoCopyOfADefinitionNorOfAnySymbolIntoTheClipboard)
{
    SymbolClass* def = definition(Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    SymbolClass* s = place(def, {Pt3D(1, 1, 0)}, 2);
    EXPECT_EQ(def->Copy(Matrix4()), nullptr);
    EntListClass* saved = thelist;
    // Copy judges by the current list, so pointing thelist at the clipboard is enough to make it
    // refuse an instance it copies otherwise.
    thelist = ENT_State().clipboard.get();
    EXPECT_EQ(s->Copy(Matrix4()), nullptr);
    thelist = saved;

    Matrix4 move;
    move.translate(0, 5, 0);
    std::unique_ptr<EntData> copy(s->Copy(move));
    ASSERT_NE(copy, nullptr);
    auto* c = static_cast<SymbolClass*>(copy.get());
    EXPECT_EQ(SYMBOL_DefinitionOf(c), def);
    expectNear(c->GetPts(0), Pt3D(1, 6, 0), "moved point");
    // Scale 2 and insertion at (1, 1) take (1, 0, 0) to (3, 1, 0); the move by 5 in y comes after,
    // giving (3, 6, 0). With the move applied first, the 5 would be doubled too.
    expectNear(Pt3D(1, 0, 0) * c->Info().transform, Pt3D(3, 6, 0), "transform then the move");
    // The copy counts as an instance through its link to the definition, although it was not
    // inserted in the list.
    EXPECT_EQ(SYMBOL_CountInstances(def), 2);
    // The copy is freed when this test ends, so its link to the definition is taken off while both
    // still exist.
    LINK_RemoveLinks(c, 0, 0);
}

TEST_F(SymbolTest, UndoActionSixRestoresSymbolDataAndPointsAndBadActionsRecordNothing)
{
    UNDO_InstallHooks();
    UndoList history;
    undo = &history;
    SymbolClass* def = definition(Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    SymbolClass* s = place(def, {Pt3D(1, 1, 0)}, 2, 10);
    history.InitList("change", 1);
    // The snapshot has to be taken between InitList and CloseList and before the changes, since it
    // stores the state it finds.
    s->Undo(UNDO_MISC_DATA, 0);
    history.CloseList();
    s->Scale(5);
    s->Angle(80);
    s->SetPts(0, Pt3D(9, 9, 9));
    s->SetSymbolName("other");
    history.PerformUndo(0);
    EXPECT_EQ(s->Scale(), 2);
    EXPECT_EQ(s->Angle(), 10);
    expectNear(s->GetPts(0), Pt3D(1, 1, 0), "points restored too");
    EXPECT_STREQ(s->SymbolName(), "part");

    const long before = history.UndoCount();
    history.InitList("nothing", 1);
    // Valid actions run from 1 to 15, so 0 and 16 are the nearest values outside. With nothing
    // recorded, CloseList gives 0 and the undo count stays as it was.
    for (UndoActionType bad : {UndoActionType(0), UndoActionType(16), UndoActionType(-3)}) s->Undo(bad, 0);
    EXPECT_EQ(history.CloseList(), 0) << "an empty command is dropped";
    EXPECT_EQ(history.UndoCount(), before);
    history.Clear();
}

TEST_F(SymbolTest, TheSubNameIsBoundedByTheCallersBufferWhateverTheNameLength)
{
    SymbolClass* def = definition(Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(1, 0, 0), std::string(79, 'q').c_str());
    SymbolClass* s = place(def, {Pt3D(0, 0, 0)});
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    // A length of 10 leaves room for 9 characters and the terminator, bytes 0 to 9; byte 10 must
    // keep its '#'.
    EXPECT_EQ(s->GetSubName(buffer, 10, 1), buffer);
    EXPECT_EQ(std::strlen(buffer), 9u);
    EXPECT_EQ(buffer[10], '#') << "nothing written past the length";
    // With a null buffer the length is not applied and the whole name comes back. It is copied
    // into a string at once, so the test does not depend on how long the returned text lasts.
    const std::string whole = s->GetSubName(nullptr, 0, 1);
    EXPECT_EQ(whole, std::string(79, 'q') + "_" + std::to_string(s->m_flags.id));
}

TEST_F(SymbolTest, HotButtonRecordsRoundTripAndFixedTextsEndWithinTheirFields)
{
    for (char form : entity_testing::kAllKinds) {
        HotButtonClass b;
        b.SetLabel("Next");
        // The layer field is 32 bytes, so a name of 40 letters is cut to 31 and a terminator.
        b.SetLayerName(std::string(40, 'L').c_str());
        b.Data().width = 77;
        // The top bit is set as well, so that a reader or writer that loses the high end of the
        // 32-bit value, or masks it to the named actions, is noticed.
        b.Data().actions = HOTBTN_NextLayer | HOTBTN_ZoomExtents | 0x80000000u;
        b.Data().view = 3;
        Stream st;
        ASSERT_EQ(b.WriteOther(st.get(), form, 10), ENT_IO_DONE);
        FILEIO_write_short(st.get(), form, 4321);
        st.rewind();
        HotButtonClass back;
        ASSERT_EQ(back.ReadOther(st.get(), form), ENT_IO_DONE) << int(form);
        EXPECT_EQ(FILEIO_read_short(st.get(), form), 4321);
        EXPECT_STREQ(back.Data().label, "Next");
        EXPECT_EQ(std::string(back.Data().layer), std::string(31, 'L'));
        EXPECT_EQ(back.Data().width, 77);
        EXPECT_EQ(back.Data().actions, b.Data().actions);
        EXPECT_EQ(back.Data().view, 3);
    }
    // 32 bytes without a terminator in a record written by hand.
    Stream st;
    const long pos = FILEIO_GetDataPos(st.get(), 2);
    FILEIO_write_short(st.get(), 2, 1);
    char full[32];
    std::memset(full, 'z', sizeof full);
    // All 32 bytes are letters, so a reader that copied the field as it stands would leave a text
    // with no end. The last byte has to give way to the terminator, leaving 31.
    FILEIO_write_string(st.get(), 2, full, 32);
    FILEIO_write_short(st.get(), 2, 0);
    FILEIO_write_long(st.get(), 2, 0);
    FILEIO_write_short(st.get(), 2, 0);
    FILEIO_write_string(st.get(), 2, full, 32);
    FILEIO_SetDataSize(st.get(), 2, pos);
    st.rewind();
    HotButtonClass back;
    ASSERT_EQ(back.ReadOther(st.get(), 2), ENT_IO_DONE);
    EXPECT_EQ(std::strlen(back.Data().label), 31u);
    EXPECT_EQ(std::strlen(back.Data().layer), 31u);
}

TEST_F(SymbolTest, HotButtonUndoSnapshotRestoresItsDataAndPoint)
{
    UNDO_InstallHooks();
    UndoList history;
    undo = &history;
    const Pt3D p(1, 2, 3);
    auto* b = new HotButtonClass(&p);
    list.Insert(b);
    b->Data().actions = HOTBTN_PreviousLayer;
    history.InitList("edit", 1);
    b->Undo(UNDO_MISC_DATA, 0);
    history.CloseList();
    b->SetLabel("changed");
    b->Data().actions = 0;
    b->SetPts(0, Pt3D(0, 0, 0));
    history.PerformUndo(0);
    // "HOT" is the label a new button starts with; the test does not set it before the snapshot.
    EXPECT_STREQ(b->Data().label, "HOT");
    EXPECT_EQ(b->Data().actions, HOTBTN_PreviousLayer);
    // The point was moved to the origin after the snapshot, so this shows that the button's
    // snapshot covers its points as well as its data.
    expectNear(b->GetPts(0), p, "point");
    history.Clear();
}

}  // namespace
