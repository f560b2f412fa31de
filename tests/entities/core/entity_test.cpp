// The entity base: storage of points, names and part ids, the base virtual
// operations, the entity header in both forms at every level, and generic
// entities.
#include "entities/core/entity.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/assertion.h"
#include "base/safe_memory.h"
#include "base/upcalls.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_memory.h"
#include "entity_test_support.h"

using namespace entity_testing;

namespace {

// These tests drive the EntData base through the small TestEntity and TestCurve kinds, on
// process-wide state that the fixture resets before and after each test. Storage tests assign
// points, names and part ids and read them back, some under an allocator that fails on purpose.
// Header tests write an entity to an in-memory Stream, rewind it and read it into a newly built
// entity, for the file kinds in kAllKinds and the levels in kHeaderLevels. A test that installs a
// handler, allocator or upcall has to take it out again itself, as later tests run in the same
// process.
class EntDataTest : public EntityTest {};

const Pt3D kThree[] = {Pt3D(1, 2, 3), Pt3D(4, 5, 6), Pt3D(7, 8, 9)};

TEST_F(EntDataTest, NewEntityTakesFreshIdAndTheInterfaceState)
{
    // The fixture's reset deletes globals and nulls it, so the test hands the object over and does
    // not free it.
    globals = new GlobalClass();
    ENT_State().activeDrawingViewId = 77;
    // The counter and the view id must be set before the entity is built, as the constructor takes
    // both. The entity gets the counter's present value, 10, not the one after it.
    CurId = 10;
    TestEntity e;
    EXPECT_EQ(e.m_flags.id, 10);
    EXPECT_EQ(e.m_flags.owningViewId, 77);
    EXPECT_DOUBLE_EQ(e.m_creationBuild, ModelingVersion);
    EXPECT_EQ(e.GetNumDefPts(), 0);
    EXPECT_EQ(e.AccessPts(0), nullptr);
    EXPECT_EQ(e.getCursor(), 20);
    EXPECT_TRUE(e.Is3D());
}

TEST_F(EntDataTest, CopyConstructionIsAFailedCheckThatStillGivesANewId)
{
    std::vector<std::string> failed;
    // The handler lambda captures nothing, so it reaches the local vector through this static
    // pointer, which a lambda may name without a capture.
    static std::vector<std::string>* sink;
    sink = &failed;
    QOZ_SetAssertionHandler([](const char*, unsigned, const char* expression) { sink->push_back(expression); });
    TestEntity a;
    TestEntity b(a);
    // The handler goes before the first ASSERT, which may leave the test early. Left in place, it
    // would later push into a vector that no longer exists.
    QOZ_SetAssertionHandler(nullptr);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0], "0");
    EXPECT_NE(a.m_flags.id, b.m_flags.id);
}

TEST_F(EntDataTest, PointAccessOutOfRangeGivesTheOriginAndLogs)
{
    TestEntity e;
    EXPECT_EQ(e.GetPts(3), Pt3D());
    EXPECT_TRUE(m_logged.empty()) << "no points: no message";

    e.AssignPts(kThree, 3);
    EXPECT_EQ(e.GetPts(1), Pt3D(4, 5, 6));
    EXPECT_EQ(e.GetPts(-1), Pt3D());
    EXPECT_TRUE(loggedContains(" index < 0 "));
    EXPECT_TRUE(loggedContains("Dangerous Memory Access.  Please notify Development"));
    EXPECT_EQ(e.GetPts(3), Pt3D());
    EXPECT_TRUE(loggedContains(" index > NumDefPts "));
    // AccessPts treats its two bad ranges differently. With three points, index 5 gives null,
    // while a negative index such as -99 gives the first point, so a null test alone does not
    // catch a negative index.
    EXPECT_EQ(e.AccessPts(5), nullptr);
    EXPECT_EQ(e.AccessPts(-99), e.AccessPts(0));
    EXPECT_EQ(e.AccessPts(2)->z, 9);

    // A write through the out-of-range reference reaches no later read.
    e.RefPts(9) = Pt3D(5, 5, 5);
    EXPECT_EQ(e.RefPts(10), Pt3D());
    // The entity has three points, so index 7 lies past the end. The valid write to point 0 that
    // follows must still work.
    e.SetPts(7, Pt3D(1, 1, 1));
    e.SetPts(0, Pt3D(0, 0, 1));
    EXPECT_EQ(e.GetPts(0), Pt3D(0, 0, 1));
}

TEST_F(EntDataTest, AssignPointsReusesALargeEnoughArray)
{
    TestEntity e;
    std::vector<Pt3D> ten(10, Pt3D(1, 1, 1));
    e.AssignPts(ten.data(), 10);
    const Pt3D* array = e.AccessPts(0);
    // A null source is accepted and still sets the count. 4 points fit in the array of 10, so the
    // address stays the same, and a pointer taken before the call still points at the entity's
    // array.
    e.AssignPts(nullptr, 4);
    EXPECT_EQ(e.AccessPts(0), array);
    EXPECT_EQ(e.GetNumDefPts(), 4);
    e.AssignPts(nullptr, 6);
    EXPECT_EQ(e.GetNumDefPts(), 6);
    // A count of 0 gives the array up, unlike the smaller counts above, which keep it.
    e.AssignPts(nullptr, 0);
    EXPECT_FALSE(e.AllocatedPts());

    e.AssignDPts(kThree, 1, 3);
    EXPECT_EQ(e.NumDisplayPts(), 3);
    EXPECT_EQ(e.DisplayPtKind(), 1);
    EXPECT_FLOAT_EQ(e.DisplayPts()[2].y, 8.0f);
    // A count of 0 drops the display points but ignores the kind passed with it: the kind stays 1
    // and does not become 2.
    e.AssignDPts(nullptr, 2, 0);
    EXPECT_EQ(e.NumDisplayPts(), 0);
    EXPECT_EQ(e.DisplayPtKind(), 1);
}

// Whether `p` lies in the block operator new gave `e`.
bool inBlockOf(const EntData* e, const void* p, std::size_t objectBytes)
{
    // The object's own bytes are left out, so a pointer to a member does not count as room; the
    // end is exclusive. objectBytes must be the size of the real class, since e is only a base
    // pointer and sizeof(EntData) could be too small.
    const auto* from = reinterpret_cast<const unsigned char*>(e);
    const auto* at = static_cast<const unsigned char*>(p);
    return at >= from + objectBytes && at < from + ENT_BlockBytes(objectBytes);
}

TEST_F(EntDataTest, PointsThatFitTheRoomBehindANewEntityLieInItsBlockAndLargerOnesOnTheHeap)
{
    auto e = std::make_unique<TestEntity>();
    const std::size_t bytes = sizeof(TestEntity);
    // The room is what the block holds beyond the object, in whole points; the division drops a
    // remainder too small for one more.
    const std::size_t room = (ENT_BlockBytes(bytes) - bytes) / sizeof(Pt3D);
    ASSERT_GE(room, 1u) << "the test entity's block has no room to test";
    struct Step {
        const char* what;
        long count;
        bool inBlock;
    };
    // The steps run in order on one entity and depend on each other. One point lies outside the
    // block in the third step only because the heap array of the second is still held. The step
    // with no points releases that array, which lets the last step use the room again.
    const Step steps[] = {
        {"within the room", 1, true},
        {"more than the room", static_cast<long>(room) + 2, false},
        {"fewer again, the heap array kept", 1, false},
        {"none", 0, false},
        {"within the room again", static_cast<long>(room), true},
    };
    std::vector<Pt3D> points;
    // Each point differs from the others in all but the order of its pattern, point 2 being (2, 4,
    // 6), so a shifted or stale copy shows up in the comparison below.
    for (long i = 0; i < static_cast<long>(room) + 2; ++i) points.emplace_back(i, 2 * i, 3 * i);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        e->AssignPts(step.count > 0 ? points.data() : nullptr, step.count);
        ASSERT_EQ(e->GetNumDefPts(), step.count);
        if (step.count == 0) {
            EXPECT_FALSE(e->AllocatedPts());
            continue;
        }
        EXPECT_EQ(inBlockOf(e.get(), e->ReadPts(), bytes), step.inBlock);
        for (long i = 0; i < step.count; ++i) EXPECT_EQ(e->GetPts(i), points[static_cast<size_t>(i)]);
    }
    // Points lent for a while and given back stay the entity's own, freed
    // with it (a heap free of the room would end the program).
    Pt3D* own = e->AccessPts(0);
    e->SetPts(points.data(), 2);
    // The vector owns the lent array, so the entity must have its own array back before reset()
    // destroys it. The count is room again, as in the last step.
    e->SetPts(own, static_cast<long>(room));
    EXPECT_TRUE(inBlockOf(e.get(), e->ReadPts(), bytes));
    e.reset();
    // An entity made elsewhere (here on the stack) has no room.
    TestEntity local;
    local.AssignPts(kThree, 1);
    EXPECT_FALSE(inBlockOf(&local, local.ReadPts(), sizeof local));
    EXPECT_EQ(local.GetPts(0), kThree[0]);
}

TEST_F(EntDataTest, PointsInTheRoomNeedNoHeap)
{
    SafeAllocator failing;
    failing.allocate = [](std::size_t) -> void* { return nullptr; };
    failing.reallocate = [](void*, std::size_t) -> void* { return nullptr; };
    auto e = std::make_unique<TestEntity>();
    // The entity is created first, so only AssignPts runs under the failing allocator. The test
    // rests on one point fitting the room, which the test before this one asserts.
    SafeSetAllocator(failing);
    e->AssignPts(kThree, 1);
    SafeSetAllocator(SafeAllocator{});
    SafeResetMemoryState();
    ASSERT_EQ(e->GetNumDefPts(), 1);
    EXPECT_EQ(e->GetPts(0), kThree[0]);
    if (globals != nullptr) globals->errorCode = 0;
}

TEST_F(EntDataTest, FailedAllocationsLeaveNothingAllocated)
{
    SafeAllocator failing;
    failing.allocate = [](std::size_t) -> void* { return nullptr; };
    failing.reallocate = [](void*, std::size_t) -> void* { return nullptr; };
    TestEntity e;
    // One record is stored while memory can still be had, so that the failed addition of id 2
    // below can be seen to leave it alone: the count stays 1, neither 0 nor 2.
    e.AddSelectPId(1, 1);
    SafeSetAllocator(failing);
    e.AssignPts(kThree, 3);
    e.AllocateMiscData(10);
    e.AddSelectPId(2, 1);
    const char* name = e.SetName("wall");
    // The allocator is shared by the whole process, so it is put back before anything is checked.
    // The results were kept in e and name for that reason.
    SafeSetAllocator(SafeAllocator{});
    SafeResetMemoryState();
    EXPECT_EQ(e.GetNumDefPts(), 0);
    EXPECT_EQ(e.MiscDataSize(), 0);
    EXPECT_EQ(e.SelectPIdCount(), 1) << "the records stay as they were";
    EXPECT_EQ(name, nullptr);
    if (globals != nullptr) globals->errorCode = 0;
}

TEST_F(EntDataTest, NamesIgnoreEmptyAndBlankAndFallBackToTheTypeName)
{
    SS = makeStrings();
    TestEntity e(ENT_POINT, 0);
    e.SetId(12);
    EXPECT_EQ(e.SetName(""), nullptr);
    EXPECT_EQ(e.SetName(" "), nullptr);
    char buffer[32];
    // Both SetName calls above were refused, so the type name stands in. Entry 3642 of the test
    // table holds "#3642", and the id 12 follows after an underscore.
    EXPECT_STREQ(e.GetName(buffer, 32), "#3642_12");
    // With a null buffer the name comes back in storage the caller does not supply.
    EXPECT_STREQ(e.GetName(nullptr, 0), "#3642_12");
    ASSERT_NE(e.SetName("Bracket"), nullptr);
    EXPECT_STREQ(e.GetName(buffer, 32), "Bracket");
    // The size counts the terminator, so 4 leaves room for three letters and "Bracket" is cut to
    // "Bra".
    EXPECT_STREQ(e.GetName(buffer, 4), "Bra");
    EXPECT_STREQ(e.GetName(nullptr, 0), "Bracket");
    EXPECT_STREQ(e.GetPartName(buffer, 32), "Bracket");
}

TEST_F(EntDataTest, SelectedPartIdsHaveNoDuplicatesAndFreeWhenEmpty)
{
    TestEntity e;
    e.AddSelectPId(7, 1);
    e.AddSelectPId(7, 1);
    EXPECT_EQ(e.SelectPIdCount(), 1);
    // A record is known by both its numbers: (7, 2) is new although id 7 is present, whereas the
    // second (7, 1) was dropped.
    e.AddSelectPId(7, 2);
    e.AddSelectPId(8, 1);
    // The records are now (7, 1), (7, 2), (8, 1). Taking out the middle one closes the gap and
    // keeps the order, so id 8 moves to index 1.
    e.RemoveSelectPId(7, 2);
    ASSERT_EQ(e.SelectPIdCount(), 2);
    EXPECT_EQ(e.SelectPIds()[1].id, 8);
    e.RemoveSelectPId(7, 1);
    e.RemoveSelectPId(8, 1);
    EXPECT_EQ(e.SelectPIdCount(), 0);
    // Removing the last record also releases the array, so callers get null here and must go by
    // the count.
    EXPECT_EQ(e.SelectPIds(), nullptr);
    const long ids[] = {3, 4};
    // This sets a whole list in one call, each id paired with the same second value; a count of 0
    // clears it.
    e.SetSelectPIds(2, ids, 1);
    EXPECT_EQ(e.SelectPIds()[1].id, 4);
    e.SetSelectPIds(0, ids, 1);
    EXPECT_EQ(e.SelectPIdCount(), 0);
}

TEST_F(EntDataTest, ModifyMovesPickedPointsOrTransformsAll)
{
    Matrix4 move;
    move.translate(1, 0, 0);
    TestEntity e;
    e.AssignPts(kThree, 3);
    e.AddSelectPId(1, 1);
    e.AddSelectPId(9, 1);  // not a point: passed over
    // In this mode part ids serve as zero-based point indexes. Id 1 moves the second point from
    // (4, 5, 6) to (5, 5, 6) and point 0 stays; id 9 is beyond the three points.
    e.Modify(1, move, nullptr);
    EXPECT_EQ(e.GetPts(0), Pt3D(1, 2, 3));
    EXPECT_EQ(e.GetPts(1), Pt3D(5, 5, 6));

    TestEntity all;
    all.AssignPts(kThree, 3);
    all.Modify(3, move, nullptr);  // no part ids: taken as 2
    EXPECT_EQ(all.GetPts(2), Pt3D(8, 8, 9));
}

TEST_F(EntDataTest, ResolutionFollowsTheTypeTable)
{
    struct Case {
        EntType type;
        unsigned char level;
        short density;
    };
    // The same level means a different density for each type: level 4 gives 100 for a circle but
    // 300 for a spline.
    const Case cases[] = {{ENT_CIRCLE, 4, 100}, {ENT_LINE, 5, 2}, {ENT_POINT, 2, 0}, {ENT_SPLINE, 4, 300},
                          {ENT_SOLID, 1, 4},    {ENT_TEXT, 5, 15}, {ENT_ELLIPSE, 3, 55}};
    for (const Case& c : cases) {
        TestEntity e(c.type);
        e.SetResolution(c.level);
        EXPECT_EQ(e.GetResolution(), c.density) << "type " << c.type;
    }
    TestEntity e(ENT_CIRCLE);
    // A level too high is stored as 2, while 0 is stored as given.
    e.SetResolution(9);
    EXPECT_EQ(e.m_flags.resolution, 2);
    e.SetResolution(0);
    EXPECT_EQ(e.m_flags.resolution, 0);
    // Writing the field directly goes round the setter's range check, as a value from elsewhere
    // might. The getter must then answer 0 for the unknown level.
    e.m_flags.resolution = 7;
    EXPECT_EQ(e.GetResolution(), 0);
}

TEST_F(EntDataTest, CheckFlagsAndColourFollowTheLayer)
{
    LayerClass layers;
    const uint16_t hidden = layers.AddLayerUser("Hidden", 0, 0);
    layers.SetLayerBit(hidden, 0, LAYER_Visible);
    const uint16_t blue = layers.AddLayerUser("Blue", 0, 0);
    layers.SetColor(blue, (RGB8{0, 0, 200}));
    layerlist = &layers;
    TestEntity e;
    e.m_flags.pen.SetRGB((RGB8{1, 2, 3}));
    EXPECT_TRUE(e.CheckFlags());
    e.ChangeLayer(hidden, nullptr);
    EXPECT_FALSE(e.CheckFlags());
    // ChangeLayer returns the layer the entity was on before, here the hidden one.
    EXPECT_EQ(e.ChangeLayer(blue, nullptr), hidden);
    // While the layer list is set, the blue layer's colour wins over the pen's own (1, 2, 3).
    EXPECT_EQ(e.Color(), (RGB8{0, 0, 200}));
    e.m_flags.ownerKind = 2;
    EXPECT_FALSE(e.CheckFlags());
    e.m_flags.ownerKind = 0;
    // The owner kind is put back to 0 first, so that the deleted mark alone makes this check fail.
    e.m_flags.deleted = 2;
    EXPECT_FALSE(e.CheckFlags());

    // Without a layer list the pen's colour counts again. It is still (1, 2, 3), which is why the
    // next Color call sets no new colour and keeps style 2.
    layerlist = nullptr;
    e.m_flags.pen.SetPenStyleId(2);
    e.Color(1, 2, 3);
    EXPECT_EQ(e.m_flags.pen.GetPenStyle(), 2) << "the same colour keeps the style";
    // 0x101 is 257, whose low byte is 1, so this is again the same colour.
    e.Color(0x101, 2, 3);
    EXPECT_EQ(e.Color(), (RGB8{1, 2, 3})) << "the low byte of each component";
    // A colour that really differs sets the pen style back to 0.
    e.Color((RGB8{5, 5, 5}));
    EXPECT_EQ(e.m_flags.pen.GetPenStyle(), 0);

    // The pen's scale ends as the second argument over the first, 3.0 / 2.0 = 1.5.
    EXPECT_EQ(e.ApplyInverseScale(2.0, 3.0), 0);
    EXPECT_FLOAT_EQ(e.m_flags.pen.GetScale(), 1.5f);
}

TEST_F(EntDataTest, ClassTypeGroupsTheCurves)
{
    for (EntType t : {ENT_LINE, ENT_CIRCLE, ENT_CONIC, ENT_SPLINE, ENT_ELLIPSE, ENT_KERNEL_CURVE, ENT_BSPLINE})
        EXPECT_EQ(TestEntity(t).ClassType(), 1);
    // Kinds outside the curve group answer with their own type. The shared value 1 matters to the
    // header, where it decides whether curve extras are written.
    EXPECT_EQ(TestEntity(ENT_POINT).ClassType(), ENT_POINT);
    EXPECT_EQ(TestEntity(ENT_POLYGON).ClassType(), ENT_POLYGON);
}

// The entity header by file level: the version written and which optional
// fields travel.
struct HeaderCase {
    // The file level passed to the writer. Level -1 gives the same version and fields as level 9.
    short level;
    short version;
    // Whether the value of WriteOtherCurve is in the file, which needs version 3 or more.
    bool curveExtras;
    // Whether the transparency byte is in the file, from version 4.
    bool transparent;
    // Whether the creation build is in the file, from version 6.
    bool build;
};
// Several levels share a version: 0 and 1 give 2, 2 and 5 give 3, 6 to 8 give 4, and 9 gives 6.
// The levels on both sides of each change are listed, so a moved boundary fails a row.
constexpr HeaderCase kHeaderLevels[] = {
    {0, 2, false, false, false}, {1, 2, false, false, false}, {2, 3, true, false, false},
    {5, 3, true, false, false},  {6, 4, true, true, false},   {7, 4, true, true, false},
    {8, 4, true, true, false},   {9, 6, true, true, true},    {-1, 6, true, true, true},
};

TEST_F(EntDataTest, HeaderRoundTripsAtEveryLevelInBothForms)
{
    // This build stands in when the header carries none. The written entity has 85.25, so a read
    // value of 80.5 shows the fallback. Both numbers are exact as floats and survive being stored
    // as one.
    ENT_State().fileBuild = 80.5;
    for (char kind : kAllKinds) {
        for (const HeaderCase& c : kHeaderLevels) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " level " << c.level);
            EXPECT_EQ(EntData::HeaderVersionForLevel(c.level), c.version);
            TestCurve written;
            written.AssignPts(kThree, 3);
            written.AllocateMiscData(5);
            // The data holds a zero as its second byte, so it is copied and compared by length; a
            // string function would stop there.
            std::memcpy(written.MiscData(), "\x01\x00\xff\x7f\x80", 5);
            written.SetName("Edge 1");
            written.curveValue = 321;
            written.m_transparent = 1;
            written.m_creationBuild = 85.25;
            written.SetId(4242);
            written.m_flags.pen.SetPenStyleId(2);
            Stream s;
            EXPECT_EQ(written.WriteHeader(s.get(), kind, c.level), ENT_IO_DONE);
            // A marker behind the header. If the read below takes one field too many or too few,
            // the next short is not 99.
            FILEIO_write_short(s.get(), kind, 99);
            s.rewind();
            // The version is the first field. Reading it moves the stream on, so it is rewound
            // before the full read.
            EXPECT_EQ(FILEIO_read_short(s.get(), kind), c.version);
            s.rewind();

            TestCurve read;
            ASSERT_EQ(read.ReadHeader(s.get(), kind), ENT_IO_DONE);
            EXPECT_EQ(FILEIO_read_short(s.get(), kind), 99) << "the reader stops where the writer did";
            EXPECT_EQ(read.m_flags.id, 4242);
            ASSERT_EQ(read.GetNumDefPts(), 3);
            EXPECT_EQ(read.GetPts(2), Pt3D(7, 8, 9));
            ASSERT_EQ(read.MiscDataSize(), 5);
            EXPECT_EQ(std::memcmp(read.MiscData(), "\x01\x00\xff\x7f\x80", 5), 0);
            EXPECT_STREQ(read.StoredName(), "Edge 1");
            // A field that did not travel keeps the value of a newly built curve, here 0.
            EXPECT_EQ(read.curveValue, c.curveExtras ? 321 : 0);
            EXPECT_EQ(read.m_transparent, c.transparent ? 1 : 0);
            EXPECT_FLOAT_EQ(static_cast<float>(read.m_creationBuild), c.build ? 85.25f : 80.5f);
            // The pen style is part of the flags record and comes back only from level 6 on, or at
            // -1.
            EXPECT_EQ(read.m_flags.pen.GetPenStyle(), c.level >= 6 || c.level < 0 ? 2 : 0);
        }
    }
}

// The header's fields one by one through the typed functions (the flags
// record too, through the sink that calls them), as a reader takes them.
void writeHeaderByFields(EntData& e, FileStream file, char kind, short level)
{
    // The version decides which optional fields follow, while the flags record and the curve
    // extras take the level itself.
    const short version = EntData::HeaderVersionForLevel(level);
    const long count = e.GetNumDefPts();
    const char* name = e.StoredName();
    // The length includes the terminator, 7 for "Edge 1", and 0 means no name, in which case no
    // string is written at all.
    const short nameLength = name != nullptr ? static_cast<short>(std::strlen(name) + 1) : 0;
    FILEIO_write_short(file, kind, version);
    // The count goes out unchanged, so this function matches WriteHeader only for entities whose
    // count and sub type are not adjusted for older levels. The plain point and the curve used
    // below are such entities.
    FILEIO_write_long(file, kind, count);
    FILEIO_write_long(file, kind, e.MiscDataSize());
    FILEIO_write_short(file, kind, e.DisplayPtKind());
    FILEIO_FieldOut flags{file, kind};
    e.m_flags.PutFields(flags, level);
    for (long i = 0; i < count; ++i) e.GetPts(i).Write(file, kind);
    for (long i = 0; i < e.MiscDataSize(); ++i) FILEIO_write_char(file, kind, static_cast<char>(e.MiscData()[i]));
    // Two null pointers hold their places between the misc data and the name; leaving them out
    // would shift every later field.
    FILEIO_write_pointer(file, kind, 0);
    FILEIO_write_pointer(file, kind, 0);
    FILEIO_write_short(file, kind, nameLength);
    if (nameLength > 0) FILEIO_write_string(file, kind, name, nameLength);
    if (version >= 3 && e.ClassType() == 1 && e.CurveExtras() != nullptr) e.CurveExtras()->WriteOtherCurve(file, kind, level);
    if (version >= 4) FILEIO_write_char(file, kind, static_cast<char>(e.m_transparent));
    if (version >= 6) FILEIO_write_float(file, kind, static_cast<float>(e.m_creationBuild));
}

TEST_F(EntDataTest, HeaderHoldsTheBytesOfItsFieldsWrittenOneByOne)
{
    // Negative zero, the smallest denormal, infinity and NaN are values that formatting or
    // conversion easily changes. The test compares bytes, not numbers, since NaN is unequal to
    // itself and -0.0 equals 0.0.
    const Pt3D awkward[] = {Pt3D(-0.0, 1e300, -DBL_TRUE_MIN), Pt3D(123456789.125, -99999999.5, 1.0 / 3.0),
                            Pt3D(std::nan(""), HUGE_VAL, 2.5e-16)};
    struct Case {
        const char* what;
        bool curve;
        const char* name;
        long miscSize;
        double build;
    };
    const std::string longName(300, 'x');
    const Case cases[] = {
        {"a plain entity", false, nullptr, 0, 85.25},
        {"a curve with a name and misc data", true, "Edge 1", 5, -0.0},
        {"a curve without a name", true, nullptr, 0, 1e30},
        {"a long name", false, longName.c_str(), 1, std::nan("")},
    };
    for (char kind : kAllKinds) {
        for (const HeaderCase& level : kHeaderLevels) {
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << c.what << ", kind " << int(kind) << " level " << level.level);
                // One arm is cast to the base pointer because the conditional operator finds no
                // common type for two unrelated derived pointers.
                std::unique_ptr<EntData> e(c.curve ? static_cast<EntData*>(new TestCurve())
                                                   : new TestEntity(ENT_POINT));
                e->AssignPts(awkward, 3);
                if (c.miscSize > 0) {
                    e->AllocateMiscData(c.miscSize);
                    std::memset(e->MiscData(), 0xA5, static_cast<size_t>(c.miscSize));
                }
                if (c.name != nullptr) e->SetName(c.name);
                // Only a TestCurve has this value; for the plain entity the cast gives null and
                // the step is passed over.
                if (auto* curve = dynamic_cast<TestCurve*>(e.get())) curve->curveValue = -321;
                e->m_transparent = 1;
                e->m_creationBuild = c.build;
                e->SetId(-5);
                Stream written, expected;
                ASSERT_EQ(e->WriteHeader(written.get(), kind, level.level), ENT_IO_DONE);
                writeHeaderByFields(*e, expected.get(), kind, level.level);
                EXPECT_EQ(ASC_Depth(), 0);
                EXPECT_EQ(written.bytes(), expected.bytes());
            }
        }
    }
}

TEST_F(EntDataTest, HeaderAdjustsCountsAndSubTypesForOlderReaders)
{
    struct Case {
        EntType type;
        unsigned char subType;
        short level;
        long pointsWritten;
        unsigned char subTypeWritten;
    };
    // At level 9 the two-point line of sub type 7 is written with 3 points, at level 5 with its 2
    // points and sub type 1. The surface drops from 2 points to 1 at level 8, and the picture from
    // 4 to 2 at level 7.
    const Case cases[] = {
        {ENT_LINE, 7, 9, 3, 7},     {ENT_LINE, 7, 5, 2, 1},     {ENT_SURFACE, 10, 8, 1, 10},
        {ENT_SURFACE, 10, 9, 2, 10}, {ENT_PICTURE, 0, 7, 2, 0}, {ENT_PICTURE, 0, 9, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " level " << c.level);
        TestEntity e(c.type, c.subType);
        std::vector<Pt3D> points(c.type == ENT_PICTURE ? 4 : 2, Pt3D(1, 1, 1));
        e.AssignPts(points.data(), static_cast<long>(points.size()));
        Stream s;
        e.WriteHeader(s.get(), 11, c.level);
        EXPECT_EQ(e.m_flags.subType, c.subType) << "kept in memory";
        s.rewind();
        // The reading entity is built without the sub type, so the value checked below can only
        // come from the stream.
        TestEntity r(c.type);
        ASSERT_EQ(r.ReadHeader(s.get(), 11), ENT_IO_DONE);
        EXPECT_EQ(r.GetNumDefPts(), c.pointsWritten);
        EXPECT_EQ(r.m_flags.subType, c.subTypeWritten);
        if (c.pointsWritten == 3) {
            EXPECT_EQ(r.GetPts(2), Pt3D()) << "missing points are written as the origin";
        }
    }
}

TEST_F(EntDataTest, BadVersionsAndDamagedCountsFailTheHeader)
{
    for (char kind : kAllKinds) {
        // 0 and 7 lie just outside what is accepted; the writer's versions run from 2 to 6.
        for (short version : {0, 7}) {
            Stream s;
            FILEIO_write_short(s.get(), kind, version);
            s.rewind();
            TestEntity e;
            // The log is emptied on each pass, or a message from an earlier one would satisfy the
            // check.
            m_logged.clear();
            EXPECT_EQ(e.ReadHeader(s.get(), kind), ENT_IO_FAILED);
            EXPECT_TRUE(loggedContains("Incorrect version of ReadBinaryHeader()"));
        }
        // A negative count and one of 268435456 points must both be refused with the entity still
        // holding no points.
        for (long count : {-1L, 1L << 28}) {
            Stream s;
            FILEIO_write_short(s.get(), kind, 6);
            FILEIO_write_long(s.get(), kind, count);
            FILEIO_write_long(s.get(), kind, 0);
            FILEIO_write_short(s.get(), kind, 0);
            s.rewind();
            TestEntity e;
            EXPECT_EQ(e.ReadHeader(s.get(), kind), ENT_IO_FAILED) << count;
            EXPECT_EQ(e.GetNumDefPts(), 0);
        }
        // Cut anywhere, a header fails.
        TestCurve whole;
        whole.AssignPts(kThree, 3);
        whole.SetName("cut");
        Stream w;
        whole.WriteHeader(w.get(), kind, 9);
        const std::string bytes = w.bytes();
        // Cuts start after one byte, go up by 5 and leave the last few bytes out. For a header of
        // 100 bytes they fall at 1, 6 and so on to 91, since 96 + 6 is not below 100.
        for (size_t cut = 1; cut + 6 < bytes.size(); cut += 5) {
            Stream s;
            Stream::fill(s, bytes.substr(0, cut));
            TestCurve e;
            EXPECT_EQ(e.ReadHeader(s.get(), kind), ENT_IO_FAILED) << "kind " << int(kind) << " cut " << cut;
        }
    }
    TestEntity e;
    // No stream at all is reported as skipped, which callers can tell from a failed read.
    EXPECT_EQ(e.ReadHeader(nullptr, 4), ENT_IO_SKIPPED);
}

TEST_F(EntDataTest, GenericEntityWritesAnUnknownKindBackByteForByte)
{
    for (char kind : kAllKinds) {
        SCOPED_TRACE(testing::Message() << "kind " << int(kind));
        // An entity of a kind this program does not model: type 45 with a
        // block of class data after its header.
        TestEntity foreign(static_cast<EntType>(45), 3);
        foreign.AssignPts(kThree, 2);
        foreign.SetName("from elsewhere");
        Stream original;
        foreign.WriteBinaryHeader(original.get(), kind, 9);
        // Zeros, line ends, a tab and high bytes are included because a text form or a string
        // function would be likeliest to alter them.
        const unsigned char raw[] = {0, 1, 2, 0xFE, 0xFF, 'x', 0, 7, 9, 10, 13, 32};
        // The stored size is 4 more than the bytes that follow: 12 raw bytes are announced as 16,
        // and RawSize gives 12 again.
        FILEIO_write_long(original.get(), kind, sizeof raw + 4);
        FILEIO_write_rawdata(original.get(), kind, raw, sizeof raw);
        const std::string bytes = original.bytes();
        original.rewind();

        GenericClass generic;
        EXPECT_EQ(generic.m_flags.type, ENT_NONE) << "not insertable before it is read";
        ASSERT_EQ(generic.ReadHeader(original.get(), kind), ENT_IO_DONE);
        // In memory the type becomes the generic one and the 45 is kept apart as the held type.
        // Writing must put 45 back in the stream, or the bytes would differ, and leave the entity
        // generic afterwards.
        EXPECT_EQ(generic.m_flags.type, ENT_GENERIC);
        EXPECT_EQ(generic.HeldType(), 45);
        EXPECT_FALSE(generic.WasGeneric());
        EXPECT_EQ(generic.RawSize(), static_cast<int32_t>(sizeof raw));

        Stream copy;
        EXPECT_EQ(generic.WriteHeader(copy.get(), kind, 9), ENT_IO_DONE);
        EXPECT_EQ(copy.bytes(), bytes);
        EXPECT_EQ(generic.m_flags.type, ENT_GENERIC);
        EXPECT_EQ(generic.Regen(), 1);
    }
}

TEST_F(EntDataTest, GenericEntityRefusesDamagedSizes)
{
    for (char kind : kAllKinds) {
        // The stored size includes 4 beyond the data, so 1 and 3 are too small to be real; -8 is
        // negative and 1 << 30 far exceeds the stream. Each must fail without leaving a raw block.
        for (long stored : {1L, 3L, -8L, 1L << 30}) {
            TestEntity foreign(static_cast<EntType>(60));
            Stream s;
            foreign.WriteBinaryHeader(s.get(), kind, 9);
            FILEIO_write_long(s.get(), kind, stored);
            FILEIO_write_long(s.get(), kind, 0);
            s.rewind();
            GenericClass generic;
            EXPECT_EQ(generic.ReadHeader(s.get(), kind), ENT_IO_FAILED) << stored;
            EXPECT_EQ(generic.RawData(), nullptr);
        }
        TestEntity empty(static_cast<EntType>(18));
        Stream s;
        empty.WriteBinaryHeader(s.get(), kind, 9);
        // A size of 0 is a case of its own, not damage: the read succeeds with no raw data, and
        // WasGeneric becomes true.
        FILEIO_write_long(s.get(), kind, 0);
        s.rewind();
        GenericClass generic;
        EXPECT_EQ(generic.ReadHeader(s.get(), kind), ENT_IO_DONE);
        EXPECT_TRUE(generic.WasGeneric());
        EXPECT_EQ(generic.RawSize(), 0);
    }
}

}  // namespace

TEST_F(EntDataTest, TheScratchPointsGrowPastTheirStartingSizeAndKeepTheirPoints)
{
    ENT_ResetState();
    EXPECT_EQ(ENT_State().scratchPoints.size(), 4000u);
    // Index 3999 is the last of the 4000 starting points, so it shows whether growth keeps the
    // whole old content.
    ENT_State().scratchPoints[3999] = Pt3D(1, 2, 3);
    // Growing may move the buffer, so pointers taken earlier must not be used afterwards; the
    // returned one is current.
    Pt3D* grown = ENT_ScratchPoints(6000);
    ASSERT_GE(ENT_State().scratchPoints.size(), 6000u);
    EXPECT_EQ(grown, ENT_State().scratchPoints.data());
    EXPECT_EQ(grown[3999].x, 1.0);
    grown[5999] = Pt3D(4, 5, 6);
    // A smaller need leaves the buffer as it is.
    EXPECT_EQ(ENT_ScratchPoints(10), grown);
    EXPECT_EQ(ENT_State().scratchPoints.size(), 6000u);
    ENT_ResetState();
    EXPECT_EQ(ENT_State().scratchPoints.size(), 4000u);
}

TEST_F(EntDataTest, TheClipboardListAlwaysExistsAndStartsEmpty)
{
    ENT_ResetState();
    // This is fatal on failure because the next line goes through the pointer.
    ASSERT_NE(ENT_State().clipboard, nullptr);
    EXPECT_EQ(ENT_State().clipboard->Count(), 0);
    EXPECT_EQ(ENT_State().dimensionPen.GetRGB(), ENT_State().linePen.GetRGB());
}

TEST_F(EntDataTest, ANewLineColourRefreshesTheLinePaletteAndTheCurrentOneNothing)
{
    ENT_ResetState();
    static std::vector<short> refreshed;
    // The vector is static so that the lambda can reach it without a capture, and therefore keeps
    // its content if the test is repeated in one process.
    refreshed.clear();
    BASE_Upcalls().refreshColorPalette = [](short id, const RGB8&) { refreshed.push_back(id); };
    const RGB8 current = ENT_LineColor();
    EXPECT_EQ(ENT_LineColor(current), 0);
    EXPECT_TRUE(refreshed.empty()) << "already current: the palette is not redrawn";
    const RGB8 blue{0, 0, 255};
    EXPECT_EQ(ENT_LineColor(blue), 1);
    EXPECT_EQ(ENT_State().linePen.GetRGB(), blue);
    EXPECT_EQ(refreshed, std::vector<short>{251});
    // The dimension colour changes and the call answers 1, yet the list of refreshes stays at the
    // single entry from the line colour.
    EXPECT_EQ(ENT_DimensionColor(blue), 1);
    EXPECT_EQ(ENT_DimensionColor(), blue);
    EXPECT_EQ(refreshed.size(), 1u) << "the dimension pen has no palette";
    // The fixture resets the entity and dialog hooks by name but not this upcall, so the test
    // removes it itself.
    BASE_Upcalls().refreshColorPalette = nullptr;
    ENT_ResetState();
}
