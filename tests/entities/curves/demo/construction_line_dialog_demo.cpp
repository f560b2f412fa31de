// The construction-line dialog on a real screen (run by hand):
//   construction_line_dialog_demo [--png file]
// --png writes the composed screen once the dialog is up and ends.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "entities/curves/construction_line_dialog.h"
#include "host/screen.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "platform/screen_access.h"
#include "ui/dialog.h"
#include "ui/timers.h"

#include "support/demo_start.h"

int main(int argc, char** argv)
{
    const std::string png = demo::pngPath(argc, argv);
    // The dialog's position goes to a settings folder of the demo's own.
    char home[] = "/tmp/construction_line_dialog_demo.XXXXXX";
    if (!mkdtemp(home)) {
        std::fprintf(stderr, "construction_line_dialog_demo: no temporary folder\n");
        return 1;
    }
    setenv("XDG_DATA_HOME", home, 1);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("construction_line_dialog_demo", screen, strings, 600, 400, "Construction line")) return 1;
    // Once the dialog is up: the screen drawn and written, the dialog closed.
    demo::ModalShot shot(screen, png, true);
    LINE_ConstructionLineDialog();
    shot.stop();
    SS = nullptr;
    platform::useScreen(nullptr);
    return shot.result;
}
