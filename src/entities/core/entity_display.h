// The colour, width and markers that entity drawing sets for a drawing mode.
// Modes: 0 erase, 1 normal (10 when selected), 2 and -2 exclusive-or, 4 like
// 0, 5 erase by invalidation, 10 selected, 20 draw even in shaded modes.
#pragma once

#include "entities/core/pen.h"

class EntData;

void ENTU_SetColor(EntData* entity, short mode, const RGB8* rgb);
void ENTU_SetLineWidth(EntData* entity, short mode);
double ENTU_AdjustAuxViewWidth(EntData* entity, double width);
void ENTU_DrawSelectMarkers(EntData* entity, short mode);
void UpdateDirectionOfChildLightSources(EntData* entity);

// While one lives on a thread, the extents that thread computes
// (EntData::CalcExtents) note a new model box here instead of setting
// globals->extentsChanged, which the other threads of the same walk may be
// writing too: the walk's caller sets the flag once for all afterwards. An
// inner one does nothing.
class ENT_ExtentsAside {
public:
    ENT_ExtentsAside();
    ~ENT_ExtentsAside();
    ENT_ExtentsAside(const ENT_ExtentsAside&) = delete;
    ENT_ExtentsAside& operator=(const ENT_ExtentsAside&) = delete;
    // Whether a model box was made on this thread while it lived.
    bool Changed() const { return m_changed; }

private:
    friend class EntData;
    bool m_outer = false;
    bool m_changed = false;
};
