// The vector output tests' world: the model exchange world with a fixed
// clock in UTC, the facetter, and a top view of 10 by 10 inches in a
// 720-pixel window (72 pixels an inch) as the current drawing view; with
// makers of the entities the writers meet.
#pragma once

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "annotation/text.h"
#include "annotation/text_hooks.h"
#include "annotation/text_style.h"
#include "base/wall_clock.h"
#include "display/drawing_outputs.h"
#include "display/line_drawing.h"
#include "display/render_options.h"
#include "display/shaded_display.h"
#include "display/view.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/curves/circle.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/line.h"
#include "entities/curves/polygon.h"
#include "exchange/entity_creation.h"
#include "exchange/eps_writer.h"
#include "model_exchange_fixture.h"

namespace exchange_testing {

// 2 January 2027, 02:13:54 UTC.
inline std::time_t vectorClock() { return 1798856034; }

// The hooks the PostScript output draws through, kept to be put back.
struct SavedOutputHooks {
    void save()
    {
        formats = DSP_FormatHooks();
        circle = CIRCLE_Hooks();
        poly = POLY_OutputHooks();
        text = TEXT_Hooks();
        entity = ENT_Hooks();
        shaded = RND_Hooks();
    }
    void restore() const
    {
        DSP_FormatHooks() = formats;
        CIRCLE_Hooks() = circle;
        POLY_OutputHooks() = poly;
        TEXT_Hooks() = text;
        ENT_Hooks() = entity;
        RND_Hooks() = shaded;
    }

    DrawingFormatHooks formats;
    CircleHooks circle;
    PolyOutputHooks poly;
    TextHooks text;
    EntHooks entity;
    ShadedDisplayHooks shaded;
};

// The drawing hooks with the shaded passes and the PostScript writer's
// primitives, as the program wires an EPS export; the facet slots stay the
// solids' own.
inline void installPostScriptOutput()
{
    DSP_InstallDrawingHooks();
    RND_Hooks().renderModes = RND_Dispatch;
    DSP_FormatHooks().psDraw = PS_Draw;
    DSP_FormatHooks().psTriangle = [](RGB8 c, double x1, double y1, double x2, double y2, double x3, double y3) {
        PS_DrawTriangle(c, x1, y1, x2, y2, x3, y3);
    };
    CIRCLE_Hooks().psCircle = PS_Circle;
    POLY_OutputHooks().psDrawPoly = PS_DrawPoly;
    TEXT_Hooks().psSetFont = PS_SetFont;
    TEXT_Hooks().psDrawText = PS_DrawEntityText;
}

class VectorOutputTest : public ModelExchangeTest {
protected:
    void SetUp() override
    {
        ModelExchangeTest::SetUp();
        if (HasFatalFailure()) return;
        const char* tz = std::getenv("TZ");
        savedTz = tz != nullptr ? tz : "";
        hadTz = tz != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
        WallClock::Set(vectorClock);
        VIEW_InstallHooks();
        GEI_InitFacetter(1);
        // The facet slots from the surfaces' and solids' own alone: the
        // chains earlier tests left may lead back into each other, and the
        // repaint asks every entity for its kind of facets.
        RND_FacetHooks() = FacetDrawHooks{};
        SURF_InstallHooks();
        SOLIDS_InstallHooks();
        savedView = curview;
        savedDrawView = curDrawView;
        topView(720, 10);
        curview = curDrawView = &view;
        if (RenderOptions == nullptr) {
            ownOptions = std::make_unique<RenderClass>(false);
            RenderOptions = ownOptions.get();
        }
        savedMode = RenderOptions->drawMode;
        RenderOptions->drawMode = kRenderWireframe;
    }
    void TearDown() override
    {
        if (RenderOptions != nullptr) RenderOptions->drawMode = savedMode;
        if (ownOptions) RenderOptions = nullptr;
        curview = savedView;
        curDrawView = savedDrawView;
        WallClock::Set(nullptr);
        GEI_InitFacetter(0);
        if (hadTz) setenv("TZ", savedTz.c_str(), 1);
        else unsetenv("TZ");
        tzset();
        ModelExchangeTest::TearDown();
    }

    // A top view of `inches` square in a window of `pixels` square.
    void topView(short pixels, double inches, const Pt3D& eye = Pt3D(0, 0, 100))
    {
        view.MakeView(eye, Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        view.SetWinLimits(0, 0, pixels, pixels);
        view.SetViewLimits(0, 0, -1000, inches, inches, 1000, 0);
    }

    LineClass* polyline(const std::vector<Pt3D>& pts, RGB8 colour = RGB8{0, 0, 0})
    {
        LineClass* line = nullptr;
        kx_PolyLine(pts.data(), long(pts.size()), &line);
        line->Color(colour);
        thelist->Insert(line);
        return line;
    }
    CircleClass* circle(const Pt3D& c, double r, RGB8 colour = RGB8{0, 0, 0})
    {
        CircleClass* made = nullptr;
        kx_Circle(c, r, &made);
        made->Color(colour);
        made->Regen();
        thelist->Insert(made);
        return made;
    }
    EllipseClass* ellipse(const Pt3D& c, double major, double ratio, double start, double end)
    {
        auto* e = new EllipseClass(c, Pt3D(1, 0, 0), Pt3D(0, 0, 1), major, ratio, start, end, 2);
        e->Color(RGB8{0, 0, 0});
        thelist->Insert(e);
        return e;
    }
    PolyClass* polygon(const std::vector<Pt3D>& pts, RGB8 fill, bool filled = true, bool framed = true)
    {
        auto* p = new PolyClass();
        p->Kind(5);
        p->Info().frame = framed ? 1 : 0;
        p->Info().fillPattern = filled ? 1 : 0;
        p->Info().fillColor = fill;
        p->AssignPts(pts.data(), long(pts.size()));
        p->Color(RGB8{0, 0, 0});
        p->Regen();
        p->CalcDisplayPts(2, 0.0);
        thelist->Insert(p);
        return p;
    }
    TextClass* text(const Pt3D& at, const char* s, const char* family = "Helvetica", double height = 0.5)
    {
        TextClass* t = nullptr;
        kx_Text(at, &t);
        kx_strText(s, t);
        kx_heightText(height, t);
        t->SetTextType(TEXT_GetFontID(family));
        t->Color(RGB8{0, 0, 0});
        t->Regen();
        thelist->Insert(t);
        return t;
    }

    ViewClass view;
    ViewClass* savedView = nullptr;
    ViewClass* savedDrawView = nullptr;
    std::unique_ptr<RenderClass> ownOptions;
    unsigned char savedMode = 1;
    std::string savedTz;
    bool hadTz = false;
};

} // namespace exchange_testing
