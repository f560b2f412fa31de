// The shipped English master is positional: line N is string N, and most of
// its six thousand lines are the same empty placeholder. A merge or an edit
// that inserts a line instead of replacing one shifts every text after it
// onto the wrong number without any other test noticing. These entries, one
// or two from each block the program names by number, pin the blocks down.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> masterLines()
{
    std::ifstream in(KESTRO_STRINGS_MASTER, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

struct Entry {
    unsigned id;
    const char* text;
};

constexpr Entry kPinned[] = {
    {4, "Kernel data"},
    {128, "OK"},
    {129, "Cancel"},
    {399, "Interpolated Curve"},
    {546, "Black"},
    {550, "Blue"},
    {598, "Open or create a drawing first: no drawing window is active."},
    {604, " [Read Only]"},
    {771, "DWG Layers"},
    {781, "DXF Version"},
    {3203, "AC1015 (2000)"},
    {3206, "DWG Units"},
    {605, "Untitled"},
    {607, "Trackball"},
    {696, "Nothing is selected."},
    {745, "Unassigned"},
    {813, "Open File"},
    {848, "Custom"},
    {853, "The work plane record of this document is damaged."},
    {873, "Scale"},
    {914, "Group"},
    {918, "Unlock: pick the objects to unlock"},
    {924, "Reading the links..."},
    {1742, "Design Explorer"},
    {2112, "Layer"},
    {2379, "No"},
    {2380, "Yes"},
    {2539, "View Properties"},
    {2727, "Line Pattern"},
    {3001, "Work Layer"},
    {3112, "Ungroup"},
    {3176, "Kestro Help Center"},
    {3431, "Line Pattern of Selection"},
    {3466, "New Layer"},
    {3609, "Object"},
    {3612, "Surface"},
    {3643, "Marker"},
    {3864, "Clip Plane"},
    {4117, "ANSI"},
    {4124, "Stacked Fraction"},
    {4152, "Solid"},
    {4155, "Hidden"},
    {4385, "Progress"},
    {4474, "https://www.kestro.org/help"},
    {4621, "Horizontal"},
    {4626, "Collapse Left"},
    {4666, "\"Work Plane \""},
    {4696, "Attribute"},
    {4776, "No Style"},
    {4781, "Thin Black"},
    {4789, "Magenta Dotted"},
    {5098, "Focal length:"},
    {5101, "Fraction"},
    {5185, "Writing the dialog layout..."},
    {5577, "A file of the folder could not be copied."},
    {5742, "Rename..."},
    {5750, "AC1018 (2004)"},
    {5751, "AC1021 (2007)"},
    {5800, "Default Style"},
    {5882, "Document icon"},
    {5980, "Look in:"},
    {5991, "All files"},
    {6054, "Default"},
    {6100, "The journal %s stopped at line %ld: %s."},
    {6110, "Silhouette Line"},
};

}  // namespace

TEST(StringsMaster, TextsTheProgramNamesByNumberSitOnTheirLines)
{
    const std::vector<std::string> lines = masterLines();
    ASSERT_GE(lines.size(), 6110u);
    for (const Entry& e : kPinned)
        EXPECT_EQ(lines[e.id - 1], e.text) << "string " << e.id;
}
