// Shared by the repaint, view command, standard view and decoration tests:
// a document with a view list and a current view on an 800 x 600 window, and
// doubles of the windows, menus and drawing primitives that record what the
// views ask of them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/globals.h"
#include "base/prefs.h"
#include "display/shaded_display.h"
#include "display/standard_views.h"
#include "display/view_commands.h"
#include "display/view_upcalls.h"
#include "entities/core/construction_plane.h"
#include "kernel/kernel.h"
#include "ui/dialog.h"
#include "view_test_support.h"

namespace view_testing {

// One appended entry. Its position in the menu is not stored: the menuItemText double works it out
// by counting the entries of the same menu in the order they were appended.
struct MenuItem {
    short menu;
    std::string text;
    long command;
};

// Everything the doubles saw.
struct Record {
    // DrawnEntity::Draw pushes to this list and to drawnThrough together, so one index in both
    // describes one drawing. An entity drawn twice appears twice.
    std::vector<EntData*> drawn;
    std::vector<ViewClass*> drawnThrough; // curview at each entity's drawing
    std::vector<std::vector<Pt3D>> lines;
    std::vector<short> colours;
    std::vector<RGB8> rgbColours;
    std::vector<short> renderModes;
    std::vector<short> hiddenLines;
    std::vector<short> photorenders;
    std::vector<short> auxViewPasses;
    std::vector<Pt3D> markers;
    std::vector<MenuItem> menuItems;
    // Pairs of item and state in call order, kept for the view menu alone; repeated calls for one
    // item add further pairs instead of replacing the first.
    std::vector<std::pair<short, bool>> enabled;
    std::vector<std::pair<short, bool>> checked;
    std::vector<std::pair<short, short>> scroll; // (bar, value)
    int clears = 0;
    int alerts = 0;
    int fileChanged = 0;
    // This pointer and haveWindow run the other way: a test sets them, and the doubles hand them
    // to the views as answers.
    ViewClass* dynamic = nullptr;
    bool haveWindow = true;
};

// The doubles and DrawnEntity reach the running test's record through this pointer. It is set in
// SetUp and null again after TearDown, so a DrawnEntity must not be drawn outside a test.
inline Record* g_record = nullptr;

// An entity that notes its drawing.
class DrawnEntity : public EntData {
public:
    // Writing the type to the flags lets one class stand in for many kinds of entity. It does not
    // turn the object into the real class, so code under test must not cast it down by its type.
    explicit DrawnEntity(EntType type = ENT_LINE) { m_flags.SetType(type); }
    void Draw(short) override
    {
        g_record->drawn.push_back(this);
        g_record->drawnThrough.push_back(curview);
    }
};

class DisplayTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        globals = new GlobalClass;
        SS = entity_testing::makeStrings();
        g_record = &rec;
        // Clears the tables an earlier test may have filled. It has to come before the install
        // calls, whose entries it would otherwise wipe out.
        resetDisplay();
        thelist = &doc;
        viewlist = &views;
        VIEW_InstallHooks();
        VIEW_InstallCommandHooks();
        // Runs after the two install calls, so that where both set the same entry the double is
        // the one left in place.
        installDoubles();
        view = new ViewClass;
        view->SetWinLimits(0, 0, 800, 600);
        view->UpdateExtents(Pt3D(0, 0, 0), Pt3D(800, 600, 0));
        // The fixture keeps a plain pointer to the view and does not delete it; the list is what
        // TearDown releases.
        views.Insert(view);
        VIEW_SetCurviewPtr(view);
    }
    void TearDown() override
    {
        // The lists are released while the doubles and g_record are still in place, so a call made
        // during the release still finds a live record.
        doc.FreeList(1);
        views.FreeList(1);
        resetDisplay();
        // Deleting null does nothing, so a test that did not call decorations() is fine. Clearing
        // the pointer makes the next call build fresh preferences.
        delete prefs;
        prefs = nullptr;
        g_record = nullptr;
        ViewTest::TearDown();
    }
    // Runs at both ends of a test. Assigning default tables drops the doubles, which would
    // dereference a null g_record if they were called after the test.
    static void resetDisplay()
    {
        VIEW_Upcalls() = ViewUpcalls{};
        DLGC_Hooks().checkMenuItem = nullptr;
        RND_Hooks() = ShadedDisplayHooks{};
        KERNEL_DrawingUpcalls() = KernelDrawingUpcalls{};
        RND_SetRepaintMode(1);
        CP_Hooks() = CPlaneHooks{};
        ratio = 0;
        cp = nullptr;
    }
    static void installDoubles()
    {
        ViewUpcalls& up = VIEW_Upcalls();
        // The flag is read at each call, so a test can take the window away half way through.
        up.haveDrawWindow = [] { return g_record->haveWindow; };
        up.clearAndDrawBorder = [](short) { ++g_record->clears; };
        up.drawAuxViews = [](short pass) { g_record->auxViewPasses.push_back(pass); };
        up.photorender = [](short preset) { g_record->photorenders.push_back(preset); };
        up.dynamicView = [] { return g_record->dynamic; };
        up.setScrollValue = [](short, short bar, short value) { g_record->scroll.emplace_back(bar, value); };
        up.deleteMenuToEnd = [](short menu, short) {
            auto& items = g_record->menuItems;
            // Drops the whole menu whatever start item was asked for; entries of other menus stay,
            // in their order.
            std::erase_if(items, [menu](const MenuItem& m) { return m.menu == menu; });
        };
        up.appendMenuItem = [](short menu, const char* text, long command, unsigned, unsigned) {
            g_record->menuItems.push_back({menu, text, command});
            return true;
        };
        // Items count from 1 within their own menu. With entries for menus 5, 6 and 5, item 2 of
        // menu 5 is the third entry, because position only advances on a match. Past the end the
        // text is empty.
        up.menuItemText = [](short menu, short item) {
            short position = 0;
            for (const MenuItem& m : g_record->menuItems)
                if (m.menu == menu && ++position == item) return m.text;
            return std::string();
        };
        up.enableMenuItem = [](short menu, short item, bool on) {
            if (menu == VIEW_MenuView) g_record->enabled.emplace_back(item, on);
        };
        DLGC_Hooks().checkMenuItem = [](unsigned menu, unsigned item, bool on) {
            if (menu == static_cast<unsigned>(VIEW_MenuView))
                g_record->checked.emplace_back(static_cast<short>(item), on);
        };
        up.alert = [](const char*, const char*) { ++g_record->alerts; };
        RND_Hooks().renderModes = [](short mode) { g_record->renderModes.push_back(mode); };
        KERNEL_DrawingUpcalls().fhlHidden = [](ViewClass*, short mode, double, short, qozList*, qozList*,
                                               unsigned char*) -> short {
            g_record->hiddenLines.push_back(mode);
            return 1;
        };
        VIEW_Hooks().drawLimits = [](short, short* l, short* t, short* r, short* b) {
            *l = 0;
            *t = 0;
            *r = 800;
            *b = 600;
            return true;
        };
        EntHooks& eh = ENT_Hooks();
        // Copies the n points into a vector of their own, so the record does not depend on the
        // caller's array.
        eh.drawLine = [](long n, Pt3D* pts, kxLineFont*, short) { g_record->lines.emplace_back(pts, pts + n); };
        eh.setColor = [](short index) { g_record->colours.push_back(index); };
        eh.setRGBColor = [](const RGB8& c) { g_record->rgbColours.push_back(c); };
        eh.drawMarker = [](Pt3D* p, short) { g_record->markers.push_back(*p); };
        eh.setFileChanged = [](short) { ++g_record->fileChanged; };
    }
    // The document list holds the entity until TearDown; a test uses the returned pointer but must
    // not delete it.
    DrawnEntity* add(EntType type = ENT_LINE)
    {
        auto* e = new DrawnEntity(type);
        doc.Insert(e);
        return e;
    }
    // A line entity between two model points with its boxes computed.
    DrawnEntity* addLine(Pt3D a, Pt3D b)
    {
        DrawnEntity* e = add();
        Pt3D pts[2] = {a, b};
        // The points go in before CalcExtents, which needs them to compute the boxes.
        e->AssignPts(pts, 2);
        e->CalcExtents(17);
        return e;
    }
    // Preferences with the axes and the triad shown or not.
    static void decorations(bool axis, bool triad)
    {
        if (prefs == nullptr) prefs = new UserPrefs;
        prefs->generalGroup->showAxis = axis;
        prefs->generalGroup->showTriad = triad;
    }
    // Compares x and y alone; a change in the depth of the box passes unnoticed.
    static void expectBox(const ViewClass& v, double x0, double y0, double x1, double y1, const char* what)
    {
        EXPECT_NEAR(v.data.viewMin.x, x0, 1e-9) << what;
        EXPECT_NEAR(v.data.viewMin.y, y0, 1e-9) << what;
        EXPECT_NEAR(v.data.viewMax.x, x1, 1e-9) << what;
        EXPECT_NEAR(v.data.viewMax.y, y1, 1e-9) << what;
    }

    // A member, so each test starts with an empty record.
    Record rec;
    EntListClass doc;
    EntListClass views;
    ViewClass* view = nullptr;
};

} // namespace view_testing
