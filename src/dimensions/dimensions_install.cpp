// Installs what the dimensions give the folders below them: the font of the
// current defaults and of each dimension, the dimension text height of the
// drawing size, the eye dropper's settings copy, the Pen menu's arrow size
// dialog, the dimensions' share of unit changes and document reads, and the
// display points that a centre mark's snap points come from.
#include "dimensions/dimensions_install.h"

#include "commands/menu_bar.h"
#include "dimensions/arrow_size_dialog.h"
#include "dimensions/center_mark.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_menus.h"
#include "dimensions/dimension_record.h"
#include "dimensions/dimension_text.h"
#include "dimensions/gdt_dialog.h"
#include "display/drawing_size.h"
#include "display/shaded_display.h"
#include "document/document_file.h"
#include "entities/core/entity_hooks.h"
#include "input/snap_points.h"
#include "tools/entities/eye_dropper.h"
#include "tools/entities/pen_commands.h"

namespace {

// The text fonts of the kinds installed before: texts answer for
// themselves, dimensions are asked here first.
short (*gTextFontOfOthers)(const EntData*, short*) = nullptr;

short textFontOf(const EntData* e, short* font)
{
    if (const DimenClass* d = DIMEN_Cast(e)) {
        if (font != nullptr) *font = d->GetFont();
        return 1;
    }
    return gTextFontOfOthers != nullptr ? gTextFontOfOthers(e, font) : 0;
}

// Where entities are drawn on the 3-D road: dimensions in the stick font in
// the 3-D pass, the others over it; every other entity as installed before.
short (*gOverlayRoadOfOthers)(EntData*) = nullptr;

short overlayRoad(EntData* e)
{
    if (const DimenClass* d = DIMEN_Cast(e)) return d->IsStickFont() ? 0 : 1;
    return gOverlayRoadOfOthers != nullptr ? gOverlayRoadOfOthers(e) : 0;
}

}  // namespace

void DIMEN_InstallHooks()
{
    DIMEN_RegisterRecord();
    EntHooks& ent = ENT_Hooks();
    if (ent.textFontOf != textFontOf) {
        gTextFontOfOthers = ent.textFontOf;
        ent.textFontOf = textFontOf;
    }
    if (RND_Hooks().overlayRoad != overlayRoad) {
        gOverlayRoadOfOthers = RND_Hooks().overlayRoad;
        RND_Hooks().overlayRoad = overlayRoad;
    }
    ent.dimensionStandardFont = []() -> short { return gDimenData.font; };

    WINDOW_DrawSizeHooks().dimTextHeight = [](EntData* e) -> double {
        const DimenClass* d = DIMEN_Cast(e);
        return d != nullptr ? d->TextHeight(1) : 0.0;
    };
    WINDOW_DrawSizeHooks().setDimTextHeight = [](EntData* e, double height) {
        if (DimenClass* d = DIMEN_Cast(e)) {
            d->TextHeight(height, 1);
            d->Regen();
        }
    };

    TEXTDIM_Hooks().copyDimensionSettings = [](const EntData* from, EntData* to) {
        const DimenClass* a = DIMEN_Cast(from);
        DimenClass* b = DIMEN_Cast(to);
        if (a == nullptr || b == nullptr || a == b) return;
        DIMEN_CopySettings(*a, *b);
        b->Regen();
    };

    PEN_Hooks().arrowSizeDialog = DIMEN_ArrowSizeDialog;

    // The dimensions take the new unit, then the menus' marks follow them.
    MBAR_Upcalls().dimensionUnitsChange = [] {
        DIMEN_UnitsChange();
        DIMEN_SetMenus();
    };
    DOC_Hooks().adjustFileUnits = DIMEN_AdjustFileUnits;

    GDT_RegisterScreenDumps();

    // The snap points of a centre mark are its display points.
    SNAPPTS_Hooks().centerMarkDisplayPts = [](EntData* e) {
        DimenClass* d = DIMEN_Cast(e);
        if (d != nullptr && d->Kind() == DIMKIND_CenterMark) CenterCalcDisplayPts(*d, 0);
    };
}
