// Answers of the link engine for entities without links.
#include "entities/core/links.h"

short LINK_RemoveLinks(EntData*, short, short) { return 1; }

short LINK_SetRegenDue(short, EntData*) { return 1; }

short LINK_GetCLink(const SmartStruct*, short, long, EntData** out)
{
    if (out != nullptr) *out = nullptr;
    return 0;
}

short LINK_GetPLink(const SmartStruct*, short, long, EntData** out)
{
    if (out != nullptr) *out = nullptr;
    return 0;
}

short LINK_AddPCLink(EntData*, EntData*, short, short, unsigned char) { return 0; }

short LINK_GetFeatureChild(EntData*, long, EntData** out, short)
{
    if (out != nullptr) *out = nullptr;
    return 0;
}
