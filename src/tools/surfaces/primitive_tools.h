// The surface primitive tools: a sphere, a block, a cylinder and a pyramid
// from two picked points, each a closed set of history surfaces. The block,
// cylinder and pyramid borrow the edge curves of a temporary solid of the
// same shape (which never enters the document), copy them into the
// document, span them with cover and skin surfaces and group linked
// instances of the surfaces under one name; the sphere is a revolved half
// circle. Typed QuickBar values rebuild the last object.
#pragma once

#include "base/math/pt3d.h"

class EntData;

// The tools: each runs until another tool is chosen or a point request ends
// without a point.
void sphereuio_Create();
void Surf_SPHEREUIO_uio();
void Surf_BLOCKUIO_uio();
void Surf_CYLINDERUIO_uio();
void Surf_PYRAMIDUIO_uio();

// One object and its undo command; the object the QuickBar then edits (the
// revolve surface or the group), null when nothing was made.
EntData* twoPtSphere(const Pt3D& centre, const Pt3D& point);
EntData* twoPtBlock(const Pt3D& p0, const Pt3D& p1, double length, double width);
EntData* twoPtCyl(const Pt3D& p0, const Pt3D& p1, double radius);
EntData* twoPtPyramid(const Pt3D& base, const Pt3D& apex);

// The QuickBar callbacks: typed values replace the last object. (The solid
// primitive tools' callbacks carry the same names without the prefix.)
void Surf_sphereuio_QBCreate2PtSphere(char (*fields)[255], const unsigned char* types, unsigned char lastEdited, short takeOnly);
void Surf_blockuio_QBCreate2PtBlock(char (*fields)[255], const unsigned char* types, unsigned char lastEdited, short takeOnly);
void Surf_cylinderuio_QBCreate2PtCylinder(char (*fields)[255], const unsigned char* types, unsigned char lastEdited,
                                     short takeOnly);
void Surf_pyramiduio_QBCreate2PtPyramid(char (*fields)[255], const unsigned char* types, unsigned char lastEdited,
                                   short takeOnly);

// Forgets the last object (a new document, a test's start).
void SURFPRIM_ForgetLastObject();
