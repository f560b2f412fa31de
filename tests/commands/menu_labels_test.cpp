// The labels of every menu table, in every edition, have a text in the
// shipped strings file: the tables name their labels by number, which the
// build's scan of the sources does not follow.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

// Items 9 to 16 of the linear submenu set the tolerance kinds 1 to 8; their
// labels name those kinds, as the angular menu's tolerance items do, and
// item 1 (no decimal places) names no tolerance.
TEST(ShippedMenuLabels, TheLinearSubmenusToleranceItemsNameTheToleranceTheySet)
{
    InternationalString strings;
    ASSERT_TRUE(strings.LoadFile(KESTRO_SHIPPED_STRINGS));
    auto text = [&](unsigned id) {
        const strEntry* entry = strings.Entry(id);
        return entry != nullptr ? entry->text : std::string();
    };
    // By tolerance kind 1 to 8: the angular menu's string of the same kind
    // (kind 4, the deviation that subtracts its lower value, has none).
    const unsigned angular[8] = {6536, 6537, 6538, 0, 6539, 6540, 6541, 6542};
    for (short fractional : {0, 1}) {
        const MenuTable& table = MBAR_LinearTable(fractional);
        std::vector<std::string> names;
        for (const MenuRow& row : table) {
            if (row.kind != MenuRowKind::Item) continue;
            const std::string label = row.text != nullptr ? row.text : text(row.label);
            if (row.item == 1) EXPECT_NE(label, text(6536)) << "item 1 sets no decimal places";
            if (row.item < 9 || row.item > 16) continue;
            const unsigned kind = unsigned(row.item - 8);
            SCOPED_TRACE("tolerance kind " + std::to_string(kind));
            EXPECT_FALSE(label.empty());
            if (angular[kind - 1] != 0) EXPECT_EQ(label, text(angular[kind - 1]));
            names.push_back(label);
        }
        ASSERT_EQ(names.size(), 8u);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "each kind has a name of its own";
    }
}
