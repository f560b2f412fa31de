// The drop-down option menus of the prompt line: short menus of tool options
// (extrusion, duplicate kinds, holes, planes, ...), each known by its id and
// built on demand. Item values are the items' positions from 1, a separator
// taking a position too; value 0 means nothing is chosen. The labels come
// from the strings file.
#pragma once

class qozPopupMenu;

// Builds the option menu |id|. With `value`: a positive id shows the menu at
// the screen point (x, y) over the prompt window and stores the chosen value
// (0 when dismissed); a zero or negative id shows nothing and keeps *value.
// Then `text` gets the label at position *value (at most textLength - 1
// characters, always terminated; empty when there is no such item). Without
// `value` the menu is only built and dropped.
void POPUPMENU_Popup(int id, short x, short y, unsigned int* value, char* text, unsigned int textLength);

// The builders of the menus that are not filled inline; each appends its
// menu's items and does nothing for a null menu.
void buildmenu_Plane(qozPopupMenu* menu);
void buildmenu_ViewScale(qozPopupMenu* menu);
void buildmenu_WingOrientation(qozPopupMenu* menu);
void buildmenu_AxisOptions(qozPopupMenu* menu);
void buildmenu_ScaleOptions(qozPopupMenu* menu);
void buildmenu_MeshOptions(qozPopupMenu* menu);
void buildmenu_HoleOptions(qozPopupMenu* menu);
void buildmenu_ProtrusionOptions(qozPopupMenu* menu);
void buildmenu_PolygonOptions(qozPopupMenu* menu);
void buildmenu_FaceOptions(qozPopupMenu* menu);
void buildmenu_DeformSurface(qozPopupMenu* menu);
void buildmenu_HoleDirOptions(qozPopupMenu* menu);
void buildmenu_ProjectCurve(qozPopupMenu* menu);
void buildmenu_ConstFilletOptions(qozPopupMenu* menu);
void buildmenu_VariableFilletOptions(qozPopupMenu* menu);
void buildmenu_Shave(qozPopupMenu* menu);
void buildmenu_ConstChamferOptions(qozPopupMenu* menu);
void buildmenu_VariableChamferOptions(qozPopupMenu* menu);
void buildmenu_Cover(qozPopupMenu* menu);
void buildmenu_ExtrudeOptions(qozPopupMenu* menu);
void buildmenu_SketchOptions(qozPopupMenu* menu);
void buildmenu_SweepStyleOptions(qozPopupMenu* menu);
void buildmenu_KnotOptions(qozPopupMenu* menu);
void buildmenu_SweepTerminateOptions(qozPopupMenu* menu);
void buildmenu_ProjectImprintTerminateOptions(qozPopupMenu* menu);
void buildmenu_RibOptions(qozPopupMenu* menu);
void buildmenu_MoveObjectPart(qozPopupMenu* menu);
void buildmenu_RotateType(qozPopupMenu* menu);
void buildmenu_LArrayType(qozPopupMenu* menu);
void buildmenu_PolarDuplicateType(qozPopupMenu* menu);
void buildmenu_CylinDuplicateType(qozPopupMenu* menu);
void buildmenu_TwistOptions(qozPopupMenu* menu);
void buildmenu_StretchOptions(qozPopupMenu* menu);
void buildmenu_HoleUpperOptions(qozPopupMenu* menu);
void buildmenu_HoleDirLoc(qozPopupMenu* menu);
void buildmenu_HoleThruOffsetOptions(qozPopupMenu* menu);
