// A stand-in for the shortcut store's key lookup: one entry that the test
// sets, answering only while its (menu id, sub-item, item) is asked for.
#include "commands/keyboard.h"
#include "palette_fixture.h"

namespace palette_testing {
StandInKey gStandInKey;
}

short KB_GetChar(short menuId, short subItem, short item, char* key)
{
    const palette_testing::StandInKey& k = palette_testing::gStandInKey;
    if (k.key == 0 || menuId != k.menuId || subItem != k.subItem || item != k.item)
        return 0;
    if (key != nullptr)
        *key = k.key;
    return 1;
}
