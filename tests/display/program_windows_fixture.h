// Shared by the tests of window arrangement, redraw and the status bar: a
// screen in memory with the prompt bar and the status bar along its edges, a
// palette that records what is asked of it, a pop-up menu that keeps its
// items, pop-up choices scripted through the platform's journal, and drawing
// windows that carry documents the test owns.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/globals.h"
#include "display/drawing_windows.h"
#include "display/render_options.h"
#include "display/view.h"
#include "display/view_upcalls.h"
#include "display/window_hooks.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "host/menus.h"
#include "host/screen.h"
#include "platform/event_pump.h"
#include "platform/journal_events.h"
#include "platform/menus.h"
#include "platform/platform_hooks.h"
#include "platform/screen_access.h"
#include "ui/dialog.h"
#include "support/temp_home.h"
#include "view_test_support.h"
#include "entities/core/entity_hooks.h"

namespace program_windows {

// A palette that answers as set and counts the calls made to it.
class FakePalette : public WindowPalette {
public:
    bool shown = true;
    short x = 0, y = 0;
    short kind = 3;
    short paletteId = 120;
    std::string name = "Tools";
    std::string internalName = "ToolsInternal";
    bool showsCurrent = false;
    short current = 0;

    int displays = 0;
    std::vector<short> flips;
    std::vector<std::pair<short, short>> helps;
    std::vector<std::pair<short, short>> marked; // (on, item) of SelectDisplay

    bool Shown() const override { return shown; }
    void SetShown(bool on) override { shown = on; }
    short X() const override { return x; }
    short Y() const override { return y; }
    void SetPosition(short px, short py) override { x = px, y = py; }
    short WindowKind() const override { return kind; }
    short PaletteId() const override { return paletteId; }
    std::string Name() const override { return name; }
    std::string InternalName() const override { return internalName; }
    void Flip(short k) override { flips.push_back(k); }
    void ChangeSize() override {}
    void Display(short, short, short) override { ++displays; }
    void DoHelp(short hx, short hy) override { helps.emplace_back(hx, hy); }
    void SelectDisplay(short, short on, short item) override { marked.emplace_back(on, item); }
    bool ShowsCurrentItem() const override { return showsCurrent; }
    short CurrentItem() const override { return current; }
};

// A pop-up menu that keeps what was added.
struct MenuItem {
    std::string label;
    unsigned number;
    long value;
    bool checked;
};
class KeptMenu : public WindowPopupMenu {
public:
    void AddItem(const std::string& label, unsigned number, long value, bool checked) override
    {
        items.push_back({label, number, value, checked});
    }
    void AddSeparator() override { items.push_back({"-", 0, 0, false}); }
    std::vector<MenuItem> items;
};

// What a scripted pop-up showed: its items' texts and check marks.
struct ShownMenu {
    std::vector<std::string> texts;
    std::vector<bool> checked;
    std::vector<bool> enabled;
};

// A document of a drawing window, owned by the test.
struct Document {
    std::unique_ptr<EntListClass> entities = std::make_unique<EntListClass>();
    std::unique_ptr<EntListClass> views = std::make_unique<EntListClass>();
    std::unique_ptr<ViewClass> view = std::make_unique<ViewClass>();
    std::unique_ptr<LayerClass> layers = std::make_unique<LayerClass>(1);
};

inline unsigned gScriptedMenu = 0;
inline short gScriptedItem = 0;
inline ShownMenu* gShown = nullptr;

class ProgramWindowsTest : public view_testing::ViewTest {
protected:
    // The screen: 1280 x 1024; the platform's area for windows starts at 37.
    static constexpr int kScreenWidth = 1280;
    static constexpr int kScreenHeight = 1024;

    void SetUp() override
    {
        ViewTest::SetUp();
        screen.windows().setScreen({0, 0, kScreenWidth, kScreenHeight});
        platform::useScreen(&screen);
        globals = new GlobalClass;
        SS = entity_testing::makeStrings();
        SYS_InitUniverse(0);
        WINDOW_Init();
        WINDOW_Hooks() = WindowHooks{};
        VIEW_Upcalls() = ViewUpcalls{};
        PLATFORM_Hooks() = PlatformHooks{};
        LAYER_Hooks() = LayerHooks{};
        CP_Hooks() = CPlaneHooks{};
        NewOption = 0;
        ASSERT_EQ(WINDOW_Create(0, 37, kScreenWidth, 67, kPromptKind, nullptr, &PromptWindowId), 1);
        WINDOW_CreateStatusWindow();
        ASSERT_GE(StatusWindowId, 0);
    }
    void TearDown() override
    {
        WINDOW_CleanUp();
        SYS_InitWindows();
        PromptWindowId = StatusWindowId = -1;
        WINDOW_Hooks() = WindowHooks{};
        VIEW_Upcalls() = ViewUpcalls{};
        PLATFORM_Hooks() = PlatformHooks{};
        LAYER_Hooks() = LayerHooks{};
        CP_Hooks() = CPlaneHooks{};
        DLGC_Hooks().promptMessage = nullptr;
        delete RenderOptions;
        RenderOptions = nullptr;
        thelist = nullptr;
        layerlist = nullptr;
        gShown = nullptr;
        platform::useScreen(nullptr);
        ViewTest::TearDown();
    }

    // A window of a kind at a content rectangle (left, top, right, bottom).
    qozWindowClass* makeWindow(short kind, short l, short t, short r, short b, WindowPalette* palette = nullptr)
    {
        short id = -1;
        EXPECT_EQ(WINDOW_Create(l, t, r, b, kind, palette, &id), 1);
        qozWindowClass* rec = nullptr;
        WINDOW_IdToClass(id, &rec);
        return rec;
    }

    // A drawing window carrying a document of the test's.
    qozWindowClass* makeDrawing(Document& doc, short l, short t, short r, short b)
    {
        qozWindowClass* rec = makeWindow(kDrawingWindowKind, l, t, r, b);
        rec->EntList = doc.entities.get();
        rec->ViewList = doc.views.get();
        rec->CurView = doc.view.get();
        rec->LayerList = doc.layers.get();
        rec->HasHScroll = rec->HasVScroll = 1;
        return rec;
    }

    // Makes a drawing window current with its document.
    static void makeCurrent(qozWindowClass* rec)
    {
        globals->curWindowId = rec->WindowId;
        rec->UpdateGlobalPtrs(0);
    }

    static host::Rect contentOf(short id) { return windowptr[id]->contentRect(); }

    // The next pop-up chooses `item` of the menu with this id; what it showed
    // is kept in `shown` when given.
    static void scriptPopup(unsigned menuId, short item, ShownMenu* shown = nullptr)
    {
        gScriptedMenu = menuId;
        gScriptedItem = item;
        gShown = shown;
        PLATFORM_Hooks().journalPlaying = [] { return true; };
        PLATFORM_Hooks().journalNext = [](JournEventClass& r) {
            if (gShown != nullptr) {
                if (host::Menu* m = platform::liveMenuBar().find(static_cast<int>(gScriptedMenu))) {
                    for (int i = 1; i <= m->count(); ++i) {
                        gShown->texts.push_back(m->item(i)->text);
                        gShown->checked.push_back(m->item(i)->checked);
                        gShown->enabled.push_back(m->item(i)->enabled);
                    }
                }
            }
            r = JournEventClass{};
            r.kind = kJournMenuSelect;
            r.message = static_cast<int32_t>((gScriptedMenu << 16) | static_cast<unsigned>(gScriptedItem));
            return true;
        };
    }

    // The settings the start writes (font numbers, dialogs, render) stay in
    // the test's own folder.
    testing_support::TempHome home;
    host::Screen screen;
};

} // namespace program_windows
