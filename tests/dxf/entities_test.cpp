// The kinds' parent table, the colour table and the arbitrary-axis rule.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "dxf/geometry.h"
#include "dxf_testing.h"

using namespace dxf;

TEST(Kinds, NearestKindFindsTheKindItselfOrItsNearestBase)
{
    // Each row lists the kinds that have a handler and the kind the search must stop at. Arc stops
    // at Arc although Curve is registered too, because the kind itself is tried before its bases.
    // Kind::Count is the answer when neither the kind nor a base of it is registered, as for
    // Solid3d with only Line.
    const struct {
        Kind kind;
        std::vector<Kind> registered;
        Kind found;
    } cases[] = {
        {Kind::Arc, {Kind::Arc, Kind::Curve}, Kind::Arc},
        {Kind::Arc, {Kind::Curve, Kind::Entity}, Kind::Curve},
        {Kind::Attribute, {Kind::Text}, Kind::Text},
        {Kind::Angular3PtDimension, {Kind::Dimension}, Kind::Dimension},
        {Kind::Wipeout, {Kind::Entity}, Kind::Entity},
        {Kind::Solid3d, {Kind::Line}, Kind::Count},
    };
    for (const auto& c : cases) {
        auto has = [&](Kind k) { return std::find(c.registered.begin(), c.registered.end(), k) != c.registered.end(); };
        EXPECT_EQ(nearestKind(c.kind, has), c.found) << kindClassName(c.kind);
    }
    EXPECT_TRUE(kindIsA(Kind::MInsertBlock, Kind::BlockReference));
    EXPECT_FALSE(kindIsA(Kind::Line, Kind::Arc));
    EXPECT_EQ(kindFromDxfName("3DSOLID"), Kind::Solid3d);
    // A name that matches no known kind maps to Proxy, so callers get a usable kind for it.
    EXPECT_EQ(kindFromDxfName("WHATEVER"), Kind::Proxy);
}

TEST(Colors, TheColourTableEqualsEzdxfsTwoHundredFiftySixEntries)
{
    // Each output line holds an index and its red, green and blue, which are compared with our
    // table one by one.
    const std::string table = dxf_testing::runScript("colors.py", {});
    int rows = 0;
    for (const std::string& line : dxf_testing::lines(table)) {
        std::istringstream in(line);
        int i = 0, r = 0, g = 0, b = 0;
        in >> i >> r >> g >> b;
        const Rgb c = colorIndexToRgb(i);
        EXPECT_EQ(c, (Rgb{static_cast<unsigned char>(r), static_cast<unsigned char>(g), static_cast<unsigned char>(b)})) << i;
        ++rows;
    }
    // runScript gives an empty string when the script fails, and the loop then compares nothing;
    // the row count also catches a table that is cut short.
    EXPECT_EQ(rows, 256);
}

TEST(Colors, ColourMethodsGiveTheirRgbAndTrueColoursTheirNearestIndex)
{
    EXPECT_TRUE(Color::fromIndex(256).isByLayer());
    EXPECT_TRUE(Color::fromIndex(0).isByBlock());
    EXPECT_EQ(Color::fromIndex(1).toRgb(), (Rgb{255, 0, 0}));
    // The colour keeps its exact components next to the index: 250, 2, 3 is nearest to pure red,
    // index 1, yet red() still gives 250 and not 255.
    const Color c = Color::fromRgb(250, 2, 3);
    EXPECT_EQ(c.index, 1);
    EXPECT_EQ(c.red(), 250);
    EXPECT_EQ(c.blue(), 3);
}

TEST(Ocs, ArbitraryAxisRuleUsesOneSixtyFourthAsItsThreshold)
{
    // Within 1/64 of the Z axis the X axis is Wy × N, beyond it Wz × N.
    const struct {
        // The threshold 1/64 is 0.015625, so the x components 0.01 and 0.02 lie on either side of
        // it. With N = (0, 0, 1), Wy × N is (1, 0, 0); with N = (1, 0, 0), Wz × N is (0, 1, 0).
        // The last two normals are not exactly of length one, the first of them being about 1e-9
        // too long, so a result within 1e-12 needs an X axis scaled to unit length.
        Pt3D normal;
        Pt3D xAxis;
    } cases[] = {
        {Pt3D(0, 0, 1), Pt3D(1, 0, 0)},
        {Pt3D(0, 0, -1), Pt3D(-1, 0, 0)},
        {Pt3D(1, 0, 0), Pt3D(0, 1, 0)},
        {Pt3D(0.01, 0, 0.99995), vunit(vcross(Pt3D(0, 1, 0), vunit(Pt3D(0.01, 0, 0.99995))))},
        {Pt3D(0.02, 0, 0.9998), vunit(vcross(Pt3D(0, 0, 1), vunit(Pt3D(0.02, 0, 0.9998))))},
    };
    for (const auto& c : cases) {
        Pt3D x, y;
        ocsAxes(c.normal, &x, &y);
        EXPECT_LT(vlen(vsub(x, c.xAxis)), 1e-12) << c.normal.x << " " << c.normal.z;
        EXPECT_LT(std::fabs(vdot(x, y)), 1e-12);
    }
}

TEST(Database, OpeningAnIdThatNamesNothingIsAnError)
{
    auto db = Database::createDatabase();
    // The pointer starts as a non-null dummy that is never dereferenced; only then does the null
    // check below prove that a failed openEntity clears it.
    const Entity* e = reinterpret_cast<const Entity*>(1);
    for (EntityId id : {EntityId{}, EntityId{5}, EntityId{0xFFFFFFFFu}}) {
        const Result r = db->openEntity(id, &e);
        EXPECT_EQ(r.code, ErrorCode::BadId);
        EXPECT_EQ(e, nullptr);
    }
    EXPECT_EQ(db->layers.get(LayerId{99}), nullptr);
    const EntityId line = db->appendEntity(db->modelSpaceId(), db->newEntity(Kind::Line));
    EXPECT_TRUE(db->openEntity(line, &e).ok());
    // Appending to an unset block id stores nothing under a valid id: the caller gets the unset id
    // back and has to test for it.
    EXPECT_EQ(db->appendEntity(BlockId{}, db->newEntity(Kind::Line)), EntityId{});
}

TEST(Database, ANewDrawingHasTheDefaultTables)
{
    auto db = Database::createDatabase(Measurement::English);
    EXPECT_TRUE(db->layers.find("0"));
    for (const char* lt : {"CONTINUOUS", "BYLAYER", "BYBLOCK"})
        EXPECT_TRUE(db->linetypes.find(lt)) << lt;
    EXPECT_TRUE(db->textStyles.find("Standard"));
    // Looked up in lower case on purpose, since table names match without regard to case.
    EXPECT_TRUE(db->dimStyles.find("standard"));
    EXPECT_TRUE(db->modelSpaceId());
    EXPECT_TRUE(db->paperSpaceId());
    EXPECT_EQ(db->header.measurement, 0);
    // Names are found in table order and without regard to case.
    Layer a;
    a.name = "Walls";
    db->layers.add(a);
    std::vector<std::string> names;
    for (const Layer& l : db->layers)
        names.push_back(l.name);
    // A new drawing starts with layer "0" alone, and an added layer comes after it; iteration
    // follows that order rather than sorting.
    EXPECT_EQ(names, (std::vector<std::string>{"0", "Walls"}));
    EXPECT_EQ(db->layers.find("WALLS"), db->layers.find("walls"));
}

TEST(Database, EachDimensionGetsAnAnonymousBlockOfItsOwn)
{
    auto db = Database::createDatabase();
    const EntityId a = db->appendEntity(db->modelSpaceId(), db->newEntity(Kind::RotatedDimension));
    const EntityId b = db->appendEntity(db->modelSpaceId(), db->newEntity(Kind::RadialDimension));
    // The block names are already there after appendEntity, without a further call to make the
    // blocks.
    const std::string na = db->entity(a)->blockName(), nb = db->entity(b)->blockName();
    EXPECT_NE(na, nb);
    ASSERT_TRUE(db->blocks.find(na));
    EXPECT_TRUE(db->blocks.get(db->blocks.find(na))->isAnonymous());
    // A new dimension has no text height of its own set.
    EXPECT_FALSE(db->entity(a)->hasDimtxt());
}

// Databases made one after another, and side by side after one has gone,
// keep each entity as it was stored: storage that a database leaves to the
// next is never handed to two live ones, nor kept from a new one.
TEST(Database, EntitiesOfDatabasesMadeAfterOthersWentKeepWhatWasStored)
{
    // The tag goes into x and the running number into y, so a later read can tell an entity of
    // another database (wrong x) from one in the wrong slot (wrong y).
    auto fill = [](Database& db, long count, double tag) {
        std::vector<EntityId> ids;
        for (long k = 0; k < count; ++k) {
            Entity e = db.newEntity(Kind::Line);
            e.setStartPoint(Pt3D(tag, double(k), 0));
            e.setEndPoint(Pt3D(tag, double(k), 1));
            ids.push_back(db.appendEntity(db.modelSpaceId(), std::move(e)));
        }
        return ids;
    };
    // Goes through entity() by id, so it tests the lookup as well as the stored points. The exact
    // comparison of doubles is fine because the values are small whole numbers that were stored
    // without arithmetic.
    auto holds = [](const Database& db, const std::vector<EntityId>& ids, double tag) {
        for (std::size_t k = 0; k < ids.size(); ++k) {
            const Entity* e = db.entity(ids[k]);
            if (e == nullptr || e->kind != Kind::Line || e->startPoint().x != tag || e->startPoint().y != double(k) ||
                e->endPoint().z != 1.0)
                return false;
        }
        return true;
    };
    // More entities than storage is kept for, then fewer, then two at once.
    for (long count : {40000L, 700L, 3000L}) {
        auto gone = Database::createDatabase();
        fill(*gone, count, -1.0);
        // The first database must be gone before the next two are made, or there would be no
        // left-over storage for them to take up. Its tag of -1 would show up in holds() if old
        // contents came through.
        gone.reset();
        auto a = Database::createDatabase(), b = Database::createDatabase();
        const std::vector<EntityId> ia = fill(*a, count, 1.0);
        // One entity more than in the first database, so the two differ in length as well as in
        // tag.
        const std::vector<EntityId> ib = fill(*b, count + 1, 2.0);
        EXPECT_TRUE(holds(*a, ia, 1.0)) << count;
        EXPECT_TRUE(holds(*b, ib, 2.0)) << count;
        // The count starts afresh for each database and does not include what the destroyed one
        // held.
        EXPECT_EQ(a->entityCount(), std::size_t(count));
    }
}

TEST(Database, AReleasedEntityNamesNothingWhileTheOthersKeepWhatWasStored)
{
    // Three full chunks and part of a fourth; every entity of the first two
    // chunks released (so those chunks go), every third one elsewhere, each
    // of the last chunk's, and some twice.
    auto db = Database::createDatabase();
    std::vector<EntityId> ids;
    for (long k = 0; k < 3 * 256 + 100; ++k) {
        // Lines and texts alternate, so the releases also have to deal with entities that own a
        // string.
        Entity e = db->newEntity(k % 2 == 0 ? Kind::Line : Kind::Text);
        e.setStartPoint(Pt3D(double(k), 0, 0));
        if (e.kind == Kind::Text)
            e.setTextString("text " + std::to_string(k));
        ids.push_back(db->appendEntity(db->modelSpaceId(), std::move(e)));
    }
    // Of the 868 entities this picks 0 to 511, the multiples of three from 512 to 767, and 768 to
    // 867. The rest of the third chunk stays, so that chunk holds live and released entities side
    // by side.
    auto released = [](std::size_t k) { return k < 2 * 256 || k % 3 == 0 || k >= 3 * 256; };
    for (std::size_t k = 0; k < ids.size(); ++k)
        if (released(k))
            db->releaseEntity(ids[k]);
    // Some of these are released for the second time, such as 525, a multiple of both three and
    // seven; others, such as 518, are released only here. That is why the check below tests k % 7
    // as well as released(k).
    for (std::size_t k = 0; k < ids.size(); k += 7)
        db->releaseEntity(ids[k]);
    db->releaseEntity(EntityId{});
    // The unset id and a number beyond the 868 stored entities must be ignored, leaving the others
    // untouched.
    db->releaseEntity(EntityId{static_cast<std::uint32_t>(ids.size() + 1)});
    for (std::size_t k = 0; k < ids.size(); ++k) {
        const Entity* e = db->entity(ids[k]);
        const Entity* opened = nullptr;
        const bool open = db->openEntity(ids[k], &opened).ok();
        if (released(k) || k % 7 == 0) {
            EXPECT_EQ(e, nullptr) << k;
            EXPECT_FALSE(open) << k;
            continue;
        }
        ASSERT_NE(e, nullptr) << k;
        EXPECT_TRUE(open) << k;
        EXPECT_EQ(e->startPoint().x, double(k)) << k;
        if (e->kind == Kind::Text) {
            EXPECT_EQ(e->textString(), "text " + std::to_string(k)) << k;
        }
    }
    // The count is of entities ever stored, so it stays at 868 after the releases and cannot be
    // used as the number of live ones.
    EXPECT_EQ(db->entityCount(), ids.size());
    // Entities stored after the releases are kept and released alike.
    std::vector<EntityId> late;
    // 300 is more than the 256 entities of one chunk, so the new ones cannot all fit in a single
    // chunk.
    for (int k = 0; k < 300; ++k) {
        Entity e = db->newEntity(Kind::Line);
        e.setStartPoint(Pt3D(-double(k), 0, 0));
        late.push_back(db->appendEntity(db->modelSpaceId(), std::move(e)));
    }
    db->releaseEntity(late[0]);
    EXPECT_EQ(db->entity(late[0]), nullptr);
    for (int k = 1; k < 300; ++k) {
        ASSERT_NE(db->entity(late[k]), nullptr) << k;
        EXPECT_EQ(db->entity(late[k])->startPoint().x, -double(k)) << k;
    }
    EXPECT_GT(db->memoryUse(), 0u);
}

TEST(Entities, TheListsFewKindsHoldReadEmptyUntilWrittenAndACloneKeepsItsOwn)
{
    // A text's data holds its string; its spline, mesh and attribute lists
    // read empty without being made.
    Entity text(Kind::Text);
    text.setTextString("T12");
    // Reading through a const reference allows only const members, so none of these reads can go
    // through a call that is meant to change the text.
    const Entity& seen = text;
    EXPECT_TRUE(seen.knots().empty());
    EXPECT_TRUE(seen.controlPoints().empty());
    EXPECT_TRUE(seen.tag().empty());
    EXPECT_TRUE(seen.attributes().empty());
    EXPECT_EQ(seen.textString(), "T12");

    Entity spline(Kind::Spline);
    const std::vector<Pt3D> ctrl = {Pt3D(0, 0, 0), Pt3D(1, 2, 0), Pt3D(3, 1, 0), Pt3D(4, 0, 0)};
    // The sizes belong together: four control points of degree 3 need 4 + 3 + 1 = 8 knots, and a
    // rational spline has one weight for each control point.
    spline.setNurbsData(3, true, false, false, ctrl, {0, 0, 0, 0, 1, 1, 1, 1}, {1, 0.5, 0.5, 1});
    Entity copy = spline.clone();
    // Overwriting the copy with lists of other lengths would show in the original if the two
    // shared them.
    copy.setNurbsData(3, false, false, false, {Pt3D(9, 9, 9)}, {2}, {});
    ASSERT_EQ(spline.controlPoints().size(), 4u) << "the clone's lists are its own";
    EXPECT_EQ(spline.controlPoints()[1].y, 2.0);
    EXPECT_EQ(spline.knots().size(), 8u);
    EXPECT_EQ(spline.weights().size(), 4u);
    EXPECT_EQ(copy.controlPoints().size(), 1u);
    EXPECT_TRUE(copy.weights().empty()) << "a polynomial spline has no weights";
    // This has to come after the checks on the original's control points and knots, because
    // setting fit data empties both lists.
    spline.setFitData({Pt3D(0, 0, 0), Pt3D(1, 1, 0)}, 3, 1e-6, Pt3D(), Pt3D());
    EXPECT_TRUE(spline.controlPoints().empty()) << "fit data clears the control points";
    EXPECT_TRUE(spline.knots().empty());
    EXPECT_EQ(spline.fitPoints().size(), 2u);
}
