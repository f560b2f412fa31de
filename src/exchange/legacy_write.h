// The legacy drawing writer: the document (or its selection) as a legacy
// drawing file, every entity as records of the nearest kinds the format
// holds, or, in draft mode, a flat drawing of what the current drawing view
// shows. Writing never changes the document it writes.
#pragma once

#include <functional>
#include <vector>

class EntData;
class qozFileFilterC;
class qozList;
class FACE;
struct FileNameSpec;
struct io_buf;
struct vspline;

// What the write now running writes.
struct SarnixWriteState {
    // 3 only the selected entities, any other value everything.
    short fileOption = 2;
    // 1 a flat drawing of the current drawing view.
    short draft = 0;
    // Above 0 while the members of a group are counted or written.
    long partOfGroup = 0;
};
SarnixWriteState& SARNIX_WriteState();

// Writes the current document as a legacy drawing; `filter` is not used.
// 1 when the file was written whole, 0 when it could not be opened or
// written (the callers write through a temporary file, so the old file
// stays).
short SARNIX_Write(const FileNameSpec& spec, short option, qozFileFilterC* filter, short draft);

// Whether the entity is written under the option (3 the selection).
short sr_WriteThisEntity(EntData* ent, short option);
// The top-level records that sr_ObjWrite writes for the entity now: 0 for
// one that fails the acceptance test.
long sr_ObjCount(EntData* ent);
// Writes the entity's records; `force` 1 skips the acceptance test (the
// curves inside a volume).
void sr_ObjWrite(EntData* ent, io_buf* buf, short force);
// The top-level records that `write` makes, counted in a buffer of its own
// that nothing reaches.
long SARNIX_RecordsOf(io_buf* like, const std::function<void(io_buf*)>& write);

// Writes the curves of the list as records in the current drawing view's
// coordinates with the owner's layer and pen, then deletes them.
void draftCurveWrite(qozList* curves, EntData* owner, io_buf* buf);
// Projects the curves onto the current drawing view's plane and writes the
// projections as draftCurveWrite does; a curve without a projection is left
// out. The curves themselves stay.
void draftCurveList(qozList* curves, EntData* owner, io_buf* buf);
// Writes a line record from `from` to `to` with the entity's header.
void SARNIX_WriteLine(EntData* ent, const double* from, const double* to, io_buf* buf);

// The spline record of a curve; 1 when written, 0 when it has no B-spline
// form and none can be fitted (nothing is written then).
int splineWrite(EntData* curve, io_buf* buf);
// An elliptical arc the ellipse record cannot hold, as a fitted spline; 0
// when the fit fails (nothing written).
int SARNIX_WriteEllipseAsSpline(EntData* ellipse, io_buf* buf);
// The volume record of a solid or free-form surface.
void volumeWrite(EntData* owner, io_buf* buf);
// One NURBS surface record for a face, with the owner's header.
void nurbSurfWrite(EntData* owner, FACE* face, io_buf* buf);

// The spline record pair of a B-spline: `bezier` receives the piecewise
// Bezier form with the B-spline form as its continuation. Control points
// are Euclidean with separate weights (empty when not rational); the record
// holds them multiplied by their weights. Knots in the full form
// (count + degree + 1 of them). False when the data do not describe a
// curve the record can hold (order above 17, too few knots or points).
bool SARNIX_SplineRecords(int degree, bool rational, const std::vector<double>& x, const std::vector<double>& y,
                          const std::vector<double>& z, const std::vector<double>& weights,
                          const std::vector<double>& knots, vspline* bezier);
