// The least regeneration of solids: a solid keeps the body it has.
#include "entities/solids/solid_regen.h"

#include "entities/solids/solid.h"

namespace {
long gRegenCount = 0;
}

long SOLID_RegenCount() { return gRegenCount; }

void SetContainerRegenDue(EntData*) {}

short SolidClass::Regen()
{
    ++gRegenCount;
    // Display data are made again on demand once after each regeneration.
    data.regenBusy = 0;
    return 1;
}
