// Wireframe geometry render settings: the document record and the ini form.
#include "render/wireframe_settings.h"

#include "base/ini_file.h"
#include "base/prefs.h"
#include "document/document_file.h"
#include "entities/core/pen.h"

namespace {

// Carries the wireframe settings to and from a versioned document record and an ini section. The
// record has no field names or lengths: Write puts the version first and then the fields in a
// fixed order, and Read must take them in that same order, using the version to know which are
// there. Save and Load go by key instead, so their order does not matter.
constexpr short kRecordVersion = 4;
constexpr short kRenderMenu = 139;
constexpr short kWireframeItem = 16;

// Comparing with 0 before narrowing matters: a short of 256 cast straight to char would become 0
// and turn the flag off.
char flagByte(short on) { return on != 0 ? 1 : 0; }
short flagOf(char read) { return read != 0 ? 1 : 0; }

} // namespace

short WireframeGeometryRenderProperties::Write(FileStream file, char kind) const
{
    // Must change together with the tests in Read whenever a field is added, since the number
    // alone tells Read what follows.
    FILEIO_write_short(file, kind, kRecordVersion);
    FILEIO_write_char(file, kind, flagByte(isOn));
    FILEIO_write_char(file, kind, flagByte(wireframeIsOn));
    FILEIO_write_char(file, kind, flagByte(useCommonLineWeight));
    FILEIO_write_float(file, kind, commonLineWeight);
    FILEIO_write_char(file, kind, flagByte(useCommonLineColour));
    RGB8_Write(commonLineColour, file, kind);
    FILEIO_write_char(file, kind, flagByte(shadowCast));
    FILEIO_write_char(file, kind, flagByte(shadowReceive));
    FILEIO_write_char(file, kind, flagByte(edgesIsOn));
    RGB8_Write(edgesColour, file, kind);
    FILEIO_write_char(file, kind, flagByte(visibleEdges));
    FILEIO_write_char(file, kind, flagByte(silhouetteEdges));
    FILEIO_write_char(file, kind, flagByte(hiddenEdges));
    FILEIO_write_float(file, kind, edgesLineWeight);
    return 1;
}

short WireframeGeometryRenderProperties::Read(FileStream file, char kind)
{
    // A refused record has used up only this number and has changed no member.
    const short version = FILEIO_read_short(file, kind);
    // A version this reader does not know holds fields it cannot skip.
    if (version < 1 || version > kRecordVersion) return 0;
    // Builds 8.05 and 8.06 wrote the master switch already in versions 1
    // and 2.
    if (version > 2 || FILE_Fix805806()) {
        isOn = flagOf(FILEIO_read_char(file, kind));
        // The hook may be unset; then only the member changes. Load leaves the menu alone.
        if (PREFS_Upcalls().checkMenuItem != nullptr)
            PREFS_Upcalls().checkMenuItem(kRenderMenu, kWireframeItem, isOn != 0);
    }
    wireframeIsOn = flagOf(FILEIO_read_char(file, kind));
    useCommonLineWeight = flagOf(FILEIO_read_char(file, kind));
    commonLineWeight = FILEIO_read_float(file, kind);
    useCommonLineColour = flagOf(FILEIO_read_char(file, kind));
    RGB8_Read(commonLineColour, file, kind);
    shadowCast = flagOf(FILEIO_read_char(file, kind));
    shadowReceive = flagOf(FILEIO_read_char(file, kind));
    // A version 1 record ends with shadowReceive; reading on would take bytes that belong to
    // whatever follows it in the stream.
    if (version > 1) {
        edgesIsOn = flagOf(FILEIO_read_char(file, kind));
        RGB8_Read(edgesColour, file, kind);
        visibleEdges = flagOf(FILEIO_read_char(file, kind));
        silhouetteEdges = flagOf(FILEIO_read_char(file, kind));
        hiddenEdges = flagOf(FILEIO_read_char(file, kind));
    }
    // With version 3 the weight stays as it was, 1.0 in a new object.
    if (version > 3) edgesLineWeight = FILEIO_read_float(file, kind);
    return 1;
}

void WireframeGeometryRenderProperties::Save(IniFile& ini, const char* s) const
{
    // Flags are saved as booleans, so any non-zero value comes back from Load as 1.
    ini.PutBool(s, "_is_on", isOn != 0);
    ini.PutBool(s, "wireframe_is_on", wireframeIsOn != 0);
    ini.PutBool(s, "use_common_line_weight", useCommonLineWeight != 0);
    ini.PutSFLOAT(s, "common_line_weight", commonLineWeight);
    ini.PutBool(s, "use_common_line_colour", useCommonLineColour != 0);
    ini.PutRGB(s, "common_line_colour", commonLineColour.red, commonLineColour.green, commonLineColour.blue);
    ini.PutBool(s, "shadow_cast", shadowCast != 0);
    ini.PutBool(s, "shadow_receive", shadowReceive != 0);
    ini.PutBool(s, "edges_is_on", edgesIsOn != 0);
    ini.PutRGB(s, "edges_colour", edgesColour.red, edgesColour.green, edgesColour.blue);
    ini.PutBool(s, "visible_edges", visibleEdges != 0);
    ini.PutBool(s, "silhouette_edges", silhouetteEdges != 0);
    ini.PutBool(s, "hidden_edges", hiddenEdges != 0);
    ini.PutSFLOAT(s, "edges_line_weight", edgesLineWeight);
}

// Missing flags load as false whatever the member held. An empty section therefore turns off
// wireframeIsOn, edgesIsOn and visibleEdges, which start at 1 in a new object, while both weights
// become 1.0.
void WireframeGeometryRenderProperties::Load(IniFile& ini, const char* s)
{
    isOn = ini.GetBool(s, "_is_on", false) ? 1 : 0;
    wireframeIsOn = ini.GetBool(s, "wireframe_is_on", false) ? 1 : 0;
    useCommonLineWeight = ini.GetBool(s, "use_common_line_weight", false) ? 1 : 0;
    commonLineWeight = ini.GetSFLOAT(s, "common_line_weight", 1.0f);
    useCommonLineColour = ini.GetBool(s, "use_common_line_colour", false) ? 1 : 0;
    // The members themselves are passed to be filled, and no default goes with them, unlike the
    // flags and weights.
    ini.GetRGB(s, "common_line_colour", &commonLineColour.red, &commonLineColour.green, &commonLineColour.blue);
    shadowCast = ini.GetBool(s, "shadow_cast", false) ? 1 : 0;
    shadowReceive = ini.GetBool(s, "shadow_receive", false) ? 1 : 0;
    edgesIsOn = ini.GetBool(s, "edges_is_on", false) ? 1 : 0;
    ini.GetRGB(s, "edges_colour", &edgesColour.red, &edgesColour.green, &edgesColour.blue);
    visibleEdges = ini.GetBool(s, "visible_edges", false) ? 1 : 0;
    silhouetteEdges = ini.GetBool(s, "silhouette_edges", false) ? 1 : 0;
    hiddenEdges = ini.GetBool(s, "hidden_edges", false) ? 1 : 0;
    edgesLineWeight = ini.GetSFLOAT(s, "edges_line_weight", 1.0f);
}
