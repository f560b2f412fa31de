// Default preview settings: the camera by preview shape, then the category
// groups, one table of rows.
#include "render/preview_defaults.h"

#include <cctype>
#include <cstring>

#include "base/international_strings.h"

namespace {

// The name of the preview shape that gets the close-up camera.
constexpr unsigned kCloseUpShape = 5261;

// One default setting for one category group. GenDefaultPrevSettings runs through the table from
// top to bottom and compares group with the first three letters of the category in capitals, so a
// group has to be written as exactly three capital letters to be found. The strings are literals,
// and SetParameter receives its own std::string copies of them.
struct Row {
    const char* group;
    const char* section;
    const char* key;
    const char* value;
    bool replace;
};

// Each group's parameters in the order they are added. "r" rows replace what
// is there; the others never override an existing entry.
constexpr bool r = true;
// With n a row only fills a gap. If the set already holds "ShowFloor" as "FALSE", the "GLA" row
// with "TRUE" is turned down with -1 and "FALSE" stays.
constexpr bool n = false;
// clang-format off
constexpr Row kGroups[] = {
    {"GLA", "Preview", "CameraEyePt", "10.0,10.0,2.9", r},
    {"GLA", "Preview", "CameraRefPt", "0.0,0.0,0.43", r},
    {"GLA", "Preview", "CameraUpPt", "", r},
    {"GLA", "Preview", "DoubleSided", "TRUE", n},
    {"GLA", "Preview", "ShowFloor", "TRUE", n},
    {"GLA", "Preview", "FloorKXMFile", "PatternsGrid.kxm", n},
    {"GLA", "Preview", "RenderRaytrace", "TRUE", n},
    {"GLA", "Preview", "RenderFeatFollow", "TRUE", n},
    {"GLA", "FloorColor", "grid colour", "0,0,0", n},
    {"GLA", "FloorColor", "scale", "0.6", n},
    {"GLA", "FloorColor", "grid size", "0.15", n},
    {"GLA", "PreviewReflectance", "ambient factor", "", n},
    {"GLA", "PreviewReflectance", "diffuse factor", "", n},
    {"GLA", "PreviewReflectance", "specular factor", "", n},
    {"GLA", "PreviewReflectance", "mirror factor", "", n},
    {"GLA", "PreviewReflectance", "roughness", "", n},
    {"GLA", "PreviewColor", "colour", "", n},

    {"PLA", "Preview", "ShowFloor", "TRUE", n},
    {"PLA", "Preview", "FloorKXMFile", "PatternsGrid.kxm", n},
    {"PLA", "Preview", "RenderRaytrace", "TRUE", n},
    {"PLA", "PreviewDisplacement", "amplitude", "0.1", n},
    {"PLA", "PreviewDisplacement", "scale", "4.0", n},
    {"PLA", "FloorColor", "grid colour", "0,0,255", n},
    {"PLA", "FloorColor", "scale", "0.7", n},
    {"PLA", "FloorColor", "grid size", "0.1", n},

    {"WAL", "PreviewLights", "Prev01", "Preview Light 1", n},
    {"WAL", "Prev01", "Type", "ambient", n},
    {"WAL", "Prev01", "intensity", "1.0", n},
    {"WAL", "Prev01", "colour", "1.0,1.0,1.0", n},
    {"WAL", "PreviewTextureSpace", "scale", "2.0", n},

    {"TIL", "PreviewLights", "Prev01", "Preview Light 1", n},
    {"TIL", "Prev01", "Type", "ambient", n},
    {"TIL", "Prev01", "intensity", "1.0", n},
    {"TIL", "Prev01", "colour", "1.0,1.0,1.0", n},

    {"FLO", "PreviewLights", "Prev01", "Preview Light 1", n},
    {"FLO", "Prev01", "Type", "ambient", n},
    {"FLO", "Prev01", "intensity", "1.0", n},
    {"FLO", "Prev01", "colour", "1.0,1.0,1.0", n},
    {"FLO", "PreviewTextureSpace", "scale", "", n},

    {"ROO", "Preview", "RenderRaytrace", "TRUE", n},
    {"ROO", "Preview", "RenderFeatFollow", "TRUE", n},
    {"ROO", "PreviewReflectance", "", "", n},
    {"ROO", "PreviewColor", "", "", n},
    {"ROO", "PreviewTransparency", "", "", n},
    {"ROO", "PreviewDisplacement", "", "", n},
    {"ROO", "PreviewTextureSpace", "", "", n},

    {"WOO", "PreviewLights", "Prev01", "Preview Light 1", n},
    {"WOO", "Prev01", "Type", "ambient", n},
    {"WOO", "Prev01", "intensity", "1.0", n},
    {"WOO", "Prev01", "colour", "1.0,1.0,1.0", n},

    {"STO", "PreviewLights", "Amb01", "Ambient Light 1", n},
    {"STO", "Amb01", "Type", "ambient", n},
    {"STO", "Amb01", "intensity", "1.0", n},
    {"STO", "Amb01", "colour", "1.0,1.0,1.0", n},
    {"STO", "PreviewTextureSpace", "scale", "1.5", n},

    {"MAS", "Preview", "RenderRaytrace", "TRUE", n},
    {"MAS", "Preview", "RenderFeatFollow", "TRUE", n},
    {"MAS", "PreviewLights", "Prev01", "Preview Light 1", n},
    {"MAS", "PreviewLights", "Prev02", "Preview Light 2", n},
    {"MAS", "Prev01", "Type", "ambient", n},
    {"MAS", "Prev01", "intensity", "0.5", n},
    {"MAS", "Prev01", "colour", "1.0,1.0,1.0", n},
    {"MAS", "Prev02", "Type", "distant", n},
    {"MAS", "Prev02", "intensity", "0.6", n},
    {"MAS", "Prev02", "colour", "1.0,1.0,1.0", n},
    {"MAS", "Prev02", "location", "9.0,4.5,9.0", n},
    {"MAS", "Prev02", "to", "0.5,0.5,0.0", n},
    {"MAS", "Prev02", "shadows", "TRUE", n},

    {"MIS", "Preview", "RenderRaytrace", "TRUE", n},

    {"NAT", "PreviewReflectance", "", "", n},
    {"NAT", "PreviewColor", "", "", n},
    {"NAT", "PreviewTransparency", "", "", n},
    {"NAT", "PreviewDisplacement", "", "", n},
    {"NAT", "PreviewTextureSpace", "", "", n},

    {"PAT", "Preview", "", "", n},
    {"PAT", "PreviewReflectance", "", "", n},
    {"PAT", "PreviewColor", "", "", n},
    {"PAT", "PreviewTransparency", "", "", n},
    {"PAT", "PreviewDisplacement", "", "", n},
    {"PAT", "PreviewTextureSpace", "", "", n},

    {"MET", "Preview", "CameraEyePt", "10.0,10.0,2.9", r},
    {"MET", "Preview", "CameraRefPt", "0.0,0.0,0.43", r},
    {"MET", "Preview", "CameraUpPt", "", r},
    {"MET", "Preview", "ShowFloor", "TRUE", n},
    {"MET", "Preview", "FloorKXMFile", "PatternsGrid.kxm", n},
    {"MET", "Preview", "RenderRaytrace", "TRUE", n},
    {"MET", "Preview", "RenderFeatFollow", "TRUE", n},
    {"MET", "FloorColor", "grid colour", "0,0,0", n},
    {"MET", "FloorColor", "scale", "0.7", n},
    {"MET", "FloorColor", "background colour", "128,128,128", n},
    {"MET", "FloorColor", "grid size", "0.2", n},
    {"MET", "PreviewReflectance", "mirror factor", "0.8", n},
    {"MET", "PreviewReflectance", "roughness", "0.01", n},
    {"MET", "PreviewBackground", "Type", "graduated", n},
    {"MET", "PreviewBackground", "bottom colour", "222,222,222", n},
    {"MET", "PreviewBackground", "top colour", "222/1.5,222/1.5,222/1.5", n},
    {"MET", "PreviewLights", "Prev01", "Preview Light 1", n},
    {"MET", "PreviewLights", "Prev02", "Preview Light 2", n},
    {"MET", "Prev01", "Type", "ambient", n},
    {"MET", "Prev01", "intensity", "0.3", n},
    {"MET", "Prev01", "colour", "1.0,1.0,1.0", n},
    {"MET", "Prev02", "Type", "distant", n},
    {"MET", "Prev02", "intensity", "1.7", n},
    {"MET", "Prev02", "colour", "1.0,1.0,1.0", n},
    {"MET", "Prev02", "location", "0.0,4.5,9.0", n},
    {"MET", "Prev02", "to", "0.0,0.0,0.43", n},
    {"MET", "Prev02", "shadows", "TRUE", n},

    {"WOV", "PreviewLights", "Prev01", "Preview Light 1", n},
    {"WOV", "Prev01", "Type", "ambient", n},
    {"WOV", "Prev01", "intensity", "1.0", n},
    {"WOV", "Prev01", "colour", "1.0,1.0,1.0", n},
};
// clang-format on

std::string closeUpShape()
{
    // Without the string table the result is an empty string, and that is what the shape is then
    // compared with.
    if (SS == nullptr) return {};
    // The text is copied into a string of its own before the entry is released, so the returned
    // value does not depend on the table's entry.
    std::string text = SS->Str(kCloseUpShape);
    SS->Release(kCloseUpShape);
    return text;
}

} // namespace

// Adds an entry or changes the one with the same section and key, so a pair set through here
// occurs once. Returns the entry's index, or -1 when the pair exists and replace is false; the
// stored value is then left alone. The strings come by value, so a caller may pass a member of the
// same object, as GenDefaultPrevSettings does with info.shape.
int CParametersSet::SetParameter(std::string section, std::string key, std::string value, bool replace)
{
    std::string old;
    // FindParameter takes copies of section and key, so both are still whole when they are moved
    // into the vectors below. The old value is fetched only because the call needs somewhere to
    // put it.
    const int at = FindParameter(section, key, old);
    if (at >= 0) {
        if (!replace) return -1;
        // Only the value changes. The entry keeps its place, so indexes handed out earlier still
        // name the same pair.
        m_values[static_cast<size_t>(at)] = std::move(value);
        return at;
    }
    // The three vectors run in parallel: index i of each belongs to one entry, and m_count is
    // their common length. All three must grow together before the count does.
    m_keys.push_back(std::move(key));
    m_values.push_back(std::move(value));
    m_sections.push_back(std::move(section));
    // Returns the index of the new entry, which is the count before the increment: the first entry
    // of an empty set gets 0 and leaves a count of 1.
    return m_count++;
}

// Reads one entry by position, so a caller can walk the set from 0 until it gets false. With an
// index out of range the three output strings keep what they held.
bool CParametersSet::GetParameter(int index, std::string& section, std::string& key, std::string& value) const
{
    if (index < 0 || index >= m_count) return false;
    section = m_sections[static_cast<size_t>(index)];
    key = m_keys[static_cast<size_t>(index)];
    value = m_values[static_cast<size_t>(index)];
    return true;
}

// Searches from the front and returns the first index whose section and key both match exactly,
// letter case included. On a miss it returns -1 and leaves value untouched, so a caller must test
// the index and not the string.
int CParametersSet::FindParameter(std::string section, std::string key, std::string& value) const
{
    for (int i = 0; i < m_count; ++i)
        if (m_sections[static_cast<size_t>(i)] == section && m_keys[static_cast<size_t>(i)] == key) {
            value = m_values[static_cast<size_t>(i)];
            return i;
        }
    return -1;
}

// Empties the set. The count has to go back to 0 together with the vectors, since the lookups
// trust it as their bound and would otherwise read past the end.
void CParametersSet::ResetAll()
{
    m_count = 0;
    m_sections.clear();
    m_keys.clear();
    m_values.clear();
}

// Works in two passes, and the order matters: the camera by shape is written first, then the
// group's rows go over it. For "Metal" with an ordinary shape, CameraEyePt is first
// "10.0,10.0,7.0" and the "MET" row then makes it "10.0,10.0,2.9". CameraFOV has no row in the
// table, so the value chosen by shape stays.
void GenDefaultPrevSettings(CPreviewSectionInfo& info, std::string category)
{
    info.SetParameter("Preview", "Shape", info.shape, true);
    if (info.shape != closeUpShape()) {
        // These four are written with replace on, so camera values set before this call are lost
        // whatever the category is.
        info.SetParameter("Preview", "CameraEyePt", "10.0,10.0,7.0", true);
        info.SetParameter("Preview", "CameraRefPt", "0.0,0.0,0.15", true);
        info.SetParameter("Preview", "CameraUpPt", "0.0,0.0,10.0", true);
        info.SetParameter("Preview", "CameraFOV", "", true);
    } else {
        // The eye stands straight above the reference point, both at x 0.5 and y 0.5, so this
        // camera looks down along z from a height of 4.
        info.SetParameter("Preview", "CameraEyePt", "0.5,0.5,4.0", true);
        info.SetParameter("Preview", "CameraRefPt", "0.5,0.5,0.0", true);
        info.SetParameter("Preview", "CameraUpPt", "0.0,0.0,1.0", true);
        info.SetParameter("Preview", "CameraFOV", "1.0", true);
    }
    // A two-character category has no third letter and matches no group.
    if (category.size() < 3) return;
    // The fourth character stays zero and ends the string for strcmp.
    char group[4] = {};
    // "glass", "Glass" and "GLASS" all give "GLA". The cast to unsigned char is needed because
    // toupper is undefined for the negative values a plain char may hold.
    for (int i = 0; i < 3; ++i) group[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(category[i])));
    for (const Row& row : kGroups)
        if (std::strcmp(row.group, group) == 0) info.SetParameter(row.section, row.key, row.value, row.replace);
}
