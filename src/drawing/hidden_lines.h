// Hidden lines of drawing views and windows: the precise hidden lines
// (exact curves of the model's edges, classed visible, hidden, outline,
// tangent and hidden hole and styled by the view's switches) and the
// interactive ones (line segments of the faceted model, drawn at once or
// gathered into line entities per model edge).
#pragma once

#include <vector>

#include "base/qoz_list.h"
#include "kernel/hidden_lines.h"

class ViewClass;
class CurveClass;
class EntData;
class kxLineFont;
struct RGB8;

// ---- Precise hidden lines

// The pen source of each body of the last input build, in body order.
extern qozList lineweightlist;
// The pen source of the body whose edges are being converted.
extern EntData* currentPenSource;

// The curves of `entities` seen through `view` added to `curves`: 1 done, 0
// not run, failed or aborted, -1 when the entities give no body.
short GEI_PHLHidden(ViewClass* view, short, double dashSize, short perspective, qozList* entities, qozList* curves,
                    unsigned char* hlOptions, short);
short GEI_BuildPHLEntityList(ViewClass* view, qozList* entities, ENTITY_LIST& bodies, ENTITY_LIST& temporaries);
short BuildBodyList(ViewClass* view, qozList* entities, ENTITY_LIST& bodies, ENTITY_LIST& temporaries);
// The triangles of one mesh, gathered for its shell (AddMeshBody).
struct MeshTriangles {
    std::vector<Pt3D> points;
    std::vector<int> corners;
};
// One triangle of a mesh, oriented against the view, added to the mesh's
// shell; 0 for a degenerate triangle.
short AddMeshBody(ViewClass* view, float* a, float* b, float* c, MeshTriangles& shell);
// 5 for an edge between two faces that meet smoothly, else 1.
short BlendedEdge(EDGE* edge);
// A hidden curve of a view along a coordinate axis flattened onto the plane
// through the origin; 0 when the projection failed (the curve stands).
short GEI_FlattenDashed(EntData* curve, ViewClass* view, CurveClass** result);
// Takes out of the list (not the document) every hidden curve lying on the
// same space as another curve of the list.
void GEI_RemoveOverLaps(qozList* curves);
// The eye and target of a view for the hidden lines; in perspective both
// shifted so that the target projects onto the view-box centre.
HiddenLineView PHL_ViewOf(ViewClass* view, short perspective);
// The abort poll: 1 when the user stopped the work or chose another tool.
short doAbort();

// The two-step form for regeneration: the polygonal result at once, classed
// and styled as the precise curves would be, and the exact result as a job
// whose curves come through the same styling.
struct PHLJob;
// Starts the job and appends the polygonal curves to `polygonal` (when
// given); null when the entities give no body or the view's switch is off.
PHLJob* PHL_Begin(ViewClass* view, double dashSize, short perspective, qozList* entities, unsigned char* hlOptions,
                  qozList* polygonal);
// 0 running, 1 done, -1 failed or cancelled.
short PHL_Poll(PHLJob* job, double* progress);
// The exact curves appended to `curves`: 1 done, 0 when the job failed.
short PHL_Finish(PHLJob* job, qozList* curves);
// Why the exact job failed; empty when it did not.
const char* PHL_Failure(PHLJob* job);
void PHL_Cancel(PHLJob* job);
void PHL_Free(PHLJob* job);

// ---- Interactive hidden lines

// The program ids of the edges shown highlighted during one display.
extern qozList SelHLList;
void SelHlList_Add(int id);
void SelHlList_Clear();

// Computes the interactive hidden lines of `entities` (the document's when
// null) seen through `view`: drawn in the current window without `curves`,
// else line entities appended to it. 1 computed, 0 no body or failed.
short GEI_FHLHidden(ViewClass* view, short mode, double, short perspective, qozList* entities, qozList* curves,
                    unsigned char*);
// One segment of the interactive hidden lines: its ends in model space,
// the model edge (or face of a silhouette) it lies on and whether it shows.
struct IHLSegment {
    Pt3D start, end;
    ENTITY* model = nullptr;
    bool visible = true;
};
short DisplayIHL(std::vector<IHLSegment>* segments, short mode, qozList* curves, ViewClass* view, qozList* entities);
short AddEntities(qozList* entities, ENTITY_LIST& bodies);
void SetEntColor(EntData* entity, qozList* edgeCurves, ENTITY* body);
kxLineFont* GetLineFont(ENTITY* modelEntity, qozList* entities, short visible, const RGB8* hiddenColour);
short GetValues(EntData* entity, double* values, short* count);
void HiddenInitValues();
short GEI_GetFacetSilhouette(ENTITY* body, qozList* curves);
