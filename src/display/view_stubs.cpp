// Temporary bodies, replaced as the modules land.
#include "display/view.h"

// Gives the view class and its helper functions bodies that do no work and return a fixed value or
// echo an argument. Nothing is read from or written to a stream, looking up a view by id finds
// none, and VIEW_Create hands back the kind it was given.
short ViewData::Write(FileStream, char) const { return 0; }
short ViewData::Read(FileStream, char) { return 0; }
short ViewClass::WriteOther(FileStream, char, short) { return ENT_IO_DONE; }
short ViewClass::ReadOther(FileStream, char) { return ENT_IO_SKIPPED; }
ViewClass* ViewClass::FocalLength(double) { return this; }
Matrix4 ViewClass::GetMatrix(short) { return Matrix4(); }
void ViewClass::SetFieldOfView(double) {}
void ViewClass::Page() {}
void VIEW_GetEyePtAndLimits(ViewClass*, Pt3D&, Pt3D&, double&, double&, double, short) {}
short VIEW_WriteViews(FileStream, char) { return 0; }
short VIEW_ReadViews(FileStream, char, short) { return 0; }
short VIEW_Create(short kind) { return kind; }
ViewClass* VIEW_IdToClass(short) { return nullptr; }
void VIEW_SetSelectDepth(EntData*, short) {}
void VIEW_SetAuxViewWorkPlane() {}
short menu_action(unsigned, unsigned) { return 1; }
void VIEW_InstallHooks() {}
