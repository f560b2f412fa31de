// Commands that give the selected entities properties of the current pen.
#pragma once

// Pen fields of ENTLIST_ChangeField.
enum EntPenField : short {
    ENT_FIELD_COLOUR = 0,
    ENT_FIELD_FILL_PATTERN = 1,
    ENT_FIELD_LINE = 2,
    ENT_FIELD_FILL_COLOUR = 3,
    ENT_FIELD_ARROWS = 4,
};

// Switches of the line field: which[0] the line pattern, which[1] the line
// width, which[2] the pattern scale.
inline constexpr short ENT_LINE_SWITCHES = 3;

#include <vector>

#include "entities/core/pen.h"

class EntData;

// What the property commands ask of the polygon entities above this folder:
// turning the selected closed curves into fill polygons (selected in their
// place), the current fill pattern, and a polygon's fill pattern and fill
// colour (true when it changed). Empty slots: no polygons, pattern 0.
struct PropertyHooks {
    void (*buildFillPolygons)() = nullptr;
    unsigned char (*currentFillPattern)() = nullptr;
    bool (*setFillPattern)(EntData* polygon, unsigned char pattern) = nullptr;
    bool (*setFillColour)(EntData* polygon, const RGB8& colour) = nullptr;
};
PropertyHooks& PROPERTY_Hooks();

// Whether the selection commands act on the entity: shown (it passes
// CheckFlags) and selected.
bool ENTLIST_SelectedShown(const EntData* entity);
// Those entities of the document, in list order.
std::vector<EntData*> ENTLIST_SelectedShownEntities();

// Gives the selected shown entities of the document one field of the
// current pen, as one undo command: each is erased, recorded, changed and
// drawn again. Returns the number changed; 0 when nothing is selected.
short ENTLIST_ChangeField(short field, const short* which);

// Moves the selected entities to an existing layer through their
// ChangeLayer (a group takes its members along), as one undo command; an
// invisible layer deselects them. Returns the number moved; 0 without a
// document or for a layer that does not exist.
short ENTLIST_ChangeLayerOfSelected(unsigned short layer);
// The Edit menu's Change Layer: asks for a layer (proposing the default
// layer of new objects) and moves the selection there. Nothing happens
// without a selection or while a symbol is edited. The number moved.
short ENTLIST_ChangeLayer();
// The same question for the given objects (the explorer's and the context
// menus' layer choice): on OK each takes the layer id itself, members of a
// group staying where they are, as one undo command. The number moved.
short ENTLIST_ChangeLayer(const std::vector<EntData*>& ents);

// The drawing order of the selection.
enum EntArrange : short {
    ENT_ARRANGE_FORWARD = 1,  // the first selected one step to the front
    ENT_ARRANGE_FRONT = 2,    // every selected to the tail, in order
    ENT_ARRANGE_BACKWARD = 3, // the first selected one step to the back
    ENT_ARRANGE_BACK = 4,     // every selected to the head, in reverse order
};
// Changes the drawing order of the selection as one undo command and marks
// the document changed; with nothing selected, shows the instruction only.
// Returns the number of entities moved.
short ENTLIST_Move(short how);
