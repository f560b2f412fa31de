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
