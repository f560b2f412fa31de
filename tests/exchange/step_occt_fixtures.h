// OCCT's side of the STEP tests, kept in a file of its own so that the tests
// need no OCCT header: what OCCT's bare reader finds in a file, the fixtures
// a supplier's program would write (by OCCT's bare writer, in inches), and
// the header of a file.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace step_occt {

struct BareRead {
    int solids = 0, faces = 0, edges = 0, vertices = 0;
    double volume = 0;
    bool read = false;
};
// The solids (with their faces and volume), the free edges and the free
// vertices OCCT's STEPControl_Reader finds in the file, in inches.
BareRead bareRead(const std::string& path);
// The same as OCCT's IGESControl_Reader finds them in an IGES file.
BareRead bareReadIges(const std::string& path);

enum class Fixture { HolePlate, FilletedCube, HundredSolids };
// Writes the fixture to the path: a 46 x 46 x 2 plate drilled by 22 x 22
// holes, a 10-unit cube with its 12 edges rounded at 1, or 50 boxes and 50
// cylinders in one compound. Its volume, or -1 when it was not written.
double writeFixture(Fixture fixture, const std::string& path);

// Writes a 1 x 2 x 3 box whose only colour is that of its third face, given
// as a surface colour the way a supplier's program colours single faces.
// False when it was not written.
bool writeBoxWithOneColouredFace(const std::string& path, double red, double green, double blue);

// A root of a file as OCCT's own reader with colours takes it: its solids
// (and those of them with a style of their own or of the root), free edges
// and free vertices, and the distinct colours (0-255 a component) its style
// settings give it or its parts.
struct ColouredRoot {
    int solids = 0, colouredSolids = 0, edges = 0, vertices = 0;
    std::vector<std::array<int, 3>> colours;
};
struct ColouredRoots {
    bool read = false;
    // The file's products (an assembly is one, and one for each part).
    int products = 0;
    std::vector<ColouredRoot> roots;
};
ColouredRoots colouredRoots(const std::string& path);

struct Header {
    // The first of the file's schemas, and all of them.
    std::vector<std::string> schemas;
    std::string schema, name, author, organisation, originatingSystem, authorisation, preprocessor, description,
        implementationLevel;
    bool read = false;
};
Header readHeader(const std::string& path);

}  // namespace step_occt
