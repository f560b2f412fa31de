// One drawing window, seen from the top, with a text of every kind: a screen
// text, a plane text at 30 degrees, two lines, a text along an arc, a box
// text, and one word in the stick font, in bold stick and in DejaVu Sans.
//   text_demo [--png file] [--seconds n]
#include <algorithm>

#include "annotation/annotation_install.h"
#include "annotation/text.h"
#include "annotation/text_outlines.h"
#include "annotation/text_style.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "display/gl_backend.h"
#include "display/gl_drawing.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve_install.h"
#include "kernel/kernel.h"
#include "support/demo_start.h"
#include "support/drawing_demo.h"

namespace {

TextClass* text(const Pt3D& at, const char* s, unsigned char kind, short font, double height)
{
    auto* t = new TextClass(at);
    t->SetTextType(font);
    t->SetKind(kind);
    t->SetHorizontal(kind == TEXT_KindScreen ? 1 : 0);
    t->SetHeight(height, 1);
    t->SetText(s);
    t->Regen();
    thelist->Insert(t);
    return t;
}

void fillDocument()
{
    const short sans = TEXT_GetFontID("DejaVu Sans");
    const short serif = TEXT_GetFontID("Liberation Serif");
    text(Pt3D(5, 72, 0), "Screen text", TEXT_KindScreen, serif, 5);
    TextClass* angled = text(Pt3D(5, 45, 0), "Plane at 30", TEXT_KindPlane, serif, 5);
    angled->SetAngle(30);
    angled->Regen();
    text(Pt3D(60, 72, 0), "First line\\PSecond line", TEXT_KindPlane, sans, 4);
    // The lower half of a circle runs from left to right: the text reads
    // along it with its tops towards the centre.
    auto* arc = new CircleClass(Pt3D(100, 40, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 20, 190, 350);
    arc->Regen();
    thelist->Insert(arc);
    auto* curved = new TextClass(Pt3D(0, 0, 0));
    Pt3D start;
    arc->CalcOnePoint(1, 0.0, &start, nullptr);
    const Pt3D pts[3] = {start, start, Pt3D(100, 40, 0)};
    curved->AssignPts(pts, 3);
    curved->SetTextType(TEXT_StickFont);
    curved->SetKind(TEXT_KindCurve);
    curved->SetHeight(3.5, 1);
    curved->SetText("ALONG AN ARC");
    LINK_AddPCLink(arc, curved, LINK_TEXT_CURVE, 0, 1);
    curved->Regen();
    thelist->Insert(curved);
    auto* box = new TextClass(Pt3D(5, 30, 0));
    const Pt3D corners[2] = {Pt3D(5, 30, 0), Pt3D(45, 12, 0)};
    box->AssignPts(corners, 2);
    box->SetKind(TEXT_KindBox);
    box->SetTextType(sans);
    box->SetHeight(3, 1);
    box->SetStrPtr("A box text wraps its words inside the box between its two corners.");
    box->SetText(box->GetStrPtr());
    box->Regen();
    thelist->Insert(box);
    text(Pt3D(5, 3, 0), "Stick", TEXT_KindPlane, TEXT_StickFont, 5);
    TextClass* bold = text(Pt3D(30, 3, 0), "Bold", TEXT_KindPlane, TEXT_StickFont, 5);
    bold->SetStyle(1);
    bold->Regen();
    text(Pt3D(52, 3, 0), "DejaVu", TEXT_KindPlane, sans, 5);
    text(Pt3D(120, 3, 0), "\xA1 \xB1 \xAF 25.4", TEXT_KindPlane, TEXT_StickFont, 4);
}

}  // namespace

int main(int argc, char** argv)
{
    const demo::Options options = demo::options(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("text_demo", screen, strings, 1280, 720, "Kestro texts")) return 1;
    demo::installDrawingWindows();
    GEI_Init();
    CURVE_InstallHooks();
    ANNOT_InstallHooks();
    TEXT_LoadStickFont(KESTRO_DEMO_RESOURCES "/plotter.txt");
    globals->textDefaults = TextData{0, TEXT_GetFontID("DejaVu Sans"), 0, 5.0f, 0.0f};
    qozWindowClass* w = demo::openTiledDrawingWindow(fillDocument);
    if (w == nullptr) return 1;
    demo::fitTopView(Pt3D(0, 0, 0), Pt3D(150, 80, 0), 6);
    RenderOptions->drawMode = 1;
    // The texts' outlines follow the view they are seen in.
    demo::regenerateAll();
    w->Update();
    WINDOW_DrawName(w->WindowId);
    return demo::showAndClose(screen, options);
}
