// The facet set of an entity (vertices, normals, facets) whatever its kind:
// handing it out, counting it without faceting, turning it round, and the
// inline facet form of old surface, solid and mesh records. Solids and
// free-form surfaces keep their facets face by face in a FaceListClass; the
// entity-wide arrays are the list's merged view.
#pragma once

#include "base/fileio.h"
#include "base/math/dpt3d.h"
#include "base/math/facet.h"

class EntData;

// Fills the facet set of a free-form surface, solid, plane surface or mesh:
// every output that is given is first set to 0 or null. A solid or surface
// whose list holds no face, or any with `force` non-zero, is faceted first.
// The arrays belong to the entity's facet list and stay valid until its
// facets change. 1 when facets were handed out.
short SURFU_GetFacetPtr(EntData* entity, FacetStruct** facets, long* vertexCount, long* facetCount,
                        long* normalCount, DPt3D** vertices, DPt3D** normals, short force);
// The vertex and facet totals of a surface, solid or group (its members,
// deleted ones left out) without faceting anything; 0 and 0 for others.
void SURFU_GetFacetCounts(EntData* entity, long* vertexCount, long* facetCount);
// The link-walk callback that adds a group member's counts to two longs
// (vertices, facets); deleted members and null arguments add nothing. 1.
short group_CountFacets(EntData* member, void* totals);

// The inline facet form: every vertex (three floats), every normal, then
// per facet its four vertex and four normal indices. Nothing is written for
// an entity without facets. 1.
short SURFU_WriteFacetData(FileStream file, char mode, EntData* entity);
// Reads that form for the counts the record gave. Every count is checked
// against what is left of the block (its end `blockEnd`, or the stream's
// end when -1) with checked products, and every index against its counts;
// on any fault the stream goes to the block's end and nothing is kept. 1
// with the three arrays (SafeMalloc blocks, the caller's), else 0 with all
// three null; a zero count gives 0. With exactly three vertices every
// facet is a triangle (fourth indices -1).
short SURFU_ReadFacetData(FileStream file, char mode, long vertexCount, long normalCount, long facetCount,
                          DPt3D** vertices, DPt3D** normals, FacetStruct** facets, long blockEnd = -1);
// Passes over the inline form of those counts without keeping it; false
// when the counts do not fit what is left of the block.
bool SURFU_SkipFacetData(FileStream file, char mode, long vertexCount, long normalCount, long facetCount,
                         long blockEnd = -1);

// Turns every facet of a solid, free-form surface or mesh round (a solid or
// surface face by face):
// each normal negated, each facet's corners reversed. Nothing for other
// kinds or without facets.
void SURFU_ReverseFacetPtr(EntData* entity);
// Reverses the corners of `count` facets in place: a triangle swaps its
// first and third corner, a quadrilateral reverses all four; the normal
// indices follow.
void FlipFacets(long count, FacetStruct* facets);
// A debugging dump of the facet set to "facet.debug" in the private
// temporary folder; only in debug builds (elsewhere it does nothing). 1 when
// written.
short SURFU_DebugFacetData(EntData* entity);
