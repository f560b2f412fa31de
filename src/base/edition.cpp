// The running edition.
#include "base/edition.h"

namespace {
qozEdition gEdition = qozEdition::Kestro;
}

qozEdition BASE_Edition()
{
    return gEdition;
}

void BASE_SetEdition(qozEdition edition)
{
    gEdition = edition;
}
