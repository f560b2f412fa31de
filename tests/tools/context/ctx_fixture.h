// The context menus' fixture: a document of curves over the input pump's
// windows with the shipped strings and an undo list, the pen styles, and the
// test kinds of the kinds that come later: a text with font, size and style,
// a dimension with pen and settings, and a solid holding one body made
// through the kernel bridge with its edge curves. Menu choices are replayed
// as a journal replays them: (menu id << 16) | position, one per menu shown.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/qoz_list.h"
#include "commands/menu.h"
#include "display/window_hooks.h"
#include "entities/core/colour_table.h"
#include "entities/core/pen_styles.h"
#include "entities/curves/line.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "platform/fonts.h"
#include "platform/journal_events.h"
#include "platform/menus.h"
#include "platform/platform_hooks.h"
#include "tools/context/context_menus.h"
#include "tools/entities/eye_dropper.h"
#include "tools/entities/pen_commands.h"
#include "tools/entities/ent3_fixture.h"

namespace ctx_testing {

// A box body made through the bridge (ctx_solid_body.cpp).
BODY* ctxBoxBody(const Pt3D& lo, const Pt3D& hi);

// A text: font type, height in points, style bits.
class CtxText : public EntData {
public:
    CtxText(const Pt3D& at, short font, double height, unsigned char style)
        : font(font), height(height), style(style)
    {
        m_flags.SetType(ENT_TEXT);
        Pt3D pts[2] = {at, at + Pt3D(10, 4, 0)};
        AssignPts(pts, 2);
    }
    short font;
    double height;
    unsigned char style;
    int regens = 0;
    short Regen() override
    {
        ++regens;
        return 1;
    }
};

// The settings of a dimension the eye dropper carries between dimensions.
struct CtxDimSettings {
    double textHeight = 0.125;
    short decimals = 3;
    double witnessGap = 0.0625;
    short flags = 0;
    bool operator==(const CtxDimSettings&) const = default;
};

class CtxDimension : public EntData {
public:
    explicit CtxDimension(const Pt3D& at)
    {
        m_flags.SetType(ENT_DIMENSION);
        Pt3D pts[2] = {at, at + Pt3D(20, 0, 0)};
        AssignPts(pts, 2);
    }
    EntType ClassType() const override { return ENT_DIMENSION; }
    CtxDimSettings settings;
};

// A solid with one body made through the bridge: a box, and a curve for
// each of its edges carrying the edge's id.
class CtxSolid : public EntData {
public:
    CtxSolid(const Pt3D& lo, const Pt3D& hi)
    {
        m_flags.SetType(ENT_SOLID);
        body = ctxBoxBody(lo, hi);
        GEI_BodyToCurves(body, 0, 2, 0, nullptr, nullptr, &edges, nullptr);
        Pt3D pts[2] = {lo, hi};
        AssignPts(pts, 2);
    }
    ~CtxSolid() override
    {
        for (long i = 0; i < edges.Count(); ++i) delete static_cast<EntData*>(edges.Data(i));
        if (body != nullptr) api_del_entity(body);
    }
    EntType ClassType() const override { return ENT_SOLID; }
    BODY* body = nullptr;
    qozList edges;
};

inline std::vector<long>& replayed()
{
    static std::vector<long> choices;
    return choices;
}

inline bool& menuTracking()
{
    static bool on = false;
    return on;
}

class CtxMenuTest : public ent3_testing::Ent3CurvesTest {
protected:
    void SetUp() override
    {
        Ent3CurvesTest::SetUp();
        savedPlatform = PLATFORM_Hooks();
        savedSelect = SELECT_Hooks();
        savedTextDim = TEXTDIM_Hooks();
        savedContext = CTX_Hooks();
        savedFlags = entlist_EDFlags;
        savedFonts = gFontTable.Entries();
        gFontTable.Clear();
        rgbTable = new RGBTableClass();
        InitStyleManager();
        PEN_InstallHooks();
        SYS_InitMenus();
        curview->MakeView(3, 0);
        curview->UpdateExtents(Pt3D(0, 0, -50), Pt3D(100, 80, 50));
        replayed().clear();
        // The journal answers only the menu's tracking, which starts by
        // hiding the palette tooltip; the pump's own polls read no journal.
        savedWindowHooks = WINDOW_Hooks();
        menuTracking() = false;
        WINDOW_Hooks().hideToolTip = [](short mode) { menuTracking() = menuTracking() || mode == 1; };
        // Tooltips off: a move over a window would hide the tooltip too and
        // be taken for the menu's tracking.
        WINDOW_Hooks().toolTipsOn = [] { return false; };
        PLATFORM_Hooks().journalPlaying = [] { return menuTracking(); };
        PLATFORM_Hooks().journalNext = [](JournEventClass& r) {
            menuTracking() = false;
            if (replayed().empty()) return false;
            r = JournEventClass{};
            r.kind = kJournMenuSelect;
            r.message = static_cast<int32_t>(replayed().front());
            replayed().erase(replayed().begin());
            return true;
        };
        installKinds();
    }
    void TearDown() override
    {
        replayed().clear();
        EYEDROP_CloseDialog();
        entlist_EDFlags = savedFlags;
        CTX_Hooks() = savedContext;
        TEXTDIM_Hooks() = savedTextDim;
        SELECT_Hooks() = savedSelect;
        PLATFORM_Hooks() = savedPlatform;
        WINDOW_Hooks() = savedWindowHooks;
        gFontTable.Entries() = savedFonts;
        SYS_InitMenus();
        CleanUpStyleManager();
        delete rgbTable;
        rgbTable = nullptr;
        Ent3CurvesTest::TearDown();
    }

    // The kinds' services as the text, dimension and solid kinds will give them.
    static void installKinds()
    {
        TextDimensionHooks& t = TEXTDIM_Hooks();
        t.textFont = [](const EntData* e) { return static_cast<const CtxText*>(e)->font; };
        t.setTextFont = [](EntData* e, short f) { static_cast<CtxText*>(e)->font = f; };
        t.textHeight = [](const EntData* e) { return static_cast<const CtxText*>(e)->height; };
        t.setTextHeight = [](EntData* e, double h) { static_cast<CtxText*>(e)->height = h; };
        t.textStyle = [](const EntData* e) { return static_cast<const CtxText*>(e)->style; };
        t.setTextStyle = [](EntData* e, unsigned char s) { static_cast<CtxText*>(e)->style = s; };
        t.textAngle = [](const EntData*) { return 0.0; };
        t.copyTextSettings = [](const EntData* from, EntData* to) {
            auto* a = static_cast<const CtxText*>(from);
            auto* b = static_cast<CtxText*>(to);
            b->font = a->font;
            b->height = a->height;
            b->style = a->style;
        };
        t.copyDimensionSettings = [](const EntData* from, EntData* to) {
            static_cast<CtxDimension*>(to)->settings = static_cast<const CtxDimension*>(from)->settings;
        };
        CTX_Hooks().edgeCurves = [](EntData* owner) -> qozList* {
            auto* s = dynamic_cast<CtxSolid*>(owner);
            return s != nullptr ? &s->edges : nullptr;
        };
    }

    template <typename T>
    T* put(T* e)
    {
        thelist->Insert(e);
        return e;
    }

    static void replay(std::vector<long> choices) { replayed() = std::move(choices); }
    static long choice(unsigned menu, int position) { return (static_cast<long>(menu) << 16) | position; }

    // The labels of a menu's entries in order; separators as "-", sub-menus
    // as ">" and their label.
    static std::vector<std::string> labels(const qozMenu* menu)
    {
        std::vector<std::string> out;
        for (int p = 1; p <= menu->EntryCount(); ++p) {
            if (const qozMenu* sub = menu->SubmenuAt(p)) out.push_back(std::string(">") + sub->Label());
            else if (const qozMenuItem* it = menu->ItemAt(p); it != nullptr && it->Cmd() == 0) out.push_back("-");
            else if (it != nullptr) out.push_back(it->Label());
        }
        return out;
    }
    // The positions of a menu's checked entries.
    static std::vector<int> checkedPositions(const qozMenu* menu)
    {
        std::vector<int> on;
        for (int p = 1; p <= menu->EntryCount(); ++p)
            if (const qozMenuItem* it = menu->ItemAt(p); it != nullptr && it->IsChecked()) on.push_back(p);
        return on;
    }
    // Whether the platform item at a position is enabled (sub-menus too).
    static bool platformItemEnabled(const qozMenu* menu, int position)
    {
        const host::MenuItem* it = platform::menuOfHandle(menu->Handle())->item(position);
        return it != nullptr && it->enabled;
    }
    static std::string S(unsigned id) { return ISTR_Text(id); }

    // The selection table and the selected flags tell the same selection.
    void expectTableAgreesWithFlags() const
    {
        std::vector<EntData*> byTable = table();
        std::vector<EntData*> byFlags;
        thelist->ForEachData([&](EntData* e) {
            if (e->m_flags.selected != 0) byFlags.push_back(e);
        });
        std::sort(byTable.begin(), byTable.end());
        byTable.erase(std::unique(byTable.begin(), byTable.end()), byTable.end());
        std::sort(byFlags.begin(), byFlags.end());
        EXPECT_EQ(byTable, byFlags);
    }

    PlatformHooks savedPlatform;
    WindowHooks savedWindowHooks;
    std::vector<FontTableData> savedFonts;
    SelectHooks savedSelect;
    TextDimensionHooks savedTextDim;
    ContextHooks savedContext;
    qozEyeDropFlags savedFlags;
};

} // namespace ctx_testing
