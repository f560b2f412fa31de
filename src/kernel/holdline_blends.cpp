// Hold-line blends: the least the edge blend feature's hold-line route needs
// until the hold-line search lands here.
#include "kernel/kernel.h"

outcome GEI_HoldLineBlend(EntData*, EntData*, EntData*, BODY*, short)
{
    return outcome{KERR_NOT_DONE, "hold-line blends cannot be made yet"};
}
