// Shows the surface analyses on two kernel bodies: zebra stripes by
// reflection and the curvature plot (mean curvature) on a box whose edges
// are all rounded, and the same on a torus. Each panel is drawn per pixel
// from the bodies' facets, the stripes from the zebra model, the curvature
// colours from the curvature plot at the facet vertices.
//   views2_analysis_demo [--seconds n] [--bmp file]
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <SDL.h>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/dpt3d.h"
#include "display/analysis_dialogs.h"
#include "display/entity_facets.h"
#include "display/surface_analysis.h"
#include "entities/core/entity.h"
#include "entities/core/face_list.h"
#include "entities/core/pen.h"
#include "host/screen.h"
#include "kernel/kernel.h"
#include "kernel/occt_body.h"
#include "support/demo_start.h"

namespace {

// Side of one square panel in pixels; the final picture is two panels wide and two high, 800 by
// 800.
constexpr int kPanel = 400;

// An entity that carries its own facets and analysis results. The hooks set in main hand out
// pointers to these members, so a solid must stay alive while anything is drawn or analysed.
struct DemoSolid : EntData {
    DemoSolid() { m_flags.type = ENT_SOLID; }
    // The kernel side keeps a body for this entity, so it is told to forget the entity before the
    // memory goes.
    ~DemoSolid() override { GEI_ForgetEntity(this); }
    FaceListClass faces;
    SurfAnalData analysis;
};

DemoSolid* gCurrent = nullptr;

struct Image {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(kPanel) * kPanel, 0xFF303040u);
};

// Copies the kernel's facets of a body into the solid, one face list entry per kernel face,
// numbered from 0. Vertices and normals keep their order, because the facets refer to them by
// index within their own face.
void facet(DemoSolid& solid, BODY* body)
{
    double params[4] = {0, 0.02, 6, 1.5};
    std::vector<KernelFaceFacets> out;
    GEI_FacetBody(body, params, 1, &out, nullptr);
    long id = 0;
    for (KernelFaceFacets& f : out) {
        // The face has to be set up under its id before vertices, normals and facets can be added
        // to it.
        solid.faces.Init(id, 0, 0, 0);
        for (const DPt3D& v : f.vertices) solid.faces.AddVertex(id, &v);
        for (const DPt3D& n : f.normals) solid.faces.AddNormal(id, &n);
        for (const FacetStruct& t : f.facets)
            solid.faces.AddFacet(id, t.vIndex[0], t.vIndex[1], t.vIndex[2], t.vIndex[3], t.nIndex[0], t.nIndex[1],
                                 t.nIndex[2], t.nIndex[3]);
        ++id;
    }
}

// An orthographic view along `dir`, the body centred and scaled to the panel.
struct Camera {
    Pt3D right, up, dir, centre;
    double scale = 1;
    // The centre lands in the middle of the panel, at (200, 200). The y term is subtracted because
    // panel rows count downwards, and z grows away from the viewer, so the smaller z is the nearer
    // one.
    void project(const Pt3D& p, double& x, double& y, double& z) const
    {
        const Pt3D d = p - centre;
        x = kPanel / 2.0 + scale * (d.x * right.x + d.y * right.y + d.z * right.z);
        y = kPanel / 2.0 - scale * (d.x * up.x + d.y * up.y + d.z * up.z);
        z = d.x * dir.x + d.y * dir.y + d.z * dir.z;
    }
};

Camera cameraFor(const std::vector<DPt3D>& verts)
{
    Camera c;
    c.dir = Pt3D(-0.55, 0.75, -0.6);
    c.dir.normalize();
    // The cross product with the z axis gives a horizontal right vector; it would vanish for a
    // view straight along z, so dir needs an x or y part. Right and dir are then perpendicular
    // unit vectors, and up needs no normalising.
    c.right = c.dir ^ Pt3D(0, 0, 1);
    c.right.normalize();
    c.up = c.right ^ c.dir;
    // The box starts inside out, so the first vertex sets both corners; the list must hold at
    // least one.
    Pt3D lo(1e30, 1e30, 1e30), hi(-1e30, -1e30, -1e30);
    for (const DPt3D& v : verts) {
        lo = Pt3D(std::min(lo.x, double(v.x)), std::min(lo.y, double(v.y)), std::min(lo.z, double(v.z)));
        hi = Pt3D(std::max(hi.x, double(v.x)), std::max(hi.y, double(v.y)), std::max(hi.z, double(v.z)));
    }
    c.centre = Pt3D((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2);
    // The box's diagonal is fitted to 0.8 of the panel, 320 pixels, so the body fits from whatever
    // direction it is seen. A 60 by 40 by 30 box has a diagonal of about 78.1, which gives a scale
    // near 4.1.
    c.scale = 0.8 * kPanel / (hi - lo).length();
    return c;
}

// Draws every facet with its corners' attributes interpolated; `shade`
// gives a pixel's colour from the point, the unit normal and the vertex
// colour.
template <typename Shade> void render(DemoSolid& s, const Camera& cam, const RGB8* colours, Image& img, Shade shade)
{
    // One depth per pixel, infinite at first, so the first surface to reach a pixel is accepted
    // and the facets can come in any order.
    std::vector<double> depth(size_t(kPanel) * kPanel, std::numeric_limits<double>::infinity());
    // The colours form one array over the whole body while facet indexes start again at 0 in each
    // face; base is the place of the current face's first vertex in that array.
    long base = 0;
    for (long f = 0; f < s.faces.NumFaces(); ++f) {
        const long id = s.faces.GetFaceId(f);
        DPt3D* v = s.faces.VertPtr(id);
        DPt3D* n = s.faces.NormPtr(id);
        FacetStruct* t = s.faces.FacePtr(id);
        for (long k = 0; k < s.faces.NumFacets(id); ++k) {
            // A negative fourth index marks a triangle. A quad is split into a fan from its first
            // corner: 0, 1, 2 and 0, 2, 3.
            const int corners = t[k].vIndex[3] < 0 ? 3 : 4;
            for (int tri = 0; tri + 2 < corners; ++tri) {
                const int idx[3] = {0, tri + 1, tri + 2};
                double x[3], y[3], z[3];
                Pt3D p[3], nn[3];
                RGB8 c[3];
                for (int i = 0; i < 3; ++i) {
                    const int vi = t[k].vIndex[idx[i]], ni = t[k].nIndex[idx[i]];
                    p[i] = Pt3D(v[vi]);
                    nn[i] = ni >= 0 ? Pt3D(n[ni]) : Pt3D(0, 0, 1);
                    c[i] = colours != nullptr ? colours[base + vi] : RGB8{200, 200, 200};
                    cam.project(p[i], x[i], y[i], z[i]);
                }
                // This is twice the signed area. The weights below are divided by it, so its sign
                // cancels and both windings are filled; a facet seen edge on is skipped before it
                // causes a division by zero.
                const double area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
                if (std::fabs(area) < 1e-12) continue;
                // The triangle's bounding rectangle is clamped to the panel, so the pixel index
                // stays in range; for a triangle wholly outside, the loops do not run.
                const int x0 = std::max(0, int(std::floor(std::min({x[0], x[1], x[2]}))));
                const int x1 = std::min(kPanel - 1, int(std::ceil(std::max({x[0], x[1], x[2]}))));
                const int y0 = std::max(0, int(std::floor(std::min({y[0], y[1], y[2]}))));
                const int y1 = std::min(kPanel - 1, int(std::ceil(std::max({y[0], y[1], y[2]}))));
                for (int py = y0; py <= y1; ++py)
                    for (int px = x0; px <= x1; ++px) {
                        const double cx = px + 0.5, cy = py + 0.5;
                        // Barycentric weights: at corner 0 the first is 1 and the others 0, and
                        // inside the triangle none is negative. The small tolerance keeps a pixel
                        // on a shared edge from being rejected by both neighbours through
                        // rounding.
                        double w0 = ((x[1] - cx) * (y[2] - cy) - (x[2] - cx) * (y[1] - cy)) / area;
                        double w1 = ((x[2] - cx) * (y[0] - cy) - (x[0] - cx) * (y[2] - cy)) / area;
                        double w2 = 1 - w0 - w1;
                        if (w0 < -1e-9 || w1 < -1e-9 || w2 < -1e-9) continue;
                        const double zz = w0 * z[0] + w1 * z[1] + w2 * z[2];
                        double& d = depth[size_t(py) * kPanel + px];
                        // At equal depth the earlier facet keeps the pixel.
                        if (zz >= d) continue;
                        d = zz;
                        const Pt3D pp(w0 * p[0].x + w1 * p[1].x + w2 * p[2].x, w0 * p[0].y + w1 * p[1].y + w2 * p[2].y,
                                      w0 * p[0].z + w1 * p[1].z + w2 * p[2].z);
                        Pt3D pn(w0 * nn[0].x + w1 * nn[1].x + w2 * nn[2].x, w0 * nn[0].y + w1 * nn[1].y + w2 * nn[2].y,
                                w0 * nn[0].z + w1 * nn[1].z + w2 * nn[2].z);
                        // A blend of unit normals is shorter than 1: halfway between two
                        // perpendicular ones it is about 0.71. The shading needs the unit length
                        // back.
                        pn.normalize();
                        const RGB8 pc{uint8_t(w0 * c[0].red + w1 * c[1].red + w2 * c[2].red),
                                      uint8_t(w0 * c[0].green + w1 * c[1].green + w2 * c[2].green),
                                      uint8_t(w0 * c[0].blue + w1 * c[1].blue + w2 * c[2].blue)};
                        const RGB8 out = shade(pp, pn, pc);
                        img.pixels[size_t(py) * kPanel + px] =
                            0xFF000000u | (uint32_t(out.red) << 16) | (uint32_t(out.green) << 8) | out.blue;
                    }
            }
        }
        // Must follow the order in which the colours were stored, so faces are walked by position
        // and this step is taken for a face without facets too.
        base += s.faces.NumVerts(id);
    }
}

// Makes both pictures of one solid with the same camera. The solid must already be faceted, and
// the drawing hooks must be set before the plot dialog asks for its facets.
void analyse(DemoSolid& solid, Image& zebraImg, Image& plotImg, double radiusScale)
{
    long n = 0, nf = 0, nn = 0;
    DPt3D *verts = nullptr, *norms = nullptr;
    FacetStruct* facets = nullptr;
    solid.faces.GetFacetPtr(&n, &nf, &nn, &verts, &norms, &facets);
    const Camera cam = cameraFor(std::vector<DPt3D>(verts, verts + n));

    // Zebra by reflection: the stripe cylinder about z round the body.
    CZebraPlotData zebra;
    zebra.SetAxis(2);
    zebra.SetNumStripes(25);
    zebra.center = cam.centre;
    zebra.SetRadius(radiusScale);
    // The eye stands two radii from the centre, against the viewing direction and so on the
    // camera's side. It is worked out from center and radius, which must be set first.
    zebra.virtualEye = Pt3D(cam.centre.x - cam.dir.x * 2 * zebra.radius, cam.centre.y - cam.dir.y * 2 * zebra.radius,
                            cam.centre.z - cam.dir.z * 2 * zebra.radius);
    // The stripes depend on point and normal alone, so no colours are passed and the grey that
    // render supplies is ignored.
    render(solid, cam, nullptr, zebraImg,
           [&](const Pt3D& p, const Pt3D& normal, RGB8) { return *zebra.CalcZebraRGB(p, normal, 1); });

    // The curvature plot of the mean curvature, coloured through the plot.
    gCurrent = &solid;
    solid.analysis.switches[kAnalCurvatureLayer] = true;
    long count = 0;
    globals->curWindowId = -1;
    {
        // The dialog is used without being shown, and its block ends before the picture is drawn:
        // the colours are read from the solid's analysis data, not from the dialog.
        qozCrvPlotSettingsDlgC plot({&solid}, 0);
        // Mean curvature: kind 1.
        qozEvent choose(EVT_RADIOBTN_HIT, EVTGRP_RADIOBTN, plot.FindControl(103));
        // The event stands in for a click on the radio button; the update after it computes the
        // plot for the chosen kind, so the range is read only then.
        plot.SysDispatchEvent(&plot, 103, choose);
        plot.CheckForUpdate(0);
        std::printf("mean curvature range %g to %g\n", plot.RangeMin(), plot.RangeMax());
    }
    // The layer's array is untyped and is read as one RGB8 per vertex, face after face, the order
    // that render counts through with base.
    const RGB8* colours = static_cast<const RGB8*>(solid.analysis.arrays[kAnalCurvatureLayer]);
    count = solid.analysis.arrayValue;
    std::printf("%ld vertices coloured\n", count);
    const Pt3D light(-0.3, 0.5, -0.8);
    render(solid, cam, colours, plotImg, [&](const Pt3D&, const Pt3D& normal, RGB8 c) {
        // The absolute value lights a surface the same whichever way its normal points. The light
        // vector is about 0.99 long, so the factor stays between 0.55 and 1 and no colour channel
        // can overflow.
        const double lit = 0.55 + 0.45 * std::fabs(normal.x * light.x + normal.y * light.y + normal.z * light.z);
        return RGB8{uint8_t(c.red * lit), uint8_t(c.green * lit), uint8_t(c.blue * lit)};
    });
}

} // namespace

int main(int argc, char** argv)
{
    int seconds = 20;
    const char* bmp = nullptr;
    // The loop stops one short of the end so that an option has a value after it; an option given
    // last without one is ignored.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--bmp") == 0) bmp = argv[++i];
    }
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("views2_analysis_demo", screen, strings, 200, 100, "Kestro analysis")) return 1;

    RND_FacetHooks().kind = [](EntData*) -> short { return kFacetSolid; };
    // These casts are unchecked, so only DemoSolid entities may reach the hooks.
    RND_FacetHooks().faceList = [](EntData* e) { return &static_cast<DemoSolid*>(e)->faces; };
    RND_AnalysisHooks().analysisData = [](EntData* e) { return &static_cast<DemoSolid*>(e)->analysis; };

    DemoSolid box, torus;
    {
        TopoDS_Shape shape = BRepPrimAPI_MakeBox(60, 40, 30).Shape();
        BRepFilletAPI_MakeFillet fillet(shape);
        // The explorer comes to an edge once from each face that holds it, so the box's 12 edges
        // turn up 24 times. The radius of 9 leaves 12 of the shortest side, 30, between two
        // roundings.
        for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next()) fillet.Add(9, TopoDS::Edge(e.Current()));
        GEI_AssignBody(&box, KERNEL_MakeBody(fillet.Shape()), 0);
    }
    GEI_AssignBody(&torus, KERNEL_MakeBody(BRepPrimAPI_MakeTorus(30, 12).Shape()), 0);
    // The body is looked up through the entity, so it must have been assigned above.
    facet(box, KERNEL_EntityBody(&box));
    facet(torus, KERNEL_EntityBody(&torus));

    Image panels[4];
    analyse(box, panels[0], panels[1], 60);
    analyse(torus, panels[2], panels[3], 70);

    std::vector<uint32_t> all(size_t(2 * kPanel) * 2 * kPanel);
    // Panels 0 and 1 fill the upper half and 2 and 3 the lower, copied row by row. Panel 3, for
    // instance, starts at (400 + 0) * 800 + 400 = 320400.
    for (int p = 0; p < 4; ++p)
        for (int y = 0; y < kPanel; ++y)
            std::memcpy(&all[size_t((p / 2) * kPanel + y) * 2 * kPanel + (p % 2) * kPanel],
                        &panels[p].pixels[size_t(y) * kPanel], kPanel * sizeof(uint32_t));

    SDL_Window* window = SDL_CreateWindow("Kestro surface analysis: zebra and mean curvature", 0, 0, 2 * kPanel,
                                          2 * kPanel, SDL_WINDOW_SHOWN);
    // The surface uses the pixels in place, so the vector must outlive it. The masks match the
    // packing in render, and a row is 800 * 4 = 3200 bytes.
    SDL_Surface* image = SDL_CreateRGBSurfaceFrom(all.data(), 2 * kPanel, 2 * kPanel, 32, 2 * kPanel * 4, 0xFF0000,
                                                  0xFF00, 0xFF, 0xFF000000u);
    // Saved before the window is tested, so the picture is written even where no window could be
    // opened.
    if (bmp != nullptr) SDL_SaveBMP(image, bmp);
    if (window != nullptr) {
        const Uint32 end = SDL_GetTicks() + Uint32(seconds) * 1000;
        while (SDL_GetTicks() < end) {
            SDL_Event ev;
            // Events are taken off the queue and dropped to keep the window responsive; only the
            // time limit ends the loop.
            while (SDL_PollEvent(&ev)) {}
            SDL_BlitSurface(image, nullptr, SDL_GetWindowSurface(window), nullptr);
            SDL_UpdateWindowSurface(window);
            SDL_Delay(100);
        }
        SDL_DestroyWindow(window);
    }
    SDL_FreeSurface(image);
    // The default hooks return before the two solids are destroyed at the end of main, so no hook
    // is left that casts to them.
    RND_FacetHooks() = FacetDrawHooks{};
    RND_AnalysisHooks() = SurfaceAnalysisHooks{};
    return 0;
}
