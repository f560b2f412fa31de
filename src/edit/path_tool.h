// Copy along a path: item 4 of the transform palette. Copies of the
// selection are placed at equal arc-length steps along a picked curve,
// each turned so that a direction picked on the selection follows the
// curve's tangent; the number of copies sits in the QuickBar, and a count
// typed right after a copy makes that copy again with the new count.
#pragma once

#include <cstdint>

class CurveClass;
class qozList;
struct Pt3D;

// The tool function, called by the transform tool.
void xform_path();
// Copies the entities of `entities` (the path itself excepted) `count`
// times along the path, the first at its start and, for a count above 1,
// the last at its end: `origin` goes onto the path and `direction` onto
// its tangent. The copies become the selection.
void DoCopyAlongPath(qozList& entities, short count, CurveClass& path, Pt3D& origin, Pt3D& direction);
// The QuickBar callback of the count: a number above 0, its whole part.
void QBPath(char (*fields)[255], const unsigned char* fieldTypes, unsigned char count, short queryOnly);

// The path of the last copy, while it is still a live curve of the
// document it was picked in (null once that document changed, closed, or
// an undo took the curve away).
CurveClass* PATH_LastPath();
// Remembers `path` as the last path (null forgets it).
void PATH_SetLastPath(CurveClass* path);
