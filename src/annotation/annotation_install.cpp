// Installs what the text module gives the folders below it: the text kind,
// the stick font, the font lookups of the base, the text slots of the entity
// model, snapping, the drawing size, the eye dropper and the shaded display,
// and the writer of text files.
#include "annotation/annotation_install.h"

#include <string>

#include "annotation/calculation.h"
#include "annotation/hatch.h"
#include "annotation/hot_button.h"
#include "annotation/sound.h"
#include "annotation/symbol.h"
#include "annotation/text.h"
#include "annotation/text_file.h"
#include "annotation/text_hooks.h"
#include "annotation/text_outlines.h"
#include "annotation/text_style.h"
#include "base/upcalls.h"
#include "display/drawing_size.h"
#include "display/shaded_display.h"
#include "document/file_commands.h"
#include "document/file_types.h"
#include "document/save.h"
#include "entities/core/entity_hooks.h"
#include "entities/curves/polygon.h"
#include "input/snap_points.h"
#include "tools/entities/eye_dropper.h"

TextHooks& TEXT_Hooks()
{
    static TextHooks hooks;
    return hooks;
}

namespace {

TextClass* asText(EntData* e) { return e != nullptr && e->m_flags.type == ENT_TEXT ? static_cast<TextClass*>(e) : nullptr; }
const TextClass* asText(const EntData* e)
{
    return e != nullptr && e->m_flags.type == ENT_TEXT ? static_cast<const TextClass*>(e) : nullptr;
}

// Where texts and polygons are drawn on the 3-D road: stick-font texts and
// texts in bitmap fonts in the 3-D pass, outline-font texts over it in
// window coordinates; framed polygons without a fill in the 3-D pass, the
// others over it.
short overlayRoad(EntData* e)
{
    if (const TextClass* t = asText(e)) return t->IsStick() || !t->IsTrueType() ? 0 : 1;
    if (e != nullptr && e->m_flags.type == ENT_POLYGON) {
        const PolyInfo& p = static_cast<PolyClass*>(e)->Info();
        return p.frame && p.fillPattern == 0 ? 0 : 1;
    }
    return 0;
}

void changed(TextClass* t)
{
    t->FreeContours();
    t->Regen();
}

}  // namespace

void ANNOT_InstallHooks()
{
    TEXT_InstallKind();
    SOUND_InstallKind();
    CALC_InstallKind();
    HATCH_InstallKind();
    SYMBOL_InstallKind();
    HOTBTN_InstallKind();
    TEXT_EnsureStickFont();

    BASE_Upcalls().fontOfFamily = [](const std::string& family) { return TEXT_GetFontID(family.c_str()); };
    BASE_Upcalls().fontFamilyName = [](short font) { return TEXT_FamilyName(font); };

    ENT_Hooks().textFontOf = [](const EntData* e, short* font) -> short {
        const TextClass* t = asText(e);
        if (t == nullptr) return 0;
        if (font != nullptr) *font = t->GetTextType();
        return 1;
    };

    SNAPPTS_Hooks().textCorners = [](EntData* e, Pt3D* corners) -> short {
        TextClass* t = asText(e);
        if (t == nullptr || corners == nullptr || t->GetNumDefPts() < 1) return 0;
        t->GetCornerPoints(0, t->GetPts(0), corners);
        return 1;
    };

    WINDOW_DrawSizeHooks().textHeight = [](EntData* e) -> double {
        const TextClass* t = asText(e);
        return t != nullptr ? t->GetHeight(nullptr, 1) : 0.0;
    };
    WINDOW_DrawSizeHooks().setTextHeight = [](EntData* e, double h) {
        if (TextClass* t = asText(e)) {
            t->SetHeight(h, 1);
            changed(t);
        }
    };

    TextDimensionHooks& td = TEXTDIM_Hooks();
    td.textFont = [](const EntData* e) -> short {
        const TextClass* t = asText(e);
        return t != nullptr ? t->GetTextType() : 0;
    };
    td.setTextFont = [](EntData* e, short font) {
        if (TextClass* t = asText(e)) {
            t->SetTextType(font);
            changed(t);
        }
    };
    td.textHeight = [](const EntData* e) -> double {
        const TextClass* t = asText(e);
        return t != nullptr ? t->GetHeight(nullptr, 1) : 0.0;
    };
    td.setTextHeight = [](EntData* e, double h) {
        if (TextClass* t = asText(e)) {
            t->SetHeight(h, 1);
            changed(t);
        }
    };
    td.textStyle = [](const EntData* e) -> unsigned char {
        const TextClass* t = asText(e);
        return t != nullptr ? static_cast<unsigned char>(t->GetStyle()) : 0;
    };
    td.setTextStyle = [](EntData* e, unsigned char style) {
        if (TextClass* t = asText(e)) {
            t->SetStyle(style);
            changed(t);
        }
    };
    td.copyTextSettings = [](const EntData* from, EntData* to) {
        const TextClass* a = asText(from);
        TextClass* b = asText(to);
        if (a == nullptr || b == nullptr) return;
        b->SetTextType(a->GetTextType());
        b->SetStyle(a->GetStyle());
        b->SetHeight(a->GetHeight(nullptr, 1), 1);
        changed(b);
    };
    td.textAngle = [](const EntData* e) -> double {
        const TextClass* t = asText(e);
        return t != nullptr ? t->GetAngle() : 0.0;
    };

    RND_Hooks().overlayRoad = overlayRoad;

    // Plain text files: one line per object.
    FILE_RegisterTypeWriter(kTextFileType, [](const FileNameSpec& spec, short mode) -> short {
        return TEXT_WriteFile(spec, mode == kWriteSelection ? 3 : 0);
    });
}
