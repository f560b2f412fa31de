// The hook slots whose owners come later: the test of the hook tables lets
// these, and only these, stay empty. Each group names the part of the
// program that fills them; a slot filled since fails the test until it
// leaves this list.
#pragma once

#include <string>
#include <vector>

inline const std::vector<std::string>& APP_LaterOwnerSlots()
{
    static const std::vector<std::string> slots = {
        // Test seams: empty in the program.
        "FileDialogHooks::onShown",
        "RenFileDialogHooks::onShown",
        "TextureCheckHooks::answer",
        "ShaderStorageHooks::note",
        "PdfWriterHooks::alert",
        "EquationDialogHooks::showLoopReport",
        "SpeechHooks::samples",
        // The spoken length and radius questions: the context menu's
        // selection routine.
        "SpeechHooks::selectedLength",
        "SpeechHooks::selectedRadius",
        // Dialog frame menus
        "DialogUiHooks::checkCollapse",
        "DialogUiHooks::collapseMenu",
        "DialogUiHooks::dumpMenu",
        // Dimensions
        "VarDimensionHooks::dimensionValue",
        "VarDimensionHooks::displayedText",
        // Drawing formats
        // Drawing views and sheets
        // Entity commands and clipboard
        "PlatformHooks::linePatternDrawList",
        "PlatformHooks::linePatternSelect",
        "PlatformHooks::scrapHasPicture",
        "PlatformHooks::textFromScrap",
        "PlatformHooks::textToScrap",
        // Keyboard shortcuts and strokes
        // The file filters' BMP reader, which the pictures reach upwards.
        "PictHooks::readBmp",
        // Polygons and splines tools
        // Rendering
        // Shaded display and analysis
        "EntHooks::thinLines",
        // Sketches, constraints and equations
        "DimensionHooks::equationOf",
        // Empty on purpose: dragging under constraints is not built, and an
        // empty slot lets the ordinary drag run.
        "ModifyToolHooks::constraintDrag",
        // Solids and assemblies
        // Surfaces and meshes
        // Solids, surfaces, instances, history copies, sketches, symbols, render materials: the context menus' services
        // Text and dimension kinds: their data for the eye dropper and the context menus
        // The light entities
        // The platform default (its own plain box)
        "PlatformDrawHooks::dragBoxWindow",
    };
    return slots;
}
