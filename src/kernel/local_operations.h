// Inside the kernel bridge: what the local face operations, the shells and
// the face arrays share (a feature's recorded faces found on a body, the
// hand-over of an OCCT result with its ids). Included by src/kernel only.
#pragma once

#include <BRepBuilderAPI_MakeShape.hxx>
#include <BRepOffset_MakeOffset.hxx>
#include <BRepTools_History.hxx>
#include <TopoDS_Face.hxx>

#include <vector>

#include "kernel/occt_body.h"

// Each operation takes at most this many faces of a feature's records.
constexpr int kLocalOpMaxFaces = 200;

// A recorded face found on a body: the record and the face in model space.
struct KernelRecordedFace {
    KernelFaceRecord record;
    FACE* handle = nullptr;
    TopoDS_Face face;
};

// The feature's face records (false when it has no list).
bool KERNEL_FaceRecords(EntData* feature, std::vector<KernelFaceRecord>* records);
// The records whose face is on the body, in list order, at most `limit`.
std::vector<KernelRecordedFace> KERNEL_RecordedFaces(BODY* body, const std::vector<KernelFaceRecord>& records,
                                                     int limit = kLocalOpMaxFaces);
// The body's shape becomes an operation's result, carrying its ids by the
// history. Call inside the bracket.
void KERNEL_TakeResult(BODY* body, const TopoDS_Shape& result, const Handle(BRepTools_History) & history);
void KERNEL_TakeResult(BODY* body, const TopoDS_Shape& result, BRepBuilderAPI_MakeShape& maker);
// The history of an offset of `input`: the offset of a face (which the
// offset counts as generated) is its face's image, as the faces it merely
// trimmed are.
Handle(BRepTools_History) KERNEL_OffsetHistory(const TopoDS_Shape& input, BRepOffset_MakeOffset& offset);
// The first solid of a shape (the shape itself when it holds several or
// none); an offset or a defeaturing hands back a solid inside a compound.
TopoDS_Shape KERNEL_SolidOf(const TopoDS_Shape& shape);
// A sheet thickened into a solid on the side its faces look to (a
// negative thickness: the other side), or on both sides by the thickness;
// `history` (may be null) gets the faces' images. Call inside the bracket.
TopoDS_Shape KERNEL_ThickenSheet(const TopoDS_Shape& sheet, double thickness, bool bothSides,
                                 Handle(BRepTools_History)* history);
