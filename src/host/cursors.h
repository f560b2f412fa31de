// Cursor pictures: 16 x 16 black-and-white images with a mask and a hot
// spot, as the program's cursor files hold them (resources/cursors/), shown
// by the screen through SDL.
//
// A cursor file is text. Lines starting with ";" are comments. "cursor N"
// gives its resource number, "hotspot X Y" the point of the picture that
// the pointer's position is (0 to 15 each, from the top left), and 16 rows
// of 16 characters the picture: "X" black, "o" white, "." transparent and
// "~" the inverse of what lies under it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/geometry.h"

namespace host {

struct CursorPicture {
    uint16_t image[16] = {}; // one row each, the high bit leftmost; 1 black
    uint16_t mask[16] = {};  // 1 where the picture is drawn (image 0 there: white)
    Point hotSpot;
    bool empty() const;
    bool operator==(const CursorPicture& other) const;
};

// Reads one cursor file's text; false with the reason (and the line) in error.
bool parseCursorFile(const std::string& text, int& number, CursorPicture& out, std::string& error);
// Every "*.cur" file of a folder, by number, in the order of their names; a
// file that cannot be read is logged and left out.
std::vector<std::pair<int, CursorPicture>> readCursorFolder(const std::string& folder);

} // namespace host
