// Skins, nets and lofted nets of free-form surfaces.
#include "kernel/kernel.h"

short GEI_SkinSurface(qozList*, qozList*, EntData*, short) { return 0; }
short GEI_NetSurface(qozList*, qozList*, EntData*, short) { return 0; }
outcome DoLoftedNetSurface(qozList*, qozList*, EntData*, BODY** body)
{
    if (body)
        *body = nullptr;
    return outcome{KERR_NOT_DONE, {}, nullptr};
}
EDGE* GetLoftEdge(qozList*, long, long, long, std::vector<BODY*>*) { return nullptr; }
EDGE* findEdge(EDGE*, BODY*) { return nullptr; }
void SetCornerOption(short) {}
short GEI_NSidedSurf(qozList*, EntData*) { return 0; }
short GEI_AddSurfLoops(qozList*, qozList*, EntData*, EntData*) { return 0; }
