// The filing methods of document writes: which entities write their bodies.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <gtest/gtest.h>

#include "entities/core/entity.h"
#include "entities/core/links.h"
#include "kernel/kernel.h"
#include "kernel_test_support.h"

namespace {

class FiledEntity : public EntData {
public:
    FiledEntity() { m_flags.SetType(ENT_KERNEL_CURVE); }
};

TEST(DocIOFileMethods, EachMethodFilesItsEntities)
{
    FiledEntity plain, selected, deletedSelected, owned;
    selected.m_flags.selected = 1;
    deletedSelected.m_flags.selected = 1;
    deletedSelected.m_flags.deleted = 2;
    owned.m_flags.ownerKind = 3;
    struct Case {
        short method;
        const EntData* entity;
        short filed;
    } cases[] = {
        {1, &plain, 1},  {1, &owned, 1},           {3, &plain, 0}, {3, &selected, 1},
        {3, &deletedSelected, 0}, {5, &plain, 1},  {5, &owned, 0}, {7, &owned, 1},
        {1, nullptr, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(FileThisEntity(c.entity, c.method), c.filed) << "method " << c.method;
    // An unfiled entity writes no body, whatever it holds.
    GEI_SetFileMode(3);
    EXPECT_EQ(GEI_GetFileMode(), 3);
    FILE* file = std::tmpfile();
    EXPECT_EQ(GEI_WriteEntity(&plain, file, 2), 0);
    EXPECT_EQ(std::ftell(file), 0);
    std::fclose(file);
    GEI_SetFileMode(1);
}

}  // namespace

namespace {

class DocKernelGathering : public KernelTest {};

TEST_F(DocKernelGathering, AGroupGathersTheBodiesOfItsMembersAndOfNestedGroups)
{
    TestEntity group(ENT_GROUP), inner(ENT_GROUP), solid(ENT_SOLID), curve(ENT_KERNEL_CURVE),
        nestedCurve(ENT_KERNEL_CURVE), bare(ENT_KERNEL_CURVE), line(ENT_LINE);
    GEI_SetEntity(&solid, KERNEL_MakeBody(BRepPrimAPI_MakeBox(1, 2, 3).Shape()));
    // A wire of two edges goes whole: none of its edges is lost.
    BRepBuilderAPI_MakeWire wire(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Edge(),
                                 BRepBuilderAPI_MakeEdge(gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0)).Edge());
    GEI_SetEntity(&curve, KERNEL_MakeBody(wire.Wire()));
    GEI_SetEntity(&nestedCurve, KERNEL_MakeBody(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 4)).Edge()));
    for (EntData* member : {static_cast<EntData*>(&solid), static_cast<EntData*>(&curve), static_cast<EntData*>(&bare),
                            static_cast<EntData*>(&line), static_cast<EntData*>(&inner)})
        LINK_AddPCLink(member, &group, LINK_GROUP, 0, 1);
    LINK_AddPCLink(&nestedCurve, &inner, LINK_GROUP, 0, 1);
    ENTITY_LIST list;
    GroupGatherContext context{&list, 0, 1};
    LINK_ForEachChild(&group, LINK_GROUP, gei_WriteGroupEnt, &context);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], GEI_GetEntity(&solid));
    EXPECT_EQ(list[1], GEI_GetEntity(&curve));
    EXPECT_EQ(list[2], GEI_GetEntity(&nestedCurve));
    std::vector<EDGE*> edges;
    api_get_edges(list[1], edges);
    EXPECT_EQ(edges.size(), 2u);
    // A member without a kernel entity adds nothing; neither does a null one.
    ENTITY_LIST none;
    EXPECT_EQ(add_Curve(&bare, none, 0, 1), 0);
    EXPECT_EQ(add_Solid(nullptr, none, 1, 1), 0);
    EXPECT_TRUE(none.empty());
    LINK_RemoveLinks(&group, 0, 0);
    LINK_RemoveLinks(&inner, 0, 0);
}

}  // namespace
