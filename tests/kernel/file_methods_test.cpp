// The filing methods of document writes: which entities write their bodies.
#include <gtest/gtest.h>

#include "entities/core/entity.h"
#include "kernel/kernel.h"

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
