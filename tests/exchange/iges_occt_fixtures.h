// OCCT's side of the IGES orientation tests, kept in a file of its own so
// that the tests need no OCCT header: a drilled block as OCCT's bare IGES
// writer puts it in a file, and what OCCT's bare reader finds in a file.
#pragma once

#include <string>

namespace iges_occt {

// Writes a 4 x 3 x 2 block drilled through along z by a hole of radius
// 0.5, in inches, as OCCT's bare writer does: as MSBO solids (`msbo`) or as
// trimmed surfaces; with `millimetres` the same numbers are millimetres, a
// part a sixth of an inch long written in inches. Its volume in cubic
// inches, or -1 when it was not written.
double writeDrilledBlock(const std::string& path, bool msbo, bool millimetres = false);

struct BareRead {
    bool read = false;
    int solids = 0;
    bool valid = true;           // every solid passes OCCT's check
    bool closed = true;          // every shell of every solid is closed
    double signedVolume = 0;     // negative for a solid that faces inwards
};
// The solids OCCT's IGESControl_Reader finds in the file, in inches.
BareRead bareRead(const std::string& path);

}  // namespace iges_occt
