// The environment map: the renderer's environment, the document record and
// the ini form.
#include "render/env_map.h"

#include <strings.h>

#include <cstring>

#include "base/folder_listing.h"
#include "base/ini_file.h"
#include "base/prefs.h"
#include "entities/core/read_checks.h"
#include "render/texture_check.h"
#include "render_engine/render_engine.h"

namespace {

// Turns the stored map settings into a renderer environment and carries them through document
// records and ini sections. The type table drives all of this: it decides whether six pictures or
// one are used, and whether a centre and size apply. Pictures are held by name and loaded from the
// texture folder only while an environment is being built. The document record holds every
// setting, whereas the ini section holds only what the chosen type uses and leaves out the on and
// automatic flags.
constexpr short kTexturesFolder = 12;
// From version 2 on a record ends with the automatic flag; a version 1 record ends with the size.
constexpr short kRecordVersion = 2;
constexpr const char* kSection = "EnvironmentMap";
// The Render menu and its environment map item.
constexpr short kRenderMenu = 139;
constexpr short kEnvMapItem = 15;

// The map types, in type order; the items are the settings dialog's type
// list.
constexpr ENVMAP_TypeRow kTypes[] = {
    {ENVMAP_CUBE, "cube", 5437, true, false, "Cube"},
    {ENVMAP_FIXED_CUBE, "fixedcube", 5438, true, true, "Fixed Cude"},
    {ENVMAP_CROSS, "cross", 5439, false, false, "Cross"},
    {ENVMAP_FIXED_CROSS, "fixedcross", 5440, false, true, "Fixed Cross"},
    {ENVMAP_SPHERE, "sphere", 5441, false, false, "Sphere"},
    {ENVMAP_ANGULAR, "angular", 5442, false, false, "Angular"},
    {ENVMAP_LATLONG, "latlong", 5443, false, false, "Panorama"},
};
// The spelling of the fixed cube's category that files of other origins use.
constexpr const char* kFixedCubeCategory = "Fixed Cube";
// The order a read name is compared in.
constexpr short kReadOrder[] = {ENVMAP_CUBE,   ENVMAP_CROSS,   ENVMAP_FIXED_CUBE, ENVMAP_FIXED_CROSS,
                                ENVMAP_SPHERE, ENVMAP_ANGULAR, ENVMAP_LATLONG};

// An unknown type has no row and counts as a single picture, which leads Create to its detection
// branch.
bool sixImages(short type)
{
    const ENVMAP_TypeRow* row = ENVMAP_TypeRowOf(type);
    return row != nullptr && row->cube;
}
bool fixedKind(short type)
{
    const ENVMAP_TypeRow* row = ENVMAP_TypeRowOf(type);
    return row != nullptr && row->fixed;
}

// A picture of the texture folder, or null.
engine::Image* readImage(const std::string& name)
{
    // An empty name, a name the folder cannot resolve and a failed read all end in null. An image
    // that is returned belongs to the caller, who passes it to release.
    if (name.empty()) return nullptr;
    qozFolder folder(kTexturesFolder, "", "", 1, 31);
    std::string full;
    if (!folder.GetFullName(name, full) || full.empty()) return nullptr;
    return engine::imageRead(full.c_str());
}

void release(engine::Image* image)
{
    // Null is accepted, so Create can release all six slots whether or not each was filled. The
    // pixel data goes first, while the image that leads to it still exists.
    if (image == nullptr) return;
    engine::imageDeallocateData(image);
    engine::imageDestroy(image);
}

// A name read from a settings file: its bare name, checked in the folder.
std::string textureName(const char* read)
{
    const std::string bare = TEXTURE_BareName(read);
    // The result of the check is not used: a name whose picture is missing is still returned and
    // kept.
    if (!bare.empty()) CheckTextureFileExist(bare, kTexturesFolder);
    return bare;
}

// Keys count from one while the array counts from zero: index 0 gives image1 and index 5 gives
// image6.
std::string imageKey(int i) { return "image" + std::to_string(i + 1); }

} // namespace

const ENVMAP_TypeRow* ENVMAP_TypeRowOf(short type)
{
    // The type is used directly as the index, so the table rows have to stay in the order of the
    // type values, from 0 up to ENVMAP_LATLONG. The range test comes first, as types read from a
    // document can be any short.
    return type >= 0 && type <= ENVMAP_LATLONG ? &kTypes[type] : nullptr;
}

short ENVMAP_TypeOfCategory(const char* category)
{
    if (category == nullptr) return -1;
    // Tried before the table, so both spellings lead to the same type. Case is ignored in either
    // comparison.
    if (strcasecmp(category, kFixedCubeCategory) == 0) return ENVMAP_FIXED_CUBE;
    for (const ENVMAP_TypeRow& row : kTypes)
        if (strcasecmp(category, row.category) == 0) return row.type;
    return -1;
}

const char* qozLwEnvMap::TypeName(short type)
{
    const ENVMAP_TypeRow* row = ENVMAP_TypeRowOf(type);
    return row != nullptr ? row->iniName : nullptr;
}

short qozLwEnvMap::CheckEnvMapSize(const engine::Image* image)
{
    // Both sides have to be within the limit, and a side exactly at the limit passes. The image
    // must not be null; Create tests that before calling.
    return engine::imageWidth(image) <= ENVMAP_MaxSide && engine::imageHeight(image) <= ENVMAP_MaxSide ? 1 : 0;
}

engine::Environment* qozLwEnvMap::Create() const
{
    const float c[3] = {float(centre.x), float(centre.y), float(centre.z)};
    if (sixImages(mapType)) {
        engine::Image* images[6] = {};
        bool fits = true;
        // One oversized picture stops the whole cube, yet the loop goes on. A picture that could
        // not be read does not count against the fit; its slot goes to the engine as null.
        for (int i = 0; i < 6; ++i) {
            images[i] = readImage(imageNames[i]);
            if (images[i] != nullptr && CheckEnvMapSize(images[i]) == 0) fits = false;
        }
        engine::Environment* made = nullptr;
        if (fits)
            made = mapType == ENVMAP_CUBE ? engine::environmentCreateCube(images)
                                          : engine::environmentCreateFixedCube(images, c, float(size));
        // Every picture is released whether or not an environment was made, so no path out of this
        // branch keeps one.
        for (engine::Image* image : images) release(image);
        return made;
    }
    engine::Image* image = readImage(imageNames[0]);
    engine::Environment* made = nullptr;
    if (image != nullptr && CheckEnvMapSize(image) != 0) {
        switch (mapType) {
        case ENVMAP_CROSS: made = engine::environmentCreateCross(image); break;
        case ENVMAP_FIXED_CROSS: made = engine::environmentCreateFixedCross(image, c, float(size)); break;
        case ENVMAP_SPHERE: made = engine::environmentCreateSphere(image); break;
        case ENVMAP_ANGULAR: made = engine::environmentCreate(&image, 1, engine::kEnvironmentAngular); break;
        case ENVMAP_LATLONG: made = engine::environmentCreate(&image, 1, engine::kEnvironmentLatLong); break;
        // Reached by type values outside the table: the engine works out the layout from the
        // picture itself, and if it cannot, the result stays null.
        default: {
            uint32_t detected = 0;
            if (engine::environmentDetectMapType(image, detected) == engine::kOk)
                made = engine::environmentCreate(&image, 1, detected);
            break;
        }
        }
    }
    release(image);
    return made;
}

short qozLwEnvMap::Write(FileStream file, char kind) const
{
    FILEIO_write_short(file, kind, kRecordVersion);
    FILEIO_write_char(file, kind, on != 0 ? 1 : 0);
    FILEIO_write_short(file, kind, mapType);
    // All the names are written whatever the type, so the record has the same sequence of fields
    // for a cross as for a cube.
    for (const std::string& name : imageNames) FILEIO_write_nstring(file, kind, name.c_str());
    FILEIO_write_double(file, kind, centre.x);
    FILEIO_write_double(file, kind, centre.y);
    FILEIO_write_double(file, kind, centre.z);
    FILEIO_write_double(file, kind, size);
    FILEIO_write_char(file, kind, automatic != 0 ? 1 : 0);
    return 1;
}

short qozLwEnvMap::Read(FileStream file, char kind)
{
    const short version = FILEIO_read_short(file, kind);
    // A version below 1 is refused before any setting is changed.
    if (version < 1) return 0;
    on = FILEIO_read_char(file, kind) != 0 ? 1 : 0;
    // The menu item is ticked from the value just read, so that the menu agrees with the loaded
    // document.
    if (PREFS_Upcalls().checkMenuItem != nullptr) PREFS_Upcalls().checkMenuItem(kRenderMenu, kEnvMapItem, on != 0);
    mapType = FILEIO_read_short(file, kind);
    for (std::string& name : imageNames) {
        char read[256] = "";
        FILEIO_read_nstring(file, kind, read, sizeof read);
        name = TEXTURE_BareName(read);
    }
    centre.x = FILEIO_read_double(file, kind);
    centre.y = FILEIO_read_double(file, kind);
    centre.z = FILEIO_read_double(file, kind);
    size = FILEIO_read_double(file, kind);
    // For a version 1 record the flag keeps the value it had before the read.
    if (version > 1) automatic = FILEIO_read_char(file, kind) != 0 ? 1 : 0;
    return 1;
}

short qozLwEnvMap::StoreEnvMapArgsIni(IniFile& ini) const
{
    // Emptying the section first removes keys the new type does not write. After a change from
    // cube to sphere, image2 to image6 would otherwise remain.
    ini.PurgeSection(kSection);
    const char* type = TypeName(mapType);
    ini.PutStr(kSection, "type", type != nullptr ? type : "");
    if (type == nullptr) return 1;
    if (sixImages(mapType)) {
        for (int i = 0; i < 6; ++i) ini.PutStr(kSection, imageKey(i).c_str(), imageNames[i].c_str());
    } else {
        ini.PutStr(kSection, "image1", imageNames[0].c_str());
    }
    if (fixedKind(mapType)) {
        ini.PutDFLOAT3(kSection, "centre", centre.x, centre.y, centre.z);
        ini.PutDFLOAT(kSection, "size", size);
    }
    return 1;
}

short qozLwEnvMap::LoadEnvMapArgsIni(IniFile& ini, short typeWhenNone)
{
    if (!ini.LookupSection(kSection)) return 0;
    char type[15] = "";
    const char* none = TypeName(typeWhenNone);
    // The default applies when the section has no type: the caller's type if it is in the table,
    // else cross.
    ini.GetStr(kSection, "type", none != nullptr ? none : "cross", type, sizeof type);
    for (short candidate : kReadOrder)
        if (std::strcmp(type, kTypes[candidate].iniName) == 0) {
            mapType = candidate;
            break;
        }
    // Counted only after the type is settled. With a single picture just image1 is read, and the
    // other five names keep their old values.
    const int count = sixImages(mapType) ? 6 : 1;
    for (int i = 0; i < count; ++i) {
        char name[256] = "";
        ini.GetStr(kSection, imageKey(i).c_str(), "", name, sizeof name);
        imageNames[i] = textureName(name);
    }
    if (fixedKind(mapType)) {
        ini.GetDFLOAT3(kSection, "centre", &centre.x, &centre.y, &centre.z);
        size = ini.GetDFLOAT(kSection, "size", 2.0);
    }
    return 1;
}
