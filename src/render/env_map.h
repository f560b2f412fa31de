// The environment map of a photorendered scene: one picture (a cross, a
// sphere, an angular or a latitude-longitude map) or six (the faces of a
// cube) around the scene, seen behind it and in reflections. The document
// keeps one in its render settings, the environment map library in spec
// files (the "EnvironmentMap" section); the render asks it for the
// renderer's environment. Image names are bare file names in the texture
// folder.
#pragma once

#include <string>

#include "base/fileio.h"
#include "base/math/pt3d.h"

class IniFile;

namespace engine {
struct Environment;
struct Image;
}

enum qozEnvMapType : short {
    ENVMAP_CUBE = 0,
    ENVMAP_FIXED_CUBE = 1,
    ENVMAP_CROSS = 2,
    ENVMAP_FIXED_CROSS = 3,
    ENVMAP_SPHERE = 4,
    ENVMAP_ANGULAR = 5,
    ENVMAP_LATLONG = 6,
};

// The largest side a picture of an environment may have.
inline constexpr int ENVMAP_MaxSide = 4096;

// One row per map type: its ini name, the settings dialog's type item, its
// image rows (six faces X+ to Z- for the cubes, else one picture), whether a
// centre and a size (or Auto) place it, and the library category its entries
// are filed under ("Fixed Cude" is how entry files spell the fixed cube).
struct ENVMAP_TypeRow {
    short type;
    const char* iniName;
    unsigned item;
    bool cube;
    bool fixed;
    const char* category;
};
// The row of a type; null outside 0 to 6.
const ENVMAP_TypeRow* ENVMAP_TypeRowOf(short type);
// The type a library category stands for, ignoring letter case ("Fixed
// Cube" as well as "Fixed Cude" for the fixed cube); -1 for another.
short ENVMAP_TypeOfCategory(const char* category);

class qozLwEnvMap {
public:
    qozLwEnvMap() = default;

    // The renderer's environment, or null when a picture is missing,
    // unreadable or too large (the cube kinds fail only for a too large
    // one: a missing face stays empty). The caller owns the handle.
    engine::Environment* Create() const;
    // 1 when the picture is at most ENVMAP_MaxSide a side, else 0.
    static short CheckEnvMapSize(const engine::Image* image);

    // The document record (version 2). Read keeps only the file name of
    // every image name and sets the Render menu's environment map check mark
    // to the flag read; it answers 0 for a record it cannot read.
    short Write(FileStream file, char kind) const;
    short Read(FileStream file, char kind);

    // The "EnvironmentMap" section: Store answers 1; Load answers 1 when
    // the section exists, else 0 and the map is unchanged. A section that
    // names no type gives the map `typeWhenNone`.
    short StoreEnvMapArgsIni(IniFile& ini) const;
    short LoadEnvMapArgsIni(IniFile& ini, short typeWhenNone = ENVMAP_CROSS);

    // The ini name of a map type (null outside 0 to 6).
    static const char* TypeName(short type);

    short on = 0;
    short mapType = ENVMAP_CUBE;
    std::string imageNames[6];
    Pt3D centre;
    double size = 0.0;
    short automatic = 1;
};
