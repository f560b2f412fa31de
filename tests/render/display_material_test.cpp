// The display material entity: its record in both document forms, other
// versions and damaged records, undo through the undo list, its copies and
// the reader's kind; and the software shading under a document's lights.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/assertion.h"
#include "base/fileio.h"
#include "display/display_lights.h"
#include "display/texture_shading.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_stream.h"
#include "entities/core/test_stream.h"
#include "entities/solids/regen_fixture.h"
#include "render/display_lighting.h"
#include "render/display_material.h"
#include "render/light.h"
#include "render/render_install.h"

using entity_testing::kAllKinds;
using entity_testing::Stream;

namespace {

// Exactly forty characters, the length at which SetText cuts, so a text that fills the field
// completely is tested. The assertion below stops the build if an edit changes that length.
constexpr const char* kFortyCharacters = "A display material text of forty chars!!";
static_assert(std::char_traits<char>::length("A display material text of forty chars!!") == 40);

// A material whose every field differs from its initial value.
void build(MaterialClass& m, const char* text)
{
    // The reference stays tied to the live data, so fields can be set through it both before and
    // after SetText.
    MaterialData& d = m.EditData();
    d.firstColour = RGB8{12, 200, 255};
    d.secondColour = RGB8{1, 2, 3};
    // 3/8 is exact in binary, so the scalar can be compared with EXPECT_EQ after a round trip.
    d.scalar = 0.375f;
    d.firstPoint = Pt3D(1.5, -2.25, 3.125);
    // 0.1 and 7/3 have no finite binary form, so a text record that rounds them shows here. This
    // is why expectSame gives point coordinates a tolerance.
    d.secondPoint = Pt3D(-1e6, 0.1, 7.0 / 3.0);
    d.thirdPoint = Pt3D(0, 0, -9.5);
    d.firstFlag = 0;
    // Neither the initial 1 nor 0, so a reader that reduces a flag to 0 or 1 is caught.
    d.secondFlag = 7;
    m.SetText(text);
    d.referenceWord = 0xDEADBEEF;
}

// Points are compared within 1e-9 and everything else exactly. A coordinate that is not a number
// fails against any value, even itself.
void expectSame(const MaterialData& a, const MaterialData& b)
{
    EXPECT_EQ(a.firstColour, b.firstColour);
    EXPECT_EQ(a.secondColour, b.secondColour);
    EXPECT_EQ(a.scalar, b.scalar);
    for (const auto& [p, q] : {std::pair{a.firstPoint, b.firstPoint}, {a.secondPoint, b.secondPoint},
                               {a.thirdPoint, b.thirdPoint}}) {
        EXPECT_NEAR(p.x, q.x, 1e-9);
        EXPECT_NEAR(p.y, q.y, 1e-9);
        EXPECT_NEAR(p.z, q.z, 1e-9);
    }
    EXPECT_EQ(a.firstFlag, b.firstFlag);
    EXPECT_EQ(a.secondFlag, b.secondFlag);
    // Compares the whole array, including the bytes behind the terminator, so stale characters
    // left after a shorter text count as a difference.
    EXPECT_EQ(std::memcmp(a.text, b.text, sizeof a.text), 0);
    EXPECT_EQ(a.referenceWord, b.referenceWord);
}

// A hand-written record of the given version: a short and a double after
// the version, then a marker behind the record.
void otherVersion(Stream& s, char form, short version)
{
    // Taken before the version is written, because SetDataSize needs this position later to fill
    // in the record's size.
    const long at = FILEIO_GetDataPos(s.get(), form);
    FILEIO_write_short(s.get(), form, version);
    FILEIO_write_double(s.get(), form, 5.0);
    FILEIO_write_short(s.get(), form, 3);
    // The size is set before the marker is written, so the marker lies outside the record. A
    // reader that skips too little or too much does not find 0x5A5A next.
    FILEIO_SetDataSize(s.get(), form, at);
    FILEIO_write_short(s.get(), form, 0x5A5A);
    s.rewind();
}

} // namespace

TEST(DisplayMaterial, ANewMaterialHasTheInitialValues)
{
    MaterialClass m;
    EXPECT_EQ(m.m_flags.type, ENT_MATERIAL);
    const MaterialData& d = m.Data();
    EXPECT_EQ(d.firstColour, (RGB8{0, 0, 0}));
    EXPECT_EQ(d.scalar, 0.0f);
    // Both flags start at 1, not 0, which is why build gives them 0 and 7.
    EXPECT_EQ(d.firstFlag, 1);
    EXPECT_EQ(d.secondFlag, 1);
    EXPECT_EQ(m.Text(), "");
    EXPECT_EQ(d.referenceWord, 0u);
}

TEST(DisplayMaterial, TextsAreCutToTheirFortyCharacters)
{
    MaterialClass m;
    m.SetText("A display material text of forty chars!! and more");
    EXPECT_EQ(m.Text(), kFortyCharacters);
    m.SetText("short");
    EXPECT_EQ(m.Text(), "short");
    // "short" ends at index 5. Index 6 held the 'l' of "display" from the longer text, so this
    // shows that SetText also clears what lies behind the new terminator.
    EXPECT_EQ(m.Data().text[6], '\0');
    m.SetText(nullptr);
    EXPECT_EQ(m.Text(), "");
}

TEST(DisplayMaterial, EveryFieldComesBackInBothForms)
{
    // A full field, a partly filled one and an empty one.
    for (const char* text : {kFortyCharacters, "Brushed steel", ""}) {
        for (char form : kAllKinds) {
            // The form is a char holding a small number, so it is cast to int to print as digits
            // instead of a control character.
            SCOPED_TRACE(testing::Message() << "text \"" << text << "\" form " << int(form));
            MaterialClass written;
            build(written, text);
            Stream s;
            ASSERT_EQ(written.WriteOther(s.get(), form, 9), ENT_IO_DONE);
            FILEIO_write_short(s.get(), form, 0x5A5A);
            s.rewind();
            MaterialClass read;
            ASSERT_EQ(read.ReadOther(s.get(), form), ENT_IO_DONE);
            expectSame(read.Data(), written.Data());
            EXPECT_EQ(read.Text(), text);
            // The record ends where the writer ended it.
            EXPECT_EQ(FILEIO_read_short(s.get(), form), 0x5A5A);
        }
    }
}

TEST(DisplayMaterial, ALineBreakInTheTextEndsItInTheTextForm)
{
    MaterialClass written;
    build(written, "two\nlines");
    Stream s;
    ASSERT_EQ(written.WriteOther(s.get(), 1, 9), ENT_IO_DONE);
    s.rewind();
    MaterialClass read;
    ASSERT_EQ(read.ReadOther(s.get(), 1), ENT_IO_DONE);
    EXPECT_EQ(read.Text(), "two");
    // The word still comes back whole, so the "lines" behind the break is not taken for another
    // field's value.
    EXPECT_EQ(read.Data().referenceWord, 0xDEADBEEF);
}

TEST(DisplayMaterial, OtherVersionsAreSkippedByTheirSizeAndChangeNothing)
{
    for (short version : {short(2), short(0), short(-1), short(100)}) {
        for (char form : {char(1), char(2)}) {
            SCOPED_TRACE(testing::Message() << "version " << version << " form " << int(form));
            Stream s;
            otherVersion(s, form, version);
            MaterialClass read;
            // The target starts with values unlike the initial ones, so a skip that reset the
            // fields would be noticed as well as one that read them.
            build(read, "kept");
            const MaterialData before = read.Data();
            EXPECT_EQ(read.ReadOther(s.get(), form), ENT_IO_SKIPPED);
            expectSame(read.Data(), before);
            EXPECT_EQ(FILEIO_read_short(s.get(), form), 0x5A5A);
        }
    }
    // A stream of kind 4 is not read at all.
    Stream s;
    MaterialClass written;
    build(written, "x");
    ASSERT_EQ(written.WriteOther(s.get(), 2, 9), ENT_IO_DONE);
    s.rewind();
    MaterialClass none;
    // The record itself is a good one of form 2, so the kind alone causes the skip. The position
    // of 0 below shows that not one byte was consumed.
    EXPECT_EQ(none.ReadOther(s.get(), 4), ENT_IO_SKIPPED);
    EXPECT_EQ(FILEIO_Tell(s.get()), 0);
}

TEST(DisplayMaterial, DamagedRecordsAreRefusedAndChangeNothing)
{
    for (char form : {char(1), char(2)}) {
        MaterialClass written;
        build(written, kFortyCharacters);
        Stream s;
        ASSERT_EQ(written.WriteOther(s.get(), form, 9), ENT_IO_DONE);
        const std::string record = s.bytes();
        // Tries every even length that leaves at least two bytes off: a record of 100 or of 101
        // bytes is cut at 0, 2 and so on up to 98. Adding to cut instead of subtracting from
        // size() avoids unsigned wrap-around on an empty record.
        for (size_t cut = 0; cut + 1 < record.size(); cut += 2) {
            SCOPED_TRACE(testing::Message() << "form " << int(form) << " cut " << cut);
            Stream in;
            Stream::fill(in, record.substr(0, cut));
            MaterialClass read;
            // A cut may end as skipped or as failed, depending on where it falls; only success is
            // ruled out.
            EXPECT_NE(read.ReadOther(in.get(), form), ENT_IO_DONE);
            // Even when the cut comes after several complete fields, none of them may reach the
            // entity. The reader must therefore store nothing until the whole record has been
            // read.
            expectSame(read.Data(), MaterialClass().Data());
        }
    }
    // A point that is not a number.
    MaterialClass written;
    build(written, "nan");
    written.EditData().secondPoint.y = std::nan("");
    Stream s;
    ASSERT_EQ(written.WriteOther(s.get(), 2, 9), ENT_IO_DONE);
    s.rewind();
    MaterialClass read;
    EXPECT_EQ(read.ReadOther(s.get(), 2), ENT_IO_FAILED);
    // The written text was "nan", so an empty text here shows that the valid fields of the refused
    // record were not stored either.
    EXPECT_EQ(read.Text(), "");
}

TEST(DisplayMaterial, TheUndoBlockSwapsTheDataBothWaysAndRefusesOtherEntities)
{
    MaterialClass m;
    build(m, "before");
    MaterialData saved = MaterialClass::SaveMaterialData(m);
    m.SetText("after");
    m.EditData().scalar = 9.0f;
    // The block is passed as longs but its size is given in bytes. The call exchanges the two sets
    // of data, so saved then holds "after" and the same block can serve the opposite direction.
    ASSERT_EQ(MaterialClass::RestoreMaterialData(&m, reinterpret_cast<long*>(&saved), long(sizeof saved)), 1);
    EXPECT_EQ(m.Text(), "before");
    EXPECT_EQ(m.Data().scalar, 0.375f);
    EXPECT_EQ(std::string(saved.text), "after");

    EntData other;
    EXPECT_EQ(MaterialClass::RestoreMaterialData(&other, reinterpret_cast<long*>(&saved), long(sizeof saved)), 0);
    LightClass light;
    EXPECT_EQ(MaterialClass::RestoreMaterialData(&light, reinterpret_cast<long*>(&saved), long(sizeof saved)), 0);
    EXPECT_EQ(MaterialClass::RestoreMaterialData(&m, nullptr, long(sizeof saved)), 0);
    EXPECT_EQ(MaterialClass::RestoreMaterialData(&m, reinterpret_cast<long*>(&saved), 8), 0);
    EXPECT_EQ(MaterialClass::RestoreMaterialData(nullptr, reinterpret_cast<long*>(&saved), long(sizeof saved)), 0);
    // saved still holds "after", so if one of the refused calls had swapped data into the
    // material, its text would no longer be "before".
    EXPECT_EQ(m.Text(), "before");
}

TEST(DisplayMaterial, CopiesCarryTheData)
{
    MaterialClass m;
    build(m, kFortyCharacters);
    Matrix4 shift;
    // The matrix given to Copy must not move the material's points: thirdPoint, for one, is still
    // expected at (0, 0, -9.5) in the copy.
    shift.m[3][0] = 5;
    std::unique_ptr<EntData> copy(m.Copy(shift));
    auto* material = dynamic_cast<MaterialClass*>(copy.get());
    ASSERT_NE(material, nullptr);
    expectSame(material->Data(), m.Data());
}

TEST(DisplayMaterial, RegenerationClearsItsDueFlag)
{
    MaterialClass m;
    m.m_flags.SetRegenDue(1);
    EXPECT_EQ(m.Regen(), 1);
    EXPECT_EQ(m.m_flags.regenDue, 0);
}

TEST(DisplayMaterial, StartUpMakesTheReaderReadMaterialsAndFillsTheDefaultImage)
{
    // Filled with 7, which is neither 0 nor 255, so the checks below pass only if the installation
    // really writes the image.
    std::memset(DefaultTextureImage, 7, sizeof DefaultTextureImage);
    RENDER_InstallHooks();
    std::unique_ptr<EntData> made(ENT_MakeEntity(ENT_MATERIAL));
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<MaterialClass*>(made.get()), nullptr);
    const uint8_t* white = DefaultTextureImage + 4 * 8;
    EXPECT_EQ(DefaultTextureImage[0], 0);
    EXPECT_EQ(white[0], 255);
    EXPECT_EQ(white[3], 255);
}

namespace {

// Adds nothing to the fixture, but needs a name of its own: GoogleTest does not allow TEST and
// TEST_F in one suite.
class DisplayMaterialDocument : public solid_testing::RegenTest {};

// At namespace scope because the assertion handler is a lambda without captures and can reach only
// such a variable.
int gAssertions = 0;

} // namespace

TEST_F(DisplayMaterialDocument, UndoOfADataEditRestoresItAndRedoPutsItBack)
{
    auto* m = new MaterialClass();
    build(*m, "before");
    doc.Insert(m);
    const MaterialData before = m->Data();
    undoList.InitList("edit material");
    // Must come before the edits, since it records the data as it stands, and between InitList and
    // CloseList, so that the record belongs to this undo step.
    m->Undo(6, 0);
    m->SetText(kFortyCharacters);
    m->EditData().firstColour = RGB8{9, 9, 9};
    m->EditData().thirdPoint = Pt3D(4, 4, 4);
    undoList.CloseList();
    const MaterialData after = m->Data();

    UNDO_UndoCmd(0);
    expectSame(m->Data(), before);
    UNDO_RedoCmd(0);
    expectSame(m->Data(), after);
    EXPECT_EQ(m->Text(), kFortyCharacters);
}

TEST_F(DisplayMaterialDocument, AnUndoActionOutOfRangeIsReportedAndRecordsNothing)
{
    auto* m = new MaterialClass();
    doc.Insert(m);
    gAssertions = 0;
    QOZ_SetAssertionHandler([](const char*, unsigned, const char*) { ++gAssertions; });
    // 0 and 16 lie just outside the accepted actions, 1 to 15, and -2 checks a negative one. Each
    // must be reported once, hence the count of 3.
    for (UndoActionType action : {UndoActionType(0), UndoActionType(16), UndoActionType(-2)}) m->Undo(action, 0);
    QOZ_SetAssertionHandler(nullptr);
    EXPECT_EQ(gAssertions, 3);
    // Actions without a record of their own are no failure.
    for (UndoActionType action : {UndoActionType(4), UndoActionType(7), UndoActionType(15)}) m->Undo(action, 0);
    EXPECT_EQ(gAssertions, 3);
}

TEST_F(DisplayMaterialDocument, SoftwareShadingTakesTheDocumentsDefaultAmbientLight)
{
    // A distant light from below that a face looking up never sees: the
    // collection adds only its default ambient light, white of 0.2.
    doc.Insert(new LightClass(LIGHT_DISTANT, Pt3D(0, 0, -5), Pt3D(0, 0, 1), 0.75));
    LIGHT_SetLights(0);
    // The inserted distant light and the default ambient one.
    ASSERT_EQ(LIGHT_Qty, 2);
    const Pt3D at(0, 0, 0), up(0, 0, 1), side(1, 0, 0);
    const RGBFloat yellow{1, 1, 0};
    RGBFloat out;
    TEXTURE_CalcRGB(&at, &up, &side, &yellow, &out);
    EXPECT_NEAR(out.red, 0.208, 1e-9);
    EXPECT_NEAR(out.green, 0.208, 1e-9);
    // The surface colour has no blue, so white light gives none back.
    EXPECT_NEAR(out.blue, 0.0, 1e-9);
    // The lights are shared by the whole program, so the shading is given an empty list before
    // other tests run.
    DSP_UseLights({}, 0, false);
}

TEST(DisplayMaterial, ADocumentsEntitiesReadBackAsMaterialsInBothForms)
{
    // Has to precede the reading, which makes material entities only once their kind is installed.
    // Doing it here lets the test run on its own.
    MATERIAL_InstallKind();
    for (char form : kAllKinds) {
        SCOPED_TRACE(testing::Message() << "form " << int(form));
        EntListClass written;
        auto* first = new MaterialClass();
        build(*first, kFortyCharacters);
        auto* second = new MaterialClass();
        build(*second, "second");
        // Together with the text this tells the two materials apart, so the comparisons below also
        // check that the order of insertion is kept.
        second->EditData().referenceWord = 42;
        written.Insert(first);
        written.Insert(second);
        Stream s;
        ASSERT_EQ(ENTLIST_WriteEntities(s.get(), form, written, 9), 1);
        s.rewind();
        EntListClass read;
        ASSERT_EQ(ENTLIST_ReadEntities(s.get(), form, read), 1);
        std::vector<MaterialClass*> materials;
        for (EntListElement* e = read.GetFirst(); e != nullptr; e = e->Next())
            if (auto* m = dynamic_cast<MaterialClass*>(e->Data())) materials.push_back(m);
        // Stops the test here on a wrong count, because the lines below index both elements.
        ASSERT_EQ(materials.size(), 2u);
        expectSame(materials[0]->Data(), first->Data());
        expectSame(materials[1]->Data(), second->Data());
        EXPECT_EQ(materials[0]->m_flags.type, ENT_MATERIAL);
        // The lists are freed last, as first, second and the collected pointers all refer to
        // entities held in them.
        written.FreeList(1);
        read.FreeList(1);
    }
}
