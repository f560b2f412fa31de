// Surface rebuild: a free-form surface replaced by one built from curves
// only (a net through its four edges, an N-sided patch or a skin over its
// three edges, or a net through its iso-lines refitted until it lies within
// 0.001 of the source), the measurement that judges a rebuilt surface, the
// cross-sections between two rails, and the empty entry of surface matching.
#pragma once

#include <memory>
#include <vector>

class ASurfClass;
class EntData;
class qozList;

// The deviation the iso-line refit aims for, and its range of lines per
// direction.
inline constexpr double kRebuildTolerance = 0.001;
inline constexpr int kRefitFirstLines = 2, kRefitLastLines = 7;
// A net through the edges deviating more than this is rebuilt through
// cross-sections.
inline constexpr double kEdgeNetTolerance = 0.01;

// The rebuild methods.
enum RebuildMethod : short {
    kRebuildNone = 0,
    kRebuildEdgeNet = 1,
    kRebuildNSided = 2,
    kRebuildIsoRefit = 3,
    kRebuildSkin = 10,
};

// The method the source's boundary and trimming call for, before anything
// is built (for the tool and the tests).
struct RebuildPlan {
    RebuildMethod method = kRebuildNone;
    long usableEdges = 0;
    long loops = 0;
    bool trimmed = false;
};
RebuildPlan SURFU_RebuildPlan(ASurfClass* source);

// Replaces nothing: on success `*result` receives a new surface (in no list,
// the caller's) built from curves of `surface`, and an alert shows the
// deviation found; on failure `*result` is left as it was and an alert says
// so. The source is only read; the working curves and every candidate that
// is not the result are discarded.
void SURFU_Rebuild(EntData* surface, EntData** result);

// Raises `deviation` to the largest distance between 27 sample points of
// `rebuilt` (nine on each of its iso-lines at 1/4, 1/2 and 3/4 of its first
// direction) and `source`; 1, or 0 when an iso-line comes back empty.
short TestSurface(ASurfClass* source, ASurfClass* rebuilt, double& deviation);

// Appends to `out` the first curve of `ends`, up to `count` plane sections
// of `surface` between the two curves of `rails`, and the second curve of
// `ends`; the sections are new curves owned by `made`. 1, or 0 with `out`
// untouched when `rails` does not hold exactly two curves.
short GetIsoLines(ASurfClass* surface, short count, qozList& rails, qozList& ends, qozList& out,
                  std::vector<std::unique_ptr<EntData>>& made);

// Turns each curve of `curves` to start at the end nearer to the first
// curve of `guide`, and swaps the first and last entries when the last
// starts nearer to the guide's start.
void CheckOrder(qozList& guide, qozList& curves);

// The steps of one iso-line refit pass that the kernel performs; tests put
// their own in to see how a failing pass is counted.
struct RefitSteps {
    short (*netSurface)(qozList* first, qozList* second, EntData* surf, short report);
    short (*testSurface)(ASurfClass* source, ASurfClass* rebuilt, double& deviation);
};
RefitSteps SURFU_KernelRefitSteps();

// The iso-line refit: 2 to 7 lines a direction (with the four edges of the
// source in `first` and `second` when it has them), stopping at the first
// pass within kRebuildTolerance. A pass counts only when its net was built
// and measured; the best of them is kept with its deviation. Null when no
// pass counted.
struct RefitResult {
    std::unique_ptr<ASurfClass> surface;
    double deviation = -1.0;
    int lines = 0;
    int passes = 0;
};
RefitResult SURFU_IsoLineRefit(ASurfClass* source, qozList& first, qozList& second, const RefitSteps& steps);

// Surface matching through this entry is not performed: 0, `*result` not
// written.
short SURFU_MatchSurface(ASurfClass* reference, ASurfClass* matched, short continuity, ASurfClass** result);
