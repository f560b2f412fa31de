// The hidden lines of bodies seen from an eye: the exact scene (on the
// bodies' geometry, computed here or as a job of the helper process) and the
// polygonal one (on their triangulations), with their cache; and the edges,
// hole tests and facet clearing that drawing views build curves with.
#pragma once

#include <memory>
#include <vector>

#include "base/math/pt3d.h"
#include "kernel/kernel.h"

// Two scenes over the same input: the exact one on the bodies' geometry and
// the polygonal one on their triangulations. Both answer, per body in input
// order, the stretches of its edges with their visibility, each on the curve
// of the model edge it shows (or of the outline of a face), in model space.

// A stretch of one edge seen from the eye.
struct HiddenLineStretch {
    // 0 visible, 3 hidden, any other value neither (a seam, an edge seen end on).
    short visibility = 0;
    bool outline = false;  // a silhouette of `face`
    bool smooth = false;   // an edge between faces that meet smoothly
    bool hole = false;     // a full circle or ellipse, or an outline of a closed hole face
    // The stretch on the 3D curve of `edge` (its own parameters; the
    // reversed sense of the edge is not applied) and its ends in model space.
    double startParam = 0, endParam = 0;
    Pt3D start, end;
    // The model edge, or for an outline the edge of the outline curve (owned
    // by the result).
    EDGE* edge = nullptr;
    FACE* face = nullptr;
};
struct HiddenLineBody {
    std::vector<HiddenLineStretch> stretches;
};
struct HiddenLineView {
    Pt3D eye, target;
    short perspective = 0;
};
struct HiddenLineOptions {
    bool outlines = true;  // silhouettes of curved faces
    // The polygonal scene: the deflection of the triangulations (0: a tenth
    // of a percent of the bodies' size) and its angle in radians.
    double deflection = 0;
    double angle = 1.0;
    // The polygonal scene tells smooth edges (by their faces' normals,
    // once an edge) only when asked: the interactive display needs none.
    bool polygonalSmooth = false;
    // The exact scene reports a hidden edge lying exactly behind a visible
    // one (on the view plane) unless asked not to: a drawing shows the
    // visible one there.
    bool hiddenUnderVisible = true;
};
struct HiddenLineResult {
    HiddenLineResult();
    ~HiddenLineResult();
    HiddenLineResult(HiddenLineResult&&) noexcept;
    HiddenLineResult& operator=(HiddenLineResult&&) noexcept;
    std::vector<HiddenLineBody> bodies;
    bool exact = false;
    // The polygonal algorithm failed and our own ray test stood in.
    bool ownTest = false;
    // The bodies of the outline edges.
    std::vector<std::unique_ptr<BODY>> outlineBodies;
};
// The exact scene, computed here and now. 1 done, 0 failed (also with no body).
short GEI_HiddenLines(const std::vector<BODY*>& bodies, const HiddenLineView& view, const HiddenLineOptions& options,
                      HiddenLineResult* out);
// The polygonal scene: at once, from triangulations made here in parallel
// (the bodies keep none). Where OCCT's polygonal algorithm fails our own
// ray test stands in, so a result is there whenever a body has faces.
short GEI_PolyHiddenLines(const std::vector<BODY*>& bodies, const HiddenLineView& view,
                          const HiddenLineOptions& options, HiddenLineResult* out);
// Test seam: the polygonal algorithm of OCCT counts as failed.
void KERNEL_ForcePolyHiddenLineFailure(bool on);

// The exact scene as a job in a helper process of ours (kestro-hlr), which
// stays up between jobs: start, poll, cancel, result. The helper takes the
// jobs one at a time in the order they were started; polling or waiting for
// any job moves them all on. A job of the same bodies, view and options as
// an earlier one is answered from the cache, without the helper.
struct HiddenLineJob;
HiddenLineJob* GEI_HiddenLineJobStart(const std::vector<BODY*>& bodies, const HiddenLineView& view,
                                      const HiddenLineOptions& options);
// 0 running, 1 done, -1 failed or cancelled; `progress` (0 to 1) when given.
short GEI_HiddenLineJobPoll(HiddenLineJob* job, double* progress);
// Stops the job. The job in the helper's hands ends with the helper, which
// starts anew for the next job; one still waiting only leaves the queue.
void GEI_HiddenLineJobCancel(HiddenLineJob* job);
// Why a failed job failed (the kernel's error, or what became of the
// helper); empty for any other job.
const char* GEI_HiddenLineJobFailure(HiddenLineJob* job);
// Moves the result of a finished job out; 0 when it has none.
short GEI_HiddenLineJobResult(HiddenLineJob* job, HiddenLineResult* out);
// Waits for the job, polling the abort key (ACISCheckInterrupt): 1 done, 0
// failed, or cancelled by the user (the error code is then 333).
short GEI_HiddenLineJobWait(HiddenLineJob* job);
void GEI_HiddenLineJobFree(HiddenLineJob* job);
// The cached results of the scenes: bounded, least recently used first out.
struct HiddenLineCacheStats {
    long entries = 0;
    long bytes = 0;
    long hits = 0;
    long workerStarts = 0;  // helper processes started so far
    long streamsSent = 0;   // body streams sent to the helper so far (a body it keeps goes as its hash)
};
HiddenLineCacheStats KERNEL_HiddenLineCacheStats();
void KERNEL_ClearHiddenLineCache();
// Test seams of the helper: 1 it crashes on its next job, 2 it hangs, 3
// every job fails with a kernel error until the seam is set to 0; and
// the time a job may take before it counts as hung (seconds, 0 none).
void KERNEL_HiddenLineWorkerFault(int fault);
void KERNEL_HiddenLineWorkerTimeout(double seconds);
// The pid of the running helper, 0 when none.
long KERNEL_HiddenLineWorkerPid();

// A new edge (a body of its own, which deleting the edge deletes) on the
// model edge's curve, between two model points or two curve parameters;
// null when the points are one (closer than the absolute resolution) or the
// kernel fails. Between parameters whose points are one, a closed edge.
EDGE* GEI_MakeEdge(EDGE* edge, double* start, double* end);
EDGE* GEI_MakeEdge(EDGE* edge, double startParam, double endParam);
// The line entity of a straight model edge between two of its curve's
// parameters, the same line GEI_ConvertEdge makes of GEI_MakeEdge's edge
// between them, made without that edge; null when the edge is not straight,
// the stretch is too short to be sure of, or no line maker is installed
// (then the caller makes the edge).
EntData* GEI_StraightStretch(EDGE* edge, double startParam, double endParam);
// A hole edge: with a face, the face is a cylinder or cone bounded by a full
// circle or ellipse (IsClosedHole); without one, the edge is a full circle
// or ellipse. A kernel error counts as no hole.
short GEI_IsHoleFace(EDGE* edge, FACE* face);
// Drops the kept facets and cached hidden lines of a solid's or type-15
// surface's body, so that the next computation makes them anew.
void GEI_ClearFacetData(EntData* entity);

// One open shell of planar triangles over shared vertices (indices into
// `vertices`, three a triangle): each edge between two vertices is made
// once and shared by the triangles that meet there. Degenerate triangles are
// left out; null when none is left or the kernel fails.
BODY* GEI_MeshShell(const std::vector<Pt3D>& vertices, const std::vector<int>& triangles);
