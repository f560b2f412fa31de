// The status bar: a window along the bottom of the screen whose upper part
// shows the numeric entry bar and whose lower strip holds four boxes: the
// free memory, the previous layer, the work layer's name with the layer
// pop-up menu, and the next layer.
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/memory_handles.h"
#include "display/drawing_windows.h"
#include "display/render_options.h"
#include "display/view.h"
#include "display/window_hooks.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/layers.h"
#include "platform/g2d.h"
#include "platform/menus.h"
#include "platform/windows.h"

namespace {

// A box of the strip: left, right, top, bottom in status-window coordinates.
struct Box {
    short left = 0, right = 0, top = 0, bottom = 0;
    // Strictly inside: a click on an edge belongs to no box.
    bool contains(short x, short y) const { return left < x && x < right && top < y && y < bottom; }
};

Box PMemBox, PALBox, PCLBox, PARBox;

constexpr short kStatusHeight = 42;
constexpr short kBoxTop = 24;
// Clicks below this line are in the box strip.
constexpr short kStripLine = 22;
constexpr size_t kLayerNameShown = 22;
constexpr RGB8 kStatusGrey{192, 192, 192};

// Button styles of POPUP_DrawButton.
constexpr short kPlainButton = 0;
constexpr short kPopupButton = 2;
constexpr short kLeftButton = 3;
constexpr short kRightButton = 4;

// The layer pop-up: its id, its fixed items' texts and the most layers it lists.
constexpr unsigned kLayerMenuId = 222;
constexpr unsigned kNewLayerText = 3466;
constexpr unsigned kDesignExplorerText = 1742;
constexpr unsigned kMaxLayerItems = 250;
constexpr unsigned kIndentPerDepth = 3;

const WindowHooks& hooks() { return WINDOW_Hooks(); }

void drawButton(const Box& b, short style)
{
    if (hooks().drawPopupButton != nullptr) {
        hooks().drawPopupButton(b.left, b.top, b.right, b.bottom, style);
        return;
    }
    // Without the palettes' button drawing: a cleared, framed box, so that
    // what is written in it never lands on what was there before.
    G2D_rect(1, b.left, b.top, b.right, b.bottom, 0);
    G2D_rect(5, b.left, b.top, b.right, b.bottom, 0);
}

bool documentOpen() { return layerlist != nullptr; }

bool layersEditable() { return documentOpen() && !ENT_State().editingSymbol; }

void backToDrawWindow()
{
    if (globals != nullptr && globals->curWindowId != -1)
        WINDOW_SetCurrentWindow(globals->curWindowId, 0);
}

// A pop-up menu of the platform's, filled through the window code's menu
// interface; items keep the number and the value they were added with.
class StatusPopupMenu : public WindowPopupMenu {
public:
    explicit StatusPopupMenu(unsigned id) : m_id(id), m_menu(SYS_CreatePopupMenu("", id * 256, 0)) {}
    ~StatusPopupMenu() override
    {
        if (m_menu != 0)
            SYS_DestroyPopupMenu(m_menu, m_id * 256);
    }
    StatusPopupMenu(const StatusPopupMenu&) = delete;
    StatusPopupMenu& operator=(const StatusPopupMenu&) = delete;

    void AddItem(const std::string& label, unsigned number, long userValue, bool checked) override
    {
        SYS_AddMenuItem(m_menu, 0, label.empty() ? " " : label.c_str(), 0, 0);
        m_entries.push_back({number, userValue});
        SYS_CheckMenuItem(m_menu, static_cast<unsigned>(m_entries.size()), checked ? 1 : 0);
    }
    void AddSeparator() override
    {
        SYS_AddMenuSeparator(m_menu);
        m_entries.push_back({0, 0});
    }

    // Tracks the menu at a screen point; the chosen item's number (0 none)
    // and its value.
    unsigned Track(short x, short y, long* userValue)
    {
        unsigned menuId = 0;
        const short position = m_menu != 0 ? SYS_TrackPopupMenu(0, m_menu, x, y, 0, &menuId) : 0;
        if (position < 1 || position > static_cast<short>(m_entries.size()))
            return 0;
        const Entry& e = m_entries[static_cast<size_t>(position - 1)];
        if (userValue != nullptr)
            *userValue = e.value;
        return e.number;
    }

private:
    struct Entry {
        unsigned number;
        long value;
    };
    unsigned m_id;
    unsigned m_menu;
    std::vector<Entry> m_entries;
};

void layerPopup(short x, short y)
{
    WINDOW_SetCurrentWindow(StatusWindowId, 0);
    short gx = x, gy = y;
    SYS_LocalToGlobal(StatusWindowId, &gx, &gy);
    StatusPopupMenu menu(kLayerMenuId);

    // Without the design explorer's layer page the whole tree of user
    // layers is listed.
    unsigned short root = 0;
    unsigned filter = LAYER_TypeUser;
    if (hooks().layerPage != nullptr && !hooks().layerPage(&root, &filter)) {
        root = 0;
        filter = LAYER_TypeUser;
    }
    unsigned count = 0;
    BuildSubLayers(menu, 0, count, root, filter);
    if (count > 0) {
        menu.AddSeparator();
        ++count;
    }
    const unsigned newLayerItem = ++count;
    menu.AddItem(ISTR_Text(kNewLayerText), newLayerItem, 0, false);
    const unsigned explorerItem = ++count;
    menu.AddItem(ISTR_Text(kDesignExplorerText), explorerItem, 0, false);

    long layer = 0;
    const unsigned chosen = menu.Track(gx, gy, &layer);
    if (chosen == 0) {
        // nothing chosen
    } else if (chosen == newLayerItem) {
        const unsigned char type = root == 0 ? LAYER_TypeUser : layerlist->GetType(root);
        const uint16_t made = layerlist->AddLayer(type, nullptr, root, 1, 0, nullptr, 0);
        if (made != LAYER_None) {
            layerlist->SetWork(made);
            if (LAYER_Hooks().layerPageUpdate != nullptr)
                LAYER_Hooks().layerPageUpdate(0);
            LAYER_NotifyChange(1, 0);
        }
    } else if (chosen == explorerItem) {
        if (hooks().designExplorer != nullptr)
            hooks().designExplorer(1, 2);
    } else if (layer >= 0 && layer < LAYER_None && layerlist->LayerExists(static_cast<uint16_t>(layer))) {
        layerlist->SetWork(static_cast<uint16_t>(layer));
        LAYER_NotifyChange(8, 0);
        if (LAYER_Hooks().layerPageUpdate != nullptr)
            LAYER_Hooks().layerPageUpdate(0);
        if (curDrawView != nullptr)
            curDrawView->Repaint(RenderOptions != nullptr ? RenderOptions->drawMode : 1, 1, 1, nullptr);
    }
    WINDOW_SetCurrentWindow(StatusWindowId, 0);
}

} // namespace

void WINDOW_CreateStatusWindow()
{
    short left = 0, top = 0, right = 0, bottom = 0, count = 0;
    SYS_GetScreenSize(left, top, right, bottom, count, 2, 1);
    short id = -1;
    if (WINDOW_Create(left, static_cast<short>(bottom - kStatusHeight), right, bottom, 13, nullptr, &id) == 0)
        return;
    StatusWindowId = id;
    WINDOW_SetCurrentWindow(id, 2);
    G2D_SetBackGroundColor(id, kStatusGrey);
}

void WINDOW_ShowStatusWindow(short mode) { WINDOW_SetCurrentWindow(StatusWindowId, mode); }

void WINDOW_DrawPopups()
{
    short width = 0, h = 0;
    SYS_GetWinWidthHeight(StatusWindowId, &width, &h);
    PMemBox = {0, 70, kBoxTop, h};
    PALBox = {69, 86, kBoxTop, h};
    PCLBox = {85, 285, kBoxTop, h};
    PARBox = {284, 300, kBoxTop, h};

    WINDOW_ShowFreeMemory();
    if (WINDOW_SetCurrentWindow(StatusWindowId, 0) == 0)
        return;
    drawButton(PALBox, kLeftButton);
    drawButton(PARBox, kRightButton);
    drawButton(PCLBox, kPopupButton);
    G2D_pushRGBcolor(nullptr);
    G2D_setRGBcolor(G2D_GetShadeColor(3));
    if (layersEditable()) {
        const char* name = layerlist->GetName(layerlist->GetWork());
        std::string shown = name != nullptr ? name : "";
        if (shown.size() > kLayerNameShown)
            shown.resize(kLayerNameShown);
        G2D_writes(static_cast<short>(PCLBox.left + 3), static_cast<short>(PCLBox.bottom - 4), shown.c_str());
    }
    G2D_popRGBcolor();
    if (globals != nullptr && globals->curWindowId != -1)
        SYS_2DWinClip(globals->curWindowId, -1, -1, -1, -1);
}

void WINDOW_ShowFreeMemory()
{
    if (WINDOW_SetCurrentWindow(StatusWindowId, 0) == 0)
        return;
    drawButton(PMemBox, kPlainButton);
    // The memory the system can still give, in megabytes.
    char text[32];
    std::snprintf(text, sizeof text, "%llu MB", SYS_CheckMem(nullptr) / (1024ull * 1024ull));
    G2D_pushRGBcolor(nullptr);
    G2D_setRGBcolor(G2D_GetShadeColor(3));
    G2D_writes(static_cast<short>(PMemBox.left + 3), static_cast<short>(PMemBox.bottom - 4), text);
    G2D_popRGBcolor();
    backToDrawWindow();
}

void WINDOW_GetPopLocation(short box, short* left, short* top, short* right, short* bottom)
{
    const Box b = box == 1 ? PMemBox : Box{};
    if (left != nullptr)
        *left = b.left;
    if (top != nullptr)
        *top = b.top;
    if (right != nullptr)
        *right = b.right;
    if (bottom != nullptr)
        *bottom = b.bottom;
}

short WINDOW_SelectPopups(short id, short x, short y)
{
    if (id < 0 || id != StatusWindowId)
        return 0;
    short width = 0, height = 0;
    SYS_GetWinWidthHeight(StatusWindowId, &width, &height);
    short result = 0;
    if (x > 0 && x < width && y > kStripLine && y < height) {
        if (layersEditable()) {
            if (PALBox.contains(x, y))
                layerlist->DecrLayer(3);
            if (PARBox.contains(x, y))
                layerlist->IncrLayer(3);
            if (PCLBox.contains(x, y))
                layerPopup(x, y);
        }
        WINDOW_DrawPopups();
        result = 1;
    } else if (hooks().qbarChkCplModeXY != nullptr) {
        result = hooks().qbarChkCplModeXY(id, x, y);
    }
    backToDrawWindow();
    return result;
}

void BuildSubLayers(WindowPopupMenu& menu, unsigned depth, unsigned& count, unsigned short parent, unsigned filter)
{
    if (layerlist == nullptr)
        return;
    const uint16_t work = layerlist->GetWork();
    for (uint16_t id = layerlist->FindFirst(filter, 0, parent); id != LAYER_None && count < kMaxLayerItems;
         id = layerlist->FindNext(id, filter, 0, parent)) {
        const char* name = layerlist->GetName(id);
        std::string label(static_cast<size_t>(depth) * kIndentPerDepth, ' ');
        label += name != nullptr ? name : "";
        menu.AddItem(label, ++count, id, id == work);
        BuildSubLayers(menu, depth + 1, count, id, filter);
    }
}
