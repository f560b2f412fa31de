// How wire geometry and edges appear in photorealistic renderings of a
// document: whether curves are rendered as lines (their weight, colour and
// shadows), and whether an edge pass draws the edges of the rendered objects
// in a colour and weight of their own. A master switch turns it all on and
// off (the Render menu's wireframe item). The document render settings keep
// one.
#pragma once

#include "base/draw_records.h"
#include "base/fileio.h"

class IniFile;

class WireframeGeometryRenderProperties {
public:
    // The document record (version 4): fields a version lacks keep their
    // values. Reading the master switch sets the Render menu's check mark.
    short Write(FileStream file, char kind) const;
    short Read(FileStream file, char kind);
    void Save(IniFile& ini, const char* section) const;
    void Load(IniFile& ini, const char* section);

    short isOn = 0;
    short wireframeIsOn = 1;
    short useCommonLineWeight = 0;
    float commonLineWeight = 1.0f;
    short useCommonLineColour = 0;
    RGB8 commonLineColour{0, 0, 0};
    short shadowCast = 0;
    short shadowReceive = 0;
    short edgesIsOn = 1;
    RGB8 edgesColour{0, 0, 0};
    short visibleEdges = 1;
    short silhouetteEdges = 0;
    short hiddenEdges = 0;
    float edgesLineWeight = 1.0f;
};
