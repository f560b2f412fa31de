// Installs the annotation tools in the hook tables of the folders below.
#include "tools/annotation/tools_annotation_install.h"

#include "annotation/sound.h"
#include "commands/menu_bar.h"
#include "commands/menus_more.h"
#include "commands/palette.h"
#include "commands/prompt.h"
#include "document/file_commands.h"
#include "entities/core/entity_flags.h"
#include "entities/core/entity_hooks.h"
#include "platform/sound_files.h"
#include "platform/movies.h"
#include "input/selection.h"
#include "tools/annotation/cross_hatch_dialog.h"
#include "tools/annotation/hatch_commands.h"
#include "tools/annotation/sound_tool.h"
#include "tools/annotation/text_entry.h"
#include "tools/annotation/text_menus.h"
#include "tools/annotation/text_tools.h"
#include "tools/entities/modify_tool.h"
#include "tools/entities/selection_menus.h"

namespace {

// The file types that open as notes.
constexpr short kSoundFileType = 9, kMovieFileType = 10;

} // namespace

// Each assignment puts a function or a lambda without captures into a table that another folder
// reads.
void TEXTTOOLS_InstallHooks()
{
    POPUP_SetBuilder("TEXT", TEXT_menu, [] { text_popup = nullptr; });
    PROMPT_Hooks().getString = G2D_getstring;
    MODIFY_Hooks().editTextOnScreen = TEXT_EditOnScreen;

    // sel refers to the shared table itself, so these assignments take effect there at once.
    SelectionMenuHooks& sel = SELMENU_Hooks();
    sel.textMenus = TEXT_SetMenuFromSelects;
    sel.textQuickbar = TEXT_Quickbar;
    sel.hatchMenus = XHATCHDLG_SetMenuFromSelects;

    // Hatching: the Pen menu's two items, the dialog following the selection.
    MENU_CallbackHooks().hatch = XHATCHDLG_MenuAction;
    SELECT_Hooks().xhatchUpdate = XHATCHDLG_Update;
    XHATCHDLG_RegisterScreenDump();

    MenuBarUpcalls& bar = MBAR_Upcalls();
    bar.textUnitsChange = TEXT_UnitsChange;
    bar.fontMenuRefilled = [](short menuId) {
        // A refill of the font menu sets the text marks again, and a refill of another menu goes
        // to the dimension menus. That hook is looked up at the time of the call, so it may be
        // installed later than this function runs.
        if (menuId == MENU_IdFont) TEXT_SetMarksFromSelects();
        else if (SELMENU_Hooks().dimensionMenus != nullptr) SELMENU_Hooks().dimensionMenus();
    };

    // The type is tested before the cast because static_cast does no check of its own; null and
    // objects of other types are ignored.
    ENT_Hooks().playSound = [](EntData* e) {
        if (e != nullptr && e->m_flags.type == ENT_SOUND) static_cast<SoundClass*>(e)->SoundPlay();
    };
    SOUND_Hooks().playMovie = [](const FileNameSpec& file) { return QTMOV_PlayMovie(file); };
    SOUND_Hooks().playSoundFile = SYS_PlaySoundFile;

    // Opening a sound or movie file places a note of it.
    FILECMD_Hooks().placeNote = [](FileNameSpec& spec, short type) -> short {
        // Type 9 picks the sound file tool, and any other type, 10 included, the movie tool. The
        // caller gets 1 whatever SOUND_uio does.
        SOUND_uio(type == kSoundFileType ? SOUND_ToolSoundFile : SOUND_ToolMovie, &spec);
        return 1;
    };
}
