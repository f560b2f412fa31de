// The feature parameter classes: where each accessor keeps its value, the
// blend type codes, setbacks, hole kinds and the unit-aware accessors.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "base/prefs.h"
#include "base/units.h"
#include "entities/solids/feature_params.h"

namespace {

// A blend getter that finds no record returns 0 and must not touch its outputs, so callers can
// preload defaults. The outputs here start at distinct values such as 7, 8 and 1.5, and one
// written too early would show. IsFlipEdge also answers 0 for a missing record, so its 0 does not
// tell "not flipped" from "no record".
TEST(BlendSolidRecords, GettersOfARecordNeverWrittenLeaveTheirOutputs)
{
    BlendSolidClass b;
    b.m_flags.SetSubType(235);
    long f1 = 7, f2 = 8, edge = 9;
    double v1 = 1.5, v2 = 2.5, v3 = 3.5, v4 = 4.5;
    short t = 3;
    EXPECT_EQ(b.GetEdgeProperties(12, &f1, &f2, &v1, &t), 0);
    EXPECT_EQ(b.GetLinearEdgeProperties(12, &f1, &f2, &v1, &v2, &t), 0);
    EXPECT_EQ(b.GetChamferEdgeProperties(12, &v1, &v2, &v3, &v4), 0);
    EXPECT_EQ(b.GetVariableEdgeProperties(1, &edge, &v1, &v2), 0);
    EXPECT_EQ(b.IsFlipEdge(12), 0);
    EXPECT_EQ(f1, 7);
    EXPECT_EQ(f2, 8);
    EXPECT_EQ(edge, 9);
    EXPECT_EQ(v1, 1.5);
    EXPECT_EQ(v2, 2.5);
    EXPECT_EQ(v3, 3.5);
    EXPECT_EQ(v4, 4.5);
    EXPECT_EQ(t, 3);
}

// The record list is null until the first write, so code that reads data.misc directly has to test
// it first. The setter makes both the list and the record for the id.
TEST(BlendSolidRecords, APropertyWrittenToASolidWithoutAListMakesOneFreshRecord)
{
    BlendSolidClass b;
    ASSERT_EQ(b.data.misc, nullptr);
    b.SetFlipEdge(42, 1);
    ASSERT_NE(b.data.misc, nullptr);
    ASSERT_EQ(b.MiscCount(), 1);
    const SolidMiscClass& r = b.data.misc->front();
    EXPECT_EQ(r.id, 42);
    // A fresh record's longs start at -1, not 0, and a setter leaves the ones it does not own that
    // way.
    for (int32_t l : r.longs) EXPECT_EQ(l, -1);
    EXPECT_EQ(r.flags[0], 0) << "the untouched flag";
    EXPECT_EQ(r.flags[1], 1);
    EXPECT_EQ(b.IsFlipEdge(42), 1);
}

// Three kinds of record live in one solid under ids 5, 6 and 7. They share one list and are told
// apart by id, so a later setter must not disturb an earlier record.
TEST(BlendSolidRecords, EachSetterWritesTheFieldsItsGetterReads)
{
    BlendSolidClass b;
    b.SetEdgeProperties(5, 11, 12, 0.75, 1);
    b.SetLinearEdgeProperties(6, 13, 14, 1.25, 2.25, 0);
    b.SetChamferEdgeProperties(7, 1, 2, 3, 4);
    long f1 = 0, f2 = 0;
    double a = 0, c = 0, d = 0, e = 0;
    short t = 0;
    ASSERT_EQ(b.GetEdgeProperties(5, &f1, &f2, &a, &t), 1);
    EXPECT_EQ(f1, 11);
    EXPECT_EQ(f2, 12);
    EXPECT_EQ(a, 0.75);
    EXPECT_EQ(t, 1);
    ASSERT_EQ(b.GetLinearEdgeProperties(6, &f1, &f2, &a, &c, &t), 1);
    EXPECT_EQ(f1, 13);
    EXPECT_EQ(c, 2.25);
    EXPECT_EQ(t, 0);
    ASSERT_EQ(b.GetChamferEdgeProperties(7, &a, &c, &d, &e), 1);
    // The sum 1 + 2 + 3 + 4 covers all four values at once; the check after it ties the last one
    // to its slot.
    EXPECT_EQ(a + c + d + e, 10);
    EXPECT_EQ(b.GetMiscClass(7)->values[3], 4) << "the fourth value holds the second end";

    // Variable records are looked up by the first argument, here 1, and not by the edge: edge 77
    // comes back as an output.
    BlendSolidClass v;
    v.SetVariableEdgeProperties(1, 77, 0.5, 0.25);
    long edge = 0;
    ASSERT_EQ(v.GetVariableEdgeProperties(1, &edge, &a, &c), 1);
    EXPECT_EQ(edge, 77);
    EXPECT_EQ(a, 0.5);
    EXPECT_EQ(c, 0.25);
}

// The kernel takes its input from raw slots, so moving a field in the class means moving it in
// SOLIDS_BlendData too. The method comes from options[1], the radius from values[0] and the
// chamfer setback from values[5], the slot SetSetback fills for sub-type 211.
TEST(BlendSolidRecords, TheKernelReadsTheFieldsTheClassWrote)
{
    BlendSolidClass b;
    b.m_flags.SetSubType(211);
    b.data.options[1] = 20;
    b.data.values[0] = 1.5;
    b.data.values[5] = 0.25;
    b.SetLinearEdgeProperties(9, 1, 2, 3, 4, 1);
    KernelBlendData d;
    ASSERT_TRUE(SOLIDS_BlendData(&b, &d));
    EXPECT_EQ(d.blendMethod, 20);
    EXPECT_EQ(d.radius, 1.5);
    EXPECT_EQ(d.chamferSetback, 0.25);
    ASSERT_EQ(d.records.size(), 1u);
    EXPECT_EQ(d.records[0].id, 9);
    EXPECT_EQ(d.records[0].face1, 1);
    EXPECT_EQ(d.records[0].value2, 4);
    EXPECT_EQ(d.records[0].chain, 1);
}

// One row of the table: word1, word2 and word4 go to options[0], options[1] and options[3], and
// value3 goes to values[2].
struct BlendTypeCase {
    unsigned char subType;
    short word1, word2, word4;
    double value3;
    unsigned expected;
};

// The sub-type alone does not settle the code. For 235 with all words zero it is 0xD00001, but a
// value3 of 0.5 makes it 0x500002 and a word2 of 1 makes it 0x400800. With word1 at 4, word2 no
// longer matters: 0 and 9 both give 0x000100. Combinations without a code give 0, such as 211 with
// word2 at 5.
TEST(BlendTypes, TheCodeFollowsTheSubTypeAndItsWords)
{
    const BlendTypeCase cases[] = {
        {235, 0, 0, 0, 0, 0xD00001},   {235, 0, 0, 0, 0.5, 0x500002}, {235, 0, 0, 21, 0, 0x001000},
        {235, 0, 1, 0, 0, 0x400800},   {235, 4, 0, 0, 0, 0x000100},   {235, 4, 9, 0, 0, 0x000100},
        {235, 0, 2, 0, 0, 0},          {236, 1, 0, 0, 0, 0x100008},   {236, 3, 0, 0, 0, 0x400200},
        {236, 10, 0, 0, 0, 0x100020},  {236, 4, 0, 0, 0, 0},          {222, 0, 0, 0, 0, 0x100004},
        {221, 0, 0, 0, 0, 0x100040},   {211, 0, 51, 0, 0, 0x601000},  {211, 0, 5, 0, 0, 0},
        {175, 0, 40, 0, 0, 0xE00400},  {176, 4, 30, 0, 0, 0xE00200},  {177, 0, 0, 0, 0, 0},
        {16, 0, 0, 0, 0, 0},
    };
    for (const BlendTypeCase& c : cases) {
        BlendSolidClass b;
        b.m_flags.SetSubType(c.subType);
        b.data.options[0] = c.word1, b.data.options[1] = c.word2, b.data.options[3] = c.word4;
        b.data.values[2] = c.value3;
        EXPECT_EQ(b.GetBlendType(), c.expected) << "sub-type " << int(c.subType) << " words " << c.word1 << ", "
                                                << c.word2 << ", " << c.word4;
    }
}

// The argument is a code to judge, and 0 is a code like the others: it counts as a fillet even
// though this solid is a chamfer. Only 0xFFFFFFFF makes the test use the solid's own code.
TEST(BlendTypes, PropertyTestsLookAtTheGivenCodeOnly)
{
    BlendSolidClass b;
    b.m_flags.SetSubType(211);  // 0xF00001: a chamfer
    EXPECT_EQ(b.IsChamfer(0), 0);
    EXPECT_EQ(b.IsFillet(0), 1);
    EXPECT_EQ(b.IsChamfer(0xFFFFFFFFu), 1);
    EXPECT_EQ(b.IsConst(0x100004), 1);
    EXPECT_EQ(b.IsVariable(0x400200), 1);
    EXPECT_EQ(b.IsMultiValued(0x400800), 1);
    short chamfer = 5, constant = 5;
    EXPECT_EQ(b.GetBlendType(&chamfer, &constant), 0xF00001u);
    EXPECT_EQ(chamfer, 1);
    EXPECT_EQ(constant, 1);
}

TEST(BlendSetbacks, TheConstantFilletKeepsItsSetbackInValueTwoAsAMagnitude)
{
    BlendSolidClass b;
    b.m_flags.SetSubType(235);
    b.SetSetback(-2.5);
    EXPECT_EQ(b.data.values[1], 2.5);
    double out = 0;
    EXPECT_EQ(b.GetSetback(out), 1);
    EXPECT_EQ(out, 2.5);
    EXPECT_EQ(b.HasSetback(0xFFFFFFFFu), 1);
}

// For this sub-type the setter does nothing. Every value is checked, so a setback stored in some
// other slot would be caught as well.
TEST(BlendSetbacks, AVertexBlendHasNone)
{
    BlendSolidClass b;
    b.m_flags.SetSubType(222);
    b.SetSetback(-2.5);
    for (double v : b.data.values) EXPECT_EQ(v, 0);
    double out = 7;
    EXPECT_EQ(b.GetSetback(out), 0);
    EXPECT_EQ(out, 7);
    EXPECT_EQ(b.HasSetback(0xFFFFFFFFu), 0);
}

// Chamfers use values[5] where the constant fillet uses values[1], so the slot has to be chosen
// from the blend type before reading or writing.
TEST(BlendSetbacks, TheChamfersWithASetbackKeepItInValueSix)
{
    for (short word2 : {0, 20}) {
        BlendSolidClass b;
        b.m_flags.SetSubType(211);
        b.data.options[1] = word2;
        b.SetSetback(1.25);
        EXPECT_EQ(b.data.values[5], 1.25) << word2;
    }
}

TEST(ShellAndTaperRecords, TheirFacesKeepThicknessesAndMethods)
{
    ShellSolidClass s;
    s.SetFaceProperties(3, 0.2, 1);
    double t = 0;
    short removed = 0;
    ASSERT_EQ(s.GetFaceProperties(3, &t, &removed), 1);
    EXPECT_EQ(t, 0.2);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(s.data.misc->front().values[1], 0.2) << "the second value";
    EXPECT_EQ(s.GetFaceProperties(4, &t, &removed), 0);

    TaperSolidClass taper;
    // The -1 read back below is what the fresh record already held.
    taper.SetFaceProperties(8, -1, 3.0);
    taper.SetFaceProperties(9, 6, 4.0);
    long method = 0;
    double value = 0;
    ASSERT_EQ(taper.GetFaceProperties(8, &method, &value), 1);
    EXPECT_EQ(method, -1) << "a method of -1 is not written";
    EXPECT_EQ(value, 3.0);
    ASSERT_EQ(taper.GetFaceProperties(9, &method, &value), 1);
    EXPECT_EQ(method, 6);

    // The same vector serves both calls. The second leaves 2 records and not 3, so
    // SOLIDS_FaceRecords replaces the contents instead of appending.
    std::vector<KernelFaceRecord> records;
    s.m_flags.SetSubType(230);
    ASSERT_TRUE(SOLIDS_FaceRecords(&s, &records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].value, 0.2);
    EXPECT_EQ(records[0].removed, 1);
    ASSERT_TRUE(SOLIDS_FaceRecords(&taper, &records));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].value, 4.0);
    EXPECT_EQ(records[1].method, 6);
}

TEST(HoleKinds, OutOfRangeTypesAreRefusedAndKeepTheOldValues)
{
    HoleClass h(213, 1, 2);
    EXPECT_EQ(h.SetThruType(4), 0);
    EXPECT_EQ(h.SetOptType(-1), 0);
    EXPECT_EQ(h.SetLocType(2), 0);
    EXPECT_EQ(h.GetThruType(), 1);
    EXPECT_EQ(h.GetOptType(), 2);
    EXPECT_EQ(h.GetLocType(), 0);
    EXPECT_EQ(h.SetHoleType(215), 0);
    EXPECT_EQ(h.QryType(), 213);
    EXPECT_EQ(h.IsHoleType(213), 1);

    // The constructor cannot return a refusal, so an out-of-range through type of 7 becomes 0,
    // while the valid option type 2 is kept.
    HoleClass made(212, 7, 2);
    EXPECT_EQ(made.GetThruType(), 0);
    EXPECT_EQ(made.GetOptType(), 2);
    EXPECT_EQ(made.IsThruType(0), 1);
    EXPECT_EQ(made.IsOptType(7), 0);
}

// The slots hold radii: a diameter of 10 is stored as 5 and doubled again on reading. Code that
// reads values[0] or values[3] directly gets the radius.
TEST(HoleValues, TheDiameterIsStoredHalved)
{
    HoleClass h(212);
    h.SetDiameter(10, 0);
    EXPECT_EQ(h.data.values[0], 5);
    EXPECT_EQ(h.GetDiameter(0), 10);
    h.SetBoreDiameter(6, 0);
    EXPECT_EQ(h.data.values[3], 3);
}

// Bore depth and bore angle share one slot, so the last call wins: 82 is replaced by 0.5. Call
// only the setter that fits the hole's sub-type.
TEST(HoleValues, ABoreDepthOnACountersinkOverwritesItsAngle)
{
    HoleClass h(214);
    h.SetBoreAngle(82, 0);
    h.SetBoreDepth(0.5, 0);
    EXPECT_EQ(h.GetBoreAngle(0), 0.5);
}

struct UnitCase {
    short unit;
    double perInch;
};

// A unit flag of 1 converts between the document unit and stored inches, so a depth of 25.4 mm is
// kept as 1.0. Angles are stored in degrees and exchanged in radians under the same flag, while 0
// passes the stored number through.
TEST(HoleValues, UnitAccessorsUseTheDocumentUnitAndRadians)
{
    auto saved = prefs;
    UserPrefs own;
    // The global pointer now refers to a local object, so it must be put back before the test
    // ends. The checks are EXPECT and not ASSERT, so a failure still reaches the restoring line.
    prefs = &own;
    for (const UnitCase& c : {UnitCase{UNIT_Millimeter, 25.4}, UnitCase{UNIT_Centimeter, 2.54}}) {
        own.unitGroup->UnitType = c.unit;
        HoleClass h(212);
        h.SetDepth(c.perInch, 1);
        EXPECT_NEAR(h.data.values[1], 1.0, 1e-12) << c.unit;
        EXPECT_NEAR(h.GetDepth(1), c.perInch, 1e-12);
        // Both conversions apply here: 50.8 mm is 2 inches, halved to a stored radius of 1.0.
        h.SetDiameter(2 * c.perInch, 1);
        EXPECT_NEAR(h.data.values[0], 1.0, 1e-12);
        h.SetDraftAngle(M_PI / 4, 1);
        EXPECT_NEAR(h.data.values[2], 45, 1e-12);
        EXPECT_NEAR(h.GetDraftAngle(1), M_PI / 4, 1e-12);
        EXPECT_NEAR(h.GetDraftAngle(0), 45, 1e-12);
    }
    prefs = saved;
}

TEST(HoleValues, TheKernelReadsTheHoleFields)
{
    HoleClass h(213, 3, 1);
    h.SetDiameter(4, 0);
    h.SetBoreDepth(0.75, 0);
    // The two end faces sit in unrelated fields, secondRefId and longs[0], and reach the kernel as
    // endFaceIds[0] and endFaceIds[1].
    h.data.secondRefId = 31;
    h.data.longs[0] = 32;
    SOLIDS_SetHoleLocation(&h, 17, 0.25, 0.5);
    KernelHoleData d;
    ASSERT_TRUE(SOLIDS_HoleData(&h, &d));
    EXPECT_EQ(d.subType, 213);
    EXPECT_EQ(d.radius, 2);
    EXPECT_EQ(d.boreValue, 0.75);
    EXPECT_EQ(d.thruType, 3);
    EXPECT_EQ(d.optType, 1);
    EXPECT_EQ(d.faceId, 17);
    EXPECT_EQ(d.u, 0.25);
    EXPECT_EQ(d.v, 0.5);
    EXPECT_EQ(d.endFaceIds[0], 31);
    EXPECT_EQ(d.endFaceIds[1], 32);
    // A solid that is not a hole is refused with false, so callers must test the result before
    // using the data.
    SolidClass plain;
    EXPECT_FALSE(SOLIDS_HoleData(&plain, &d));
}

}  // namespace
