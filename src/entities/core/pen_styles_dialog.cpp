// The pen styles dialog's values and their storing.
#include "entities/core/pen_styles_dialog.h"

#include <cmath>
#include <cstdio>

#include "base/units.h"
#include "entities/core/colour_table.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/pen_styles.h"

PenStylesDialogHooks& PENSTYLE_Hooks()
{
    static PenStylesDialogHooks hooks;
    return hooks;
}

namespace {

constexpr short kWeightEntries = 8;
// The smallest built-in weight: items the list does not know store it.
constexpr double kFallbackWidth = -0.01;

float tableWeight(short menuItem)
{
    return PENSTYLE_Hooks().weightOfItem != nullptr ? PENSTYLE_Hooks().weightOfItem(menuItem) : 0.0f;
}

} // namespace

float PENSTYLE_WidthOfItem(short item)
{
    if (item >= 0 && item < kWeightEntries) {
        // The entry whose label the list shows at that position.
        const float w = tableWeight(static_cast<short>(item + 1));
        if (w > 0.0f) return -w;
        return static_cast<float>(kFallbackWidth);
    }
    if (item >= 8 && item <= 11) return static_cast<float>(item - 7);
    return static_cast<float>(kFallbackWidth);
}

short PENSTYLE_ItemOfWidth(float width)
{
    if (width <= 0.0f)
        for (short i = 0; i < kWeightEntries; ++i) {
            const float w = tableWeight(static_cast<short>(i + 1));
            if (w > 0.0f && std::fabs(-width - w) < 1e-4f * std::fmax(1.0f, w)) return i;
        }
    if (width == 1.0f || width == 2.0f || width == 3.0f || width == 4.0f) return static_cast<short>(7 + width);
    return 8;
}

PenStyleValues PENSTYLE_InitialValues(unsigned userStyle)
{
    PenStyleValues v;
    if (StyleManager == nullptr) return v;
    const classStyle* source = nullptr;
    if (userStyle != 0) {
        source = StyleManager->GetStyle(static_cast<unsigned char>(StyleManager->Qty_Static() + userStyle));
        if (source != nullptr) v.name = source->name;
    } else {
        source = StyleManager->GetStyle(ENT_State().linePen.GetPenStyle());
    }
    if (source == nullptr) return v;
    v.patternItem = source->pattern;
    v.scale = source->scale;
    v.colourItem = rgbTable != nullptr ? rgbTable->RGBToIndex(source->colour, 0, 0) : 0;
    v.weightItem = PENSTYLE_ItemOfWidth(source->weight);
    return v;
}

bool PENSTYLE_Commit(unsigned userStyle, const PenStyleValues& v)
{
    if (StyleManager == nullptr || v.name.empty()) return false;
    if (v.colourItem < 0 || v.weightItem < 0 || v.patternItem < 0) return false;
    char name[64];
    std::snprintf(name, sizeof name, "%s", v.name.c_str());
    short ok = 0;
    const RGB8 colour = rgbTable != nullptr ? rgbTable->IndexToRGB(v.colourItem, &ok) : RGB8{};
    const float width = PENSTYLE_WidthOfItem(v.weightItem);
    const unsigned char pattern = v.patternItem <= 10 ? static_cast<unsigned char>(v.patternItem) : 8;
    const float scale = v.scaleValid ? static_cast<float>(v.scale) : 1.0f;
    if (userStyle == 0) return StyleManager->AddStyle(name, colour, width, pattern, scale) != 0;
    if (StyleManager->ModifyStyle(static_cast<unsigned char>(userStyle), name, colour, width, pattern, scale) == 0)
        return false;
    // The pens that follow the style take its new values.
    const unsigned char id = static_cast<unsigned char>(StyleManager->Qty_Static() + userStyle);
    if (thelist != nullptr)
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
            if (el->Data()->m_flags.pen.GetPenStyle() == id) el->Data()->m_flags.pen.SetPenStyle(el->Data(), id);
    if (ENT_State().linePen.GetPenStyle() == id) ENT_State().linePen.SetPenStyle(nullptr, id);
    return true;
}

bool DLG_PenStyles(short userStyle)
{
    // The dialog's controls come with the dialog; until then the values it
    // would start with are stored only when they name a style to edit.
    (void)userStyle;
    return false;
}
