#include "entities/curves/fill_polygons.h"

#include <new>
#include <vector>

#include "base/international_strings.h"
#include "base/qoz_list.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/property_commands.h"
#include "entities/curves/polygon.h"
#include "entities/curves/polygon_geometry.h"

namespace {

// The sub-kind of a polygon built to fill closed curves.
constexpr unsigned char kFillPolygonSubKind = 6;
// The most points one fill polygon takes.
constexpr long kFillPointLimit = 1000000;
constexpr unsigned kFillUndoName = 657;
// The undo action of a new entity.
constexpr UndoActionType kNewEntity = 3;
// The undo action of an entity's own data block.
constexpr UndoActionType kClassData = 6;

bool isCurve(const EntData* e) { return e != nullptr && e->ClassType() == 1 && e->m_flags.type != ENT_POINT; }

}  // namespace

long POLY_BuildFillPolygons()
{
    if (thelist == nullptr) return 0;
    EntHooks& hooks = ENT_Hooks();
    // The shown selected curves, in order; a selected polygon needs nothing.
    std::vector<EntData*> curves;
    thelist->ForEachData([&](EntData* e) {
        if (ENTLIST_SelectedShown(e) && e->m_flags.type != ENT_POLYGON && isCurve(e)) curves.push_back(e);
    });
    if (curves.empty()) return 0;
    // A circle or an ellipse fills on its own; the other curves together.
    std::vector<std::vector<EntData*>> groups;
    std::vector<EntData*> rest;
    for (EntData* c : curves) {
        if (c->m_flags.type == ENT_CIRCLE || c->m_flags.type == ENT_ELLIPSE) groups.push_back({c});
        else rest.push_back(c);
        // The curves stay in the document, no longer selected.
        if (hooks.deselectOne != nullptr) hooks.deselectOne(c, 1, 1, 1);
    }
    if (!rest.empty()) groups.push_back(rest);
    long made = 0;
    for (const auto& group : groups) {
        qozList list;
        for (EntData* c : group) list.Add(c);
        auto* polygon = new (std::nothrow) PolyClass();
        if (polygon == nullptr) continue;
        std::vector<Pt3D> points;
        const short got = POLY_GetPolyPoints(&list, points, kFillPointLimit, polygon->GetResolution());
            if (!got || points.size() < 3) {
            delete polygon;
            continue;
        }
        polygon->m_flags.SetSubType(kFillPolygonSubKind);
        polygon->AssignPts(points.data(), static_cast<long>(points.size()));
        if (made == 0 && hooks.undoInitList != nullptr) hooks.undoInitList(ISTR_Text(kFillUndoName).c_str());
        thelist->Insert(polygon);
        polygon->Info().fillPattern = 0;
        polygon->Regen();
        polygon->DrawAllWindows(1);
        polygon->Undo(kNewEntity, 0);
        if (hooks.selectOne != nullptr) hooks.selectOne(polygon, 0, 1, 1);
        ++made;
    }
    if (made > 0 && hooks.undoCloseList != nullptr) hooks.undoCloseList();
    return made;
}

void POLY_InstallPropertyHooks()
{
    PropertyHooks& h = PROPERTY_Hooks();
    h.buildFillPolygons = [] { POLY_BuildFillPolygons(); };
    h.currentFillPattern = [] { return CurPattern; };
    // The fill lies in the polygon's own block: it is recorded for undo with
    // the block before it changes.
    h.setFillPattern = [](EntData* e, unsigned char pattern) {
        auto* polygon = dynamic_cast<PolyClass*>(e);
        if (polygon == nullptr) return false;
        polygon->Undo(kClassData, 0);
        polygon->Info().fillPattern = pattern;
        return true;
    };
    h.setFillColour = [](EntData* e, const RGB8& colour) {
        auto* polygon = dynamic_cast<PolyClass*>(e);
        if (polygon == nullptr) return false;
        polygon->Undo(kClassData, 0);
        polygon->Info().fillColor = colour;
        return true;
    };
}
