// The constraint module's drawing colours and the constraint layer switch.
#include "sketch/constraint_colours.h"

namespace {

struct ConstraintColours {
    RGB8 colours[4] = {{200, 200, 0}, {0, 0, 255}, {0, 255, 0}, {125, 125, 125}};
    short show = 0;
};

ConstraintColours& state()
{
    static ConstraintColours colours;
    return colours;
}

bool validKind(short kind) { return kind >= kConstrOverDefined && kind <= kConstrFixed; }

}  // namespace

RGB8 DCM_GetColor(short kind) { return validKind(kind) ? state().colours[kind - 1] : RGB8{}; }

void DCM_SetColor(short kind, const RGB8& colour)
{
    if (validKind(kind)) state().colours[kind - 1] = colour;
}

short DCM_ShowConstraints() { return state().show; }

void DCM_ShowConstraints(short show) { state().show = show != 0 ? 1 : 0; }

void DCM_ResetColours() { state() = ConstraintColours{}; }
