// Installs the curve base class's answers into the hook tables of the
// entity model and the kernel bridge.
#include "entities/curves/curve_hooks.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <typeinfo>
#include <vector>

#include "base/prefs.h"
#include "base/qoz_list.h"
#include "base/safe_memory.h"
#include "entities/core/entity_hooks.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_chains.h"
#include "entities/curves/curve_queries.h"
#include "entities/curves/curve_support.h"
#include "entities/curves/line.h"
#include "kernel/kernel.h"

namespace {

// One index per replacement, asked once for every old curve.
std::function<EntData*(EntData*)> curveSuccessors(qozList* newCurves)
{
    auto index = std::make_shared<CurveSuccessorIndex>(newCurves);
    return [index](EntData* old) -> EntData* { return index->Find(curves::asCurve(old)); };
}

// Every connected chain of the set as its own list (how 0), or the one
// chain that starts the set (any other how).
void sortCurves(qozList& set, qozList& chains, double tolerance, short how)
{
    if (how != 0) {
        CURVE_SortList(&set, &chains, tolerance, 1);
        return;
    }
    std::vector<EntData*> remaining = curves::entitiesOf(&set);
    while (!remaining.empty()) {
        qozList pending;
        for (EntData* e : remaining) LINK_ListAdd(pending, e);
        auto* chain = new (std::nothrow) qozList();
        if (chain == nullptr) return;
        CURVE_SortList(&pending, chain, tolerance, 1);
        if (chain->Count() == 0) {
            delete chain;
            return;
        }
        chains.Add(chain);
        const std::vector<EntData*> taken = curves::entitiesOf(chain);
        std::erase_if(remaining, [&](EntData* e) { return std::find(taken.begin(), taken.end(), e) != taken.end(); });
    }
}

EdgeCurveIds* curveIds(EntData* entity)
{
    // Most display curves are lines: their type is told without the search
    // of the class tree a cast to the curve base makes.
    if (entity != nullptr && typeid(*entity) == typeid(LineClass))
        return &static_cast<LineClass*>(entity)->Ids();
    auto* curve = dynamic_cast<CurveClass*>(entity);
    return curve != nullptr ? &curve->Ids() : nullptr;
}

unsigned char curveResolution() { return PREFS_ETypeResolution(CURVE_RESOLUTION_CATEGORY); }

bool curvePoints(EntData* curve, std::vector<Pt3D>& points)
{
    Pt3D* array = nullptr;
    long count = 0;
    CURVE_GetPoints(curve, &count, &array);
    if (array == nullptr) return false;
    points.assign(array, array + count);
    SafeFree(reinterpret_cast<long*>(array));
    return count > 0;
}

short evenDistribution(EntData* entity)
{
    auto* curve = dynamic_cast<CurveClass*>(entity);
    return curve != nullptr && curve->QryEvenDistribution() ? 1 : 0;
}

}  // namespace

void CURVE_InstallBaseHooks()
{
    EntHooks& h = ENT_Hooks();
    h.curveSuccessors = curveSuccessors;
    h.sortCurves = sortCurves;
    KernelCurveReaders& r = KERNEL_CurveReaders();
    r.curveIds = curveIds;
    r.curveResolution = curveResolution;
    r.curvePoints = curvePoints;
    KERNEL_CurveQueryUpcalls().evenDistribution = evenDistribution;
}
