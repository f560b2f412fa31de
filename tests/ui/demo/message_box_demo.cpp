// The program's message box on a real screen: a long text, Yes and No, and
// the check box that remembers the answer (run by hand):
//   message_box_demo [--png file]
// --png writes the composed screen once the box is up and ends.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "host/screen.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "platform/screen_access.h"
#include "ui/dialog.h"
#include "ui/message_box.h"
#include "ui/timers.h"

#include "support/demo_start.h"

int main(int argc, char** argv)
{
    const std::string png = demo::pngPath(argc, argv);
    // The remembered answer goes to a settings folder of the demo's own.
    char home[] = "/tmp/message_box_demo.XXXXXX";
    if (!mkdtemp(home)) {
        std::fprintf(stderr, "message_box_demo: no temporary folder\n");
        return 1;
    }
    setenv("XDG_DATA_HOME", home, 1);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("message_box_demo", screen, strings, 900, 560, "Message box"))
        return 1;

    // Once the box is up: the screen drawn and written, the box closed.
    demo::ModalShot shot(screen, png, true);
    const char* text =
        "The drawing \"Gear housing, second revision\" has changes that were not saved. The solids of the "
        "assembly were regenerated after the last save, and two sketches refer to edges that no longer exist."
        "\rSave the changes before closing? Without saving, the changes since the last save are lost.";
    short answer = DLG_MessageBox(text, "Close drawing", MSGBOX_YES_NO, "Demo close drawing");
    if (png.empty())
        std::printf("answer %d\n", answer);
    shot.stop();
    SS = nullptr;
    platform::useScreen(nullptr);
    return shot.result;
}
