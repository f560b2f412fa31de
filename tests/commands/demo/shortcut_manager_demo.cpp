// The shortcut manager on a real screen with the factory table, a tool
// palette's items and a few strokes (run by hand):
//   shortcut_manager_demo [--png file] [--category name] [--seconds n]
// --png writes the composed screen once the dialog is drawn and ends.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "commands/keyboard.h"
#include "commands/palette.h"
#include "commands/shortcut_manager.h"
#include "commands/strokes.h"
#include "host/clock.h"
#include "host/screen.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "platform/screen_access.h"
#include "ui/list_controls.h"

#include "support/demo_start.h"

// Opens the shortcut manager dialog over a prepared command table and either captures it or leaves
// it running. The order matters: a fresh data folder is set before start-up, the palette is in
// place before the key table is initialised, and the keys, strokes and stroke samples are stored
// before the dialog opens. The dialog's lists are then driven from code, events are pumped, and
// the teardown closes the dialog before the table and the palette go.
int main(int argc, char** argv)
{
    const char* png = nullptr;
    const char* category = "View";
    int seconds = 0;
    // Stopping one short of argc guarantees that argv[++i] exists, so an option given last without
    // its value is ignored.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--png") == 0)
            png = argv[++i];
        else if (std::strcmp(argv[i], "--category") == 0)
            category = argv[++i];
        else if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::atoi(argv[++i]);
    }
    // mkdtemp writes the generated name over the X characters, so this must be a writable array
    // and not a pointer to a literal.
    char home[] = "/tmp/shortcut_manager_demo.XXXXXX";
    if (!mkdtemp(home))
        return 1;
    setenv("XDG_DATA_HOME", home, 1);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("shortcut_manager_demo", screen, strings, 800, 560, "Keyboard shortcuts"))
        return 1;

    // A tool palette whose items become commands of the table.
    auto* tools = new PopUpClass(2, POPUP_PICTS, PopUpClass::OtherTools, 1, 0, 0);
    // The fields are set directly and Create is not called: the palette only supplies items, and
    // main deletes it at the end.
    tools->MenuId = 100;
    tools->NameStr = tools->InternalNameStr = "Tools:";
    tools->SetGeometry1D(PopUpClass::OneColumn, 20, 20);
    for (const char* label : {"Select", "Line", "Circle", "Rectangle", "Polygon", "Spline", "Text", "Dimension"})
        tools->AddItemPict(1, label, (std::string("Draws with the ") + label + " tool").c_str(), label);
    _poparray[0] = tools;
    KB_Init();
    KB_SetKey("Tools", "Line", 'l');
    // The cast keeps the byte value, which reads as -12 where char is signed.
    KB_SetKey("Tools", "Circle", static_cast<char>(244));
    KB_SetStroke("View", "Zoom All", 69905);
    KB_SetStroke("View", "Zoom All", 200977);
    // The recorded shapes of the two strokes, for the preview.
    short diagonal[40][2];
    // Forty points run from (100, 100) to (256, 221); i % 5 adds a wobble of 0 to 4 to the
    // vertical position.
    for (short i = 0; i < 40; ++i)
        diagonal[i][0] = static_cast<short>(100 + 4 * i), diagonal[i][1] = static_cast<short>(100 + 3 * i + (i % 5));
    STROKE_WriteSample(69905, diagonal, 40);
    // Only the horizontal values are rewritten, from 260 down to 104, so the second shape mirrors
    // the first with the same heights.
    for (short i = 0; i < 40; ++i)
        diagonal[i][0] = static_cast<short>(260 - 4 * i);
    STROKE_WriteSample(200977, diagonal, 40);

    DLG_ShortCutMgr(1);
    qozShortCutMgrDlgC* dialog = GetShortCutMgrDlgC(false);
    if (auto* list = static_cast<qozBaseListControl*>(dialog->FindControl(qozShortCutMgrDlgC::kCategories))) {
        // The loads go from the outer choice inwards: the category decides the commands, and the
        // current command decides the keys and strokes.
        list->SetCurItem(category);
        dialog->_LoadCommandList(0);
        dialog->_LoadKeyEdit();
        dialog->_LoadStrokeLst(false);
    }
    if (const char* command = std::getenv("DEMO_COMMAND")) {
        auto* list = static_cast<qozListControl*>(dialog->FindControl(qozShortCutMgrDlgC::kCommands));
        unsigned count = 0;
        list->GetItemCount(&count);
        for (unsigned i = 0; i < count; ++i) {
            char text[128];
            list->GetItem(i, text, sizeof text);
            // This is a prefix match without a break, so when several commands begin with the
            // text, the last of them stays current.
            if (std::strncmp(text, command, std::strlen(command)) == 0) {
                list->SetCurItem(i);
                list->SetTopItem(i);
            }
        }
        dialog->_LoadKeyEdit();
        dialog->_LoadStrokeLst(false);
    }
    const uint32_t end = host::ticks() + static_cast<uint32_t>(seconds * 60);
    // With a picture wanted, the loop makes at most 30 passes. Otherwise it runs to the deadline,
    // or with 0 seconds until the dialog is no longer managed.
    for (int i = 0; png != nullptr ? i < 30 : host::ticks() < end || seconds == 0; ++i) {
        short x, y, button, window;
        char key;
        SYS_GetEvent(&x, &y, &key, &button, &window, 0);
        SYS_FlushDlgEvents(0);
        if (!dialog->IsManaged())
            break;
    }
    int status = 0;
    if (png != nullptr) {
        screen.present();
        status = screen.writePng(png) ? 0 : 1;
    }
    DLG_ShortCutMgr(0);
    KB_CleanUp();
    delete tools;
    SS = nullptr;
    platform::useScreen(nullptr);
    return status;
}
