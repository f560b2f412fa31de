// The conversions of solids, free-form surfaces and meshes: curves (edges,
// silhouettes and iso-lines), one surface per face or facet, meshes with
// the meshing values asked for and previewed, one mesh per facet, a solid
// from a mesh and one solid per separate piece of a body. Each runs inside
// the undo command that its caller opened and returns the number of
// sources it converted.
#pragma once

#include <functional>

#include "base/math/pt3d.h"
#include "edit/convert_dialog.h"

class qozList;

namespace convert {

long _toFaces(const ConvertSources& sources, short deleteSources, short mode);
long _toMesh(const ConvertSources& sources, short deleteSources, short mode);
long _toSolid(const ConvertSources& sources, short deleteSources, short mode);

// A solid's or surface's iso-lines, edges and silhouettes (those of a
// parallel view along the current view's reference point minus its eye)
// taken in as its results; true when the body gave its curves.
bool bodyToCurves(EntData* entity);

// A quadrilateral facet is flat when its fourth corner lies within this
// fraction of its longest side from the plane of the other three.
inline constexpr double kFlatQuadTolerance = 1e-9;
// Whether the four corners make one flat facet.
bool flatQuad(const Pt3D& p, const Pt3D& q, const Pt3D& r, const Pt3D& s);

} // namespace convert

// Every entity of `results` taken in as a result of `source`.
void AddList(EntData* source, qozList* results);
// One mesh of a solid's or surface's facets, the meshing values asked for
// unless they serve for all; false when cancelled or when faceting failed
// (nothing of the source changed).
bool solid_to_mesh(EntData* source, short deleteSources);
// The facet preview: on (restore 0) only the entity is shown, in facets;
// off (restore not 0) every entity is shown as before. The current view is
// repainted either way.
void SetDrawFacetsMode(short restore, EntData* entity);
// The same for the entities `shown` accepts: on (restore 0) every entity's
// shown flag is kept and becomes whether it is accepted.
void SetDrawFacetsPreview(short restore, const std::function<bool(EntData*)>& shown);
// One mesh entity per facet of a mesh, in the document and recorded as
// added; false for anything but a mesh of facets (and for a one-facet mesh
// that holds definition points).
bool mesh_to_mesh(EntData* mesh);
