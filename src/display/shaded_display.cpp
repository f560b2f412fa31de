// The render-mode layer's hook table and the repaint mode it keeps.
#include "display/shaded_display.h"

#include "display/render_options.h"

#include "display/entity_facets.h"
#include "display/gl_drawing.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/links.h"

namespace {

// The repaint mode before the render options exist.
short gRepaintMode = 1;

} // namespace

ShadedDisplayHooks& RND_Hooks()
{
    static ShadedDisplayHooks hooks;
    return hooks;
}

// The render options' drawing mode is the repaint mode once they exist.
short RND_RepaintMode() { return RenderOptions != nullptr ? RenderOptions->drawMode : gRepaintMode; }

void RND_SetRepaintMode(short mode)
{
    if (RenderOptions != nullptr)
        RenderOptions->drawMode = static_cast<unsigned char>(mode);
    else
        gRepaintMode = mode;
}

void RND_rt(short mode)
{
    if (RND_Hooks().renderModes != nullptr) RND_Hooks().renderModes(mode);
}

namespace {

constexpr int kOldSymbolType = 6;

void drawPointsAlone(EntData* e)
{
    const long n = e->GetNumDefPts();
    for (long i = 0; i < n && e->CheckRange(i); ++i) {
        const Pt3D p = e->GetPts(i);
        SYS_Draw3D(&p, 1);
    }
}

long defPointCount(EntData* e)
{
    long n = e->GetNumDefPts();
    while (n > 0 && !e->CheckRange(n - 1)) --n;
    return n;
}

} // namespace

void RND_DrawOneWireframeObject(EntData* e)
{
    if (e == nullptr) return;
    const RGB8 colour = e->m_flags.selected ? ENT_State().selectColor : e->Color();
    SYS_Set3DColor(&colour);
    const bool showPoints = (e->m_flags.displayFlags & DISPLAY_ShowPoints) != 0;
    const int type = static_cast<int>(e->m_flags.type);
    if (type == ENT_POINT || type == ENT_LINE) {
        if (const long n = defPointCount(e); n > 0) SYS_Draw3D(e->AccessPts(0), n);
        if (type == ENT_LINE && showPoints) drawPointsAlone(e);
    } else if (e->ClassType() == static_cast<EntType>(1) || e->ClassType() == static_cast<EntType>(7)) {
        if (e->NumDisplayPts() > 0 && e->DisplayPts() != nullptr) SYS_Draw3D(e->DisplayPts(), e->NumDisplayPts());
        if (showPoints) drawPointsAlone(e);
    } else if (type == ENT_TEXT || type == kOldSymbolType || type == ENT_DIMENSION) {
        // They draw themselves as in a wireframe repaint.
        const unsigned char saved = RenderOptions != nullptr ? RenderOptions->staticMode : 1;
        if (RenderOptions != nullptr) RenderOptions->staticMode = 1;
        e->DrawAllWindows(1);
        if (RenderOptions != nullptr) RenderOptions->staticMode = saved;
    } else if (type == ENT_GROUP) {
        LINK_ForEachChild(e, LINK_GROUP, DrawGroupWireframe, nullptr);
    }
}

long entcnt = 10;

bool RND_ModeIsShaded(unsigned char mode) { return (mode >= 2 && mode <= 6) || (mode >= 21 && mode <= 26); }

void RND_Dispatch(short) {}
bool RND_AllocateMesh() { return true; }
void RND_3DLib(short) {}
void RND_Facets(qozList*, long* facetTotal, short)
{
    if (facetTotal != nullptr) *facetTotal = 0;
}
short RND_SetWireDepth(short, short, ExtentStruct*, bool) { return 0; }
Pt3D RND_GetDepth(short, ExtentStruct*) { return Pt3D(); }
void RND_SetColor(short, long, EntData*) {}
bool RND_ShadingColour(short, EntData*, RGB8*) { return false; }
void RND_DrawSolidFacets(EntData*, short, short) {}
short SetNormalMode(EntData*) { return 2; }
void UpdateFacets(EntData*) {}
long oldRND_EntFacets(EntData*, short) { return 0; }
void AdjustFacets() {}
void HideAllWindows(short, short) {}
short RND_3DMFWrite(short, FileNameSpec*) { return 0; }
void RND_InstallShadedDisplay() {}
