// Parts of an outside parts library written as command scripts (".c3d"): a
// line a command, each building or changing one solid or adding one curve to
// a planar profile. A script builds off the document: its solids live in the
// script's own list and only the finished part, scaled from millimetres to
// inches, is inserted, inside one undo command; a script that fails or
// leaves no object or several discards everything it made.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/file_name_spec.h"
#include "base/math/pt3d.h"

class ASurfClass;
class EntData;
class qozList;

// The fields of one line after its keyword: an empty field ends them.
using ScriptFields = std::vector<std::string_view>;

class CMSC3dFile {
public:
    // Runs the script at the path: 1 when it was read to its end, 0 when it
    // cannot be opened (or is too large to be a script).
    short Read(const char* path);
    // Runs the script text itself, line by line (CR, LF or CR LF, a last line
    // without one included, lines of any length): 1.
    short ReadText(std::string_view text);
    // One line: the command it names run when all its fields are present.
    void RunLine(std::string_view line);

    // The n-th field after the keyword as a number (a field without one reads
    // as 0); false when the fields end before it. The point form takes
    // fields n, n + 1 and n + 2.
    static bool GetListVal(const ScriptFields& fields, int n, double& value);
    static bool GetListVal(const ScriptFields& fields, int n, double* xyz);

    short Box(int id, double a, double b, double c);
    short Cylinder(int id, double r, double h);
    short Sphere(int id, double r);
    short Cone(int id, double h, double r1, double r2);
    short Move(int id, const double* from, const double* to);
    // axis 0 X, 1 Y, 2 Z; the angle in radians.
    short RotateByAxis(int id, const double* point, double angle, int axis);
    short Line(const double* p1, const double* p2);
    short Circle(const double* centre, double r);
    short Arc(const double* centre, double r, double a1, double a2);
    short Extrude(int id, double d, double a);
    short Revolve(int id, const double* p1, const double* p2, double a);
    short Subtract(int id1, int id2);
    short Union(int id1, int id2);
    short Intersect(int id1, int id2);
};

// The script's lists: the live objects (each named by its id) and the
// profile curves since the last extrude or revolve. None is in the document.
void InitTest();
// The first object of the script's list named exactly so, or null.
EntData* findId(const char* name);
// One planar surface from the profile curves: 1 with it, 0 for an empty list
// or no region.
short makeProfile(qozList* curves, ASurfClass** out);
// Deletes every profile curve and empties the list.
void cleanupProfileList();
// Finishes the script: with exactly one object left it is named `partName`,
// handed over in `out` (the caller's, in no list) and its id returned; else
// -1 and everything the script made is deleted. The lists end either way.
long CleanUpTest(const char* partName, EntData** out);
// Scales the entity about the origin by 1/25.4 (millimetres to inches).
void ScalePart(EntData* part);
// The number of objects in the script's list (0 outside a script).
long SCRIPT_ObjectCount();

// The part-insert command's work once a file is chosen: the script run, the
// part named after the file (its ".c3d" cut in any case), scaled, and
// inserted as one undo command (string 3654); 1 when a part was inserted,
// 0 with the document as it was.
short EXCH_InsertScriptPart(const FileNameSpec& spec);
