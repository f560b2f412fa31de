// The export flavour and what it decides.
#include "document/export_flavour.h"

#include "document/document_stream.h"

namespace {
short gFlavour = kCurrentFlavour;
}

void FILE_SetExportFlavor(short flavour) { gFlavour = flavour; }

short FILE_GetExportFlavor() { return gFlavour; }

double FILE_ModelingVersionForFlavour(short flavour)
{
    // Flavours 6 and 7 share a version; a value without a case, 10 included, gets the running
    // program's 87.7.
    switch (flavour) {
    case 3: return 30.7;
    case 4: return 33.1;
    case 5: return 37.7;
    case 6:
    case 7: return 43.6;
    case 8: return 61.5;
    case 9: return 84.0;
    default: return kRunningModelingVersion;
    }
}

short FILE_MasterVersionForFlavour(short flavour)
{
    // The tests run upwards, so each covers a range: 5 gives 1, 6 gives 2, 9 and above give 5.
    if (flavour <= 1) return 0;
    if (flavour <= 5) return 1;
    if (flavour <= 8) return 2;
    return 5;
}
