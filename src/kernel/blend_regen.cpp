// The edge blend feature's regeneration: the choice of its route from the
// feature's parameters, the retries of a failed route, and the routes of
// constant radii (one radius, per-edge radii, along a calibration curve).
#include <cmath>

#include "entities/core/entity.h"
#include "kernel/blend_shapes.h"
#include "kernel/occt_body.h"
#include "kernel/operation_shapes.h"

namespace {

// The loose resolutions of the blends' retries.
constexpr double kLooseAbsolute = 0.0005;
constexpr double kLooseFit = 0.005;

// The feature-interaction option, on for the scope of one blend call.
class RemoteInteractions {
public:
    explicit RemoteInteractions(bool on) : m_on(on)
    {
        if (m_on)
            api_set_int_option("bl_remote_ints", 1);
    }
    ~RemoteInteractions()
    {
        if (m_on)
            api_set_int_option("bl_remote_ints", 0);
    }
    RemoteInteractions(const RemoteInteractions&) = delete;
    RemoteInteractions& operator=(const RemoteInteractions&) = delete;

private:
    bool m_on;
};

bool aborted(const outcome& result) { return KERNEL_UserAborted() || result.err == KERR_INTERRUPTED; }

// `*body` gives way to `replacement`.
void replaceBody(BODY** body, BODY* replacement)
{
    if (*body != replacement)
        api_del_entity(*body);
    *body = replacement;
}

// A fresh copy of the parent's body (sharing its shapes, which the blends
// never change in place); null when it has none.
BODY* freshCopy(EntData* parent)
{
    BODY* body = KERNEL_EntityBody(parent);
    return body ? KERNEL_ShareBody(body) : nullptr;
}

// Makes the body tolerant on a deep copy of its shapes, which it takes.
void makeTolerant(BODY*& body)
{
    BODY* deep = nullptr;
    if (!api_copy_body(body, deep).ok() || deep == nullptr)
        return;
    api_del_entity(body);
    body = deep;
    GEI_MakeTolerant(body);
}

// Constant radius along the calibration curve of the feature's edges.
outcome calibratedBlend(EntData* feature, BODY* body)
{
    KernelBlendData data;
    KERNEL_BlendData(feature, &data);
    outcome step;
    ENTITY_LIST edges;
    double radius = 0;
    for (const KernelBlendRecord& r : data.records) {
        if (r.empty)
            continue;
        radius = r.value1;
        EDGE* edge = KERNEL_FindRecordEdge(body, r.id, r.face1, r.face2);
        if (edge == nullptr)
            continue;
        ENTITY_LIST chain;
        if (r.chain)
            step = api_smooth_edge_seq(edge, chain);
        AddLists(chain.empty() ? ENTITY_LIST{edge} : chain, edges);
    }
    KERNEL_Calibration curve;
    outcome result = api_smooth_edges_to_curve(edges, curve, nullptr, nullptr);
    if (!result.ok())
        return result;
    std::vector<std::pair<EDGE*, double>> pairs;
    for (ENTITY* e : edges)
        pairs.emplace_back(static_cast<EDGE*>(e), radius);
    return KERNEL_FilletEdges(pairs, {});
}

}  // namespace

short IsMultiRadiusBlend(EntData* feature, long& count)
{
    count = 0;
    KernelBlendData data;
    KERNEL_BlendData(feature, &data);
    double first = 0;
    for (const KernelBlendRecord& r : data.records) {
        if (r.empty)
            continue;
        count++;
        if (count == 1)
            first = r.value1;
        else if (r.value1 != first)
            return 1;
    }
    return 0;
}

outcome MultiRadiusBlend(EntData* feature, BODY* body, short perEdge)
{
    KernelBlendData data;
    KERNEL_BlendData(feature, &data);
    outcome result;
    std::vector<std::pair<EDGE*, double>> all;
    std::vector<long> done;
    for (const KernelBlendRecord& r : data.records) {
        if (r.empty)
            continue;
        EDGE* edge = KERNEL_FindRecordEdge(body, r.id, r.face1, r.face2);
        if (edge == nullptr)
            continue;
        // An edge that an earlier record blends already is passed over.
        bool taken = false;
        for (const auto& [e, radius] : all)
            taken = taken || e == edge;
        if (taken)
            continue;
        if (perEdge) {
            result = KERNEL_FilletEdges({{edge, r.value1}}, {});
            if (!result.ok())
                return result;
            continue;
        }
        ENTITY_LIST list;
        if (r.chain)
            api_smooth_edge_seq(edge, list);
        if (list.empty())
            list.push_back(edge);
        for (ENTITY* e : list) {
            bool known = false;
            for (const auto& [k, radius] : all)
                known = known || k == e;
            if (!known)
                all.emplace_back(static_cast<EDGE*>(e), r.value1);
        }
    }
    if (perEdge)
        return result;
    ENTITY_LIST edges, shared;
    for (const auto& [e, radius] : all)
        edges.push_back(e);
    SetSharedVertexAttributes(data.setback, edges, 1.0, shared);
    if (all.empty())
        return outcome{KERR_NOT_DONE, "the blend finds none of its edges"};
    return KERNEL_FilletEdges(all, {});
}

outcome SingleRadiusBlend(EntData* feature, EntData* parent, BODY** body)
{
    KernelBlendData data;
    KERNEL_BlendData(feature, &data);
    ENTITY_LIST edges;
    double radius = 0;
    BuildSimpleEdgeList(feature, *body, edges, &radius);
    outcome first;
    {
        RemoteInteractions remote(data.GetFeatureInteraction() != 0);
        first = edges.empty() ? outcome{KERR_NOT_DONE, "the blend finds none of its edges"}
                              : api_blend_edges(edges, radius);
    }
    if (first.ok() || aborted(first) || edges.empty())
        return first;

    // The model scaled down by ten.
    if (BODY* scaledCopy = freshCopy(parent)) {
        BODY* copy = scaledCopy;
        ApplyScale(copy, 0.1);
        ENTITY_LIST copied;
        BuildSimpleEdgeList(feature, copy, copied, &radius);
        outcome scaled;
        {
            RemoteInteractions remote(true);
            scaled = copied.empty() ? outcome{KERR_NOT_DONE, {}} : api_blend_edges(copied, 0.1 * radius);
        }
        if (aborted(scaled)) {
            api_del_entity(copy);
            return scaled;
        }
        if (scaled.ok()) {
            ApplyScale(copy, 10);
            replaceBody(body, copy);
            return scaled;
        }
        api_del_entity(copy);
    }

    // A start-to-end radius over the smooth chains; without blend kind 4 it
    // is one constant radius, the fillet just tried, and is not tried again.
    BODY* copy = data.blendKind == 4 ? freshCopy(parent) : nullptr;
    if (copy != nullptr) {
        outcome ends = AdvancedRadiusBlend(feature, copy);
        if (aborted(ends) || ends.ok()) {
            if (ends.ok())
                replaceBody(body, copy);
            else
                api_del_entity(copy);
            return ends;
        }
        api_del_entity(copy);
    }

    // The chordal blend of width r sqrt(2) between perpendicular faces is,
    // over OCCT, the fillet of radius r just tried: it is not tried again.
    return first;
}

short GEI_EdgeFillet2(EntData* feature)
{
    if (feature == nullptr)
        return 0;
    const KERNEL_Resolutions saved = KERNEL_CurrentResolutions();
    KernelBlendData data;
    EntData* parent = KERNEL_BlendParent(feature, 1);
    EntData* second = KERNEL_BlendParent(feature, 2);
    if (parent == nullptr || !KERNEL_BlendData(feature, &data))
        return 0;
    BODY* body = freshCopy(parent);
    if (body == nullptr)
        return 0;
    outcome result;
    // A route tried once more under the loose resolutions, put back after it.
    auto looseRetry = [&](auto&& route) {
        {
            KERNEL_ResolutionGuard loose(kLooseAbsolute, kLooseFit);
            result = route();
        }
        KERNEL_CurrentResolutions() = saved;
        if (result.ok())
            makeTolerant(body);
    };
    bool stop = false;
    if (data.blendVariant == 21) {
        result = GEI_HoldLineBlend(feature, second, parent, body, 1);
        stop = aborted(result);
        if (!stop && !result.ok())
            result = GEI_HoldLineBlend(feature, second, parent, body, 2);
    } else if (data.blendVariant == 20) {
        result = calibratedBlend(feature, body);
    } else if (data.blendMethod != 0) {
        // As the single radius: no loose retry of an OCCT fillet.
        result = FixedWidthBlend(feature, &body, 0);
    } else if (data.ellipseRatio != 1 && data.ellipseRatio != 0) {
        result = EllipticalRadiusBlend(feature, &body);
        stop = aborted(result);
        if (!stop && !result.ok())
            looseRetry([&] { return EllipticalRadiusBlend(feature, &body); });
    } else if (data.blendKind == 4) {
        result = AdvancedRadiusBlend(feature, body);
    } else {
        long count = 0;
        bool multi = IsMultiRadiusBlend(feature, count) != 0;
        long records = 0;
        for (const KernelBlendRecord& r : data.records)
            records += r.empty ? 0 : 1;
        if (multi || (records > 1 && data.blendVariant == 22) || data.setback != 0) {
            result = MultiRadiusBlend(feature, body, 0);
            stop = aborted(result);
            if (!stop && !result.ok()) {
                replaceBody(&body, freshCopy(parent));
                result = body ? AdvancedRadiusBlend(feature, body) : outcome{KERR_EXCEPTION, {}};
                stop = aborted(result);
                if (!stop && !result.ok()) {
                    replaceBody(&body, freshCopy(parent));
                    if (body)
                        looseRetry([&] { return MultiRadiusBlend(feature, body, 1); });
                }
            }
        } else {
            // Fillets over OCCT do not read the bridge's resolutions: a
            // loose retry would repeat the same computations, so there is none.
            result = SingleRadiusBlend(feature, parent, &body);
        }
    }
    stop = stop || aborted(result);
    if (!stop && result.ok() && body != nullptr)
        return GEI_AssignBody(feature, body, 0) ? 1 : 0;
    if (body != nullptr)
        api_del_entity(body);
    if (!stop && !KERNEL_UserAborted())
        ReportError(result, feature, nullptr);
    return 0;
}
