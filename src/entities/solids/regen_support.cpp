// Support shared by the regenerators of profiles, features and other kinds.
#include "entities/solids/regen_support.h"

#include <memory>
#include <string>

#include "base/international_strings.h"
#include "base/qoz_list.h"
#include "entities/core/links.h"
#include "entities/solids/feature_regen.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_regen.h"
#include "entities/surfaces/free_surface.h"
#include "kernel/kernel.h"

namespace {
constexpr unsigned char kSketch = 237;
}

std::vector<EntData*> SOLIDREGEN_Parents(const EntData* entity, short kind, long from)
{
    // Parent n is the partner of the n-th parent record of the kind,
    // whatever its partner's state: the walk counts the records themselves.
    std::vector<EntData*> out;
    if (entity == nullptr) return out;
    long n = 0;
    for (const SmartStruct* r = entity->Links(); r != nullptr; r = r->next) {
        if (r->direction != LINK_DIR_PARENT || r->kind != kind) continue;
        // A record without a partner still uses up a number: with from = 2 and the partners A,
        // none, B, the walk counts 1, 2, 3 and returns only B.
        if (++n >= from && r->partner != nullptr) out.push_back(r->partner);
    }
    return out;
}

EntData* SOLIDREGEN_Parent(const SolidClass* solid, short kind, long n)
{
    EntData* e = nullptr;
    // The result of the lookup decides, not the pointer alone; a null solid is answered before its
    // links are read.
    return solid != nullptr && LINK_GetPLink(solid->Links(), kind, n, &e) != 0 ? e : nullptr;
}

bool SOLIDREGEN_IsSketch(const EntData* e)
{
    return e != nullptr && e->m_flags.type == ENT_SOLID && e->m_flags.subType == kSketch;
}

void SOLIDREGEN_SketchCurves(EntData* sketch, qozList& out)
{
    if (sketch == nullptr || KERNEL_CurveReaders().sketchCurves == nullptr) return;
    std::vector<EntData*> curves;
    KERNEL_CurveReaders().sketchCurves(sketch, curves);
    for (EntData* c : curves) out.Add(c);
}

void SOLIDREGEN_Alert(unsigned entry)
{
    // Without SS no string is looked up, and the alert is still raised with an empty text.
    const std::string message = SS != nullptr ? ISTR_Text(entry) : std::string();
    FEATU_DisplayError(message.c_str());
}

short SOLIDREGEN_WithTextProfile(EntData* text, const std::function<short(EntData* surface)>& operation)
{
    if (text == nullptr || SOLID_RegenHooks().textToCurves == nullptr) return 0;
    qozList curves;
    SOLID_RegenHooks().textToCurves(text, &curves, nullptr);
    // Deletes the outline curves on every way out, the early returns and an exception from the
    // operation included. It stands before the surface, so the surface is destroyed first and the
    // curves after it.
    struct CurvesGone {
        qozList& list;
        ~CurvesGone() { DeleteCurveList(list); }
    } gone{curves};
    if (curves.Count() == 0) return 0;
    auto surface = std::make_unique<ASurfClass>();
    if (GEI_CurveToFaces(curves, surface.get()) == 0) return 0;
    // The surface is only lent: it is deleted as soon as the operation returns, so the operation
    // must not keep the pointer.
    return operation(surface.get());
}
