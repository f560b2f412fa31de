// The filing methods of document writes: which entities write their bodies.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/fileio.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "kernel/kernel.h"
#include "kernel_test_support.h"

namespace {

// It holds no kernel body. FileThisEntity is tested on the selected, deleted and ownerKind flags
// alone, which the test sets directly.
class FiledEntity : public EntData {
public:
    FiledEntity() { m_flags.SetType(ENT_KERNEL_CURVE); }
};

TEST(DocIOFileMethods, EachMethodFilesItsEntities)
{
    FiledEntity plain, selected, deletedSelected, owned;
    selected.m_flags.selected = 1;
    deletedSelected.m_flags.selected = 1;
    // Selected and deleted at once, so the method 3 row for it proves that deletion wins over
    // selection.
    deletedSelected.m_flags.deleted = 2;
    owned.m_flags.ownerKind = 3;
    // One row per question to FileThisEntity. Method 1 takes the plain and the owned entity, 3
    // takes only the selected one that is not deleted, 5 drops the owned one that 7 takes, and a
    // null entity gives 0.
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
    // The position is still 0, so not even a header or a count was written for the skipped entity.
    EXPECT_EQ(std::ftell(file), 0);
    std::fclose(file);
    // The file mode lives outside the test, so 1 is set again here; a leftover 3 would carry over
    // to later tests in the same process that write entities.
    GEI_SetFileMode(1);
}

}  // namespace

namespace {

class DocKernelGathering : public KernelTest {};

TEST_F(DocKernelGathering, AGroupGathersTheBodiesOfItsMembersAndOfNestedGroups)
{
    TestEntity group(ENT_GROUP), inner(ENT_GROUP), solid(ENT_SOLID), curve(ENT_KERNEL_CURVE),
        nestedCurve(ENT_KERNEL_CURVE), bare(ENT_KERNEL_CURVE), line(ENT_LINE);
    // Only solid, curve and nestedCurve are given bodies. The members bare and line stay without
    // one, so the walk has to pass over them.
    GEI_SetEntity(&solid, KERNEL_MakeBody(BRepPrimAPI_MakeBox(1, 2, 3).Shape()));
    // A wire of two edges goes whole: none of its edges is lost.
    BRepBuilderAPI_MakeWire wire(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Edge(),
                                 BRepBuilderAPI_MakeEdge(gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0)).Edge());
    GEI_SetEntity(&curve, KERNEL_MakeBody(wire.Wire()));
    GEI_SetEntity(&nestedCurve, KERNEL_MakeBody(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 4)).Edge()));
    // The order of linking is the order expected in the list. The inner group is linked last, so
    // its nested curve must come out third.
    for (EntData* member : {static_cast<EntData*>(&solid), static_cast<EntData*>(&curve), static_cast<EntData*>(&bare),
                            static_cast<EntData*>(&line), static_cast<EntData*>(&inner)})
        LINK_AddPCLink(member, &group, LINK_GROUP, 0, 1);
    LINK_AddPCLink(&nestedCurve, &inner, LINK_GROUP, 0, 1);
    ENTITY_LIST list;
    GroupGatherContext context{&list, 0, 1};
    // The walk starts from the outer group only. The nested curve is no child of it, so it can
    // reach the list only if the callback goes down into the inner group.
    LINK_ForEachChild(&group, LINK_GROUP, gei_WriteGroupEnt, &context);
    // An assert, since the checks below index up to list[2].
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], GEI_GetEntity(&solid));
    EXPECT_EQ(list[1], GEI_GetEntity(&curve));
    EXPECT_EQ(list[2], GEI_GetEntity(&nestedCurve));
    std::vector<EDGE*> edges;
    api_get_edges(list[1], edges);
    // The wire runs from (0,0,0) over (1,0,0) to (1,1,0), so its single list entry must still
    // carry two edges.
    EXPECT_EQ(edges.size(), 2u);
    // A member without a kernel entity adds nothing; neither does a null one.
    ENTITY_LIST none;
    EXPECT_EQ(add_Curve(&bare, none, 0, 1), 0);
    EXPECT_EQ(add_Solid(nullptr, none, 1, 1), 0);
    EXPECT_TRUE(none.empty());
    // The entities are locals, so their links are taken off before they go out of scope.
    LINK_RemoveLinks(&group, 0, 0);
    LINK_RemoveLinks(&inner, 0, 0);
}

}  // namespace

namespace {

using DocKernelWriting = DocKernelGathering;

// A solid that rebuilds its body from its parameters (SaveACISData false).
struct RebuiltSolid : TestEntity {
    RebuiltSolid() : TestEntity(ENT_SOLID) {}
    // Answering 0 makes add_Solid skip the body unless its third argument is 1, and keeps it out
    // of GEI_EmbeddedBodyCount.
    short SaveACISData() const override { return 0; }
};

long facesOf(ENTITY* e)
{
    std::vector<FACE*> faces;
    api_get_faces(e, faces);
    return static_cast<long>(faces.size());
}

TEST_F(DocKernelWriting, AGroupWritesTheBodiesOfItsMembersAsOneBlock)
{
    TestEntity group(ENT_GROUP), first(ENT_SOLID), second(ENT_SOLID);
    GEI_SetEntity(&first, KERNEL_MakeBody(BRepPrimAPI_MakeBox(1, 2, 3).Shape()));
    // Placed at x = 5, clear of the first box, which ends at x = 1. The two share no face, so the
    // counts simply add up.
    GEI_SetEntity(&second, KERNEL_MakeBody(BRepPrimAPI_MakeBox(gp_Pnt(5, 0, 0), 1, 1, 1).Shape()));
    for (EntData* member : {static_cast<EntData*>(&first), static_cast<EntData*>(&second)})
        LINK_AddPCLink(member, &group, LINK_GROUP, 0, 1);
    // Both kinds must survive the round trip, and each block is read back with the kind it was
    // written in.
    for (char kind : {char(1), char(2)}) {
        SCOPED_TRACE(int(kind));
        FILE* file = std::tmpfile();
        ASSERT_EQ(GEI_WriteEntity(&group, file, kind), 1);
        std::rewind(file);
        // The caller owns the body that is read back, and the unique_ptr frees it at the end of
        // each pass.
        std::unique_ptr<BODY> back(GEI_ReadBody(file, kind));
        std::fclose(file);
        ASSERT_NE(back, nullptr);
        // Six faces for each box; a block with only one member's body would give 6.
        EXPECT_EQ(facesOf(back.get()), 12) << "both boxes in the group's block";
    }
    // A group whose members hold no body has nothing to write.
    TestEntity empty(ENT_GROUP), bare(ENT_KERNEL_CURVE);
    LINK_AddPCLink(&bare, &empty, LINK_GROUP, 0, 1);
    FILE* file = std::tmpfile();
    EXPECT_EQ(GEI_WriteEntity(&empty, file, 2), 0);
    EXPECT_EQ(std::ftell(file), 0);
    std::fclose(file);
    LINK_RemoveLinks(&group, 0, 0);
    LINK_RemoveLinks(&empty, 0, 0);
}

TEST_F(DocKernelWriting, ASolidThatKeepsNoBodyInFilesIsGatheredOnlyWhenAskedFor)
{
    RebuiltSolid rebuilt;
    TestEntity kept(ENT_SOLID);
    GEI_SetEntity(&rebuilt, KERNEL_MakeBody(BRepPrimAPI_MakeBox(1, 1, 1).Shape()));
    GEI_SetEntity(&kept, KERNEL_MakeBody(BRepPrimAPI_MakeBox(2, 2, 2).Shape()));
    ENTITY_LIST list;
    EXPECT_EQ(add_Solid(&rebuilt, list, 0, 1), 0);
    EXPECT_TRUE(list.empty()) << "left out of the save";
    EXPECT_EQ(add_Solid(&rebuilt, list, 1, 1), 1) << "included on request";
    EXPECT_EQ(add_Solid(&kept, list, 0, 1), 1);
    // The refused call added nothing, so the list holds one entry for the request with 1 and one
    // for the kept solid.
    EXPECT_EQ(list.size(), 2u);

    // The old trailing block leaves it out too.
    EntListClass written;
    written.Insert(&rebuilt);
    written.Insert(&kept);
    EXPECT_EQ(GEI_EmbeddedBodyCount(written, 1), 1);
    written.FreeList(0);
}

TEST_F(DocKernelWriting, AKernelFileHoldsTheListsBodiesAndAFailedSaveIsShown)
{
    // The lambda below captures nothing, so it can reach the list only because that is static. It
    // therefore outlives the test body and is cleared first.
    static std::vector<std::string> alerts;
    alerts.clear();
    KERNEL_Upcalls().alert = [](short, const char* text, const char*) -> short {
        alerts.emplace_back(text);
        return 1;
    };
    TestEntity solid(ENT_SOLID), bare(ENT_SOLID);
    GEI_SetEntity(&solid, KERNEL_MakeBody(BRepPrimAPI_MakeBox(1, 2, 3).Shape()));
    // A writable array and not a pointer to a literal, because mkdtemp overwrites the X characters
    // in place.
    char folder[] = "/tmp/kestro-kernel-file-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/one.kx";
    ASSERT_EQ(GEI_SaveOneObject(&solid, path.c_str()), 1);
    EXPECT_TRUE(alerts.empty());
    FILE* file = std::fopen(path.c_str(), "r");
    ASSERT_NE(file, nullptr);
    // The count stands before the bodies, so it must be read first; otherwise GEI_ReadBody would
    // start on the count.
    EXPECT_EQ(FILEIO_read_long(file, 1), 1) << "one body";
    std::unique_ptr<BODY> back(GEI_ReadBody(file, 1));
    std::fclose(file);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(facesOf(back.get()), 6);

    EXPECT_EQ(GEI_SaveOneObject(&bare, path.c_str()), 0) << "nothing to save";
    // The folder in between is never created, so the file cannot be opened for writing.
    const std::string nowhere = std::string(folder) + "/missing/one.kx";
    ENTITY_LIST list{GEI_GetEntity(&solid)};
    EXPECT_EQ(GEI_FileList(&list, nowhere.c_str()), 0);
    // Still one alert after both calls, so saving an entity without a body returns 0 silently and
    // only the failed write speaks up.
    EXPECT_EQ(alerts.size(), 1u) << "the failed save is shown";
    // The file has to go first, since rmdir removes only an empty folder.
    std::remove(path.c_str());
    ::rmdir(folder);
}

}  // namespace
