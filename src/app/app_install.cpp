// Fills every hook table with the functions of the folders that own them.
// The lower folders call upward only through these tables; this file is the
// one place where the program's wiring can be read as a whole. Each folder's
// own install function fills the slots its functions serve; the slots that
// only the application can answer are filled below, after them.
#include "app/app_install.h"

#include "app/file_menu.h"
#include "app/help_commands.h"
#include "app/menu_switch.h"
#include "commands/menu.h"
#include "commands/menu_bar.h"
#include "commands/palette.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "commands/tools_palette.h"
#include "display/drawing_size.h"
#include "display/drawing_windows.h"
#include "display/gl_drawing.h"
#include "display/line_drawing.h"
#include "display/render_options.h"
#include "display/standard_views.h"
#include "display/view.h"
#include "document/document_stream.h"
#include "document/file_commands.h"
#include "document/journal.h"
#include "document/undo.h"
#include "entities/curves/curve_install.h"
#include "input/input_install.h"
#include "input/pick_object_dialog.h"
#include "input/select_mask_dialog.h"
#include "kernel/kernel.h"
#include "platform/dialog_routing.h"
#include "platform/edit_boxes.h"
#include "tools/selection/selection_palette.h"
#include "ui/dialog.h"
#include "ui/message_box.h"
#include "ui/picture_resources.h"
#include "ui/print_dialogs.h"
#include "ui/system_dialogs.h"

void APP_InstallAll()
{
    // The dialog framework and the platform's dialogs.
    DLGC_InstallPlatformHooks();
    DLG_InstallPumpHooks();
    MSGBOX_InstallHooks();
    PRNDLG_InstallPrintHooks();
    SYSDLG_RegisterLayouts();
    SYS_InstallEditBoxHook();
    PICTRES_InstallHooks();

    // The entity kinds of the document reader and the kernel bridge's slots.
    CURVE_InstallHooks();
    GEI_InstallValidationHooks();
    KERNELOPS_InstallHooks();

    // Views, drawing and windows.
    VIEW_InstallHooks();
    DSP_InstallDrawingHooks();
    SYS_Install3DDrawing();
    VIEW_InstallCommandHooks();
    WINDOW_InstallDrawSizeHooks();
    WINDOW_InstallHooks();
    RND_InstallRenderOptions();

    // Input, selection and snapping.
    INPUT_Install();
    PICKDLG_InstallHooks();
    SELMASKDLG_InstallHooks();

    // Commands: menus, palettes, the prompt line, the numeric entry bar,
    // the selection tool.
    MENU_InstallHooks();
    PALETTE_InstallHooks();
    MENU_InstallToolsHooks();
    PROMPT_InstallHooks();
    QBAR_InstallHooks();
    ENTSEL_InstallHooks();
    MENUBAR_InstallHooks();

    // Documents, undo and journals.
    UNDO_InstallHooks();
    DOC_InstallDocumentStreams();
    FILECMD_InstallHooks();
    JOURN_InstallHooks();

    // The application: the command switch and tool dispatch, the File, Edit,
    // Window and Help commands.
    SWITCH_InstallHooks();
    FILEMENU_InstallHooks();
    HELP_InstallHooks();

    // The application's own answers.
}
