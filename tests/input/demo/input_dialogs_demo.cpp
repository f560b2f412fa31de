// Shows the input dialogs as a user meets them: the drafting assistant's
// filters palette and settings dialog, the selection mask dialog over a
// small document, and the pick-object dialog beside the pointer with its
// second line highlighted.
//   input_dialogs_demo [--png file] [--seconds n] [--scroll row]
// --png writes the composed screen once the pick-object dialog is up;
// --seconds keeps the screen up that long (for a screenshot from outside);
// --scroll shows the selection mask's type list from that row.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/globals.h"
#include "entities/core/colour_table.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "input/pick_object_dialog.h"
#include "input/select_mask_dialog.h"
#include "input/selection.h"
#include "input/snap_dialogs.h"
#include "input/snap_engine.h"
#include "platform/draw_hooks.h"
#include "platform/event_pump.h"
#include "support/demo_start.h"
#include "ui/list_controls.h"

namespace {

host::Screen* g_screen = nullptr;
const char* g_png = nullptr;
double g_seconds = 0;
unsigned g_scroll = 0;
int g_result = 0;
bool g_hovered = false;
std::chrono::steady_clock::time_point g_start;

class DemoObject : public EntData {
public:
    DemoObject(EntType type, const char* name, uint16_t layer, RGB8 colour)
    {
        m_flags.SetType(type);
        SetName(name);
        SetLayerId(layer);
        Color(colour);
    }
    void DrawAllWindows(short) override {}
};

// At each event fetch of the pick-object dialog: hover its second line once,
// take the picture, and end when the time is up.
void onTick()
{
    auto* dialog = dynamic_cast<qozPickObjDlgC*>(DLGC_DialogOfHandle(SYS_TopModalDialog()));
    if (!dialog)
        return;
    if (!g_hovered) {
        g_hovered = true;
        auto* list = static_cast<qozListControl*>(dialog->FindControl(qozPickObjDlgC::kListId));
        qozRect r;
        list->GetItemBounds(r, 1);
        qozPoint p{short((r.left + r.right) / 2), short((r.top + r.bottom) / 2)};
        SYS_MapPoint(p, dialog->GetSysObj(), 0);
        qozEventList moved(EVT_MOUSEMOVE, list);
        moved.position = p;
        dialog->SysDispatchEvent(dialog, qozPickObjDlgC::kListId, moved);
        g_screen->present();
        if (g_png)
            g_result = g_screen->writePng(g_png) ? 0 : 1;
    }
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
    if (elapsed >= g_seconds) {
        SYS_SetTickHook(nullptr);
        dialog->Terminate(0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--png") == 0)
            g_png = argv[++i];
        else if (std::strcmp(argv[i], "--seconds") == 0)
            g_seconds = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--scroll") == 0)
            g_scroll = unsigned(std::atoi(argv[++i]));
    }
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("input_dialogs_demo", screen, strings, 1100, 560, "Kestro input dialogs"))
        return 1;
    g_screen = &screen;
    PLATFORM_DrawHooks().screenDepth = [] { return short(32); };
    DLGC_Hooks().saveDialogPositions = [] { return false; };

    SmartCursor = new SCData;
    SmartCursor->percentPoint = 0.25;
    SmartCursor->SetFilterOption(SK_Grid, 0, 0);
    gSelect = new SelectClass;
    EntListClass document;
    LayerClass layers(1);
    RGBTableClass colours;
    thelist = &document;
    layerlist = &layers;
    rgbTable = &colours;
    const uint16_t walls = layers.AddLayerUser("Walls", 0, 0);
    const uint16_t doors = layers.AddLayerUser("Doors", 0, 0);
    for (uint16_t id : {walls, doors})
        layers.SetLayerBit(id, 1, LAYER_Visible);
    auto* rail = new DemoObject(ENT_LINE, "Rail", walls, colours.IndexToRGB(2, nullptr));
    auto* hinge = new DemoObject(ENT_CIRCLE, "Hinge", doors, colours.IndexToRGB(3, nullptr));
    auto* panel = new DemoObject(ENT_SOLID, "Panel", doors, colours.IndexToRGB(2, nullptr));
    for (EntData* e : {static_cast<EntData*>(rail), static_cast<EntData*>(hinge), static_cast<EntData*>(panel)})
        document.Insert(e);

    DLG_SnapFilters(1);
    pTheSnapDlg->Move(qozPoint{30, 60}, 1);
    DLG_SnapSettingsFilters(1);
    pSetSnapDlg->Move(qozPoint{170, 60}, 1);
    DLG_SelectMask(gSelect);
    pTheSelDlg->Move(qozPoint{400, 60}, 1);
    if (g_scroll)
        static_cast<qozListControl*>(pTheSelDlg->FindControl(qozSelectMaskDlgC::kTypeListId))->SetTopItem(g_scroll);

    // A click that hit three objects, one of them by a face.
    const long face = 7;
    panel->SetSelectPIds(1, &face, PICK_KIND_FACE);
    EntData* hits[] = {rail, hinge, panel};
    for (int i = 0; i < 3; ++i) {
        SelectInfoStruct& rec = oneSelect[i];
        rec.ent = hits[i];
        rec.kind = i == 2 ? PICK_KIND_FACE : PICK_KIND_OBJECT;
        rec.partCount = i == 2 ? 1 : 0;
        rec.partIds[0] = i == 2 ? face : -1;
    }
    gSelect->candidateCount = 3;
    SelectStruct request = gSelect->defaults;
    request.pickParts = PICK_PART_OBJECTS | PICK_PART_FACES;
    // The pointer where the click was.
    host::EventRecord at{};
    at.what = host::kMouseUp;
    at.where = {640, 330};
    at.modifiers = host::kModButtonUp;
    screen.events().post(at);
    short x = 0, y = 0, button = 0, window = 0;
    char key = 0;
    for (int n = 0; n < 20 && screen.events().size() > 0; ++n)
        SYS_GetEvent(&x, &y, &key, &button, &window, 0);

    g_start = std::chrono::steady_clock::now();
    SYS_SetTickHook(onTick);
    {
        qozPickObjDlgC pick(oneSelect, &request, 0, 0xc000001);
        pick.Manage();
    }

    DLG_SnapFilters(0);
    DLG_SnapSettingsFilters(0);
    DLG_SelectMask(nullptr);
    thelist = nullptr;
    layerlist = nullptr;
    rgbTable = nullptr;
    delete gSelect;
    gSelect = nullptr;
    delete SmartCursor;
    SmartCursor = nullptr;
    SS = nullptr;
    DLG_FrameworkHooks() = DialogFrameworkHooks{};
    return g_result;
}
