// The sheets of a legacy drawing into drawing views.
#include "exchange/legacy_sheets.h"

#include <cstdio>

#include "annotation/symbol.h"
#include "base/math/matrix4.h"
#include "display/drawing_windows.h"
#include "display/view.h"
#include "drawing/auxview.h"
#include "entities/core/entity.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "exchange/entity_creation.h"
#include "exchange/legacy_read.h"
#include "exchange/legacy_views.h"

namespace {

Pt3D pt(const double* p) { return Pt3D(p[0], p[1], p[2]); }

// The model of a reader tag, as a signed number, and its view tag.
int32_t modelOf(uint32_t tag) { return int32_t(tag) >> 16; }
uint32_t viewTagOf(uint32_t tag) { return tag & 0xFFFFu; }

// What a drawing view never holds a copy of: views, drawing views, symbol
// definitions (one definition serves every instance and every view), and
// entities owned by another (a group's members, a symbol's, the faces of
// a solid), which come with their owner's copy or are not shown alone.
bool copied(const EntData* e)
{
    if (e->m_flags.deleted != 0 || e->m_flags.ownerKind != 0) return false;
    if (e->m_flags.type == ENT_VIEW || e->m_flags.type == ENT_DRAWING_VIEW) return false;
    if (e->m_flags.type == ENT_SYMBOL && static_cast<const SymbolClass*>(e)->IsDefinition()) return false;
    return true;
}

// An untransformed copy, in no list: a group's copy would put the copies
// of its members into the document's list at once, before the read hands
// anything over.
EntData* copyOf(EntData* e)
{
    EntListClass* const documentList = thelist;
    thelist = nullptr;
    EntData* copy = e->Copy(Matrix4());
    thelist = documentList;
    return copy;
}

void convertView(SarnixReadContext& ctx, const srView& v)
{
    ctx.viewsInModel = 1;
    const double* S = v.matrices[2];
    const double scale = S[0], ox = S[3], oy = S[7];
    const Pt3D eye = pt(v.origin) + pt(v.extent), target = pt(v.origin), up = pt(v.direction);
    ViewClass* view = nullptr;
    if (kx_View(v.name.c_str(), eye, target, up, &view) != 0) view = nullptr;
    Pt3D corners[2] = {Pt3D(v.window[0], v.window[1], 0), Pt3D(v.window[2], v.window[3], 0)};
    if (view != nullptr && curDrawView != nullptr) {
        short x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        curDrawView->ModToWin(corners[0], &x1, &y1);
        curDrawView->ModToWin(corners[1], &x2, &y2);
        view->SetWinLimits(x1, y1, x2, y2);
    }
    auto* dv = new AuxViewClass(view, corners, 1.0);
    delete view;
    dv->frameLeft = v.window[0] - ox;
    dv->frameRight = v.window[2] - ox;
    dv->frameTop = v.window[1] - oy;
    dv->frameBottom = v.window[3] - oy;
    dv->m_flags.SetSubType(AUXVIEW_Standard);
    dv->active = 0;
    dv->showFrame = 1;
    dv->Scale(scale);
    if (!v.name.empty()) {
        dv->SetName(v.name.c_str());
        dv->DrawName(1);
    } else {
        dv->DrawName(0);
    }
    char layer[32];
    std::snprintf(layer, sizeof layer, "Model %u", unsigned(v.model) + 1u);
    kx_layerEntity(dv, layer, 1);
    const uint32_t tag = uint32_t(v.filter);
    const size_t known = ctx.listed.size();
    for (size_t i = 0; i < known; ++i) {
        EntData* e = ctx.listed[i];
        const uint32_t word = e->m_workWord;
        if (modelOf(word) != v.model || (viewTagOf(word) != tag && viewTagOf(word) != 0) || !copied(e)) continue;
        EntData* copy = copyOf(e);
        if (copy == nullptr) continue;
        // A group's copy brings copies of its members, which the view holds
        // as well.
        if (copy->m_flags.type == ENT_GROUP) {
            qozList members;
            GROUP_Expand(copy, &members, 1, nullptr);
            for (long k = 0; k < members.Count(); ++k) {
                EntData* member = LINK_ListEntity(&members, k);
                if (member == nullptr) continue;
                member->m_workWord = 0;
                member->SetLayerId(dv->LayerId());
                member->m_flags.owningViewId = dv->m_flags.id;
                ctx.viewCopies.push_back(member);
            }
        }
        copy->m_workWord = 0;
        copy->SetLayerId(dv->LayerId());
        LINK_AddPCLink(e, dv, LINK_AUXVIEW_COPY, 0, 2);
        LINK_AddPCLink(dv, copy, LINK_AUXVIEW_COPY, 0, 1);
        copy->m_flags.owningViewId = dv->m_flags.id;
        ctx.viewCopies.push_back(copy);
    }
    AUXVIEW_UpdateWindowFrame(dv);
    if (kx_addEntity(ctx.entityList, dv) == 0) ctx.listed.push_back(dv);
    else delete dv;
}

}  // namespace

void SARNIX_ConvertSheet(SarnixReadContext& ctx, const srSheet& sheet)
{
    const int32_t g = sheet.viewCount;
    if (g >= 1 && g <= kSarnixMaxSheetViews)
        for (EntData* e : ctx.listed)
            if (e->m_workWord == uint32_t(g)) e->m_workWord = 0;
    for (const srView& v : sheet.views) convertView(ctx, v);
}

void SARNIX_ListViewCopies(SarnixReadContext& ctx)
{
    for (EntData* copy : ctx.viewCopies) {
        if (kx_addEntity(ctx.entityList, copy) == 0) ctx.listed.push_back(copy);
        else delete copy;
    }
    ctx.viewCopies.clear();
}
