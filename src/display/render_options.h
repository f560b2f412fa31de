// The process-wide render modes and display switches of the shaded display,
// the table of render modes by id and name, and the environment-map settings
// embedded in them. The settings persist between runs in "Render.ini"
// (section "RenderOptions") and, for the environment map, in "drDialogs.ini"
// (section "Environment Map Settings").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/fileio.h"

class IniFile;

// The picture of an environment map: packed pixels (red in the low byte,
// then green and blue), rows from the top.
struct EnvMapPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    bool empty() const { return pixels.empty(); }
};

// The environment map of the shaded display: where its picture comes from
// (0 an image file, 1 a plain colour, 2 zebra stripes) and the choices the
// environment-map dialog shows. The picture itself is built from these
// fields by the shaded display.
struct EnvMap {
    bool useObjectColor = true;
    int shaderType = 0;
    int colorIndex = 0;
    int fileIndex = 2;
    int thickness = 2;          // 0 thinnest to 4 thickest
    int attributeNum = 0;       // 0 thickness, 1 orientation
    int stripeOrientation = 1;  // 0 vertical, 1 horizontal
    unsigned char red = 0, green = 0, blue = 0;
    std::string fileName;
    // Built from the fields above (FileSettingsToProgramSettings); empty
    // when nothing could be built.
    EnvMapPicture picture;

    // Rebuilds the picture: type 1 a plain colour, type 2 the stripe bitmap
    // of the thickness and orientation, type 0 the named image of the
    // environment-map folder. A name that is not a plain name listed in that
    // folder is refused with a logged error and the map falls back to the
    // default stripes (type 2, its thickness and orientation).
    void FileSettingsToProgramSettings();
    // The map's record in the native document; nothing without a file or
    // with mode 0 (the reader then answers 0 and reads nothing). The reader
    // rebuilds the picture and answers 1.
    void WriteEM(FileStream file, char mode) const;
    short ReadEM(FileStream file, char mode);

    // Section "Environment Map Settings" of the dialogs ini file. The file
    // name read is kept only when it is a plain name of at most 63
    // characters (no folder parts), so that no setting can point the
    // picture loader outside the environment-map folder.
    void RestoreSettings();
    void SaveSettings() const;
    void RestoreSettings(const IniFile& ini);
    void SaveSettings(IniFile& ini) const;
};

// True when `name` may name a file of the environment-map folder: not empty,
// at most 63 characters, no '/', '\\' or "..".
bool RND_IsPlainEnvMapName(const std::string& name);
// The environment-map folder's image files (plain names, sorted), and the
// full path of one of them: empty unless the name is plain and listed.
std::vector<std::string> RND_EnvMapFiles();
std::string RND_EnvMapPath(const std::string& name);
// The stripe bitmap's name for a thickness 0 to 4 and an orientation (0
// vertical, 1 horizontal); empty for any other value.
std::string RND_ZebraFileName(int thickness, int orientation);

// Render mode ids of the table, and the passes that are never stored.
enum RenderModeId : unsigned char {
    kRenderWireframe = 1,
    kRenderFlat = 2,
    kRenderGouraud = 3,
    kRenderGouraudEdges = 4,
    kRenderPhong = 5,
    kRenderPhongEdges = 6,
    kRenderHidden = 7,
    kRenderHiddenDimmed = 8,
    kRenderUserPreset = 27,
};

struct RenderModeInfo {
    unsigned char id;
    char name[32];
};
extern const RenderModeInfo __ModeInfo[];
extern const int __ModeInfoCnt;

class RenderClass {
public:
    // With `persist`, the constructor restores the environment map and then
    // the render modes from the ini files, and the destructor saves them
    // (render modes first). Without it both stay at the construction values.
    explicit RenderClass(bool persist = true);
    ~RenderClass();
    RenderClass(const RenderClass&) = delete;
    RenderClass& operator=(const RenderClass&) = delete;

    // The table name of a mode id, or "Unknown". With a buffer and a
    // non-zero length the name is copied (truncated, always terminated) into
    // the buffer, which is returned.
    const char* GetRenderStr(unsigned char id, char* buffer = nullptr, int length = 0) const;
    // The id of the table entry whose name equals `name` ignoring case; 0.
    unsigned char GetRenderId(const char* name) const;

    void _RestoreRenderModes();
    void _SaveRenderModes() const;
    void RestoreRenderModes(const IniFile& ini);
    void SaveRenderModes(IniFile& ini) const;
    // The static mode for this run only (a journal's wireframe): while the
    // static mode stays the run's, the settings keep the user's own.
    void SetStaticModeForRun(unsigned char mode);

    unsigned char staticMode = 1;
    unsigned char dynamicMode = 1;
    unsigned char nowMode = 3;
    unsigned char drawMode = 1;
    unsigned char interactive = 0;
    bool doubleBuffer = true;
    unsigned char userShadedStaticMode = 6;
    long* zBuffer = nullptr;
    short pickX = 0, pickY = 0;
    unsigned char suspendEvents = 0;
    bool flipNormals = true;
    bool antiAlias = false;
    bool zBufCurves = false;
    unsigned char pixelDepth = 32;
    bool depthClipVectors = false;
    bool eyeClip = true;
    bool facetEdges = false;
    bool useTransparency = false;
    float transparencyIntensity = 20.0f;
    bool useClipPlanes = false;
    float cpTransparencyIntensity = 80.0f;
    EnvMap envMap;
    bool useEnvMap = false;
    std::string renderPreset;

private:
    bool m_persist;
    bool m_staticForRun = false;
    unsigned char m_runStatic = 1, m_userStatic = 1;
};

// The render options of the process; null before start-up makes them.
extern RenderClass* RenderOptions;

// Whether a view change in the current render mode needs a full repaint:
// every static mode but the wireframe ones (1, 12); false without
// `RenderOptions`.
bool RND_NeedsRepaint();

// Points the display's option slots (anti-aliasing, depth clipping, dynamic
// drawing) and the repaint's render-option slots (double buffering, the
// z-buffered curves) at `RenderOptions`. Each slot answers its empty-slot
// default while `RenderOptions` is null.
void RND_InstallRenderOptions();
