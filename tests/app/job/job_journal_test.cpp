// A designer's whole job through the running program, on a fresh home with
// the dialogs' defaults, in four sittings. First: millimetres chosen in the
// preferences, an L-shaped profile of six lines from typed points, extruded
// 10, drilled with a hole of 8 as deep, two edges filleted at 3 and the
// hole's rim chamfered at 2, saved. Then, reopened: the extrusion's row
// chosen in the design explorer and its depth typed as 12 on the Edit
// Object dialog's extrude page, the part rebuilt with the hole, now blind,
// the fillets and the chamfer; the library's aluminium dragged from
// Window > Render Library onto the part, the view zoomed onto the part,
// which is rendered into a PNG through Render > To File with the size the
// dialog offers, the view zoomed back, saved. Then: the hole widened to 10
// through its row in the design explorer, a sketch whose dimension is typed
// from 40 to 60, the part's length and an angle dimensioned, the model
// exported to STEP, IGES and STL, given its part number and a bill of
// materials, laid out on a sheet by the drawing wizard and saved. Last,
// reopened on its sheet: the hole's circle in the top view given its
// diameter with the dimension tool, saved, and the drawing exported to DXF.
// Readers that are not the program's check the files: ImageMagick (a PNG
// of the offered size whose middle is not all background), OCCT's STEP and
// IGES readers (one product, one valid solid of the closed-form volume and
// no curve beside it), admesh (the
// volume, no facet reversed) and ezdxf (read without errors, as many lines,
// dimensions and texts as the drawing holds, the diameter measuring 10 on
// the hole's circle); the saved part holds the material, and the saved
// drawing holds the part with its material and volume, the driven sketch,
// the diameter of 10 placed in the top view and a front view that draws
// the hole's hidden sides in the hidden style. A sitting of its own then
// exports the finished sheet to PDF, EPS and Illustrator with the dialogs'
// defaults: qpdf and poppler, Ghostscript and the Illustrator import read
// them back (the sheet's paper, its border, the shaded front view with
// its hole's hidden side dashed over the shade, every
// view in its frame, the border's length). Reopened once more on its
// sheet, the drawing exports nothing to STEP or IGES and leaves no file.
#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <IGESControl_Reader.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_journal.h"
#include "../../exchange/ghostscript_runner.h"
#include "../../tools/curves/e2e/tool_journal_support.h"

using namespace app_testing;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kInch = 25.4;
constexpr long kFileMenu = 129, kEditMenu = 130, kLayoutMenu = 131, kViewMenu = 132, kWindowMenu = 138;
constexpr long kRenderMenu = 139;
constexpr long kZoomPreviousItem = 24, kZoomAllItem = 25, kToFileItem = 9;
constexpr long kSaveItem = 5, kExportItem = 10, kPreferencesItem = 14, kQuitItem = 22;
constexpr long kUndoItem = 1, kSelectAllItem = 11, kDrawingWizardItem = 12, kSolidsItem = 4;
constexpr long kShiftHeld = 0x0200;

// The part, in millimetres: the L of a base 60 x 24 and an upright 20 x 30
// standing on its left end, 10 thick; the hole of 8 at (50, 12) through
// the base; fillets of 3 along the base's front top edge (60 long) and the
// upright's back top edge (20 long), each ending on faces square to it;
// the chamfer of 2 around the hole's top rim.
constexpr double kThickness = 10, kFillet = 3, kChamfer = 2;
constexpr double kHoleX = 50, kHoleY = 12;
// The sketch's rectangle, 40 x 20 with its lower left corner here, left of
// the part; its bottom edge's dimension is then typed as 60.
constexpr double kSketchLeft = -100, kSketchWidth = 60;

// The hole is blind, as deep as the part was first extruded: the part made
// thicker keeps a floor under it.
constexpr double kHoleDepth = kThickness;
// The extrusion's depth typed through the Edit Object dialog.
constexpr double kNewThickness = 12;

// A shipped material in the render library grid's first row.
constexpr const char* kMaterial = "Metals.Aluminium";

double partVolume(double holeDiameter, double thickness = kThickness)
{
    const double r = holeDiameter / 2;
    const double body = (60 * 24 + 20 * 30) * thickness;
    const double hole = kPi * r * r * std::min(kHoleDepth, thickness);
    const double fillets = (1 - kPi / 4) * kFillet * kFillet * (60 + 20);
    // The chamfer's ring: its section widens by t at depth 2 - t.
    const double chamfer = kPi * (2 * r * kChamfer + kChamfer * kChamfer * kChamfer / 3);
    return body - hole - fillets - chamfer;
}

// Where the program lays out what the journal clicks: the tools palette
// and the drawing, the solids palette, the preferences and the export
// dialog.
struct Layout {
    AppDrawingLayout drawing;
    std::map<std::string, std::pair<long, long>> places;
    long constraintsItem = -1;  // the Window menu's Constraints item
    long explorerItem = -1;     // and its Design Explorer item
    long editObjectItem = -1;   // and its Edit Object item

    explicit Layout(const AppUser& user) : drawing(AppLayoutOf(KESTRO_APP_HELPER, user))
    {
        std::istringstream in(AppRunProgram(KESTRO_APP_HELPER, {"layout"}, user).out);
        for (std::string line; std::getline(in, line);) {
            std::istringstream fields(line);
            std::string word;
            fields >> word;
            long a = 0, b = 0, h = 0, v = 0;
            if (word == "solids" && fields >> a >> h >> v) places["solids" + std::to_string(a)] = {h, v};
            if (word == "solsub" && fields >> a >> b >> h >> v)
                places["solsub" + std::to_string(a) + "." + std::to_string(b)] = {h, v};
            if (word == "item" && fields >> a >> h >> v) places["tool" + std::to_string(a)] = {h, v};
        }
        std::istringstream constraints(AppRunProgram(KESTRO_APP_HELPER, {"constraint-layout"}, user).out);
        for (std::string line; std::getline(constraints, line);) {
            std::istringstream fields(line);
            std::string word;
            fields >> word;
            long a = 0, h = 0, v = 0;
            if (word == "windowitem" && fields >> a) constraintsItem = a;
            if (word == "constraints" && fields >> a >> h >> v && a == 0) places["sketchmode"] = {h, v};
        }
        // The selection tool heads the tools palette (item 0), a row above
        // the first item the helper lays out.
        std::istringstream rows(AppRunProgram(KESTRO_APP_HELPER, {"feature-rows"}, user).out);
        for (std::string word; rows >> word;)
            if (word == "windowitem") rows >> explorerItem;
        // The items are evenly spaced: the helper gives the first ones.
        if (places.count("tool1") != 0 && places.count("tool2") != 0) {
            const auto first = places["tool1"], second = places["tool2"];
            for (int n = 0; n <= 12; ++n)
                places["tool" + std::to_string(n)] = {first.first + (n - 1) * (second.first - first.first),
                                                      first.second + (n - 1) * (second.second - first.second)};
        }
        // The Edit Object dialog where it first stands: its extrude page's
        // distance field, its Apply and its Cancel buttons.
        std::istringstream editObject(AppRunProgram(KESTRO_APP_HELPER, {"edit-object-extrude-layout"}, user).out);
        for (std::string line; std::getline(editObject, line);) {
            std::istringstream fields(line);
            std::string word;
            fields >> word;
            long id = 0, left = 0, top = 0, right = 0, bottom = 0;
            if (word == "windowitem") fields >> editObjectItem;
            if (word == "control" && fields >> id >> left >> top >> right >> bottom)
                // Well inside the field's end: its frame takes a few pixels.
                places[id == 97 ? "edit.apply" : id == 99 ? "edit.cancel" : "edit.distance"] = {
                    id == 97 || id == 99 ? (left + right) / 2 : right - 10, (top + bottom) / 2};
        }
        for (const auto& [name, at] : AppPointsOf(AppRunProgram(KESTRO_APP_HELPER, {"prefs-layout"}, user).out))
            places["prefs." + name] = at;
        for (const auto& [name, at] : AppPointsOf(AppRunProgram(KESTRO_APP_HELPER, {"export-dialog-layout"}, user).out))
            places["export." + name] = at;
    }
    bool complete() const
    {
        for (const char* name : {"tool1", "solids1", "solsub1.1", "solsub2.0", "solsub2.1", "solsub2.2", "prefs.category",
                                 "prefs.units", "prefs.millimetres", "prefs.ok", "sketchmode", "tool5", "tool8", "export.ok", "export.format*.STP,*.STEP",
                                 "export.format*.IGS,*.IGES", "export.format*.STL", "export.format*.DXF", "edit.distance",
                                 "edit.apply", "edit.cancel"})
            if (places.count(name) == 0) return false;
        return drawing.mapped && constraintsItem > 0 && explorerItem > 0 && editObjectItem > 0;
    }
    std::pair<long, long> at(const std::string& name) const { return places.at(name); }

    // The screen pixel of a model point (millimetres) seen from the top.
    std::pair<long, long> pixel(double xMm, double yMm) const
    {
        const double x = xMm / kInch, y = yMm / kInch;
        return {drawing.left + std::lround(100.0 * (x - drawing.x0) / (drawing.x100 - drawing.x0)),
                drawing.top + std::lround(100.0 * (y - drawing.y0) / (drawing.y100 - drawing.y0))};
    }
};

// Where the render library's grid shows the materials when Window > Render
// Library opens it ("cell FULLNAME H V"), and that item's place in the
// Window menu; the library opens there in the next session.
struct LibraryPlaces {
    std::map<std::string, std::pair<long, long>> cells;
    long windowItem = -1;
};

LibraryPlaces libraryPlaces(const AppUser& user, const std::string& document)
{
    LibraryPlaces places;
    std::istringstream in(AppRunProgram(KESTRO_APP_HELPER, {"render-library-layout", document}, user).out);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string word, name;
        long h = 0, v = 0;
        fields >> word;
        if (word == "cell" && fields >> name >> h >> v) places.cells[name] = {h, v};
        if (word == "windowitem") fields >> places.windowItem;
    }
    return places;
}

// Where Render > To File opens its dialog: the middles of its type list's
// box and of OK, the PNG item's place in the list, and the size its fields
// offer (the width kept from before, the height as the view's aspect ratio
// gives it).
struct RenderFilePlaces {
    std::pair<long, long> typeList{-1, -1}, ok{-1, -1};
    long pngItem = -1;
    int width = 0, height = 0;
};

RenderFilePlaces renderFilePlaces(const AppUser& user, const std::string& document)
{
    constexpr unsigned kTypeList = 102, kOk = 98;
    RenderFilePlaces places;
    std::istringstream in(AppRunProgram(KESTRO_APP_HELPER, {"render-file-layout", document}, user).out);
    for (std::string word; in >> word;) {
        std::string dialog;
        unsigned id = 0;
        long left = 0, top = 0, right = 0, bottom = 0;
        if (word == "control" && in >> dialog >> id >> left >> top >> right >> bottom) {
            // The list opens from a click near its box's top.
            if (id == kTypeList) places.typeList = {(left + right) / 2, top + 10};
            if (id == kOk) places.ok = {(left + right) / 2, (top + bottom) / 2};
        } else if (word == "pngitem") {
            in >> places.pngItem;
        } else if (word == "offered") {
            in >> places.width >> places.height;
        }
    }
    return places;
}

// Where the reopened sheet shows what the journal clicks there, in screen
// pixels: a point of the view that shows the hole as a circle where the
// view holds nothing, a point of that circle, and a point of the sheet
// outside every view.
struct SheetPlaces {
    std::pair<long, long> inView{-1, -1}, onCircle{-1, -1}, offViews{-1, -1};
};

// The journal of the job, step by step as the user does it.
class JobJournal {
public:
    explicit JobJournal(const Layout& layout) : l(layout) {}

    std::string text;

    JobJournal& millimetres()
    {
        text += AppMenuChoice(kFileMenu, kPreferencesItem);
        for (const char* name : {"prefs.category", "prefs.units", "prefs.millimetres", "prefs.ok"}) click(l.at(name));
        return *this;
    }
    // The line tool's bar takes a line's start and its run; the pointer
    // rests over the drawing so that the keys reach the bar. No value
    // typed first starts with 0, which the drawing takes for a layer.
    JobJournal& profile()
    {
        click(l.at("tool1"));
        const std::vector<std::vector<std::string>> lines = {
            {"10", "0", "0", "60", "0", "0"},   {"70", "0", "0", "0", "24", "0"},  {"70", "24", "0", "-40", "0", "0"},
            {"30", "24", "0", "0", "30", "0"},  {"30", "54", "0", "-20", "0", "0"}, {"10", "54", "0", "0", "-54", "0"}};
        for (const auto& line : lines) {
            rest();
            typed(line);
        }
        return *this;
    }
    JobJournal& extrude()
    {
        text += AppMenuChoice(kWindowMenu, kSolidsItem) + AppMenuChoice(kEditMenu, kSelectAllItem);
        subPalette("solids1", "solsub1.1");
        rest();
        typed({"10"});
        return *this;
    }
    // The hole tool starts on the countersink; its prompt's first slot
    // takes the simple hole. The face is picked and the location clicked,
    // then the bar of the hole just made takes its depth and diameter.
    JobJournal& hole()
    {
        subPalette("solids2", "solsub2.2");
        rest();
        click(kSimpleHoleSlot);
        rest();
        pick(kHoleX, kHoleY);
        point(kHoleX, kHoleY);
        rest();
        typed({"50", "12", "10", "10", "12.7", "8", "0"});
        return *this;
    }
    // The radius typed first (the first pick makes the fillet), then the
    // base's front top edge, and with Shift the upright's back top edge:
    // a fillet each.
    JobJournal& fillets()
    {
        subPalette("solids2", "solsub2.0");
        rest();
        typed({"3", "0"});
        pick(40, 0);
        pick(20, 54, kShiftHeld);
        rest();
        return *this;
    }
    JobJournal& chamfer()
    {
        subPalette("solids2", "solsub2.1");
        rest();
        typed({"2", "0"});
        pick(kHoleX, kHoleY + 4);
        rest();
        return *this;
    }
    // A sketch on the construction plane beside the part: the constraint
    // palette's Sketch Mode item and a click where nothing lies; a 40 x 20
    // rectangle by its corners; its bottom edge dimensioned with the smart
    // tool a quarter along (clear of the snaps to its ends and middle) and
    // the dimension line placed below; then the dimension picked by its
    // text and its value typed as 60; the sketch left by its exit icon.
    JobJournal& drivenSketch()
    {
        text += AppMenuChoice(kWindowMenu, l.constraintsItem);
        click(l.at("sketchmode"));
        point(-150, 100);
        click(l.at("tool5"));
        point(kSketchLeft, 0);
        point(kSketchLeft + 40, 20);
        const auto [dh, dv] = l.at("tool8");
        text += toolJournalSubPaletteChoice(dh, dv, 0);
        point(kSketchLeft + 10, 0);
        for (double y = -2; y >= -30; y -= 4) moveTo(kSketchLeft + 10, y);
        point(kSketchLeft + 10, -30);
        selectionTool();
        point(kSketchLeft + 20, -30);
        rest();
        typed({"60"});
        click({l.drawing.right - 20, l.drawing.bottom - 20});
        return *this;
    }
    // A sketch on the construction plane as above, its 40 x 20 rectangle's
    // bottom edge given a Horizontal dimension by its two corners, the
    // dimension line led down and placed; the dimension picked by its text
    // and its value typed as 60; the sketch left by its exit icon.
    JobJournal& horizontalInSketch(double left, double width)
    {
        text += AppMenuChoice(kWindowMenu, l.constraintsItem);
        click(l.at("sketchmode"));
        point(-150, 100);
        click(l.at("tool5"));
        point(left, 0);
        point(left + 40, 20);
        const auto [dh, dv] = l.at("tool8");
        text += toolJournalSubPaletteChoice(dh, dv, kHorizontalDimension);
        point(left, 0);
        point(left + 40, 0);
        for (double y = -2; y >= -12; y -= 2) moveTo(left + 20, y);
        point(left + 20, -12);
        selectionTool();
        point(left + 20, -12);
        rest();
        typed({std::to_string(int(width))});
        click({l.drawing.right - 20, l.drawing.bottom - 20});
        return *this;
    }
    // The part dimensioned in the top view: its base's length between the
    // profile's ends, placed below it, and the angle at the base's right
    // top corner between the profile's lines.
    JobJournal& dimensions()
    {
        const auto [dh, dv] = l.at("tool8");
        text += toolJournalSubPaletteChoice(dh, dv, kHorizontalDimension);
        simpleClick(10, 0);
        simpleClick(70, 0);
        for (double y = -4; y >= -16; y -= 4) moveTo(40, y);
        simpleClick(40, -16);
        text += toolJournalSubPaletteChoice(dh, dv, kAngularDimension);
        simpleClick(70, 16);
        simpleClick(60, 24);
        text += AppReturnKey();
        return *this;
    }
    // The feature's row clicked in the design explorer loads the QuickBar
    // with the hole, the keys going to its height, then its diameter.
    JobJournal& holeDiameter(long rowH, long rowV, double diameter)
    {
        text += AppMenuChoice(kEditMenu, kSelectAllItem) + AppMenuChoice(kWindowMenu, l.explorerItem) + AppClickAt(rowH, rowV);
        text += AppQuickBarEntry(l.drawing.right - 40, l.drawing.bottom - 40, {"12.7", std::to_string(int(diameter))});
        // The explorer's Window item again puts it away, off the drawing.
        text += AppMenuChoice(kWindowMenu, l.explorerItem);
        return *this;
    }
    // The extrusion's row clicked in the design explorer, which is put away
    // again; the Edit Object dialog from the Window menu shows the extrude
    // page, whose distance is rubbed out and typed anew, and Apply rebuilds
    // the part; Cancel puts the dialog away.
    JobJournal& extrusionDepth(long rowH, long rowV, double depth)
    {
        text += AppMenuChoice(kEditMenu, kSelectAllItem) + AppMenuChoice(kWindowMenu, l.explorerItem) + AppClickAt(rowH, rowV);
        text += AppMenuChoice(kWindowMenu, l.explorerItem);
        text += AppMenuChoice(kWindowMenu, l.editObjectItem);
        const auto [h, v] = l.at("edit.distance");
        text += AppClickAt(h, v);
        for (int i = 0; i < 12; ++i) text += AppJournalEvent(22222, 8 | (0x33 << 8), 0, h, v);  // Backspace
        for (const unsigned char c : std::to_string(int(depth))) text += AppJournalEvent(22222, c, 0, h, v);
        click(l.at("edit.apply"));
        click(l.at("edit.cancel"));
        return *this;
    }
    // The part picked, its number and description typed into the attribute
    // dialog's standard set and applied, the table made at a click beside the
    // dialog with the settings it offers; the dialog put away.
    JobJournal& billOfMaterials(std::map<std::string, std::pair<long, long>>& at)
    {
        pick(kHoleX + 10.0 / 2 + kChamfer, kHoleY);  // the part, by its hole's rim
        text += AppMenuChoice(kWindowMenu, at["windowitem"].first);
        typedInto(at["value1"], "BRK-1");
        typedInto(at["value2"], "Bracket");
        click(at["apply"]);
        click(at["maketable"]);
        click(at["corner"]);
        text += AppReturnKey() + AppMenuChoice(kWindowMenu, at["windowitem"].first);
        return *this;
    }
    // The hole's diameter on the sheet: the view that shows it is opened
    // for editing in place by a click of the selection tool where it holds
    // nothing, the pointer resting after it as a user's does (without the
    // rest the next palette choice is lost); the diameter tool chosen in
    // the dimension tools' sub-palette; the circle clicked, which picks it
    // and places the dimension there; and the view left by a click on the
    // sheet outside every view, the pointer resting after it the same way.
    JobJournal& diameterOnSheet(const SheetPlaces& sheet)
    {
        selectionTool();
        click(sheet.inView);
        rest();
        const auto [dh, dv] = l.at("tool8");
        text += toolJournalSubPaletteChoice(dh, dv, kDiameterDimension);
        const auto [h, v] = sheet.onCircle;
        text += AppJournalEvent(0, 0, kJournalButtonUp, h - 1, v) + AppJournalEvent(0, 0, kJournalButtonUp, h, v) +
                AppJournalEvent(kJournalMouseDown, 0, 0, h, v) + AppJournalEvent(0, 0, 0, h, v) +
                AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, h, v) +
                AppJournalEvent(0, 0, kJournalButtonUp, h + 1, v + 1);
        selectionTool();
        click(sheet.offViews);
        rest();
        return *this;
    }
    JobJournal& zoomAll()
    {
        text += AppMenuChoice(kViewMenu, kZoomAllItem);
        return *this;
    }
    JobJournal& zoomPrevious()
    {
        text += AppMenuChoice(kViewMenu, kZoomPreviousItem);
        return *this;
    }
    // Window > Render Library, the material's cell pressed and dragged with
    // the button held (the drag's mouse polls) onto the part's base, away
    // from the hole, released there; the library put away by its Window
    // item again.
    JobJournal& material(const LibraryPlaces& library, const std::string& name)
    {
        constexpr long kStillDown = 22227;
        text += AppMenuChoice(kWindowMenu, library.windowItem);
        const auto [h, v] = library.cells.at(name);
        const auto [x, y] = l.pixel(25, 12);
        text += AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppJournalEvent(0, 0, kJournalButtonUp, h + 1, v) +
                AppJournalEvent(kJournalMouseDown, 0, 0, h + 1, v);
        text += AppJournalEvent(kStillDown, 0, 0, h + 4, v) + AppJournalEvent(kStillDown, 0, 0, h + 6, v);
        for (int i = 0; i < 8; ++i) text += AppJournalEvent(kStillDown, 0, 0, x + (i < 4 ? 4 - i : 0), y);
        text += AppJournalEvent(0, 0, kJournalButtonUp, x, y) + AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, x, y) +
                AppJournalEvent(0, 0, kJournalButtonUp, x + 1, y + 1);
        text += AppMenuChoice(kWindowMenu, library.windowItem);
        return *this;
    }
    // Render > To File: PNG chosen in the type list (opened by a click,
    // stepped down with the arrow key, closed with Return), the offered
    // size and its locked aspect kept, OK, and the save dialog's proposal
    // taken.
    JobJournal& renderToFile(const RenderFilePlaces& dialog)
    {
        text += AppMenuChoice(kRenderMenu, kToFileItem);
        const auto [h, v] = dialog.typeList;
        click(dialog.typeList);
        for (long i = 0; i < dialog.pngItem; ++i) text += AppJournalEvent(22222, 31 | (0x7D << 8), 0, h, v);  // Down
        text += AppJournalEvent(22222, 13 | (0x24 << 8), 0, h, v);                                           // Return
        click(dialog.ok);
        text += AppReturnKey();
        return *this;
    }
    // A point light placed from the front view, zoomed onto the part, by a
    // click above it (the click's point lies in the view's plane through
    // the origin); Window > Light Palette shows the tool and puts it away
    // again; the view goes back to the top.
    JobJournal& pointLightFromFront(std::pair<long, long> tool, std::pair<long, long> at)
    {
        constexpr long kLightPaletteItem = 6, kFrontItem = 4, kTopItem = 5;
        text += AppMenuChoice(kViewMenu, kFrontItem) + AppMenuChoice(kViewMenu, kZoomAllItem);
        text += AppMenuChoice(kWindowMenu, kLightPaletteItem);
        text += AppJournalEvent(0, 0, kJournalButtonUp, tool.first, tool.second);
        click(tool);
        const auto [h, v] = at;
        text += AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppJournalEvent(kJournalMouseDown, 0, 0, h, v) +
                AppJournalEvent(0, 0, 0, h, v) + AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, h, v) +
                AppJournalEvent(0, 0, kJournalButtonUp, h + 1, v + 1);
        text += AppMenuChoice(kWindowMenu, kLightPaletteItem);
        selectionTool();
        text += AppMenuChoice(kViewMenu, kTopItem);
        return *this;
    }
    JobJournal& selectionTool()
    {
        click(l.at("tool0"));
        return *this;
    }
    // The part picked by its hole's rim (the wizard lays out what is
    // selected: the part alone, not the profile, the sketch or the table),
    // then the wizard with its defaults.
    JobJournal& drawingWizard()
    {
        pick(kHoleX + 10.0 / 2 + kChamfer, kHoleY);
        text += AppMenuChoice(kLayoutMenu, kDrawingWizardItem) + AppReturnKey();
        return *this;
    }
    // The first save asks for the name; later ones write the same file.
    JobJournal& save(const std::string& name = "")
    {
        text += AppMenuChoice(kFileMenu, kSaveItem);
        if (!name.empty()) text += AppTypedText(name) + AppReturnKey();
        return *this;
    }
    // File > Export with the format chosen in the list and the dialog's
    // defaults; the STL's mesh parameters confirmed as they come.
    JobJournal& exportAs(const std::string& format, const std::string& name)
    {
        text += AppMenuChoice(kFileMenu, kExportItem);
        click(l.at("export.format" + format));
        click(l.at("export.ok"));
        text += AppTypedText(name) + AppReturnKey();
        if (format == "*.STL") text += AppReturnKey();
        return *this;
    }
    // A horizontal length on the sheet: the dimension tool, the two ends
    // clicked where the screen shows them, the dimension line placed
    // `below` pixels under the first.
    JobJournal& lengthOnSheet(std::pair<long, long> from, std::pair<long, long> to, long below)
    {
        const auto [dh, dv] = l.at("tool8");
        text += toolJournalSubPaletteChoice(dh, dv, kHorizontalDimension);
        click(from);
        click(to);
        const long h = (from.first + to.first) / 2;
        for (long v = from.second + 4; v < from.second + below; v += 4)
            text += AppJournalEvent(0, 0, kJournalButtonUp, h, v);
        click({h, from.second + below});
        return *this;
    }
    // The note an export puts up when it writes nothing, put away.
    JobJournal& dismissNote()
    {
        text += AppReturnKey();
        return *this;
    }
    JobJournal& quit()
    {
        text += AppMenuChoice(kFileMenu, kQuitItem);
        return *this;
    }

private:
    // The hole tool's prompt: its first slot, the simple hole.
    static constexpr std::pair<long, long> kSimpleHoleSlot = {21, 42};
    // The dimension tools' sub-palette items.
    static constexpr int kHorizontalDimension = 1, kDiameterDimension = 7, kAngularDimension = 9;

    void click(std::pair<long, long> at) { text += AppClickAt(at.first, at.second); }
    void simpleClick(double x, double y)
    {
        const auto [h, v] = l.pixel(x, y);
        text += AppClickAt(h, v);
    }
    // Text typed into a field of a modeless dialog, the pointer resting
    // over it as a user's does.
    void typedInto(std::pair<long, long> field, const std::string& value)
    {
        click(field);
        for (const unsigned char c : value) text += AppJournalEvent(22222, c, 0, field.first + 1, field.second + 1);
    }
    void moveTo(double x, double y)
    {
        const auto [h, v] = l.pixel(x, y);
        text += AppJournalEvent(0, 0, kJournalButtonUp, h, v);
    }
    void rest()
    {
        const long h = l.drawing.left + 300, v = l.drawing.top + 200;
        text += AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppJournalEvent(0, 0, kJournalButtonUp, h + 1, v);
    }
    void typed(const std::vector<std::string>& values)
    {
        for (size_t i = 0; i < values.size(); ++i)
            text += AppTypedText(values[i]) + (i + 1 < values.size() ? AppTabKey() : AppReturnKey());
    }
    // A pick of an object or a part of one: the pointer rests there before
    // and after, so that the pick's wait for the release takes a rest.
    void pick(double x, double y, long held = 0)
    {
        const auto [h, v] = l.pixel(x, y);
        text += AppJournalEvent(0, 0, kJournalButtonUp | held, h, v) + AppJournalEvent(kJournalMouseDown, 0, held, h, v) +
                AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp | held, h, v) +
                AppJournalEvent(0, 0, kJournalButtonUp | held, h + 1, v + 1) +
                AppJournalEvent(0, 0, kJournalButtonUp | held, h + 1, v);
    }
    // A click that gives a point: the release follows the poll the point
    // input makes while the button is down.
    void point(double x, double y)
    {
        const auto [h, v] = l.pixel(x, y);
        text += AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppJournalEvent(kJournalMouseDown, 0, 0, h, v) +
                AppJournalEvent(0, 0, 0, h, v) + AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, h, v) +
                AppJournalEvent(0, 0, kJournalButtonUp, h + 1, v + 1);
    }
    // Held on a solids palette item, its sub-palette opens under it; the
    // release over the sub-item chooses it.
    void subPalette(const std::string& item, const std::string& subItem)
    {
        const auto [h, v] = l.at(item);
        const auto [sh, sv] = l.at(subItem);
        text += AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppJournalEvent(kJournalMouseDown, 0, 0, h, v) +
                AppJournalEvent(0, 0, 0, h, v + 14) + AppJournalEvent(0, 0, 0, sh, sv - 2) + AppJournalEvent(0, 0, 0, sh, sv) +
                AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, sh, sv) +
                AppJournalEvent(0, 0, kJournalButtonUp, sh + 1, sv);
    }

    const Layout& l;
};

// The number after `label` in a report, NaN when there is none.
double numberAfter(const std::string& text, const std::string& label)
{
    const size_t at = text.find(label);
    if (at == std::string::npos) return std::nan("");
    std::istringstream in(text.substr(at + label.size()));
    double x = std::nan("");
    in >> x;
    return x;
}

struct ReadBack {
    int solids = 0;
    bool valid = true;
    double volume = 0; // cubic millimetres
    int roots = 0;      // the file's products (its roots)
    int freeEdges = 0;  // curves outside every face
};

template <typename Reader>
ReadBack readBack(Reader& reader, const std::string& path)
{
    ReadBack out;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) return out;
    out.roots = reader.NbRootsForTransfer();
    reader.TransferRoots();
    for (int i = 1; i <= reader.NbShapes(); ++i)
        for (TopExp_Explorer e(reader.Shape(i), TopAbs_EDGE, TopAbs_FACE); e.More(); e.Next()) ++out.freeEdges;
    for (int i = 1; i <= reader.NbShapes(); ++i)
        for (TopExp_Explorer e(reader.Shape(i), TopAbs_SOLID); e.More(); e.Next()) {
            ++out.solids;
            out.valid = out.valid && BRepCheck_Analyzer(e.Current()).IsValid();
            GProp_GProps props;
            // The adaptive integration: the fixed one misses on the
            // rational surfaces an IGES file carries.
            BRepGProp::VolumeProperties(e.Current(), props, 1e-9);
            out.volume += props.Mass();
        }
    return out;
}

ReadBack stepReadBack(const std::string& path)
{
    Interface_Static::SetCVal("xstep.cascade.unit", "MM");
    STEPControl_Reader reader;
    return readBack(reader, path);
}

ReadBack igesReadBack(const std::string& path)
{
    Interface_Static::SetCVal("xstep.cascade.unit", "MM");
    IGESControl_Reader reader;
    return readBack(reader, path);
}

// ImageMagick's reading of a picture: its width, height and format
// ("W H FORMAT"), and the share of the pixels of its middle (a band of the
// middle third across, a few rows high) that differ from the colour at the
// left edge halfway down, the background there (it may shade from top to
// bottom, never across).
struct PictureReadBack {
    std::string size;
    double middleShare = std::nan("");
    std::string said;
};

PictureReadBack pictureReadBack(const AppUser& user, const std::string& path)
{
    PictureReadBack out;
    const AppRun identify = AppRunProgram("/usr/bin/identify", {"-format", "%w %h %m|%[pixel:p{0,h/2}]", path}, user, 30);
    out.said = identify.out + identify.err;
    const size_t bar = identify.out.find('|');
    if (identify.exitCode != 0 || bar == std::string::npos) return out;
    out.size = identify.out.substr(0, bar);
    const std::string background = identify.out.substr(bar + 1);
    // What is not the background stays opaque; its share is the mean of
    // the alpha channel.
    const AppRun middle = AppRunProgram("/usr/bin/convert",
                                        {path, "-alpha", "off", "-gravity", "center", "-crop", "34%x4%+0+0", "+repage",
                                         "-fuzz", "10%", "-transparent", background, "-alpha", "extract", "-format",
                                         "%[fx:mean]", "info:"},
                                        user, 30);
    out.said += "\n" + middle.out + middle.err;
    if (middle.exitCode == 0) out.middleShare = numberAfter(middle.out, "");
    return out;
}

// Plays the session's journal, opening `document` when one is given.
void play(const AppUser& user, const JobJournal& job, const std::string& document, const std::string& name)
{
    const std::string journal = user.file(name + ".jnl");
    std::ofstream(journal) << job.text;
    std::vector<std::string> args = {"--journal", journal};
    if (!document.empty()) args.push_back(document);
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, args, user, 240);
    ASSERT_FALSE(session.timedOut) << "the " << name << " session did not end";
    ASSERT_EQ(session.exitCode, 0) << session.err;
}

// The modelling session: the bracket profiled, extruded, holed, filleted
// and chamfered in millimetres, saved as Bracket and the program quit. The
// file it saved.
std::string modelBracket(const AppUser& user, const Layout& l)
{
    JobJournal model(l);
    model.millimetres().profile().extrude().hole().fillets().chamfer().selectionTool().save("Bracket").quit();
    const std::string saved = user.file("Bracket.ke");
    play(user, model, {}, "model");
    EXPECT_TRUE(std::filesystem::exists(saved)) << "nothing saved";
    return saved;
}

// Where the design explorer shows the first row whose name starts so; with
// `inPart`, the first such row inside another (the part's own row is named
// after its first feature, whose row it holds).
std::pair<long, long> featureRow(const AppUser& user, const std::string& document, const std::string& name,
                                 bool inPart = false)
{
    std::istringstream in(AppRunProgram(KESTRO_APP_HELPER, {"feature-rows", document}, user).out);
    long outermost = -1;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("row ", 0) != 0) continue;
        // The name may hold spaces: the place is the two numbers after it.
        std::smatch m;
        static const std::regex kRow("^row (.*) (-?[0-9]+) (-?[0-9]+) suppress");
        if (!std::regex_search(line, m, kRow)) continue;
        const long h = std::stol(m[2]), v = std::stol(m[3]);
        if (outermost < 0 || h < outermost) outermost = h;
        if (m[1].str().rfind(name, 0) != 0) continue;
        if (!inPart || h > outermost) return {h, v};
    }
    return {-1, -1};
}

// The volume of the saved part as the helper dumps it, in cubic
// millimetres, and how many parts it holds in `count`.
double savedPartVolume(const std::string& dump, int* count)
{
    *count = 0;
    double volume = 0;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        // The history container stands for the part's last body.
        if (line.rfind("4 53 ", 0) != 0) continue;
        ++*count;
        volume = numberAfter(line, " volume ") * kInch * kInch * kInch;
    }
    return volume;
}

// How many of the dump's lines start so, or hold `inside` when it is given.
size_t countOf(const std::string& dump, const std::string& start, const std::string& inside = "")
{
    size_t n = 0;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(start, 0) == 0 && (inside.empty() || line.find(inside) != std::string::npos)) ++n;
    return n;
}

// The screen pixel the helper gives for a point of the sheet (`view` 0)
// or of a drawing view's content (the view's entity id), in inches.
std::pair<long, long> sheetPixel(const AppUser& user, const std::string& document, long view, double x, double y,
                                 double z)
{
    std::vector<std::string> args = {"pixel", document};
    if (view != 0) args = {"view-pixel", document, std::to_string(view)};
    for (const double c : {x, y, z}) {
        char number[32];
        std::snprintf(number, sizeof number, "%.12g", c);
        args.push_back(number);
    }
    std::istringstream in(AppRunProgram(KESTRO_APP_HELPER, args, user).out);
    std::string word;
    long h = -1, v = -1;
    if (!(in >> word >> h >> v) || word != "pixel") return {-1, -1};
    return {h, v};
}

// The places of SheetPlaces, from the saved sheet: the view whose curves
// hold the circle of the hole of 10 (lying in a plane z = constant, the
// top view); a point of that view at the hole's height 5 mm left of the
// part's left side (x = 10), inside the frame's margin; the point of the
// circle an eighth of a turn from its ends; and a point of the sheet a
// quarter inch left of the leftmost view's frame, short of the sheet's
// border. The places stay -1 when the sheet
// lacks what they are found from.
SheetPlaces sheetPlaces(const AppUser& user, const std::string& document)
{
    SheetPlaces places;
    const std::string dump = AppRunProgram(KESTRO_APP_HELPER, {"dump", document}, user).out;
    long view = 0;
    std::array<double, 3> centre{}, end{};
    double leftmostFrame = 1e9;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        const std::vector<AppDumpedEntity> e = AppEntitiesOf(line);
        if (e.size() != 1) continue;
        if (line.rfind("31 ", 0) == 0 && e[0].points.size() >= 2)
            leftmostFrame = std::min({leftmostFrame, e[0].points[0][0], e[0].points[1][0]});
        const size_t at = line.find(" inview ");
        if (view != 0 || at == std::string::npos || line.rfind("10 5 ", 0) != 0 || e[0].points.size() < 2) continue;
        const auto& c = e[0].points[0];
        const auto& p = e[0].points[1];
        const double r = std::hypot(p[0] - c[0], p[1] - c[1], p[2] - c[2]);
        if (std::fabs(r * kInch - 5) > 1e-6 || std::fabs(c[2] - p[2]) > 1e-9) continue;
        view = std::atol(line.c_str() + at + 8);
        centre = c;
        end = p;
    }
    if (view == 0 || leftmostFrame > 1e8) return places;
    const double r = std::hypot(end[0] - centre[0], end[1] - centre[1]), d = r / std::sqrt(2.0);
    places.onCircle = sheetPixel(user, document, view, centre[0] + d, centre[1] + d, centre[2]);
    places.inView = sheetPixel(user, document, view, 5 / kInch, centre[1], centre[2]);
    places.offViews = sheetPixel(user, document, 0, leftmostFrame - 0.25, 3, 0);
    return places;
}

// The straight lines of the front view (the view whose lines all lie in
// the plane y = 0) that run up, from the dump of the sheet regenerated
// with its exact hidden lines: where each runs (x in millimetres) and its
// line pattern.
std::vector<std::pair<double, int>> frontViewUprights(const std::string& dump, long* frontView = nullptr)
{
    struct Upright {
        std::array<std::array<double, 3>, 2> ends;
        int pattern;
    };
    std::map<std::string, std::vector<Upright>> byView;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find(" inview ");
        if (at == std::string::npos || (line.rfind("9 1 ", 0) != 0 && line.rfind("10 5 ", 0) != 0)) continue;
        std::istringstream id(line.substr(at + 8));
        std::string view;
        id >> view;
        for (const AppDumpedEntity& e : AppEntitiesOf(line)) {
            if (e.points.size() != 2) continue;
            std::istringstream pen(e.pen);
            double width = 0;
            int red = 0, green = 0, blue = 0, pattern = -1;
            pen >> width >> red >> green >> blue >> pattern;
            byView[view].push_back({{e.points[0], e.points[1]}, pattern});
        }
    }
    for (const auto& [view, lines] : byView) {
        bool front = true;
        for (const auto& s : lines) front = front && std::fabs(s.ends[0][1]) < 1e-9 && std::fabs(s.ends[1][1]) < 1e-9;
        if (!front) continue;
        if (frontView != nullptr) *frontView = std::atol(view.c_str());
        std::vector<std::pair<double, int>> uprights;
        for (const auto& s : lines)
            if (std::fabs(s.ends[0][0] - s.ends[1][0]) < 1e-9 && std::fabs(s.ends[0][2] - s.ends[1][2]) > 1e-9)
                uprights.emplace_back(s.ends[0][0] * kInch, s.pattern);
        return uprights;
    }
    return {};
}

// ezdxf's recovering reader: its errors, then "KIND COUNT" per kind of the
// model space, then per diameter dimension its measurement and the middle
// of its chord ("diameter D X Y") and per circle its radius and centre
// ("circle R X Y"), in the file's units.
const char kEzdxf[] = R"(import sys
from collections import Counter
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
print("errors", len(auditor.errors))
for kind, n in sorted(Counter(e.dxftype() for e in doc.modelspace()).items()):
    print(kind, n)
for d in doc.modelspace().query("DIMENSION"):
    if d.dimtype == 3:
        a, b = d.dxf.defpoint, d.dxf.defpoint4
        print("diameter", d.get_measurement(), (a.x + b.x) / 2, (a.y + b.y) / 2)
for c in doc.modelspace().query("CIRCLE"):
    print("circle", c.dxf.radius, c.dxf.center.x, c.dxf.center.y)
)";
} // namespace

// The first "record ID VALUE" line of a report, as "ID VALUE".
std::string firstRecord(const std::string& report)
{
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("record ", 0) == 0) return line.substr(7);
    return "";
}

// A 4 x 4 x 1 block drilled through its top face by a hole of 1 and
// filleted at 0.25 on its 4-long top front edge, in inches: its volume at
// a height, the hole through it.
double drilledBlockVolume(double height)
{
    return 16 * height - kPi * 0.25 * height - (1 - kPi / 4) * 0.25 * 0.25 * 4;
}

// The drilled and filleted block made taller in the running program: the
// block's row picked in the design explorer, its height typed into the Edit
// Object dialog's block page and applied, the part saved. Read back, the
// hole goes through the new height and the fillet stays on its edge; in a
// session that undoes the change once before saving, the part is as it was.
TEST(JobJournal, ABlockMadeTallerThroughEditObjectTakesItsHoleAndFilletAlong)
{
    AppUser user;
    const std::string taller = user.file("Taller.ke"), undone = user.file("Undone.ke");
    for (const std::string& path : {taller, undone}) {
        AppRunProgram(KESTRO_APP_HELPER, {"write-drilled-fillet-part", path}, user);
        ASSERT_TRUE(std::filesystem::exists(path)) << "the helper wrote no part";
    }
    const std::string rows = AppRunProgram(KESTRO_APP_HELPER, {"feature-rows", taller}, user).out;
    // Plain variables: the journal's lambda below captures them, and clang 14
    // cannot capture a structured binding.
    const auto row = featureRow(user, taller, "Block", true);
    const long rowH = row.first, rowV = row.second;
    ASSERT_GT(rowH, 0) << "no row of the block in the design explorer\n" << rows;
    long explorerItem = -1;
    {
        std::istringstream in(rows);
        for (std::string word; in >> word;)
            if (word == "windowitem") in >> explorerItem;
    }
    ASSERT_GT(explorerItem, 0);
    auto at = AppPointsOf(AppRunProgram(KESTRO_APP_HELPER, {"edit-object-block-layout", taller}, user).out);
    ASSERT_TRUE(at.count("windowitem") && at.count("height") && at.count("apply") && at.count("cancel"))
        << "the Edit Object dialog's block page was not laid out";
    const std::string edge = firstRecord(AppRunProgram(KESTRO_APP_HELPER, {"blend-records", taller}, user).out);
    ASSERT_FALSE(edge.empty()) << "the fillet has no edge record";
    {
        int parts = 0;
        const std::string dump = AppRunProgram(KESTRO_APP_HELPER, {"dump", taller}, user).out;
        const double expected = drilledBlockVolume(1) * kInch * kInch * kInch;
        ASSERT_NEAR(savedPartVolume(dump, &parts), expected, 1e-6 * expected) << "the part as written\n" << dump;
    }

    auto journal = [&](bool undo) {
        std::string text = AppMenuChoice(kEditMenu, kSelectAllItem) + AppMenuChoice(kWindowMenu, explorerItem) +
                           AppClickAt(rowH, rowV) + AppMenuChoice(kWindowMenu, explorerItem) +
                           AppMenuChoice(kWindowMenu, at["windowitem"].first);
        const auto [h, v] = at["height"];
        text += AppClickAt(h, v);
        for (int i = 0; i < 12; ++i) text += AppJournalEvent(22222, 8 | (0x33 << 8), 0, h, v);  // Backspace
        text += AppJournalEvent(22222, '2', 0, h, v);
        text += AppClickAt(at["apply"].first, at["apply"].second) + AppClickAt(at["cancel"].first, at["cancel"].second);
        if (undo) text += AppMenuChoice(kEditMenu, kUndoItem);
        return text + AppMenuChoice(kFileMenu, kSaveItem) + AppMenuChoice(kFileMenu, kQuitItem);
    };
    const struct {
        const char* name;
        const std::string& path;
        bool undo;
        double height;
    } sessions[] = {{"taller", taller, false, 2}, {"undone", undone, true, 1}};
    for (const auto& session : sessions) {
        SCOPED_TRACE(session.name);
        const std::string journalPath = user.file(std::string(session.name) + ".jnl");
        std::ofstream(journalPath) << journal(session.undo);
        // Older than the session: the save is seen to write the file.
        std::filesystem::last_write_time(session.path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
        const auto written = std::filesystem::last_write_time(session.path);
        const AppRun run = AppRunProgram(KESTRO_PROGRAM, {"--journal", journalPath, session.path}, user, 240);
        ASSERT_FALSE(run.timedOut) << "the session did not end";
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(std::filesystem::last_write_time(session.path), written) << "the session saved the part";
        int parts = 0;
        const std::string dump = AppRunProgram(KESTRO_APP_HELPER, {"dump", session.path}, user).out;
        const double expected = drilledBlockVolume(session.height) * kInch * kInch * kInch;
        EXPECT_NEAR(savedPartVolume(dump, &parts), expected, 1e-6 * expected)
            << "the hole through the block and the fillet along its edge at a height of " << session.height << "\n"
            << dump;
        EXPECT_EQ(parts, 1);
        EXPECT_EQ(firstRecord(AppRunProgram(KESTRO_APP_HELPER, {"blend-records", session.path}, user).out), edge)
            << "the fillet on the same edge, of the same radius";
    }
}

// The paper sitting: the finished sheet exported to PDF, EPS and
// Illustrator through File > Export with the dialogs' defaults (the PDF not
// opened afterwards), each read by a program that is not ours. The PDF
// passes qpdf's check and, rendered by poppler at 72 dpi, is the sheet's
// paper, the drawing size's, with nothing inked outside the sheet's border
// and the front view's face in its shade, the hole's hidden side dashed
// over it and the part's end solid; Ghostscript draws every view of
// the EPS around its frame's centre; the Illustrator file, imported into a
// new drawing, gives the border's length back within 1e-6.
void checkPaperExports(const AppUser& user, const Layout& l, const std::string& saved, long frontView, double holeLeft)
{
    const std::string dialogs = user.file(".local/share/kestro/Environ/drDialogs.ini");
    std::ofstream(dialogs, std::ios::app) << "\n[*.PDF]\nOpenResult=0\n";
    JobJournal paper(l);
    paper.exportAs("*.PDF", "Bracket").exportAs("*.EPS", "Bracket").exportAs("*.AI", "Bracket").quit();
    play(user, paper, saved, "paper");

    const std::string dump = AppRunProgram(KESTRO_APP_HELPER, {"dump", saved}, user).out;
    // The sheet's border: the horizontal line nearest below the views'
    // frames that spans them all, and its box.
    double borderLength = 0, left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
    struct Frame {
        std::string name;
        double x0, y0, x1, y1;
    };
    std::vector<Frame> frames;
    std::vector<std::array<std::array<double, 3>, 2>> sheetLines;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        const std::vector<AppDumpedEntity> e = AppEntitiesOf(line);
        if (e.size() != 1 || e[0].points.size() < 2) continue;
        const auto& a = e[0].points[0];
        const auto& b = e[0].points[1];
        if (line.rfind("31 ", 0) == 0) {
            const size_t name = line.find(" name \"");
            frames.push_back({name == std::string::npos ? "" : line.substr(name + 7, line.find('"', name + 7) - name - 7),
                              std::min(a[0], b[0]), std::min(a[1], b[1]), std::max(a[0], b[0]), std::max(a[1], b[1])});
        } else if (line.rfind("9 1 ", 0) == 0 && line.find(" inview ") == std::string::npos && e[0].points.size() == 2) {
            sheetLines.push_back({a, b});
        }
    }
    ASSERT_FALSE(frames.empty()) << dump;
    double framesLeft = 1e9, framesRight = -1e9, framesBottom = 1e9;
    for (const Frame& f : frames)
        framesLeft = std::min(framesLeft, f.x0), framesRight = std::max(framesRight, f.x1), framesBottom = std::min(framesBottom, f.y0);
    double borderY = -1e9;
    for (const auto& [a, b] : sheetLines) {
        if (std::fabs(a[1] - b[1]) > 1e-9 || a[1] > framesBottom || a[1] <= borderY) continue;
        if (std::min(a[0], b[0]) > framesLeft || std::max(a[0], b[0]) < framesRight) continue;
        borderY = a[1];
        left = std::min(a[0], b[0]), right = std::max(a[0], b[0]);
        borderLength = right - left;
    }
    for (const auto& [a, b] : sheetLines) {
        if (std::fabs(a[0] - b[0]) > 1e-9 || (std::fabs(a[0] - left) > 1e-9 && std::fabs(a[0] - right) > 1e-9)) continue;
        bottom = std::min({bottom, a[1], b[1]});
        top = std::max({top, a[1], b[1]});
    }
    ASSERT_GT(borderLength, 0) << dump;
    ASSERT_LT(bottom, top) << "the border's sides\n" << dump;

    // The PDF on the sheet's paper.
    const std::string pdf = user.file("Bracket.pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf)) << "no PDF";
    const AppRun check = AppRunProgram("/usr/bin/qpdf", {"--check", pdf}, user, 60);
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    std::istringstream size(AppRunProgram(KESTRO_APP_HELPER, {"pages", saved}, user).out);
    std::string word;
    double mode = 0, paperW = 0, paperH = 0;
    while (size >> word && word != "size") {}
    size >> mode >> paperW >> paperH;
    ASSERT_GT(paperW, 0);
    const AppRun rendered = AppRunProgram("/usr/bin/pdftoppm", {"-r", "72", "-singlefile", pdf, user.file("Bracket")}, user, 60);
    ASSERT_EQ(rendered.exitCode, 0) << rendered.err;
    const gs_testing::Picture page = gs_testing::readPpm(user.file("Bracket.ppm"));
    EXPECT_EQ(page.width, std::lround(72 * paperW)) << "the page is the sheet's paper";
    EXPECT_EQ(page.height, std::lround(72 * paperH));
    auto darkest = [](const gs_testing::Picture& p, long col, long row) {
        int d = 255;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                for (int c : p.at(int(col + dx), int(row + dy))) d = std::min(d, c);
        return d;
    };
    // The paper's lower-left corner is the drawing's origin, an inch 72
    // pixels.
    auto onPage = [&](double x, double y) { return darkest(page, std::lround(72 * x), std::lround(page.height - 72 * y)); };
    int gaps = 0;
    for (double x = left + 0.2; x < right - 0.2; x += 0.05) gaps += onPage(x, bottom) >= 128;
    EXPECT_EQ(gaps, 0) << "the border's lower edge, a visible line, is solid";
    long outside = 0;
    for (int row = 0; row < page.height; ++row)
        for (int col = 0; col < page.width; ++col) {
            const double x = col / 72.0, y = (page.height - row) / 72.0;
            if (x > left - 0.05 && x < right + 0.05 && y > bottom - 0.05 && y < top + 0.05) continue;
            const auto c = page.at(col, row);
            outside += std::min({c[0], c[1], c[2]}) < 200;
        }
    EXPECT_EQ(outside, 0) << "ink outside the border";
    // The wizard's views are shaded: the front view's face, at its frame's
    // centre, is in its shade, neither black nor paper.
    for (const Frame& f : frames) {
        if (f.name != "Front View") continue;
        const int shade = onPage((f.x0 + f.x1) / 2, (f.y0 + f.y1) / 2);
        EXPECT_GT(shade, 30) << "the front view's face is not black";
        EXPECT_LT(shade, 240) << "nor paper";
    }

    // The front view's edges as the sheet draws them over its shading, on
    // the page rendered at 288 dpi: the hole's left side, hidden behind the
    // front face, dashed (runs of ink and of paper's shade along it), and
    // the part's left end, a visible edge, solid. Each point of the view's
    // content (x and z in millimetres) is put on the sheet as the view
    // places it.
    auto sheetPoint = [&](double xMm, double zMm) {
        std::vector<std::string> args = {"view-sheet-point", saved, std::to_string(frontView)};
        for (const double c : {xMm / kInch, 0.0, zMm / kInch}) {
            char number[32];
            std::snprintf(number, sizeof number, "%.12g", c);
            args.push_back(number);
        }
        std::istringstream in(AppRunProgram(KESTRO_APP_HELPER, args, user).out);
        std::string word;
        std::array<double, 2> p{-1, -1};
        if (!(in >> word >> p[0] >> p[1]) || word != "point") return std::array<double, 2>{-1, -1};
        return p;
    };
    constexpr int kFine = 288;
    const AppRun fine = AppRunProgram("/usr/bin/pdftoppm", {"-r", std::to_string(kFine), "-singlefile", pdf, user.file("BracketFine")}, user, 120);
    ASSERT_EQ(fine.exitCode, 0) << fine.err;
    const gs_testing::Picture finePage = gs_testing::readPpm(user.file("BracketFine.ppm"));
    ASSERT_GT(finePage.width, 0);
    // Ink and the face's shade along a straight edge of the front view,
    // from z0 to z1 at x, a page pixel at a time, and how many runs of ink
    // begin after a run of shade; `trace` gets the darkness met.
    auto along = [&](double xMm, double z0, double z1, int* ink, int* light, int* dashes, std::string* trace) {
        const std::array<double, 2> a = sheetPoint(xMm, z0), b = sheetPoint(xMm, z1);
        *ink = *light = *dashes = 0;
        bool wasLight = false;
        if (a[0] < 0 || b[0] < 0) return false;
        const double length = std::hypot(b[0] - a[0], b[1] - a[1]) * kFine;
        for (int k = 0; k <= int(length); ++k) {
            const double t = k / std::max(length, 1.0);
            const long col = std::lround(kFine * (a[0] + (b[0] - a[0]) * t));
            const long row = std::lround(finePage.height - kFine * (a[1] + (b[1] - a[1]) * t));
            const int d = darkest(finePage, col, row);
            (d < 100 ? *ink : *light) += 1;
            if (d < 100 && wasLight) ++*dashes;
            wasLight = d >= 100;
            *trace += std::to_string(d) + " ";
        }
        return true;
    };
    {
        int ink = 0, light = 0, dashes = 0;
        std::string trace;
        // Below the chamfer on the hole's rim, above its floor.
        ASSERT_TRUE(along(holeLeft, kNewThickness - kHoleDepth + 1, kNewThickness - kChamfer - 1, &ink, &light, &dashes,
                          &trace))
            << "the front view's points on the sheet";
        EXPECT_GT(ink, light) << "the hole's hidden side is drawn, in dashes longer than their gaps\n" << trace;
        EXPECT_GE(dashes, 3) << "runs of ink between runs of shade\n" << trace;
        EXPECT_GT(light, 5) << trace;
        trace.clear();
        ASSERT_TRUE(along(10, 4, 8, &ink, &light, &dashes, &trace));
        EXPECT_EQ(light, 0) << "the part's left end, a visible edge, is solid\n" << trace;
        EXPECT_GT(ink, 10) << trace;
    }

    // The EPS: each view around its frame's centre.
    const std::string eps = user.file("Bracket.eps");
    ASSERT_TRUE(std::filesystem::exists(eps)) << "no EPS";
    const std::string text = AppReadFile(eps);
    const size_t at = text.find("%%HiResBoundingBox:  ");
    ASSERT_NE(at, std::string::npos);
    std::istringstream box(text.substr(at + 21));
    double llx = 0, lly = 0, urx = 0, ury = 0;
    box >> llx >> lly >> urx >> ury;
    // The drawing's extents, the border, and a tenth more each side.
    const double s = (urx - llx) / (1.2 * (right - left));
    ASSERT_GT(s, 0.1);
    const gs_testing::Run drawn = gs_testing::ghostscript(
        {"-dEPSCrop", "-r72", "-sDEVICE=png16m", "-sOutputFile=" + user.file("BracketEps.png"), eps}, user.file("gs.log"));
    ASSERT_EQ(drawn.status, 0) << drawn.output;
    const gs_testing::Picture picture = gs_testing::fromPng(user.file("BracketEps.png"), user.file("BracketEps.ppm"));
    ASSERT_GT(picture.width, 0);
    for (const Frame& f : frames) {
        long ink = 0;
        const double cx = (f.x0 + f.x1) / 2, cy = (f.y0 + f.y1) / 2, rx = (f.x1 - f.x0) / 3, ry = (f.y1 - f.y0) / 3;
        for (double dx = -rx; dx <= rx; dx += 0.02)
            for (double dy = -ry; dy <= ry; dy += 0.02)
                ink += darkest(picture, std::lround((cx + dx - left) * s - std::floor(llx)),
                               std::lround(std::ceil(ury) - (cy + dy - bottom) * s)) < 200;
        EXPECT_GT(ink, 20) << "the view " << f.name << " drawn around its frame's centre";
    }

    // The Illustrator file imported into a new drawing.
    ASSERT_TRUE(std::filesystem::exists(user.file("Bracket.ai"))) << "no Illustrator file";
    const auto formats = AppPointsOf(AppRunProgram(KESTRO_APP_HELPER, {"export-dialog-layout", "import"}, user).out);
    ASSERT_TRUE(formats.count("format*.AI") && formats.count("ok")) << "the import dialog's layout";
    const std::string journal = user.file("import.jnl");
    std::ofstream(journal) << AppMenuChoice(kFileMenu, 9)
                           << AppClickAt(formats.at("format*.AI").first, formats.at("format*.AI").second)
                           << AppClickAt(formats.at("ok").first, formats.at("ok").second) << AppTabKey()
                           << AppTypedText("Bracket.ai") << AppReturnKey() << AppMenuChoice(kFileMenu, kSaveItem)
                           << AppTypedText("Back") << AppReturnKey() << AppMenuChoice(kFileMenu, kQuitItem);
    const AppRun import = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal}, user, 120);
    ASSERT_FALSE(import.timedOut);
    ASSERT_EQ(import.exitCode, 0) << import.err;
    const std::string back = AppRunProgram(KESTRO_APP_HELPER, {"dump", user.file("Back.ke")}, user).out;
    double longest = 0;
    std::istringstream lines(back);
    for (std::string line; std::getline(lines, line);)
        for (const AppDumpedEntity& e : AppEntitiesOf(line))
            for (size_t i = 0; e.kind.rfind("9 ", 0) == 0 && i + 1 < e.points.size(); ++i)
                if (std::fabs(e.points[i][1] - e.points[i + 1][1]) < 1e-9)
                    longest = std::max(longest, std::fabs(e.points[i + 1][0] - e.points[i][0]));
    EXPECT_NEAR(longest, borderLength, 1e-6 * borderLength) << "the border's length\n" << back;
}

TEST(JobJournal, ABracketModelledDrawnAndExportedIsReadBackByOtherPrograms)
{
    AppUser user;
    const Layout l(user);
    ASSERT_TRUE(l.complete()) << "the helper did not lay out every place the journal clicks";
    // The first session models the part, saves it and quits.
    const std::string saved = modelBracket(user, l);
    if (HasFailure()) return;

    // The second reopens it, makes the extrusion 12 deep through the Edit
    // Object dialog, after the hole and the fillets were made on it; gives
    // the part the library's aluminium by dragging its cell onto it, zooms
    // onto the part, renders it into a PNG through Render > To File with
    // the size the dialog offers, zooms back and saves: the part rebuilds
    // with the hole and the chamfer on its rim, and holds the material.
    const auto [extrusionH, extrusionV] = featureRow(user, saved, "Extrusion_", true);
    ASSERT_GT(extrusionH, 0) << "no row of the extrusion in the design explorer\n"
                             << AppRunProgram(KESTRO_APP_HELPER, {"feature-rows", saved}, user).out;
    const LibraryPlaces library = libraryPlaces(user, saved);
    ASSERT_EQ(library.cells.count(kMaterial), 1u) << "the material's cell is in view";
    ASSERT_GT(library.windowItem, 0) << "the Window menu has its Render Library";
    const RenderFilePlaces renderFile = renderFilePlaces(user, saved);
    ASSERT_GT(renderFile.typeList.first, 0);
    ASSERT_GT(renderFile.ok.first, 0);
    ASSERT_GE(renderFile.pngItem, 0) << "PNG is among the types offered";
    ASSERT_GT(renderFile.width, 0) << "the dialog offers a width";
    ASSERT_GT(renderFile.height, 0) << "the dialog offers a height";
    JobJournal thicker(l);
    thicker.millimetres().extrusionDepth(extrusionH, extrusionV, kNewThickness);
    thicker.material(library, kMaterial).zoomAll().renderToFile(renderFile).zoomPrevious().save().quit();
    play(user, thicker, saved, "thicker");
    // The shipped aluminium, a plain colour with a mirror reflectance of
    // diffuse factor 0.55, on the whole part, once (a drawing view's copies
    // of the part carry their own).
    const auto expectAluminium = [&](const std::string& dump) {
        std::vector<std::string> props = AppLinesStarting(AppDumpLines(dump), "34 ");
        props.erase(std::remove_if(props.begin(), props.end(),
                                   [](const std::string& p) { return p.find(" inview ") != std::string::npos; }),
                    props.end());
        ASSERT_EQ(props.size(), 1u) << dump;
        EXPECT_NE(props[0].find(" props on 4 53 "), std::string::npos) << props[0];
        EXPECT_NE(props[0].find(" main 1 shaders \"plain\" \"mirror\" \"none\" \"none\" diffuse 0.55 faces"),
                  std::string::npos)
            << props[0];
    };
    {
        const double expected = partVolume(8, kNewThickness);
        int parts = 0;
        const std::string dump = AppRunProgram(KESTRO_APP_HELPER, {"dump", saved}, user).out;
        EXPECT_NEAR(savedPartVolume(dump, &parts), expected, 1e-6 * expected) << "the part 12 deep\n" << dump;
        EXPECT_EQ(parts, 1);
        expectAluminium(dump);
        // The rendering, read by ImageMagick: a PNG of the offered size,
        // the part in its middle.
        const std::string rendered = user.file("Bracket.png");
        ASSERT_TRUE(std::filesystem::exists(rendered)) << "nothing rendered into the PNG file";
        const PictureReadBack picture = pictureReadBack(user, rendered);
        EXPECT_EQ(picture.size, std::to_string(renderFile.width) + " " + std::to_string(renderFile.height) + " PNG")
            << picture.said;
        EXPECT_GT(picture.middleShare, 0.02) << "the part is not in the picture's middle\n" << picture.said;
    }

    // The third widens the hole to 10 through its row in the design
    // explorer, adds a sketch driven by its dimension, dimensions the part,
    // saves it and exports the model to STEP, IGES and STL; then gives the
    // part its number and makes the bill of materials, lays it out on a
    // sheet and saves.
    const auto [rowH, rowV] = featureRow(user, saved, "Hole_");
    ASSERT_GT(rowH, 0) << "no row of the hole in the design explorer";
    auto bom = AppPointsOf(AppRunProgram(KESTRO_APP_HELPER, {"bom-dialog-layout", saved}, user).out);
    ASSERT_TRUE(bom.count("value1") && bom.count("value2") && bom.count("apply") && bom.count("maketable") &&
                bom.count("corner") && bom.count("windowitem"))
        << "the attribute dialog's layout";
        JobJournal sheet(l);
    sheet.millimetres().holeDiameter(rowH, rowV, 10).selectionTool().drivenSketch().dimensions().selectionTool();
    sheet.save().exportAs("*.STP,*.STEP", "Bracket").exportAs("*.IGS,*.IGES", "Bracket").exportAs("*.STL", "Bracket");
    sheet.billOfMaterials(bom).drawingWizard().zoomAll().save().quit();
    play(user, sheet, saved, "sheet");

    // The last reopens it on its sheet, gives the hole's circle in the
    // top view its diameter, saves and exports the drawing to DXF.
    const SheetPlaces places = sheetPlaces(user, saved);
    ASSERT_GT(places.onCircle.first, 0) << "no view shows the hole as a circle";
    ASSERT_GT(places.inView.first, 0);
    ASSERT_GT(places.offViews.first, 0);
    JobJournal shop(l);
    shop.millimetres().diameterOnSheet(places).save().exportAs("*.DXF", "Bracket").quit();
    play(user, shop, saved, "shop");

    const double expected = partVolume(10, kNewThickness);
    const std::string dump = AppRunProgram(KESTRO_APP_HELPER, {"dump", saved}, user).out;
    int parts = 0;
    EXPECT_NEAR(savedPartVolume(dump, &parts), expected, 1e-6 * expected) << dump;
    EXPECT_EQ(parts, 1);
    // The drawing's part keeps its material, the views' copies theirs.
    expectAluminium(dump);

    // The sketch's rectangle takes the typed width, still closed and
    // square, and its dimension drives under a name of its own.
    std::vector<std::array<std::array<double, 3>, 2>> sides;
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(" inview ") != std::string::npos) continue;  // a drawing view's
        for (const AppDumpedEntity& e : AppEntitiesOf(line))
            if (e.kind == "9 1" && e.points.size() == 2 && e.points[0][0] < 0 && e.points[1][0] < 0 &&
                e.points[0][1] > -0.1 && e.points[1][1] > -0.1)  // not the table's below
                sides.push_back({e.points[0], e.points[1]});
    }
    ASSERT_EQ(sides.size(), 4u) << "the sketch's rectangle\n" << dump;
    double bottom = 1e9, width = 0;
    for (size_t k = 0; k < 4; ++k) {
        const auto& s = sides[k];
        const auto& next = sides[(k + 1) % 4];
        EXPECT_NEAR(std::hypot(s[1][0] - next[0][0], s[1][1] - next[0][1]), 0, 1e-9) << "corner " << k;
        const double dot = (s[1][0] - s[0][0]) * (next[1][0] - next[0][0]) + (s[1][1] - s[0][1]) * (next[1][1] - next[0][1]);
        EXPECT_NEAR(dot, 0, 1e-9) << "corner " << k;
        if (std::fabs(s[0][1] - s[1][1]) < 1e-9 && s[0][1] < bottom) {
            bottom = s[0][1];
            width = std::fabs(s[1][0] - s[0][0]) * kInch;
        }
    }
    EXPECT_NEAR(width, kSketchWidth, 1e-6) << dump;
    EXPECT_TRUE(std::regex_search(dump, std::regex(" dimension kind 7[6-9] .* 0:\"60\".* name \"D[0-9]+\" driving ")))
        << "a driving dimension with the typed value\n" << dump;

    // The model's part alone: one product, one solid, no curve beside it
    // (not the sketch's, the dimensions' nor the profile's).
    const ReadBack step = stepReadBack(user.file("Bracket.stp"));
    EXPECT_EQ(step.solids, 1) << "the STEP file holds the part once";
    EXPECT_EQ(step.roots, 1) << "the STEP file holds one product";
    EXPECT_EQ(step.freeEdges, 0) << "the STEP file holds curves beside the part";
    EXPECT_TRUE(step.valid);
    EXPECT_NEAR(step.volume, expected, 1e-6 * expected);

    const ReadBack iges = igesReadBack(user.file("Bracket.igs"));
    EXPECT_EQ(iges.solids, 1) << "the IGES file holds the part once";
    EXPECT_EQ(iges.roots, 1) << "the IGES file holds one root";
    EXPECT_EQ(iges.freeEdges, 0) << "the IGES file holds curves beside the part";
    EXPECT_TRUE(iges.valid);
    EXPECT_NEAR(iges.volume, expected, 1e-6 * expected);

    // admesh gives the faceted volume, within the facets' chord error.
    const AppRun admesh = AppRunProgram("/usr/bin/admesh", {user.file("Bracket.stl")}, user, 30);
    ASSERT_FALSE(admesh.timedOut) << "admesh did not end";
    const std::string stl = admesh.out + admesh.err;
    EXPECT_NEAR(numberAfter(stl, "Volume   :"), expected, 0.01 * expected) << stl;
    EXPECT_EQ(numberAfter(stl, "Facets reversed       :"), 0) << stl;

    const std::string script = user.file("ezdxf_counts.py");
    std::ofstream(script) << kEzdxf;
    const AppRun ezdxf = AppRunProgram("/usr/bin/python3", {script, user.file("Bracket.dxf")}, user, 60);
    ASSERT_FALSE(ezdxf.timedOut) << "ezdxf did not end";
    const std::string dxf = ezdxf.out + ezdxf.err;
    EXPECT_EQ(numberAfter(dxf, "errors"), 0) << dxf;
    EXPECT_EQ(numberAfter(dxf, "LINE"), double(countOf(dump, "9 1 "))) << dxf;
    EXPECT_EQ(numberAfter(dxf, "DIMENSION"), double(countOf(dump, "", " dimension kind "))) << dxf;
    EXPECT_EQ(numberAfter(dxf, "TEXT"), double(countOf(dump, "5 "))) << dxf;

    // The hole's diameter on the sheet: one dimension in the top view, on
    // the view's circle of the hole, measuring 10; in the DXF a diameter
    // dimension of 10 whose chord is centred on a circle of radius 5 (the
    // file is in millimetres, as the document).
    std::smatch diameter;
    const std::regex kDiameter(" dimension kind 9[45] [^\\n]* texts 0:\"10\"[^\\n]* on [0-9]+:[0-9]+:0 [^\\n]* value ([-0-9.e]+)[^\\n]* inview ([0-9]+)");
    ASSERT_TRUE(std::regex_search(dump, diameter, kDiameter)) << "no diameter of 10 in a view\n" << dump;
    EXPECT_NEAR(std::stod(diameter[1]) * kInch, 10, 1e-9);
    EXPECT_EQ(countOf(dump, "", " dimension kind 9"), 1u) << dump;
    EXPECT_NE(countOf(dump, "10 5 ", " inview " + diameter[2].str()), 0u) << "the dimension's view shows no circle";
    // The view holds it among what is placed in it, so that the sheet
    // draws it.
    std::smatch id;
    const std::string line = diameter[0].str();
    ASSERT_TRUE(std::regex_search(line, id, std::regex(" id ([0-9]+) "))) << line;
    bool placed = false;
    std::istringstream views(dump);
    for (std::string view; std::getline(views, view);) {
        const size_t from = view.find(" k93"), to = view.find(" k97");
        if (view.rfind("31 ", 0) != 0 || from == std::string::npos || to == std::string::npos || to < from) continue;
        std::istringstream ids(view.substr(from + 4, to - from - 4));
        for (std::string placedId; ids >> placedId;) placed = placed || placedId == id[1].str();
    }
    EXPECT_TRUE(placed) << "no view holds the dimension\n" << dump;
    std::istringstream dxfLines(dxf);
    std::vector<std::array<double, 3>> diameters, circles;
    for (std::string line; std::getline(dxfLines, line);) {
        std::istringstream fields(line);
        std::string word;
        std::array<double, 3> v{};
        if (fields >> word >> v[0] >> v[1] >> v[2]) {
            if (word == "diameter") diameters.push_back(v);
            if (word == "circle") circles.push_back(v);
        }
    }
    ASSERT_EQ(diameters.size(), 1u) << dxf;
    EXPECT_NEAR(diameters[0][0], 10, 1e-6) << dxf;
    bool onHole = false;
    for (const auto& c : circles)
        onHole = onHole || (std::fabs(c[0] - 5) < 1e-6 && std::hypot(c[1] - diameters[0][1], c[2] - diameters[0][2]) < 1e-6);
    EXPECT_TRUE(onHole) << "the diameter's chord is not centred on the hole's circle\n" << dxf;

    // The bill of materials: the part's set with the typed texts, and the
    // table of one item.
    EXPECT_EQ(countOf(dump, "40 0 ", " Part Number:7:0:\"BRK-1\" Description:7:0:\"Bracket\" "), 1u) << dump;
    EXPECT_EQ(countOf(dump, "40 2 ", " pieces "), 1u) << "the table\n" << dump;

    const std::string regenerated = AppRunProgram(KESTRO_APP_HELPER, {"dump-regen", saved}, user, 120).out;
    long frontView = 0;
    const std::vector<std::pair<double, int>> uprights = frontViewUprights(regenerated, &frontView);
    // The part's ends, solid, and the hole's sides, hidden behind the front
    // face and drawn in the hidden style of the wizard's defaults: a line
    // pattern of their own, at two places a diameter apart within the part.
    int endPattern = -1;
    bool leftEnd = false, rightEnd = false;
    for (const auto& [x, pattern] : uprights) {
        if (std::fabs(x - 10) < 1e-6) leftEnd = true, endPattern = pattern;
        if (std::fabs(x - 70) < 1e-6) rightEnd = true;
    }
    ASSERT_TRUE(leftEnd) << regenerated;
    EXPECT_TRUE(rightEnd) << regenerated;
    std::vector<double> hidden;
    for (const auto& upright : uprights) {
        const double x = upright.first;
        if (upright.second != endPattern && std::none_of(hidden.begin(), hidden.end(), [&](double h) { return std::fabs(h - x) < 1e-6; }))
            hidden.push_back(x);
    }
    // (The upright's edge at x = 30, behind the base, is hidden too.)
    double holeLeft = 0;
    bool holeSides = false;
    for (const double a : hidden)
        for (const double b : hidden)
            if (a > 30 && b < 70 && std::fabs(b - a - 10) < 1e-6) holeSides = true, holeLeft = a;
    ASSERT_TRUE(holeSides) << "the hole's two hidden sides, a diameter apart\n" << regenerated;

    // The paper sitting, on the finished sheet.
    checkPaperExports(user, l, saved, frontView, holeLeft);

    // The drawing reopened on its sheet, the part's layers hidden: a STEP
    // and an IGES export write nothing, say so, and leave no file.
    // Before that, on the sheet and without opening the front view, the
    // base's front edge (60 long) and the hole's floor (10 across) are
    // dimensioned by clicks near their ends: each end snaps to the view's
    // point, so the two measure exactly 6 to 1 whatever the view's scale.
    const auto viewPixel = [&](double xMm, double zMm) {
        return sheetPixel(user, saved, frontView, xMm / kInch, 0, zMm / kInch);
    };
    const double floor = kNewThickness - kHoleDepth;
    const std::pair<long, long> ends[4] = {viewPixel(10, 0), viewPixel(70, 0), viewPixel(holeLeft, floor),
                                           viewPixel(holeLeft + 10, floor)};
    for (const auto& end : ends) ASSERT_GT(end.first, 0) << "a place of the front view on the screen";
    JobJournal onlySheet(l);
    onlySheet.lengthOnSheet(ends[0], ends[1], 40).lengthOnSheet(ends[2], ends[3], 25).selectionTool().save();
    onlySheet.exportAs("*.STP,*.STEP", "OnlySheet").dismissNote().exportAs("*.IGS,*.IGES", "OnlySheet").dismissNote();
    onlySheet.quit();
    play(user, onlySheet, saved, "only-sheet");
    for (const char* name : {"OnlySheet.stp", "OnlySheet.igs"})
        EXPECT_FALSE(std::filesystem::exists(user.file(name))) << name << " was written of the sheet alone";
    const std::string onSheet = AppRunProgram(KESTRO_APP_HELPER, {"dump", saved}, user).out;
    std::vector<double> lengths;
    static const std::regex kLength(" dimension kind 7[6-9] [^\\n]* value ([-0-9.e]+)");
    std::istringstream dims(onSheet);
    for (std::string line; std::getline(dims, line);) {
        std::smatch m;
        if (line.find(" inview ") == std::string::npos && std::regex_search(line, m, kLength))
            lengths.push_back(std::stod(m[1]));
    }
    // The model's own (the sketch's, the part's length) come first.
    ASSERT_GE(lengths.size(), 4u) << onSheet;
    const double edge = lengths[lengths.size() - 2], across = lengths.back();
    EXPECT_NEAR(edge / across, 6, 1e-9) << "the sheet's dimensions of the view's edges measure " << edge * kInch
                                        << " and " << across * kInch;
}

// A sketch's Horizontal dimension typed from 40 to 60 in the running
// program drives its rectangle: the bottom edge is 60 long, the rectangle
// still closed, and the dimension drives under a name of its own. The
// sketch exported to DXF and read by ezdxf: its DIMENSION measures what
// its text says.
TEST(JobJournal, ASketchsHorizontalDimensionTypedDrivesItsEdgeAndItsDxfMeasuresIt)
{
    constexpr double kLeft = -100, kWidth = 60;
    AppUser user;
    const Layout l(user);
    ASSERT_TRUE(l.complete()) << "the helper did not lay out every place the journal clicks";
    JobJournal job(l);
    job.millimetres().horizontalInSketch(kLeft, kWidth).selectionTool().save("Sketch").exportAs("*.DXF", "Sketch").quit();
    play(user, job, {}, "sketch");
    const std::string saved = user.file("Sketch.ke");
    ASSERT_TRUE(std::filesystem::exists(saved)) << "nothing saved";
    const std::string dump = AppRunProgram(KESTRO_APP_HELPER, {"dump", saved}, user).out;

    std::vector<std::array<std::array<double, 3>, 2>> sides;
    for (const AppDumpedEntity& e : AppEntitiesOf(dump))
        if (e.kind == "9 1" && e.points.size() == 2) sides.push_back({e.points[0], e.points[1]});
    ASSERT_EQ(sides.size(), 4u) << "the sketch's rectangle\n" << dump;
    double bottom = 1e9, width = 0;
    for (size_t k = 0; k < 4; ++k) {
        const auto& s = sides[k];
        const auto& next = sides[(k + 1) % 4];
        EXPECT_NEAR(std::hypot(s[1][0] - next[0][0], s[1][1] - next[0][1]), 0, 1e-9) << "corner " << k << "\n" << dump;
        if (std::fabs(s[0][1] - s[1][1]) < 1e-9 && s[0][1] < bottom) {
            bottom = s[0][1];
            width = std::fabs(s[1][0] - s[0][0]) * kInch;
        }
    }
    EXPECT_NEAR(width, kWidth, 1e-6) << "the bottom edge takes the typed length\n" << dump;
    EXPECT_TRUE(std::regex_search(dump, std::regex(" dimension kind 77 .* 0:\"60\".* name \"D[0-9]+\" driving ")))
        << "a driving Horizontal dimension with the typed value\n" << dump;

    const std::string script = user.file("ezdxf_dimensions.py");
    std::ofstream(script) << R"(import sys
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
print("errors", len(auditor.errors))
for d in doc.modelspace().query("DIMENSION"):
    print("dimension", d.dimtype, d.get_measurement(), repr(d.dxf.get("text", "")))
)";
    const AppRun ezdxf = AppRunProgram("/usr/bin/python3", {script, user.file("Sketch.dxf")}, user, 60);
    ASSERT_FALSE(ezdxf.timedOut) << "ezdxf did not end";
    const std::string dxf = ezdxf.out + ezdxf.err;
    EXPECT_EQ(numberAfter(dxf, "errors"), 0) << dxf;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(dxf, m, std::regex("dimension 0 ([-0-9.e]+) '([^']*)'"))) << "one linear DIMENSION\n" << dxf;
    EXPECT_NEAR(std::stod(m[1]), kWidth, 1e-6) << "the DIMENSION measures the driven edge\n" << dxf;
    // Its text is the measurement, shown as it stands or written out.
    const std::string said = m[2];
    if (said != "" && said != "<>") {
        EXPECT_NEAR(std::stod(said), std::stod(m[1]), 1e-6) << dxf;
    }
}

namespace {

// The light palette's point light tool where Window > Light Palette shows
// it ("lightitem 2 H V").
std::pair<long, long> pointLightTool(const AppUser& user)
{
    std::istringstream in(AppRunProgram(KESTRO_APP_HELPER, {"layout"}, user).out);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string word;
        int item = -1;
        long h = 0, v = 0;
        if (fields >> word >> item >> h >> v && word == "lightitem" && item == 2) return {h, v};
    }
    return {-1, -1};
}

// A picture's pixels as ImageMagick decodes them: rows from the top, three
// bytes a pixel.
struct DecodedPicture {
    int width = 0, height = 0;
    std::string rgb;
    const unsigned char* at(int x, int y) const
    {
        return reinterpret_cast<const unsigned char*>(rgb.data()) + (size_t(y) * width + x) * 3;
    }
};

DecodedPicture decodedPicture(const AppUser& user, const std::string& path)
{
    DecodedPicture out;
    const AppRun size = AppRunProgram("/usr/bin/identify", {"-format", "%w %h", path}, user, 30);
    std::istringstream(size.out) >> out.width >> out.height;
    const std::string raw = path + ".rgb";
    const AppRun convert = AppRunProgram("/usr/bin/convert", {path, "-alpha", "off", "-depth", "8", "rgb:" + raw}, user, 60);
    if (convert.exitCode != 0 || out.width <= 0 || out.height <= 0) return out;
    std::ifstream in(raw, std::ios::binary);
    out.rgb.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (out.rgb.size() != size_t(out.width) * out.height * 3) out.rgb.clear();
    return out;
}

} // namespace

// The rendering sitting: the bracket given the library's aluminium and a
// point light above its base, rendered into a PNG through Render > To File.
// The base's top face, seen from above, shows the metal: its mean colour
// is the aluminium's within a fifth in each channel's share, and bright.
TEST(JobJournal, ABracketInAluminiumUnderAPointLightRendersItsLitTopFaceInTheMetalsColour)
{
    AppUser user;
    const Layout l(user);
    ASSERT_TRUE(l.complete()) << "the helper did not lay out every place the journal clicks";
    const std::string saved = modelBracket(user, l);
    if (HasFailure()) return;

    const LibraryPlaces library = libraryPlaces(user, saved);
    ASSERT_EQ(library.cells.count(kMaterial), 1u) << "the material's cell is in view";
    const RenderFilePlaces renderFile = renderFilePlaces(user, saved);
    ASSERT_GE(renderFile.pngItem, 0) << "PNG is among the types offered";
    const std::pair<long, long> lightTool = pointLightTool(user);
    ASSERT_GT(lightTool.first, 0) << "the light palette's point light";
    JobJournal lit(l);
    // Above the part's middle, near the top of the window.
    const std::pair<long, long> above{(l.drawing.left + l.drawing.right) / 2, l.drawing.top + 40};
    lit.millimetres().material(library, kMaterial).pointLightFromFront(lightTool, above);
    lit.zoomAll().renderToFile(renderFile).save().quit();
    play(user, lit, saved, "lit");
    // The light stands over the part's top face.
    const std::string dump = AppRunProgram(KESTRO_APP_HELPER, {"dump", saved}, user).out;
    const std::vector<std::string> lights = AppLinesStarting(AppDumpLines(dump), "25 1 ");
    ASSERT_EQ(lights.size(), 1u) << "one point light\n" << dump;
    double x = 0, y = 0, z = 0;
    ASSERT_EQ(std::sscanf(lights[0].c_str(), "25 1 (%lf %lf %lf)", &x, &y, &z), 3) << lights[0];
    EXPECT_GT(z * kInch, kThickness + 5) << lights[0];
    EXPECT_GT(x * kInch, 10) << lights[0];
    EXPECT_LT(x * kInch, 70) << lights[0];

    const std::string rendered = user.file("Bracket.png");
    ASSERT_TRUE(std::filesystem::exists(rendered)) << "nothing rendered into the PNG file";
    const DecodedPicture picture = decodedPicture(user, rendered);
    ASSERT_FALSE(picture.rgb.empty()) << "ImageMagick read no pixels";
    // The part: what differs from the background, which shades from top to
    // bottom (its colour at the left edge of each row).
    const auto onPart = [&](int x, int y) {
        const unsigned char* p = picture.at(x, y);
        const unsigned char* b = picture.at(0, y);
        return std::abs(p[0] - b[0]) + std::abs(p[1] - b[1]) + std::abs(p[2] - b[2]) > 24;
    };
    int left = picture.width, right = -1;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (onPart(x, y)) left = std::min(left, x), right = std::max(right, x);
    ASSERT_GT(right - left, picture.width / 4) << "the part is not in the picture";
    // Seen from above the part spans x 10 to 70; the base's back edge, y 24,
    // is the first row from the top where the part reaches past the upright.
    const double perMm = double(right - left) / 60;
    const auto column = [&](double x) { return left + int((x - 10) * perMm); };
    int backEdge = -1;
    for (int y = 0; y < picture.height && backEdge < 0; ++y)
        if (onPart(column(55), y)) backEdge = y;
    ASSERT_GE(backEdge, 0) << "the base is not in the picture";
    const auto row = [&](double y) { return std::clamp(backEdge + int((24 - y) * perMm), 0, picture.height - 1); };
    // The base's top face between its fillet, its hole and the upright:
    // x 14 to 40, y 5 to 19.
    double sum[3] = {0, 0, 0};
    long count = 0;
    for (int y = row(19); y <= row(5); ++y)
        for (int x = column(14); x <= column(40); ++x, ++count)
            for (int k = 0; k < 3; ++k) sum[k] += picture.at(x, y)[k] / 255.0;
    ASSERT_GT(count, 0);
    const double mean[3] = {sum[0] / count, sum[1] / count, sum[2] / count};
    const double aluminium[3] = {0.78, 0.8, 0.82};
    const double brightness = (mean[0] + mean[1] + mean[2]) / 3, metal = (aluminium[0] + aluminium[1] + aluminium[2]) / 3;
    EXPECT_GE(brightness, 0.25) << "the lit top face: " << mean[0] << " " << mean[1] << " " << mean[2];
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(mean[k] / brightness, aluminium[k] / metal, 0.2 * aluminium[k] / metal)
            << "channel " << k << " of " << mean[0] << " " << mean[1] << " " << mean[2];
}
