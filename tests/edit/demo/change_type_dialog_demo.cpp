// Shows the Change Type dialog for a mixed selection: a line, a circle and
// a text, in that order in the document. The line makes the kind (curves),
// so the dialog counts the two curves and offers the five curve choices;
// the text is passed over.
//   change_type_dialog_demo [--png file] [--seconds n]
// --png writes the composed screen to the file; --seconds keeps the dialog
// up that long (for a screenshot from outside).
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "annotation/text.h"
#include "edit/convert_dialog.h"
#include "entities/core/entity_list.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "support/demo_start.h"

namespace {

demo::DialogShot g_shot;

void onTick()
{
    qozDialog* dialog = DLGC_DialogOfHandle(SYS_TopModalDialog());
    if (dialog == nullptr) return;
    if (g_shot.tick()) dialog->Terminate(1);
}

} // namespace

int main(int argc, char** argv)
{
    g_shot.parse(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("change_type_dialog_demo", screen, strings, 360, 260, "Kestro Change Type")) return 1;
    g_shot.screen = &screen;
    DLGC_Hooks().saveDialogPositions = [] { return false; };
    EntListClass document;
    thelist = &document;
    EntData* made[3] = {new LineClass(Pt3D(0, 0, 0), Pt3D(4, 0, 0)),
                        new CircleClass(Pt3D(2, 2, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1.0, 0, 360),
                        new TextClass(Pt3D(0, 4, 0), "Note")};
    for (EntData* e : made) {
        e->m_flags.selected = 1;
        document.Insert(e);
    }
    SYS_SetTickHook(onTick);
    g_shot.begin();
    {
        qozConvertDlgC dialog(0, 1);
        dialog.Manage();
    }
    SYS_SetTickHook(nullptr);
    thelist = nullptr;
    document.FreeList(1);
    SS = nullptr;
    DLG_FrameworkHooks() = DialogFrameworkHooks{};
    return g_shot.result;
}
