// Fills every hook table with the functions of the folders that own them.
// The lower folders call upward only through these tables; this file is the
// one place where the program's wiring can be read as a whole. Each folder's
// own install function fills the slots its functions serve; the slots that
// only the application can answer are filled below, after them.
#include "app/app_install.h"

#include <cairo.h>
#include <cstdint>
#include <dirent.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/crash_recovery.h"
#include "app/main_program.h"
#include "app/space_mouse_view.h"
#include "dimensions/dimension_text.h"
#include "dimensions/dimension_menus.h"
#include "dimensions/dimensions_install.h"
#include "tools/dimensions/dimension_palette.h"
#include "tools/dimensions/dimension_tool_services.h"
#include "base/app_folders.h"
#include "base/file_system.h"
#include "base/globals.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/math/math_upcalls.h"
#include "base/msglog.h"
#include "base/prefs.h"
#include "base/upcalls.h"
#include "commands/keyboard.h"
#include "commands/menus_more.h"
#include "commands/progress.h"
#include "commands/tooltip.h"
#include "display/display_primitives.h"
#include "edit/convert_curves.h"
#include "edit/convert_dialog.h"
#include "edit/corner_pick.h"
#include "edit/corner_tool.h"
#include "edit/curve_clipping.h"
#include "edit/trim_tool.h"
#include "edit/transform_engine.h"
#include "edit/transform_tool.h"
#include "display/drawing_size.h"
#include "display/drawing_outputs.h"
#include "display/render_options.h"
#include "display/view_hooks.h"
#include "display/view_upcalls.h"
#include "drawing/auxview.h"
#include "drawing/auxview_regen.h"
#include "drawing/drawing_install.h"
#include "drawing/drawing_pages.h"
#include "tools/drawing/drawing_size_dialog.h"
#include "tools/drawing/drawing_wizard_dialog.h"
#include "tools/drawing/auxview_tools.h"
#include "tools/drawing/attribute_dialog.h"
#include "drawing/attributes.h"
#include "input/selection.h"
#include "dialogs/materials.h"
#include "drawing/hidden_lines.h"
#include "display/window_hooks.h"
#include "document/document_file.h"
#include "document/open.h"
#include "entities/core/colour_table.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/core/line_patterns.h"
#include "entities/core/select_records.h"
#include "entities/solids/solid_install.h"
#include "entities/solids/solid_regen.h"
#include "entities/surfaces/mesh.h"
#include "entities/surfaces/surface_install.h"
#include "tools/surfaces/mesh_params_dialog.h"
#include "tools/surfaces/mesh_tools.h"
#include "host/clock.h"
#include "platform/draw_hooks.h"
#include "platform/system_info.h"
#include "platform/event_pump.h"
#include "platform/g2d.h"
#include "platform/input.h"
#include "platform/journal_events.h"
#include "platform/launching.h"
#include "platform/menus.h"
#include "platform/platform_hooks.h"
#include "platform/quartz.h"
#include "platform/screen_access.h"
#include "platform/windows.h"
#include "base/memory_handles.h"
#include "ui/files_drop_down.h"
#include "ui/colour_dialog.h"
#include "ui/file_dialog.h"
#include "ui/validation_log_dialog.h"
#include "ui/input_dialogs.h"
#include "ui/tree_control.h"
#include "app/file_menu.h"
#include "app/help_commands.h"
#include "app/menu_switch.h"
#include "commands/menu.h"
#include "commands/menu_bar.h"
#include "commands/palette.h"
#include "commands/prompt.h"
#include "app/product.h"
#include "document/export_flavour.h"
#include "commands/quickbar.h"
#include "commands/tools_palette.h"
#include "display/drawing_size.h"
#include "display/drawing_windows.h"
#include "display/gl_drawing.h"
#include "display/line_drawing.h"
#include "display/render_options.h"
#include "display/shaded_display.h"
#include "display/standard_views.h"
#include "display/surface_analysis.h"
#include "display/view.h"
#include "document/document_stream.h"
#include "document/file_commands.h"
#include "document/journal.h"
#include "document/save.h"
#include "document/undo.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/fill_polygons.h"
#include "exchange/exchange_install.h"
#include "exchange/eps_writer.h"
#include "exchange/plot_output.h"
#include "input/input_hooks.h"
#include "input/input_install.h"
#include "input/pick_object_dialog.h"
#include "input/select_mask_dialog.h"
#include "render/render_world.h"
#include "render/dialogs/copy_file_to_folder.h"
#include "render/dialogs/env_map_settings_dlg.h"
#include "render/dialogs/render_library_dlg.h"
#include "render/dialogs/render_settings_dlg.h"
#include "render/dialogs/sun_light_settings_dlg.h"
#include "render/dialogs/wireframe_settings_dlg.h"
#include "render/env_map.h"
#include "render/render_image.h"
#include "render/render_install.h"
#include "render/render_commands.h"
#include "tools/render/render_tools_install.h"
#include "render/render_material.h"
#include "render/render_props.h"
#include "render/render_utils.h"
#include "render/sun_settings.h"
#include "render/wireframe_settings.h"
#include "kernel/kernel.h"
#include "preferences/prefs_dialog.h"
#include "platform/dialog_routing.h"
#include "platform/edit_boxes.h"
#include "tools/curves/curve_tools_install.h"
#include "tools/entities/plane_commands.h"
#include "tools/entities/selection_menus.h"
#include "tools/entities/tools_entities_install.h"
#include "tools/context/context_install.h"
#include "tools/context/context_menus.h"
#include "tools/entities/eye_dropper.h"
#include "tools/entities/clipboard.h"
#include "tools/views/view_tools_install.h"
#include "tools/selection/selection_palette.h"
#include "tools/selection/selection_tool.h"
#include "tools/entities/modify_tool.h"
#include "tools/solids/boolean_tools.h"
#include "tools/solids/local_face_tools.h"
#include "tools/solids/solid_tools_install.h"
#include "ui/dialog.h"
#include "ui/message_box.h"
#include "ui/movie_options_dialog.h"
#include "ui/picture_resources.h"
#include "ui/print_dialogs.h"
#include "ui/system_dialogs.h"
#include "annotation/annotation_install.h"
#include "annotation/picture.h"
#include "tools/annotation/picture_tool.h"
#include "tools/annotation/symbol_tools.h"
#include "annotation/text.h"
#include "annotation/text_hooks.h"
#include "entities/curves/circle.h"
#include "entities/curves/polygon.h"
#include "annotation/text_segments.h"
#include "tools/annotation/tools_annotation_install.h"
#include "annotation/symbol_library.h"
#include "dialogs/design_explorer.h"
#include "dialogs/edit_object/blend_pages.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "dialogs/edit_object/point_list.h"
#include "dialogs/feature_tree.h"
#include "dialogs/verify_menu.h"
#include "dialogs/layer_manager.h"
#include "sketch/empty_operations.h"
#include "sketch/sketch_geometry.h"
#include "sketch/sketch_install.h"
#include "sketch/variables.h"
#include "tools/sketch/constraint_tools.h"

namespace {

// The strings the kernel bridge asks for by number, kept for the life of the
// program (the bridge keeps the pointer while it shows them).
const char* kernelString(short number)
{
    static std::map<short, std::string> texts;
    auto it = texts.find(number);
    if (it == texts.end()) it = texts.emplace(number, ISTR_Text(static_cast<unsigned>(number))).first;
    return it->second.c_str();
}

// Icons by resource number: "resources/icons/<number>.png" or a file whose
// name begins with "<number>-"; each read once and kept.
Q2DImage* iconResource(short id)
{
    static std::map<short, std::unique_ptr<Q2DImage>> icons;
    if (auto it = icons.find(id); it != icons.end()) return it->second.get();
    std::unique_ptr<Q2DImage>& slot = icons[id];
    const std::string folder = FILE_BuildAppFile(0, "") + "resources/icons/";
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(dir)) names.emplace_back(e->d_name);
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    const std::string exact = std::to_string(id) + ".png", prefix = std::to_string(id) + "-";
    for (const std::string& name : names) {
        if (name != exact && (name.compare(0, prefix.size(), prefix) != 0 || name.size() < 4 ||
                              name.compare(name.size() - 4, 4, ".png") != 0))
            continue;
        cairo_surface_t* png = cairo_image_surface_create_from_png((folder + name).c_str());
        if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS) {
            cairo_surface_flush(png);
            auto image = std::make_unique<Q2DImage>();
            image->width = cairo_image_surface_get_width(png);
            image->height = cairo_image_surface_get_height(png);
            image->bytesPerRow = cairo_image_surface_get_stride(png);
            const unsigned char* data = cairo_image_surface_get_data(png);
            image->owned.assign(data, data + static_cast<size_t>(image->bytesPerRow) * image->height);
            image->pixels = image->owned.data();
            slot = std::move(image);
        }
        cairo_surface_destroy(png);
        break;
    }
    return slot.get();
}

// The platform's standard alert, with its answer in the journal: a journal
// being played answers it with its next key ("1" to "3" a button by number,
// Return the first, Escape the cancelling one), and a journal being recorded
// keeps the user's answer the same way, so that a recorded session replays
// through its questions.
short journalMessageBox(const char* message, const char* title, const char* cancel, const char* ok, const char* other)
{
    if (platform::journalPlaying()) {
        JournEventClass record;
        while (platform::journalNext(record)) {
            if (record.kind != kJournKeyDown) continue;
            const unsigned char ch = record.key != 0 ? record.key : static_cast<unsigned char>(record.message & 0xFF);
            short button = 0;
            if (ch >= '1' && ch <= '3') button = static_cast<short>(ch - '0');
            else if (ch == 13 || ch == 3 || ch == ' ') button = 1;
            // Escape answers Cancel, never a declining button; a question
            // without Cancel ignores it, as the alert on screen does.
            else if (ch == 27) button = SYS_AlertCancelButton(cancel, ok, other);
            if (button == 0) continue;
            MSGLOG_AddInfoMsg(("The journal answered \"" + std::string(title ? title : "") + "\" with button " +
                               std::to_string(button)).c_str(),
                              "app/install", __LINE__);
            return button;
        }
        // The journal ended before it answered: it ends here, and the user
        // answers.
        platform::journalFetchEnded();
    }
    const short hit = SYS_ModalMessageBox(message, title, cancel, ok, other);
    if (platform::journalRecording()) {
        const auto key = static_cast<uint8_t>('0' + hit);
        platform::journalSavePoll(kJournKeyDown, key, platform::lastEventPosition(), key);
    }
    return hit;
}

bool currentView(ViewClass** view)
{
    *view = curview;
    return curview != nullptr;
}

// The answers that only the application gives: the shell's flags and
// requests, the dialogs behind the lower folders' questions, the screen's
// menus, and the slots whose owners have no install function of their own.
void installApplicationSlots()
{
    // Math and base services.
    MathUpcalls& math = MATH_Upcalls();
    math.constructionXAxis = [] { return cp != nullptr ? cp->CurXAxis() : Pt3D(1, 0, 0); };
    math.constructionNormal = [] { return cp != nullptr ? cp->CurNormal() : Pt3D(0, 0, 1); };
    math.curveNurbRecord = GEI_CurveNurbRecord;
    BaseUpcalls& base = BASE_Upcalls();
    base.showFreeMemory = WINDOW_ShowFreeMemory;
    base.beep = SYS_Beep;
    base.displayDataFile = [](const char* path) { return SYS_DisplayDataFile(path); };
    // The text defaults live in the user's preferences file.
    base.readTextPref = [](const char* key, std::string* value) {
        const IniFile user(PREFS_UserFilePath(), false);
        char text[256] = "";
        bool missing = true;
        user.GetStr("DefaultText", key, "", text, int(sizeof text), &missing);
        if (missing) return false;
        *value = text;
        return true;
    };
    base.writeTextPref = [](const char* key, const std::string& value) {
        IniFile user(PREFS_UserFilePath(), true);
        user.PutStr("DefaultText", key, value.c_str());
    };

    // The preferences: the display's selection transparency (its alpha
    // byte as a percentage: 128 is 49.8 %).
    PrefsUpcalls& prefsUp = PREFS_Upcalls();
    prefsUp.setSelectTransparency = SYS_SetSelectTransparencyFactor;
    prefsUp.selectTransparency = [] { return (1.0f - SYS_GetSelectTransparencyFactor() / 255.0f) * 100.0f; };
    prefsUp.checkMenuItem = [](short menu, short item, bool on) {
        if (menuBar != nullptr) menuBar->CheckItem(menu, item, on ? 1 : 0);
    };
    prefsUp.standardViewsChanged = [](bool aircraft) { VIEW_InitViews(aircraft ? 1 : 0); };
    // The colours, display and grid groups: the section planes, the
    // current window's background, the view and the Planes menu's grid item.
    prefsUp.setSPTransparency = [](double percent) { SYS_SetSPTransparencyFactor(float(percent)); };
    prefsUp.backgroundChanged = [] {
        if (globals == nullptr || globals->curWindowId < 0) return;
        const short id = short(globals->curWindowId);
        G2D_SetBackGroundColor(id, PREFS_Background());
        short left = 0, top = 0, right = 0, bottom = 0;
        SYS_getwininfo(id, &left, &top, &right, &bottom, 0);
        SYS_InvalidRect(id, 0, 0, short(right - left), short(bottom - top));
        if (curDrawView != nullptr) curDrawView->Change(1000);
    };
    prefsUp.redrawCurrentView = [] {
        if (curDrawView != nullptr) curDrawView->Change(1000);
    };
    prefsUp.checkShowGridItem = CPUIO_CheckShowGridItem;

    // Views and windows.
    ViewHooks& view = VIEW_Hooks();
    view.staticRenderMode = [] { return short(RenderOptions != nullptr ? RenderOptions->staticMode : 1); };
    view.renderOptionsExist = [] { return RenderOptions != nullptr; };
    view.eyeClip = [] { return RenderOptions != nullptr && RenderOptions->eyeClip; };
    DSP_OptionHooks().drawingScale = [] {
        return globals != nullptr && globals->drawSizeProps != nullptr ? globals->drawSizeProps->GetScale() : 1.0;
    };
    ViewUpcalls& viewUp = VIEW_Upcalls();
    viewUp.askNumber = [](const char* label, double* value) { return value != nullptr && DLG_InputStr(label, *value) == 1; };
    viewUp.alert = [](const char* text, const char* title) { SYS_AlertDialog(1, text, title); };
    viewUp.redrawDialogMarks = [] {
        EditPointList::RedrawAll();
        qozSolBlendMultiEdgeEditPage::RedrawAll();
    };
    WindowHooks& window = WINDOW_Hooks();
    window.currentFileSpec = [](FileNameSpec* out) {
        if (prefs == nullptr || out == nullptr) return false;
        *out = prefs->docFileSpec;
        return true;
    };
    window.setCurrentFileSpec = [](const FileNameSpec& spec) {
        if (prefs != nullptr) prefs->docFileSpec = spec;
    };
    window.isMinimised = [](short id) { return SYS_IsIconic(id) != 0; };
    window.alert = [](const char* text, const char* title) { SYS_AlertDialog(1, text, title); };
    // Every closed command also refreshes the prepared crash-recovery copy.
    static void (*autoSave)() = window.checkAutoSave;
    window.checkAutoSave = [] {
        if (autoSave != nullptr) autoSave();
        CRASH_DocumentChanged();
    };
    DocumentHooks& document = DOC_Hooks();
    document.zoomExtents = [] {
        if (curview != nullptr) curview->Change(25);
    };

    // Files and journals.
    FileCommandHooks& files = FILECMD_Hooks();
    if (files.note == nullptr) files.note = [](const char* text, const char* title) { SYS_AlertDialog(1, text, title); };
    if (files.ask == nullptr) files.ask = [](const char* text, const char* title) { return SYS_AlertDialog(2, text, title) == 1; };
    if (files.saveDialog == nullptr) files.saveDialog = [](short type, FileNameSpec* spec) { return SYS_SafeSaveFile(type, spec) == 1; };
    if (files.openDialog == nullptr) files.openDialog = [](FileNameSpec* spec) { return SYS_OpenFile(spec, 0) == 1; };
    if (files.saveChanges == nullptr)
        files.saveChanges = [](const FileNameSpec& spec) {
            unsigned char answer = 4;
            SYS_SaveChanges(&answer, spec);
            return short(answer);
        };
    if (files.revertDialog == nullptr)
        files.revertDialog = [] { return SYS_RevertFileDialog() != 0; };
    if (files.beep == nullptr) files.beep = [] { SYS_Beep(1); };
    JournalHooks& journal = JOURN_Hooks();
    journal.alert = SYS_AlertDialog;
    journal.readDocument = [](const char* path) {
        if (path == nullptr) return false;
        const std::string full = path;
        const std::string::size_type slash = full.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
        return FILE_LoadCmdLineFile(folder, full.substr(slash == std::string::npos ? 0 : slash + 1), 1) != 0;
    };
    UNDO_Hooks().setMenuString = [](short menu, short item, const char* label) {
        if (menuBar != nullptr) menuBar->SetString(static_cast<unsigned>(menu), static_cast<unsigned>(item), label);
    };
    UNDO_Hooks().enableMenuItem = [](short menu, short item, bool on) {
        if (menuBar != nullptr) menuBar->EnableItem(static_cast<unsigned>(menu), static_cast<unsigned>(item), on ? 1 : 0);
    };

    // The entity model.
    CP_Hooks().setCurrentWindow = [](short id, short mode) {
        WINDOW_SetCurrentWindow(id, mode);
        WINDOW_DrawPopups();
    };
    EntHooks& ent = ENT_Hooks();
    ent.invalidRect = SYS_InvalidRect;
    ent.maxClipPlanes = [] { return int(SYS_GetMaxClipPlanes()); };
    ent.clipPlaneIsEnabled = [](int plane) { return SYS_ClipPlaneIsEnabled(plane) != 0; };
    ent.enableClipPlane = SYS_enableClipPlane;
    ent.disableClipPlane = SYS_disableClipPlane;
    // The mode the views are drawn in: the render options' static mode.
    ent.renderMode = [] { return short(RenderOptions != nullptr ? RenderOptions->staticMode : 1); };
    ent.beep = SYS_Beep;
    ent.alertNote = [](const char* text, const char* title) { SYS_AlertDialog(1, text, title); };
    ent.haveDrawingSize = [] { return globals != nullptr && globals->drawSizeProps != nullptr; };
    ent.resetCurrentWindow = [] {
        if (globals != nullptr && globals->curWindowId != -1) WINDOW_SetCurrentWindow(globals->curWindowId, 0);
    };
    ent.confirm = [](const char* text, const char* title) { return SYS_AlertDialog(2, text, title) == 1; };
    ent.drawBox = DSP_DrawBox;
    ent.viewToMod = [](double x, double y, double z, double* mx, double* my, double* mz) {
        if (curview != nullptr) curview->ViewToMod(x, y, z, mx, my, mz);
        else *mx = x, *my = y, *mz = z;
    };
    ent.transparencyOn = [] { return RenderOptions != nullptr && RenderOptions->useTransparency; };
    // The trim tool's arrows along a curve, drawn when the curve repaints them.
    ent.drawTrimCurve = DrawTrimCurve;
    LayerHooks& layer = LAYER_Hooks();
    layer.viewChange = [](short code) {
        if (curview != nullptr) curview->Change(code);
    };
    layer.confirmDeleteLayer = [] { return SYS_DeleteLayer() == 1; };

    // The kernel bridge.
    KernelUpcalls& kernel = KERNEL_Upcalls();
    kernel.keyHit = [] {
        if (globals != nullptr && globals->keyState[GlobalClass::abortRequested] != 0) return short(27);
        return short(SYS_AbortKeyHit() ? 27 : 0);
    };
    kernel.alert = SYS_AlertDialog;
    kernel.string = kernelString;
    kernel.currentToolItem = [] { return short(globals != nullptr ? globals->curMenuItem : 0); };
    kernel.showBusy = [] { PROMPT_ShowStatus(3, nullptr, 0, 0, 0); };
    kernel.checkOnOpen = [] { return prefs != nullptr && prefs->fileGroup != nullptr && prefs->fileGroup->current.AcisCheckOnOpen; };
    KernelDisplayUpcalls& kernelDisplay = KERNEL_DisplayUpcalls();
    kernelDisplay.writeInteger = G2D_writei;
    kernelDisplay.repaintCurrentView = [] {
        if (curview != nullptr && RenderOptions != nullptr)
            curview->Repaint(RenderOptions->drawMode, 1, 1, nullptr);
    };
    kernelDisplay.memorySize = [] {
        unsigned long physical = 0;
        return static_cast<unsigned long>(SYS_CheckMem(&physical));
    };
    KERNEL_DrawingUpcalls().perspective = [](ViewClass* v) { return short(v != nullptr && v->Perspective() ? 1 : 0); };
    KERNEL_DrawingUpcalls().fhlHidden = GEI_FHLHidden;
    KernelEntityMakers& makers = KERNEL_EntityMakers();
    makers.newGroup = []() -> EntData* {
        auto* group = new GroupClass();
        group->m_flags.subType = 1;
        return group;
    };
    makers.groupAdd = [](EntData* group, EntData* member) { GROUP_AddMember(group, member); };
    KernelPickUpcalls& pick = KERNEL_PickUpcalls();
    pick.pickBits = [](const SelectStruct& request) { return static_cast<long>(request.pickParts); };
    pick.setPickKind = [](SelectInfoStruct* result, short kind) {
        if (result != nullptr) result->kind = static_cast<unsigned char>(kind);
    };
    pick.storeFacePick = [](SelectInfoStruct* result, const KernelFacePick& face) {
        if (result == nullptr) return;
        result->ent = face.object;
        result->kind = 6;
        result->params[0] = face.u;
        result->params[1] = face.v;
        const long count = std::min<long>(face.count, 10);
        for (long i = 0; i < count; ++i) result->points[i] = face.points[i];
        long stored = 0;
        for (long i = 0; i < count && i < result->partCapacity && result->partIds != nullptr; ++i)
            result->partIds[stored++] = face.ids[i];
        result->partCount = stored;
    };
    pick.viewEyeAndReference = [](Pt3D* eye, Pt3D* reference) {
        ViewClass* v = nullptr;
        if (!currentView(&v)) return false;
        double nearDist = 0, farDist = 0;
        VIEW_GetEyePtAndLimits(v, *eye, *reference, nearDist, farDist, 0, v->Perspective() ? 1 : 0);
        return true;
    };

    // The platform: drawing, the screen's menus, windows, the clipboard,
    // launching, the wheel.
    PlatformDrawHooks& draw = PLATFORM_DrawHooks();
    draw.colorOfIndex = [](short index, RGB8* colour) {
        if (rgbTable == nullptr || colour == nullptr) return false;
        short ok = 0;
        const RGB8 c = rgbTable->IndexToRGB(index, &ok);
        if (!ok) return false;
        *colour = c;
        return true;
    };
    draw.setCurrentWindow = [](short id, short mode) { WINDOW_SetCurrentWindow(id, mode); };
    draw.iconResource = iconResource;
    draw.pickColor = DLG_PickColour;
    draw.titleBarHeight = [] { return gMacTitleHeight; };
    PlatformHooks& platformHooks = PLATFORM_Hooks();
    platformHooks.removeToolTip = [] { POPUP_HideToolTip(0); };
    platformHooks.menuSelect = [](host::Point where) -> long {
        // A journal being played carries the choice itself: nothing tracks
        // the pointer then (it would wait for a button nobody presses).
        if (platform::journalPlaying()) return 0;
        host::Screen& screen = platform::screen();
        return platform::liveMenuBar().trackBar(where, screen.events(), screen.windows());
    };
    platformHooks.menuKey = [](char ch) { return platform::liveMenuBar().menuKey(ch); };
    platformHooks.hiliteMenu = [](short menu) { platform::liveMenuBar().setHilite(menu); };
    platformHooks.enableMenuItem = [](short menu, short item, short on) {
        if (menuBar != nullptr) menuBar->EnableItem(static_cast<unsigned>(menu), static_cast<unsigned>(item), on);
    };
    platformHooks.handleMenuHelp = SYS_HandleOSXHelp;
    platformHooks.handleHelp = SYS_HandleHelp;
    platformHooks.windowSetCurrent = [](short id, short mode) {
        if (id != -1) WINDOW_SetCurrentWindow(id, mode);
    };
    platformHooks.windowResume = WINDOW_Resume;
    platformHooks.windowSuspend = WINDOW_Suspend;
    platformHooks.windowDoFlip = [](short id, short h, short v) { WINDOW_DoFlip(id, h, v); };
    platformHooks.renderHold = [] { return RenderOptions != nullptr && RenderOptions->suspendEvents != 0; };
    platformHooks.renderMode = [] { return short(RenderOptions != nullptr ? RenderOptions->staticMode : 1); };
    platformHooks.scrollView = [](short axis, double amount, double* fraction) {
        if (curDrawView == nullptr) return false;
        const double f = curDrawView->Scroll(axis, amount);
        if (fraction != nullptr) *fraction = f;
        return true;
    };
    platformHooks.linePatternCount = [] { return static_cast<long>(LFM_GetTableSize()); };
    platformHooks.linePatternSetStart = LFMSetStart;
    platformHooks.linePatternCurrentName = [](char* out) {
        if (out != nullptr && LFM_FindFontName(LFMSelect, out) == 0) out[0] = '\0';
    };
    platformHooks.hasAccessToAllUsers = SYS_HasAccessToAllUsers;
    platformHooks.allUsersFolder = SYS_GetAllUsersDirectory;
    platformHooks.userFolder = SYS_GetUserHiddenDirectory;
    // openURL and finderLaunch are the Help commands' (HELP_InstallHooks).
    platformHooks.openDocuments = APP_OpenDocuments;
    platformHooks.setQuitting = [] {
        if (globals != nullptr) globals->Quitting = 1;
    };
    platformHooks.setNewOption = [] { NewOption = 1; };
    platformHooks.batchConversion = [] { return gFileConvertActive != 0; };
    platformHooks.hasDrawView = [] { return curDrawView != nullptr; };
    platformHooks.zoomCursor = [](double factor) {
        if (curDrawView == nullptr) return;
        const host::Point p = platform::lastEventPosition();
        short x = static_cast<short>(p.x), y = static_cast<short>(p.y);
        if (globals != nullptr) SYS_GlobalToLocal(globals->curWindowId, &x, &y);
        curDrawView->ZoomCursor(x, y, factor);
    };

    // The file dialogs' alert about an over-long name: the platform's alert.
    if (!FILEDLG_Hooks().alert)
        FILEDLG_Hooks().alert = [](const char* text, const char* title, const char* button) {
            SYS_ModalMessageBox(text, title, nullptr, button, nullptr);
        };
    // The message boxes of the platform: its standard alert.
    MSGBOX_Hooks().modalMessageBox = journalMessageBox;
    // Dialogs keep their places, and tool tips show, as the General page says.
    DLGC_Hooks().saveDialogPositions = PREFS_SaveDlgPos;
    WINDOW_Hooks().toolTipsOn = PREFS_ToolTips;
    DLGC_Hooks().activateCurrentWindow = [] {
        if (globals == nullptr || globals->curWindowId == -1) return false;
        return WINDOW_SetCurrentWindow(globals->curWindowId, 0) != 0;
    };

    // The object validation log: the active document's objects, its changed
    // mark, and the platform's save dialog for the log's text.
    ValidationHooks& validation = VALOBJ_Hooks();
    validation.findById = [](long id) -> EntData* {
        EntData* e = thelist != nullptr && id > 0 && id <= INT32_MAX ? thelist->FindById(static_cast<int32_t>(id)) : nullptr;
        return e != nullptr && e->CheckFlags() ? e : nullptr;
    };
    validation.setFileChanged = [] { WINDOW_SetFileChanged(1); };
    validation.chooseSaveFile = [](std::string* path) {
        // File kind 30: a ".log" text file.
        FileNameSpec spec;
        if (path == nullptr || !SYS_SafeSaveFile(30, &spec)) return false;
        *path = spec.FullName();
        return true;
    };
    // SAT files: the export flavour, the progress display, the prompt line
    // and the version numbers of the product id.
    SatUpcalls& sat = KERNEL_SatUpcalls();
    sat.exportFlavor = FILE_GetExportFlavor;
    sat.showStatus = [](const char* label, long total, long step) { PROMPT_ShowStatus(1, label, total, 10, step); };
    sat.clearStatus = [] { PROMPT_ClearStatus(1); };
    // An empty text ends the reader's information: the instruction again.
    sat.promptInfo = [](const char* text) {
        if (text == nullptr || text[0] == '\0') PROMPT_Message(kPromptRestore, 0, nullptr);
        else PROMPT_Message(kPromptInformation, 0, text);
    };
    sat.applicationVersion = [](long* version, long* servicePack, long* build) {
        long parts[3] = {0, 0, 0};
        std::sscanf(kProductVersion, "%ld.%ld.%ld", &parts[0], &parts[1], &parts[2]);
        *version = parts[0];
        *servicePack = parts[1];
        *build = qozBuildId;
    };
}

// The tree control's context menu of an expander box (a popup menu of the
// commands) and the dimension layer whose name its labels show in blue.
void installTreeControlSlots()
{
    TREE_Hooks().boxMenu = [](qozDialog* dialog, qozPoint screen, const char* const labels[6],
                              const bool enabled[6]) -> short {
        qozPopupMenu menu(100);
        for (unsigned i = 0; i < 4; ++i)
            menu.AddItem(i + 1, labels[i]);
        menu.AddSeparator(5);
        menu.AddItem(6u, labels[4]);
        menu.AddItem(7u, labels[5]);
        const int positions[6] = {1, 2, 3, 4, 6, 7};
        for (int i = 0; i < 6; ++i)
            menu.EnableItem(positions[i], enabled[i] ? 1 : 0);
        int chosen = menu.Manage(dialog, screen.x, screen.y, 1, nullptr);
        if (chosen >= 1 && chosen <= 4) return static_cast<short>(chosen);
        if (chosen == 6 || chosen == 7) return static_cast<short>(chosen - 1);
        return 0;
    };
    TREE_Hooks().dimensionLayerName = []() -> const char* {
        return layerlist != nullptr ? layerlist->GetName(layerlist->GetDimLayer()) : nullptr;
    };
}

// The object editing dialog: double clicks and the object menu open it, the
// selection bracket and the layer list refresh it, and a journal places it
// where the factory layout does before its first line.
void installEditObjectSlots()
{
    INPUT_Hooks().editEntity = [](short mode) { DLG_EditEntity(mode); };
    LAYER_Hooks().entEditUpdate = DLG_EntEditUpdate;
    PREFS_Upcalls().factoryWindowLayout = [] {
        PREFS_FactorySettings();
        DLG_ResetPosition();
    };
}

// The design explorer: the Window menu and the window pop-ups open it, the
// documents refresh it, the layer list keeps its layer page and preset
// buttons in step, and the layer menus read the page's root and filter.
void installDesignExplorerSlots()
{
    WINDOW_Hooks().designExplorer = [](short mode, short page) { DLG_DesExplorer(mode, unsigned(page)); };
    WINDOW_Hooks().designExplorerUpdate = [] { DEDLG_Update(); };
    WINDOW_Hooks().designExplorerOnScreen = DLG_DesExplorerOnScreen;
    WINDOW_Hooks().layerPage = DELayerMgr_PageView;
    LAYER_Hooks().layerPageUpdate = [](short how) { DELayerMgr_Update(how); };
    LAYER_Hooks().presetButtonsUpdate = [](short changed) { DELayerMgr_UpdatePresetBtns(changed); };
    // The feature tree follows the selection, regenerations and closed documents.
    ENT_Hooks().featuresFromSelection = [](short mode) { FEAT_SetFromSelections(mode); };
    // The Verify menu follows the selection.
    SELMENU_Hooks().verifyMenus = VERIFY_SetMenu;
}

} // namespace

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
    MOVIEDLG_InstallHooks();
    installTreeControlSlots();

    // The entity kinds of the document reader and the kernel bridge's slots.
    CURVE_InstallHooks();
    POLY_InstallPropertyHooks();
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
    RND_InstallShadedDisplay();
    SA_Install();

    // Input, selection and snapping.
    INPUT_Install();
    PICKDLG_InstallHooks();
    SELMASKDLG_InstallHooks();

    // Commands: menus, palettes, the prompt line, the numeric entry bar,
    // the selection tool.
    MENU_InstallHooks();
    PALETTE_InstallHooks();
    MENU_InstallToolsHooks();
    KB_InstallHooks();
    PROMPT_InstallHooks();
    QBAR_InstallHooks();
    ENTSEL_InstallHooks();
    CURVETOOLS_InstallHooks();
    TOOLSENT_InstallHooks();
    VIEWTOOLS_InstallHooks();
    CTX_InstallHooks();
    MENUBAR_InstallHooks();

    // Surfaces, then the solids above them, which wrap the slots they share.
    SURF_InstallHooks();
    MESH_InstallHooks();
    SOLIDS_InstallHooks();
    // The surface palettes' builder with the mesh tools, and the mesh
    // parameters dialog's screen dump.
    SURFTOOLS_InstallHooks();
    MESHDLG_RegisterScreenDump();
    SOLIDTOOLS_InstallHooks();
    // A face dragged in the modify tool moves as the face tools' move.
    MODIFY_Hooks().moveFace = FACETOOLS_DragMoveFace;

    // Documents, undo and journals.
    UNDO_InstallHooks();
    DOC_InstallDocumentStreams();
    FILECMD_InstallHooks();
    JOURN_InstallHooks();
    APP_InstallSpaceMouse();

    // The application: the command switch and tool dispatch, the File, Edit,
    // Window and Help commands.
    SWITCH_InstallHooks();
    FILEMENU_InstallHooks();
    HELP_InstallHooks();
    PREFSDLG_InstallHooks();

    // The editing tools: the transform palette and its last options; the
    // corner palette.
    XFORM_InstallHooks();
    CORNER_InstallHooks();
    // The angular dimension tool picks its two lines as the corner tools do.
    DIMTOOLS_Hooks().get2Curves = CORNER_Get2Curves;
    // The trim palette under item 10.
    TRIM_InstallHooks();
    // Change Type from the object menu, and a text's explosion into the
    // lines of its outlines.
    CTX_Hooks().convertSelection = CONVERT_Entity;
    TEXT_Hooks().textConvert = CONVERT_TextExplode;

    // The application's own answers.
    installApplicationSlots();
    installDesignExplorerSlots();
    installEditObjectSlots();

    // The annotation: texts and their fonts.
    ANNOT_InstallHooks();
    // Pictures: the kind, image files, copies and their display; the
    // place-picture tool for opened image files and pasted images.
    PICT_InstallHooks();
    PICTTOOLS_InstallHooks();
    // A text as the profile of a solid: its outlines.
    SOLID_RegenHooks().textToCurves = [](EntData* e, qozList* curves, qozList* groups) -> short {
        if (e == nullptr || e->m_flags.type != ENT_TEXT) return 0;
        return TEXT_ToCurveList(static_cast<TextClass*>(e), curves, groups);
    };
    SOLID_RegenHooks().textIsTrueType = [](EntData* e) {
        return e != nullptr && e->m_flags.type == ENT_TEXT && static_cast<TextClass*>(e)->IsTrueType() != 0;
    };
    // The text tool, its palette and menus, the prompt line's text entry,
    // sound and movie notes.
    TEXTTOOLS_InstallHooks();
    // Symbols and hot buttons: the palette, the in-place edit's exit button
    // and questions, hot-button clicks, "Add to Symbols"; the layer
    // manager's type filter that the in-place edit sets aside.
    SYMBOLTOOLS_InstallHooks();
    SYMBOL_Hooks().setDisplayTypeFilter = DELayerMgr_SetDisplayTypeFilter;
    // The dimensions: their fonts and text heights, the eye dropper's copy,
    // the Pen menu's arrow size dialog, unit changes and document reads.
    DIMEN_InstallHooks();
    // The dimension palette under the dimension item and its tools'
    // remembered options.
    DIMTOOLS_InstallHooks();
    // The dimension menus' check marks and the numeric entry bar of a
    // selected dimension follow the selection.
    SELMENU_Hooks().dimensionMenus = [] {
        DIMEN_SelUpdate();
        DIMEN_SetMenus();
    };
    SELMENU_Hooks().dimensionQuickbar = DIMEN_Quickbar;

    // Drawing views and sheets.
    DRAWING_InstallHooks();
    // The drawing size against the printer: the page set-up notice, the
    // page border's grid and margins, the one-page size, and the selection
    // tool's press on the page origin.
    DRAWSIZE_InstallHooks();
    ENTSEL_SelectionToolHooks().moveOrigin = [](short x, short y) { return DRAW_MoveOrigin(x, y) != 0; };
    DRAWSIZE_RegisterScreenDump();
    DRAWWIZ_RegisterScreenDump();
    // The drawing view palette and its tools; editing views in place: the
    // selection tool's and the arcball's presses, the right click's menu of
    // the view being edited, the paste into it, and the section tool's own
    // picking that keeps the object menu away.
    AUXVIEWTOOLS_InstallHooks();
    ENTSEL_SelectionToolHooks().activateDrawingView = AUXVIEW_Activate;
    CTX_Hooks().drawingViewPopUp = [](EntData* view, short x, short y) {
        return AUXVIEW_CheckAuxViewPopUp(AUXVIEW_Cast(view), x, y);
    };
    ENTLIST_ClipboardHooks().pasteIntoView = [](EntData* view) { AUXVIEW_DoPasteLink(AUXVIEW_Cast(view)); };
    INPUT_Hooks().customToolRuns = [] { return AUXVIEW_CustomToolRuns() != 0; };
    // The bill of materials: the attribute dialog follows the selection and
    // answers the table settings and the export's file name; the material
    // names come from the mass properties' database; copies made by
    // dragging keep their parts' attribute sets.
    ATTBOMDLG_InstallHooks();
    ATTBOMDLG_RegisterScreenDumps();
    SELECT_Hooks().attBomUpdate = DLG_AttBomUpdate;
    BOM_Hooks().materialName = MassPropGetName;
    MODIFY_Hooks().copyAttributes = [](EntData* from, EntData* to) { BOM_CopyAttributes(from, to, 0); };
    // Section and detail views trim, cut and turn their curves with the
    // editing tools.
    AuxViewEditHooks& viewEdit = AUXVIEW_EditHooks();
    viewEdit.trimListToCircle = TrimListToCircle;
    viewEdit.cutListWithLine = CutListWithLine;
    viewEdit.transformList = TransformList;
    // A section line's label names its section view.
    DIMEN_Hooks().autoNameView = [](EntData* view, const char* label) {
        if (AuxViewClass* v = AUXVIEW_Cast(view)) v->AutoName(label);
    };
    // A dimension in a drawing view reads its texts through the view's own
    // model-to-view matrix.
    DIMEN_Hooks().viewMatrixOf = [](EntData* view, Matrix4* out) -> bool {
        AuxViewClass* v = AUXVIEW_Cast(view);
        if (v == nullptr || v->view == nullptr || out == nullptr) return false;
        *out = v->view->data.viewMatrix;
        return true;
    };

    // The exchange filters: File > Import and File > Export.
    EXCHANGE_InstallHooks();
    // The display's drawing reaches the EPS file while a view is repainted
    // into it.
    DSP_FormatHooks().psDraw = PS_Draw;
    DSP_FormatHooks().psTriangle = [](RGB8 c, double x1, double y1, double x2, double y2, double x3, double y3) {
        PS_DrawTriangle(c, x1, y1, x2, y2, x3, y3);
    };
    CIRCLE_Hooks().psCircle = PS_Circle;
    POLY_OutputHooks().psDrawPoly = PS_DrawPoly;
    TEXT_Hooks().psSetFont = PS_SetFont;
    TEXT_Hooks().psDrawText = PS_DrawEntityText;
    // and the clipped line drawing reaches the plot file during a plot.
    DSP_FormatHooks().plotLine = [](long n, Pt3D* pts) { PLOT_Line(n, pts); };

    // Decals and the render folder's checks of document reads.
    RENDER_InstallHooks();
    // The folder drop-downs' entry that brings a new picture into their
    // folder.
    FILESDD_Hooks().copyFileToFolder = CopyFileToFolder;
    // The Render menu's commands, and the render of a view repainted in a
    // photorender mode.
    REN2_InstallMenuCallbacks();
    MENU_CallbackHooks().sunlightSettings = SUNLIGHTSETDLG;
    MENU_CallbackHooks().wireframeSettings = WIREFRAMEGEOMETRYSETDLG;
    MENU_CallbackHooks().envMapSettings = LWENVMAPSETDLGCB;
    MENU_CallbackHooks().advancedSettings = RENSETDLG_MenuAdvSettingsCB;
    // The Window menu's render library browser.
    MENU_CallbackHooks().renderLibrary = RENLIBDLG_MenuRenLibraryCB;
    VIEW_Upcalls().photorender = REN2_RenderRepaintedView;
    // The light palette, its tools and the ambient light command.
    RENDERTOOLS_InstallHooks();
    // Pictures read the renderer's own image files and save by driver type
    // through the renderer, whose file drivers come back to the pictures'
    // writer.
    PICT_Hooks().readRenderImage = RND2_ReadPictImage;
    PICT_Hooks().saveRenderImage = RND2_SavePictImage;
    REN2_SceneHooks().drawingViewPicture = AUXVIEW_RenderedPicture;
    // Render properties: link storage hands a history container's
    // materials to its solid; the eye dropper's render filter copies an
    // object's material; the context menus find and mark render properties.
    ENT_Hooks().copyRenderProps = [](EntData* from, EntData* to) {
        RENU_CopyRenderProps(from, to, 0);
        RENU_CopyFaceRenderProps(from, to, 0);
    };
    TEXTDIM_Hooks().copyRenderProps = [](const EntData* from, EntData* to) {
        RENU_CopyRenderProps(const_cast<EntData*>(from), to, 1);
    };
    CTX_Hooks().renderProps = [](EntData* object) -> EntData* {
        qozRenderProps* props = RENU_GetEntMainRenderProps(object);
        return props != nullptr && props->GetMaterial() != nullptr ? props : nullptr;
    };
    CTX_Hooks().markPropsEdited = [](EntData* props) {
        if (auto* p = dynamic_cast<qozRenderProps*>(props)) p->changedMaterial = 1;
    };
    // The context menus' Add to library asks for a category and a name and
    // takes the material into the user's material library.
    CTX_Hooks().addMaterialToLibrary = [](EntData* props) {
        auto* p = dynamic_cast<qozRenderProps*>(props);
        qozRenderMaterial* material = p != nullptr ? p->GetMaterial() : nullptr;
        return material != nullptr && RENU_AddMaterialToLibDlg(*material) != 0;
    };
    // The object menu's Edit Material opens the material editor.
    CTX_Hooks().editMaterial = [](EntData* object) { RENU_EditMaterialDlg(object); };
    // The document render settings: the Render menu's check marks and the
    // sun compass of the repaint.
    WINDOW_Hooks().documentRenderChecks = [](bool* sun, bool* envMap, bool* wireframe) {
        const qozModelRenderProps* settings = _FindModelRenProps(0);
        if (settings == nullptr) return false;
        *sun = settings->Sun() != nullptr && settings->Sun()->on != 0;
        *envMap = settings->LwEnvMap() != nullptr && settings->LwEnvMap()->on != 0;
        *wireframe = settings->Wireframe() != nullptr && settings->Wireframe()->isOn != 0;
        return true;
    };
    VIEW_Upcalls().sunCompass = [] {
        const SunLightRenderProperties* sun = RENU_GetSunLightRenderProperties(0);
        return sun != nullptr && sun->on != 0 && sun->drawCompass != 0;
    };
    VIEW_Upcalls().sunDirections = [](Pt3D* north, Pt3D* up) {
        const SunLightRenderProperties* sun = RENU_GetSunLightRenderProperties(0);
        if (sun == nullptr) return false;
        *north = sun->north;
        *up = sun->up;
        return true;
    };

    // Sketches, constraints and equation variables.
    SKETCH_InstallHooks();
    // A typed dimension value drives its sketch; a smart dimension made in
    // a sketch constrains what it measures.
    DIMEN_Hooks().updateVarFromDim = DCM_UpdateVarFromDim;
    DIMEN_Hooks().sketchSurfaceOf = DCM_GetSketchSurface;
    DIMEN_Hooks().distantConstraint = DCM_DistantConstraint;
    // The constraint palette and its tools.
    SKETCHTOOLS_InstallHooks();
}
