// The light's document record, after the entity header (which carries the
// points, flags and the colour). Three layouts are written by file level:
// version 2 up to level 2, 3 up to level 8, 6 from level 9; versions 1, 4
// and 5 are read too. Every count is checked against the bytes left before
// anything is allocated; a record newer than this program is read as the
// newest it knows, inside its length and never past it. Image names are
// stored bare and found again in the textures folder.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/fileio.h"
#include "base/folder_listing.h"
#include "base/math/matrix4.h"
#include "base/msglog.h"
#include "entities/core/face_list.h"
#include "entities/core/pen.h"
#include "render/light.h"
#include "render/texture_check.h"

namespace {

constexpr const char* kSource = "display/light";
constexpr short kTexturesFolder = 12;
constexpr short kNewestVersion = 6;
// The fewest bytes one stored point takes in either form: three values of
// at least one byte each.
constexpr long kLeastPointBytes = 3;
// The fewest bytes of a stored count.
constexpr long kLeastCountBytes = 1;

short versionForLevel(short level)
{
    if (level <= 2) return 2;
    if (level <= 8) return 3;
    return kNewestVersion;
}

bool flag(char c) { return c != 0; }

// The full path of a bare name in the textures folder, or "" when no copy
// of the folder holds a file of exactly that name.
std::string inTexturesFolder(const std::string& bare)
{
    if (bare.empty()) return {};
    qozFolder folder(kTexturesFolder, "", "", 1, 31);
    for (const std::string& directory : folder.GetFolders()) {
        std::error_code error;
        const std::filesystem::path candidate = std::filesystem::path(directory) / bare;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate.string();
    }
    return {};
}

void writePoints(FileStream file, char kind, const DPt3D* points, long count)
{
    FILEIO_write_long(file, kind, count);
    for (long i = 0; points != nullptr && i < count; ++i) points[i].Write(file, kind);
}

// A count read from the record: within what is left of it, each item
// taking at least `leastBytes`.
bool countFits(FileStream file, char kind, const ENT_SizedBlock& block, long count, long leastBytes)
{
    if (ENT_ReadFellShort(file, kind) || count < 0) return false;
    const long room = ENT_RoomLeft(file, block);
    return room < 0 || count <= room / leastBytes;
}

bool readPoints(FileStream file, char kind, const ENT_SizedBlock& block, std::vector<DPt3D>& points)
{
    const long count = FILEIO_read_long(file, kind);
    if (!countFits(file, kind, block, count, kLeastPointBytes)) return false;
    points.resize(size_t(count));
    for (DPt3D& p : points) p.Read(file, kind);
    if (ENT_ReadFellShort(file, kind)) return false;
    for (const DPt3D& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    return true;
}

bool finite(const Pt3D& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

} // namespace

short LightClass::WriteOther(FileStream file, char kind, short level)
{
    if (file == nullptr) return ENT_IO_FAILED;
    const short version = versionForLevel(level);
    const long position = FILEIO_GetDataPos(file, kind);
    FILEIO_write_short(file, kind, version);
    FILEIO_write_start(file, kind, "Light");
    FILEIO_write_char(file, kind, m_data.isOn != 0 ? 1 : 0);
    FILEIO_write_double(file, kind, m_data.intensity);
    FILEIO_write_short(file, kind, short(LIGHT_IsAttenuation(m_data.attenuation) ? m_data.attenuation : 1));
    FILEIO_write_char(file, kind, m_data.castShadows != 0 ? 1 : 0);
    FILEIO_write_double(file, kind, m_data.coneAngle);
    FILEIO_write_double(file, kind, m_data.coneDeltaAngle);
    FILEIO_write_double(file, kind, m_data.beamDistribution);
    if (version >= 6) m_data.areaNormal.Write(file, kind);
    if (version >= 4 && Kind() == LIGHT_LINE) writePoints(file, kind, DisplayPts(), NumDisplayPts());
    if (version >= 4 && Kind() == LIGHT_AREA) {
        const FaceListClass none;
        (m_faceList != nullptr ? *m_faceList : none).Write(file, kind);
        for (const auto& list : m_curves) FILEIO_write_pointer(file, kind, list != nullptr ? 1 : 0);
        for (const auto& list : m_curves) {
            if (list == nullptr) continue;
            FILEIO_write_long(file, kind, long(list->size()));
            for (const LightCurvePoints& curve : *list) writePoints(file, kind, curve.data(), long(curve.size()));
        }
        if (version >= 6) {
            FILEIO_write_long(file, kind, m_faceList != nullptr ? 1 : 0);
            if (m_faceList != nullptr) m_faceList->Write(file, kind);
        }
    }
    if (version >= 5) FILEIO_write_char(file, kind, m_data.visualize != 0 ? 1 : 0);
    if (version >= 3) {
        FILEIO_write_char(file, kind, m_data.volumetricShadows != 0 ? 1 : 0);
        FILEIO_write_short(file, kind, short(LIGHT_IsShadowType(m_data.shadowType) ? m_data.shadowType : 1));
        FILEIO_write_long(file, kind, m_data.shadowResolution);
        FILEIO_write_double(file, kind, m_data.shadowSoftness);
        FILEIO_write_long(file, kind, m_data.shadowQuality);
    }
    FILEIO_write_end(file, kind);
    FILEIO_write_nstring(file, kind, TEXTURE_BareName(m_data.imgFile).c_str());
    FILEIO_SetDataSize(file, kind, position);
    return ENT_IO_DONE;
}

short LightClass::ReadOther(FileStream file, char kind)
{
    if (kind == 4) return ENT_IO_SKIPPED;
    if (file == nullptr) return ENT_IO_FAILED;
    ENT_SizedBlock block;
    if (!ENT_BeginSizedBlock(file, kind, block)) {
        ENT_ReadError("Light: damaged record size", kSource, __LINE__);
        return ENT_IO_FAILED;
    }
    return read(file, kind, block);
}

short LightClass::read(FileStream file, char kind, const ENT_SizedBlock& block)
{
    auto damaged = [&](const char* why) -> short {
        ENT_ReadError((std::string("Light record: ") + why).c_str(), kSource, __LINE__);
        return ENT_IO_FAILED;
    };
    const short version = FILEIO_read_short(file, kind);
    if (ENT_ReadFellShort(file, kind)) return damaged("cut short");
    if (version <= 0) return block.SkipToEnd(file) ? ENT_IO_SKIPPED : ENT_IO_FAILED;
    if (version == 1) return readVersion1(file, kind, block);

    // Everything is read aside and taken only once the whole record is sound.
    LightData d = m_data;
    FILEIO_read_start(file, kind);
    d.isOn = flag(FILEIO_read_char(file, kind));
    d.intensity = FILEIO_read_double(file, kind);
    d.attenuation = static_cast<uint16_t>(FILEIO_read_short(file, kind));
    d.castShadows = flag(FILEIO_read_char(file, kind));
    d.coneAngle = FILEIO_read_double(file, kind);
    d.coneDeltaAngle = FILEIO_read_double(file, kind);
    d.beamDistribution = FILEIO_read_double(file, kind);
    if (ENT_ReadFellShort(file, kind)) return damaged("cut short");
    if (version >= 6) d.areaNormal.Read(file, kind);

    bool hasPath = false;
    std::vector<DPt3D> path;
    std::unique_ptr<FaceListClass> faces;
    std::array<std::unique_ptr<LightCurveList>, 3> curves;
    if (version >= 4 && Kind() == LIGHT_LINE) {
        if (!readPoints(file, kind, block, path)) return damaged("its path points do not fit the record");
        hasPath = true;
    }
    if (version >= 4 && Kind() == LIGHT_AREA) {
        faces = std::make_unique<FaceListClass>();
        if (faces->Read(file, kind) == 0) return damaged("its face list is damaged");
        uint32_t markers[3];
        for (uint32_t& marker : markers) marker = FILEIO_read_pointer(file, kind);
        if (ENT_ReadFellShort(file, kind)) return damaged("cut short");
        for (size_t i = 0; i < 3; ++i) {
            if (markers[i] == 0) continue;
            const long count = FILEIO_read_long(file, kind);
            if (!countFits(file, kind, block, count, kLeastCountBytes))
                return damaged("a curve count does not fit the record");
            curves[i] = std::make_unique<LightCurveList>(size_t(count));
            for (LightCurvePoints& curve : *curves[i])
                if (!readPoints(file, kind, block, curve)) return damaged("a curve's points do not fit the record");
        }
        if (version >= 6) {
            const long again = FILEIO_read_long(file, kind);
            if (ENT_ReadFellShort(file, kind)) return damaged("cut short");
            if (again != 0) {
                // The second copy is the face list: it replaces the first.
                auto second = std::make_unique<FaceListClass>();
                if (second->Read(file, kind) == 0) return damaged("its face list is damaged");
                faces = std::move(second);
            }
        }
        if (faces->NumFaces() == 0) faces.reset();
    }
    if (version >= 5) d.visualize = flag(FILEIO_read_char(file, kind));
    if (version >= 3) {
        d.volumetricShadows = flag(FILEIO_read_char(file, kind));
        d.shadowType = static_cast<uint16_t>(FILEIO_read_short(file, kind));
        d.shadowResolution = int32_t(FILEIO_read_long(file, kind));
        d.shadowSoftness = FILEIO_read_double(file, kind);
        d.shadowQuality = int32_t(FILEIO_read_long(file, kind));
    }
    if (ENT_ReadFellShort(file, kind)) return damaged("cut short");
    if (!std::isfinite(d.intensity) || !std::isfinite(d.coneAngle) || !std::isfinite(d.coneDeltaAngle) ||
        !std::isfinite(d.beamDistribution) || !std::isfinite(d.shadowSoftness) || !finite(d.areaNormal))
        return damaged("a number that is not finite");
    if (version > kNewestVersion && block.sized) {
        // What a newer program added lies behind what this one knows: it is
        // passed over by the record's length, which it may never exceed.
        if (block.sized && FILEIO_Tell(file) > block.End()) return damaged("longer than its size");
        char message[120];
        std::snprintf(message, sizeof message, "Light record: version %d is read as version %d", int(version),
                      int(kNewestVersion));
        MSGLOG_AddWarningMsg(message, kSource, __LINE__);
        if (!block.SkipToEnd(file)) return damaged("damaged size");
        // The newer record's name is not known where it lies: none is taken.
    } else {
        FILEIO_read_end(file, kind);
        char name[256] = "";
        FILEIO_read_nstring(file, kind, name, sizeof name);
        if (ENT_ReadFellShort(file, kind)) return damaged("cut short");
        const std::string bare = TEXTURE_BareName(name);
        if (!bare.empty()) {
            const std::string full = inTexturesFolder(bare);
            if (!full.empty()) {
                std::strncpy(d.imgFile, full.c_str(), sizeof d.imgFile - 1);
            } else {
                // A slide that is not there yet keeps its name, so that the
                // light finds it once the file is put into the folder.
                std::strncpy(d.imgFile, bare.c_str(), sizeof d.imgFile - 1);
                if (ENT_ReadMayReachOut()) {
                    MSGLOG_AddWarningMsg(
                        ("Light: the projector image \"" + bare + "\" is not in the textures folder").c_str(),
                        kSource, __LINE__);
                }
            }
            d.imgFile[sizeof d.imgFile - 1] = '\0';
        }
        if (block.sized && FILEIO_Tell(file) != block.End()) {
            if (FILEIO_Tell(file) > block.End() || !block.SkipToEnd(file)) return damaged("damaged size");
        }
    }
    if (!LIGHT_IsAttenuation(d.attenuation)) d.attenuation = 1;
    if (!LIGHT_IsShadowType(d.shadowType)) d.shadowType = 1;
    CopyData(d);
    if (hasPath) {
        std::vector<Pt3D> points(path.begin(), path.end());
        AssignDPts(points.data(), 1, long(points.size()));
    }
    if (Kind() == LIGHT_AREA && version >= 4) {
        m_faceList = std::move(faces);
        m_curves = std::move(curves);
    }
    return ENT_IO_DONE;
}

short LightClass::readVersion1(FileStream file, char kind, const ENT_SizedBlock& block)
{
    auto damaged = [&](const char* why) -> short {
        ENT_ReadError((std::string("Light record: ") + why).c_str(), kSource, __LINE__);
        return ENT_IO_FAILED;
    };
    FILEIO_read_start(file, kind);
    RGBFloat colour;
    colour.Read(file, kind);
    const bool on = flag(FILEIO_read_char(file, kind));
    const unsigned char oldKind = static_cast<unsigned char>(FILEIO_read_char(file, kind));
    FILEIO_read_start(file, kind);
    Pt3D location, unused, direction;
    location.Read(file, kind);
    unused.Read(file, kind);
    direction.Read(file, kind);
    FILEIO_read_double(file, kind);
    FILEIO_read_end(file, kind);
    const double intensity = FILEIO_read_double(file, kind);
    FILEIO_read_start(file, kind);
    Matrix4 shadowMatrix;
    shadowMatrix.Read(file, kind);
    FILEIO_read_double(file, kind);
    FILEIO_read_double(file, kind);
    const char cast = FILEIO_read_char(file, kind);
    FILEIO_read_pointer(file, kind);
    FILEIO_read_end(file, kind);
    FILEIO_read_end(file, kind);
    if (ENT_ReadFellShort(file, kind)) return damaged("cut short");
    if (!finite(location) || !finite(direction) || !std::isfinite(intensity) || !std::isfinite(colour.red) ||
        !std::isfinite(colour.green) || !std::isfinite(colour.blue))
        return damaged("a number that is not finite");
    if (block.sized && FILEIO_Tell(file) != block.End()) {
        if (FILEIO_Tell(file) > block.End() || !block.SkipToEnd(file)) return damaged("damaged size");
    }
    auto eight = [](double v) { return short(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    Color(RGB8{uint8_t(eight(colour.red)), uint8_t(eight(colour.green)), uint8_t(eight(colour.blue))});
    switch (oldKind) {
    case 1: SetKind(LIGHT_POINT); break;
    case 2:
    case 3: SetKind(LIGHT_SPOT); break;
    case 4: SetKind(LIGHT_AMBIENT); break;
    case 5: SetKind(LIGHT_LINE); break;
    case 6: SetKind(LIGHT_AREA); break;
    default: SetKind(LIGHT_DISTANT); break;
    }
    LightData& d = EditData();
    d.isOn = on ? 1 : 0;
    d.intensity = intensity;
    d.castShadows = cast;
    // The stored points give the distance; the light is moved to the
    // location and aimed along the direction at that distance.
    if (GetNumDefPts() >= 2) SetPts(1, GetPts(1) + (location - GetPts(0)));
    if (GetNumDefPts() >= 1) SetPts(0, location);
    Direction(direction);
    return ENT_IO_DONE;
}
