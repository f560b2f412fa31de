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

const char* BASE_DocumentExtension()
{
    switch (gEdition) {
    case qozEdition::Kestro:
    case qozEdition::KestroCore:
    case qozEdition::KestroShare:
        return ".ke";
    case qozEdition::Druvo:
        return ".dr";
    case qozEdition::Mirel:
        return ".mi";
    case qozEdition::Other:
        break;
    }
    return "";
}
