// The local face tools (items 0 to 5 of the face-options palette): draft,
// match, move, offset, remove and replace faces of a solid.
#pragma once

// Each loops until a new tool is chosen; for now the not-implemented prompt.
void SolidTaperUIO();
void SolidMoveFaceUIO();
// The match, offset, remove and replace loops of the face-options tool.
void SolidMatchFaceLoop();
void SolidOffsetFaceLoop();
void SolidRemoveFaceLoop();
void SolidReplaceFaceLoop();
