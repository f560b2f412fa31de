// The repaint of a view: the road by render mode (photorender, the 2-D road
// with its software passes) and the 2-D road itself, which clears the
// window, draws the work plane and the decorations and lets every entity
// draw itself; and the hidden-line display.
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "display/drawing_windows.h"
#include "display/gl_backend.h"
#include "display/gl_drawing.h"
#include "display/render_options.h"
#include "display/shaded_display.h"
#include "display/view.h"
#include "display/drawing_outputs.h"
#include "display/view_hooks.h"
#include "display/view_upcalls.h"
#include "entities/core/construction_plane.h"
#include "entities/core/construction_plane_grid.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list_ops.h"
#include "entities/core/layers.h"
#include "kernel/kernel.h"
#include "platform/windows.h"
#include "ui/dialog.h"

namespace {

// Strings-file entry shown while hidden lines are computed.
constexpr unsigned kHiddenLinePrompt = 560;
// Prompt line kinds: 1 the instruction, 4 information.
constexpr short kPromptInstruction = 1;
constexpr short kPromptInfo = 4;


// Drawing entities read curview, which the repaint owns while it runs: a
// repaint started from inside the drawing is ignored, except that of the
// drawing view's own view that the sheet's repaint draws over itself (that
// repaint keeps and gives back curview itself).
ViewClass* gRepainting = nullptr;
ViewClass* gOverSheet = nullptr;

bool mayRepaint(const ViewClass* view) { return gRepainting == nullptr || (view == gOverSheet && gRepainting != view); }

short currentWindow() { return globals != nullptr ? globals->curWindowId : -1; }

// The hidden lines of the solids in the view, computed and drawn by the
// drawing views through the kernel's slot (none while it is empty).
void drawHiddenLines(ViewClass* view, short mode, short perspective)
{
    const KernelDrawingUpcalls& up = KERNEL_DrawingUpcalls();
    if (up.fhlHidden != nullptr) up.fhlHidden(view, mode, 0.1, perspective, nullptr, nullptr, nullptr);
}

void ordinaryPen()
{
    const EntHooks& h = ENT_Hooks();
    if (h.setColor != nullptr) h.setColor(0);
    if (h.penDrawMode != nullptr) h.penDrawMode(1, 1, 1);
}

bool onVisibleLayer(const EntData* e) { return layerlist == nullptr || layerlist->IsVisible(e->LayerId()); }

// The hidden-line modes draw the flat entities themselves; the solids and
// surfaces are the hidden-line computation's.
void drawFlatEntities()
{
    if (thelist == nullptr) return;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        if (e == nullptr) continue;
        const FlagData& f = e->m_flags;
        if (f.owningViewId != 0 || f.deleted || f.ownerKind != 0 || !f.shown) continue;
        if (f.IsType(ENT_DRAWING_VIEW) || f.IsType(ENT_SOLID) || f.IsType(ENT_FREEFORM_SURFACE)) continue;
        if (!onVisibleLayer(e)) continue;
        e->Draw(1);
    }
}

bool isPhotorenderMode(short mode) { return mode >= 21 && mode <= 27; }
constexpr short kPhotorenderStandIn = 3;

// The 3-D drawing state while a pass is open: the display's flag, the
// entities' and the 2-D layer's (which then draws nothing).
void set3DPass(bool on)
{
    globals->in3DDraw = on ? 1 : 0;
    globals->isRepainting = on ? 1 : 0;
    ENT_State().drawing3D = on;
}

void makeWindowCurrent()
{
    if (globals->curWindowId >= 0) SYS_SetCurrentWindow(globals->curWindowId, 0);
}

// The document's active clip-plane surfaces (at most six, in list order)
// cut the model; back faces are culled only without them.
void setClipPlanes()
{
    SYS_SetClipEquation(0, nullptr, 0);
    short planes = 0;
    if (thelist != nullptr && RND_Hooks().clipPlane != nullptr) {
        // Planes past the sixth are asked too, with slot 6: they take none
        // and forget the one an earlier repaint gave them.
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
            EntData* e = el->Data();
            if (e == nullptr || !e->m_flags.IsType(ENT_SURFACE)) continue;
            double equation[4];
            if (!RND_Hooks().clipPlane(e, planes, equation) || planes >= 6) continue;
            SYS_SetClipEquation(planes, equation, 1);
            ++planes;
        }
    }
    globals->cullBackFaces = planes == 0 ? 1 : 0;
}

// The 3-D pass of a picture repaint: the texts, dimensions and old symbols,
// then the picture itself, then the texts and hatches; the result is the
// last pass's.
short pictureRepaint(ViewClass* view, short mode, PictClass* pict)
{
    EntListClass list;
    GenerateList(&list, 1);
    View_Repaint3DGeometry(view, mode, &list);
    list.FreeList(0);
    if (RND_Hooks().drawRepaintPicture != nullptr) RND_Hooks().drawRepaintPicture(pict);
    GenerateList(&list, 2);
    const short h = View_Repaint3DGeometry(view, mode, &list);
    list.FreeList(0);
    return h;
}

// The sun's compass over the view, on either road, while the sun is on.
void drawSunCompass(ViewClass* view)
{
    const ViewUpcalls& up = VIEW_Upcalls();
    if (up.sunCompass != nullptr && up.sunCompass()) view->DrawCompass(1, -1, -1);
}

// Whether the repaint takes the 3-D road. The wireframe of a window's
// update (mode 16) needs no OpenGL context: until something shaded or a 3-D
// drawing has made one, it is the 2-D road's wireframe, except on a sheet
// with a shaded drawing view, whose content is drawn through OpenGL into the
// sheet's frame (a view's frame on the 2-D road would lie under the sheet's
// drawing). Any other mode makes the context here, so that a driver that
// fails sends this very repaint down the 2-D road.
bool threeDRoadFor(ViewClass* view, short mode)
{
    if (globals == nullptr || globals->gl3DAvailable == 0 || globals->postScriptActive != 0) return false;
    if (SYS_3DLibStarted()) return true;
    const ViewUpcalls& up = VIEW_Upcalls();
    if (mode == 16 && (up.sheetViews == nullptr || up.sheetViews() != 2)) return false;
    return SYS_3DLibStart(view) != 0;
}

void threeDRoad(ViewClass* view, short mode, short setWindow, PictClass* pict)
{
    const ViewUpcalls& up = VIEW_Upcalls();
    const uint8_t cull = globals->cullBackFaces;
    if (setWindow != 0) makeWindowCurrent();
    if (cp != nullptr) cp->set_viewcp();
    if (RenderOptions != nullptr && RenderOptions->useClipPlanes) setClipPlanes();

    short h = 1;
    if (SYS_3DRepaint(1, view, mode) != 0) {
        set3DPass(true);
        if (pict != nullptr) {
            h = pictureRepaint(view, mode, pict);
        } else if (mode == 9) {
            RND_rt(9);
        } else {
            h = View_Repaint3DGeometry(view, mode, nullptr);
            if (mode == 7 || mode == 8) {
                SYS_3DSetRenderMethod(1);
                drawHiddenLines(view, mode, view->Perspective() ? 1 : 0);
            }
            if (PREFS_ShowTriad()) view->DrawTriad(1, -1, -1);
        }
        set3DPass(false);
        SYS_3DRepaint(2, view, mode);
        SYS_3DRepaint(3, view, mode);
    }
    drawSunCompass(view);
    if (mode != 9) {
        if (h > 0) View_RepaintOtherGeometry();
        if ((h == -1 || h == 2) && view->data.inDrawingView == 0) {
            if (up.drawAuxViews != nullptr) {
                up.drawAuxViews(30);
                up.drawAuxViews(31);
            }
            if (globals != nullptr) globals->extentsChanged = 1;
            curview = view;
            if (h > 0) View_RepaintOtherGeometry();
        }
    }
    if (up.drawExitSketchIcon != nullptr) up.drawExitSketchIcon();
    if (up.drawSymbolExitButton != nullptr) up.drawSymbolExitButton();
    ordinaryPen();
    if (setWindow != 0) makeWindowCurrent();
    globals->cullBackFaces = cull;
}

} // namespace

short ViewClass::Repaint(short mode, short setWindow, short status, PictClass* pict)
{
    if (globals != nullptr && globals->repaintEnabled == 0) return 0;
    if (!mayRepaint(this)) return 0;
    ViewClass* const outer = gRepainting;
    gRepainting = this;
    if (status != 0 && (mode == 1 || mode == 12)) mode = 16;

    ViewClass* saved = curview;
    curview = this;
    if (globals != nullptr) globals->auxViewsDrawn = 0;
    if (globals != nullptr) globals->auxViewActivationEnabled = 0;
    // A drawing pass may change the shaded faceting setting for itself; the
    // repaint puts the user's setting back.
    const int16_t shadedOption = globals != nullptr ? globals->shadedDisplayOption : 1;
    const ViewUpcalls& up = VIEW_Upcalls();
    // Without the photorenderer its modes show the smooth shaded display,
    // as the render world's pictures of drawing views do, instead of
    // leaving the window as it was.
    if (isPhotorenderMode(mode) && up.photorender == nullptr) mode = kPhotorenderStandIn;
    RND_SetRepaintMode(mode);
    // The view is drawn afresh: a render's picture that the window kept
    // gives way (a render in a photorender mode keeps its own again).
    if (qozWindowClass* window = nullptr; WINDOW_CurDrawWinClass(&window) != 0 && window != nullptr &&
                                          window->CurView == this)
        window->ShowsRender = 0;

    if (isPhotorenderMode(mode)) {
        if (up.photorender != nullptr) up.photorender(mode == 27 ? -1 : static_cast<short>(mode - 20));
        if (PREFS_ShowAxis()) DrawTriad(1, -1, -1);
    } else if (mode == 1 || mode == 12 || mode == 33 || mode == 34) {
        OldRepaint(this, mode, 1);
        drawSunCompass(this);
    } else if (!threeDRoadFor(this, mode)) {
        if (mode == 7 || mode == 8) {
            OldRepaint(this, mode, 1);
        } else if (mode == 16) {
            // The 3-D road's wireframe is a wireframe on the 2-D road too,
            // not a wireframe with a shaded pass over it.
            OldRepaint(this, 1, 1);
        } else {
            // A program without the 3-D library: a wireframe with a full
            // clear, then the software renderer's shaded pass over it.
            OldRepaint(this, 1, 1);
            OldRepaint(this, 2, 0);
        }
        drawSunCompass(this);
    } else {
        threeDRoad(this, mode, setWindow, pict);
    }

    curview = saved;
    if (globals != nullptr) globals->shadedDisplayOption = shadedOption;
    if (globals != nullptr) globals->auxViewActivationEnabled = 1;
    if (up.initSnapCursor != nullptr) up.initSnapCursor();
    if (up.redrawDialogMarks != nullptr) up.redrawDialogMarks();
    if (VIEW_Hooks().editedDrawingView != nullptr && VIEW_Hooks().editedDrawingView() != nullptr)
        VIEW_SetAuxViewWorkPlane();
    gRepainting = outer;
    return 1;
}

void OldRepaint(ViewClass* view, short mode, short full)
{
    if (globals == nullptr || view == nullptr) return;
    const ShadedDisplayHooks& rnd = RND_Hooks();
    const ViewUpcalls& up = VIEW_Upcalls();
    short buffer = 0, bufferInUse = 0;
    const bool haveBuffer = rnd.getDoubleBuffer != nullptr && rnd.getDoubleBuffer(&buffer, &bufferInUse);
    ViewClass* saved = curview;
    // A drawing view's own view draws its content where its frame lies on
    // the sheet, through itself, over what the sheet drew.
    const bool overSheet = view == gOverSheet;
    if (curDrawView != nullptr && !overSheet) curview = curDrawView;

    const bool shaded3D = mode >= 2 && mode <= 4 && globals->gl3DAvailable != 0;
    if (!shaded3D && full != 0 && !overSheet && up.clearAndDrawBorder != nullptr)
        up.clearAndDrawBorder(currentWindow());
    if (cp != nullptr) cp->set_viewcp();
    // The screen's aids (grid, axes, triad, border, buttons) stay out of
    // a drawing written to an EPS or plotter file.
    const bool toFile = DSP_EpsOutput() || DSP_PlotterOutput();
    if (!shaded3D && !toFile) {
        cp_display(1);
        if (PREFS_ShowAxis()) view->DrawAxis(1);
        if (PREFS_ShowTriad()) view->DrawTriad(1, -1, -1);
        if (up.drawSizeBorder != nullptr && up.drawSizeBorder()) view->DrawBorder(1);
    }
    if (up.drawExitSketchIcon != nullptr && !toFile) up.drawExitSketchIcon();
    if (up.drawSymbolExitButton != nullptr && !toFile) up.drawSymbolExitButton();

    switch (mode) {
    case 7:
    case 8:
        HIDDEN_Lines(mode);
        drawFlatEntities();
        break;
    case 9:
        if (rnd.setDoubleBuffer != nullptr) rnd.setDoubleBuffer(0, 0);
        RND_rt(mode);
        break;
    case 2: case 3: case 4: case 5: case 6: case 33: case 34:
        RND_rt(mode);
        break;
    case 12:
        ENTLIST_Repaint(3);
        break;
    case 13:
        ENTLIST_Repaint(2);
        break;
    case 14: {
        double x0, y0, z0, x1, y1, z1;
        ENTLIST_Extents(1, &x0, &y0, &z0, &x1, &y1, &z1, 0);
        // An empty document has no box to draw.
        if (x0 <= x1 && ENT_Hooks().drawBoxExtents != nullptr)
            ENT_Hooks().drawBoxExtents(Pt3D(x0, y0, z0), Pt3D(x1, y1, z1));
        break;
    }
    default:
        ENTLIST_Repaint(1);
        break;
    }

    curview = saved;
    if (full != 0 && view->data.inDrawingView == 0 && up.drawAuxViews != nullptr) {
        up.drawAuxViews(30);
        up.drawAuxViews(31);
    }
    ordinaryPen();
    if (haveBuffer && rnd.setDoubleBuffer != nullptr) rnd.setDoubleBuffer(buffer, bufferInUse);
}

void VIEW_RepaintOverSheet(ViewClass* own, short mode, PictClass* pict)
{
    if (own == nullptr) return;
    ViewClass* const outer = gOverSheet;
    gOverSheet = own;
    own->Repaint(mode, 1, 1, pict);
    gOverSheet = outer;
}

void HIDDEN_Lines(short mode)
{
    const std::string saved = ENT_Hooks().promptInstruction != nullptr ? ENT_Hooks().promptInstruction() : "";
    DLGC_PromptMessage(kPromptInfo, 0, ISTR_Text(kHiddenLinePrompt).c_str());
    if (ENT_Hooks().penDrawMode != nullptr) ENT_Hooks().penDrawMode(1, 1, 1);
    drawHiddenLines(curview, mode, 0);
    DLGC_PromptMessage(kPromptInstruction, 0, saved.c_str());
}
