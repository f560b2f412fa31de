// The labels of every menu table, in every edition, have a text in the
// shipped strings file: the tables name their labels by number, which the
// build's scan of the sources does not follow.
#include <gtest/gtest.h>

#include <string>

#include "base/international_strings.h"
#include "commands/menu_tables.h"

namespace {

bool hasText(const InternationalString& table, unsigned id)
{
    const strEntry* entry = table.Entry(id);
    return entry != nullptr && !entry->text.empty();
}

void expectLabelled(const InternationalString& strings, const MenuTable& table)
{
    if (table.label != 0) {
        EXPECT_TRUE(hasText(strings, table.label)) << "menu " << table.id << " title, string " << table.label;
    }
    for (const MenuRow& row : table) {
        const bool labelled = row.kind == MenuRowKind::Item || row.kind == MenuRowKind::Submenu;
        // A submenu without a label number takes its title from its builder.
        const bool titledByBuilder = row.kind == MenuRowKind::Submenu && row.label == 0 && row.build != nullptr;
        if (!labelled || row.text != nullptr || titledByBuilder) continue;
        EXPECT_TRUE(hasText(strings, row.label))
            << "menu " << table.id << " row " << row.item << ", string " << row.label << " is empty";
    }
}

}  // namespace

TEST(ShippedMenuLabels, EveryRowOfEveryMenuTableHasAText)
{
    InternationalString strings;
    ASSERT_TRUE(strings.LoadFile(KESTRO_SHIPPED_STRINGS));
    size_t count = 0;
    const unsigned short* ids = MENUBAR_TableIds(&count);
    ASSERT_GT(count, 20u);
    for (size_t i = 0; i < count; ++i) {
        const MenuTable* table = MENUBAR_Table(ids[i]);
        ASSERT_NE(table, nullptr) << "menu " << ids[i];
        expectLabelled(strings, *table);
    }
    for (short fractional : {0, 1}) expectLabelled(strings, MBAR_LinearTable(fractional));
}
