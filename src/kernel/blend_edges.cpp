// Blend edge lookup: a blend feature's records turned into edges of the body
// being blended, smooth chains, shared vertices and the edge tests the
// blends make.
#include "kernel/kernel.h"
#include "kernel/occt_body.h"

#include "entities/core/entity.h"
#include "entities/core/links.h"

short KernelBlendData::GetEdgeProperties(long, long*, long*, double*, short*) const { return 0; }
short KernelBlendData::GetLinearEdgeProperties(long, long*, long*, double*, double*, short*) const { return 0; }
short KernelBlendData::GetChamferEdgeProperties(long, double*, double*, double*, double*) const { return 0; }
short KernelBlendData::GetVariableEdgeProperties(long, long*, double*, double*) const { return 0; }
short KernelBlendData::IsFlipEdge(long) const { return 0; }

bool KERNEL_BlendData(EntData*, KernelBlendData* data)
{
    *data = KernelBlendData{};
    return false;
}
EntData* KERNEL_BlendParent(EntData*, long) { return nullptr; }
EDGE* EdgeFromFaces(BODY*, long, long) { return nullptr; }
short FacesFromEdge(EDGE*, long*, long*) { return 0; }
short GEI_GetFaceFromEdge(EntData*, long, long*, long*) { return 0; }
EDGE* KERNEL_FindRecordEdge(BODY*, long, long, long) { return nullptr; }
short AddLists(const ENTITY_LIST&, ENTITY_LIST&) { return 0; }
outcome api_smooth_edge_seq(EDGE*, ENTITY_LIST&) { return outcome{KERR_NOT_DONE, {}}; }
void BuildSimpleEdgeList(EntData*, BODY*, ENTITY_LIST&, double*) {}
short BuildEdgeList(EntData*, BODY*, ENTITY_LIST&, double&) { return 0; }
VERTEX* SetSharedVertexAttributes(double, const ENTITY_LIST&, double, ENTITY_LIST&) { return nullptr; }
std::vector<KernelVertexBlend> KERNEL_VertexBlends(BODY*) { return {}; }
short BlendedEdge(BODY*, EDGE*) { return 0; }
short SurfsArePerp(BODY*, ENTITY_LIST&) { return 1; }
outcome api_blend_edges(const ENTITY_LIST&, double) { return outcome{KERR_NOT_DONE, {}}; }
