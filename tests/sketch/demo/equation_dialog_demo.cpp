// The equation dialog on a real screen with a few variables, then its loop
// message after A = B + 1 and B = A * 2 are typed (run by hand):
//   equation_dialog_demo [--png prefix]
// --png writes prefix-dialog.png and prefix-loop.png.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "base/file_system.h"
#include "base/international_strings.h"
#include "base/upcalls.h"
#include "host/clock.h"
#include "entities/core/document_context.h"
#include "entities/core/document_variables.h"
#include "entities/core/entity_list.h"
#include "host/screen.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/draw_hooks.h"
#include "platform/event_pump.h"
#include "platform/fonts.h"
#include "platform/screen_access.h"
#include "sketch/equation_dialog.h"
#include "sketch/variables.h"
#include "ui/dialog.h"
#include "ui/timers.h"

#include "support/demo_start.h"

namespace {

host::Screen* g_screen = nullptr;

void variable(const char* name, short kind, const char* expression, double value)
{
    auto* v = new VarEquation(kind);
    std::strcpy(v->name, name);
    std::strcpy(v->equation, expression);
    v->equType = 2;
    v->value = value;
    DCM_AddVariable(v);
}

// Lets the platform deliver its pending events (the dialog's paint among
// them) for a moment.
void settle()
{
    for (host::Window* w : g_screen->windows().frontToBack()) g_screen->windows().beginUpdate(w);
    const uint32_t start = host::ticks();
    while (host::ticks() - start < 20) {
        short x = 0, y = 0, button = 0, window = 0;
        char key = 0;
        SYS_GetEvent(&x, &y, &key, &button, &window, 0);
    }
}

void typeInto(qozGridControl* grid, short row, short col, const char* text)
{
    grid->_SetCurRowCol(row, col);
    grid->EndInPlaceEdit(0);
    std::string copy = text;
    grid->_ipeSetText(copy.data());
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string png = demo::pngPath(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("equation_dialog_demo", screen, strings, 420, 380, "Equations")) return 1;
    SYS_SetAppPath(KESTRO_DEMO_INSTALL);
    SYS_InitFonts();
    // The framework's dialogs over the platform: their events, the paint
    // requests of the grid among them, reach the dialog's controls.
    SYS_InitInterface();
    DLGC_InstallPlatformHooks();
    PLATFORM_DrawHooks().screenDepth = [] { return short(32); };
    DLGC_Hooks().saveDialogPositions = [] { return false; };
    g_screen = &screen;
    EntListClass list;
    VarListClass variables;
    thelist = &list;
    varList = &variables;
    // Expressions find the document's variables by name.
    BASE_Upcalls().documentVariable = &DCM_DocumentVariable;
    variable("D1", VAR_KIND_DISTANCE, "10", 10);
    variable("D2", VAR_KIND_DISTANCE, "4", 4);
    variable("A1", VAR_KIND_ANGLE, "45", 45);
    variable("width", VAR_KIND_USER, "2*3", 6);
    variable("A", VAR_KIND_USER, "0", 0);
    variable("B", VAR_KIND_USER, "0", 0);
    DLG_Equation(1);
    _pEquationDlg->Update(0);
    settle();
    screen.present();
    int status = 0;
    if (!png.empty() && !screen.writePng((png + "-dialog.png").c_str())) status = 1;
    if (!png.empty()) {
        // The message of the loop the two equations make, photographed.
        demo::ModalShot shot(screen, png + "-loop.png");
        qozGridControl* grid = _pEquationDlg->grid;
        typeInto(grid, 4, 2, "B + 1");
        typeInto(grid, 5, 2, "A * 2");
        if (shot.result != 0) status = 1;
    }
    DLG_Equation(0);
    varList = nullptr;
    thelist = nullptr;
    return status;
}
