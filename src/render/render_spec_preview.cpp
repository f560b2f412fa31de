// The scene of a library entry's preview, built from the entry's spec file
// with the fix-up file's fallbacks: the object's and the floor's materials,
// the preview object, the foreground, the background, the environment map
// and the lights.
#include "render/render_spec.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "base/folder_listing.h"
#include "annotation/picture.h"
#include "base/app_folders.h"
#include "base/draw_records.h"
#include "base/edition.h"
#include "base/file_system.h"
#include "entities/core/pen.h"
#include "base/ini_file.h"
#include "base/msglog.h"
#include "platform/quartz.h"
#include "platform/rgb_planes.h"
#include "render/env_map.h"
#include "render/render_image.h"
#include "render/render_service.h"
#include "render/render_utils.h"
#include "render/wireframe_settings.h"
#include "render/render_material.h"
#include "render/render_world.h"
#include "render/role_shaders.h"
#include "render/shader_ranges.h"

namespace {

// Produces an entry's preview in two forms, a library image and a picture, each kept in memory
// once read. Both getters first ask lookUpImageFile, which takes an image named by the spec file
// or, on request, has _GenPreviewImg render a new BMP; failing a named image, they read the BMP
// from disk. _GenPreviewImg sets the camera, then has the virtual steps fill in materials,
// geometry, backdrop and lights before it renders. The getters share m_imageFile and
// m_previewLooked, which record what has already been looked up. The last part decodes the older
// run-length preview files into pictures.
constexpr const char* kSource = "photorender/qozrenderspec";
constexpr const char* kPreview = "Preview";
// The materials folders.
constexpr short kMaterialsFolder = 11;
constexpr const char* kDefaultMaterial = "PlasticOpaqueRough.kxm";

std::string readText(IniFile& ini, const char* section, const char* key, const char* fallback, int size)
{
    // The buffer is cut at its first zero byte afterwards, so that empty() and size() speak of the
    // text and not of the space reserved for it.
    std::string buffer(size_t(size), '\0');
    ini.GetStr(section, key, fallback, buffer.data(), size);
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

Pt3D readPoint(IniFile& ini, const char* key, const Pt3D& fallback)
{
    // The fallback is put in before the read, so a coordinate that the read does not write keeps
    // its fallback value.
    Pt3D p = fallback;
    ini.GetDFLOAT3(kPreview, key, &p.x, &p.y, &p.z);
    return p;
}

// The full path of a material file in the materials folders; empty, with
// the message logged, when none holds it.
std::string materialPath(const std::string& file, const char* notFound)
{
    qozFolder folder(kMaterialsFolder, "", "", 1, 31);
    std::string full;
    if (!folder.GetFullName(file, full) || full.empty()) {
        MSGLOG_AddErrorMsg(notFound, kSource, -1);
        return {};
    }
    return full;
}

// A role shader from a section holding "Type" and the shader's arguments.
template <class Shader> short shaderFromSection(IniFile& ini, const char* section, Shader& shader)
{
    const std::string type = readText(ini, section, "Type", "", 64);
    // The type must be created before its arguments can be loaded. On 0 the shader may already
    // have been created, and the callers then pass the same object on to the fix-up file's
    // section.
    if (type.empty() || shader.Create(type.c_str()) == 0) return 0;
    return shader.LoadShaderArgsIni(ini, section) != 0 ? 1 : 0;
}

} // namespace

short qozRenderSpec::_InitPrevMaterial(IniFile& file, qozRenderMaterial& material)
{
    // Without the key an entry is shown on its own file: "/lib/Oak.kxm" gives "Oak.kxm". The
    // default material serves only a path without a slash.
    const char* slash = std::strrchr(m_path, '/');
    const std::string fallback = slash != nullptr ? std::string(slash + 1) : std::string(kDefaultMaterial);
    const std::string name = readText(file, kPreview, "GeomKXMFile", fallback.c_str(), 255);
    if (name.empty()) return 0;
    const std::string full =
        materialPath(name, "qozRenderSpec::_InitPrevMaterial, folder.GetFullName(KXMFile, fullname)");
    // A name that no folder holds has been logged by now; the material is then set up from an
    // empty path and the step still counts as done.
    material.qozRenderMaterialInit(full.c_str());
    return 1;
}

short qozRenderSpec::_InitFloorMaterial(IniFile& file, qozRenderMaterial& material)
{
    // The floor has no fallback name: without the key the material stays as the caller made it,
    // and the caller skips the floor's sections too.
    const std::string name = readText(file, kPreview, "FloorKXMFile", "", 255);
    if (name.empty()) return 0;
    const std::string full =
        materialPath(name, "qozRenderSpec::_InitFloorMaterial , !folder.GetFullName(MatFileName, fullname) ");
    material.qozRenderMaterialInit(full.c_str());
    return 1;
}

short qozRenderSpec::_LoadGeometry(IniFile& file, qozRenderWorld& world, qozRenderMaterial& object,
                                   qozRenderMaterial& floor)
{
    const short cast = file.GetBool(kPreview, "ShadowCast", true) ? 1 : 0;
    const short receive = file.GetBool(kPreview, "ShadowReceive", true) ? 1 : 0;
    const short sides = file.GetBool(kPreview, "DoubleSided", false) ? 1 : 0;
    const short backdrop = file.GetBool(kPreview, "BackDrop", false) ? 1 : 0;
    const bool showFloor = file.GetBool(kPreview, "ShowFloor", false);
    const std::string shape = readText(file, kPreview, "Shape", "CUBE", 8);
    const Pt3D offset{file.GetDFLOAT(kPreview, "XOffset", 0.0), file.GetDFLOAT(kPreview, "YOffset", 0.0),
                      file.GetDFLOAT(kPreview, "ZOffset", 0.0)};
    // Only the second letter counts, in either case: "Sphere" gives 'P' and "CONE" gives 'O'. A
    // text shorter than two letters gives 'U', which, like "CUBE" and unknown letters, ends in the
    // default branch.
    const char kind = shape.size() >= 2 ? char(std::toupper(static_cast<unsigned char>(shape[1]))) : 'U';
    const double r = file.GetDFLOAT(kPreview, "Radius", 0.7);
    short added = 1;
    switch (kind) {
    // No object is added, and added keeps its 1, so a scene of nothing but the floor is a success.
    case 'I': break;
    // Replaces the camera that _GenPreviewImg took from the spec file, which works because the
    // geometry is loaded after that camera is set. The view is centred on (0.5, 0.5), the middle
    // of the default 1 x 1 slab.
    case 'L': {
        // The slab is seen straight down, its y axis up the picture: an up
        // direction along the line of sight would leave the render without
        // a camera.
        if (world.SetViewCamera({0.5, 0.5, 4}, {0.5, 0.5, 0}, {0, 1, 0}) == 0)
            MSGLOG_AddErrorMsg("PreviewWorld.SetViewCamera() failed", kSource, -1);
        world.SetViewOrthoFieldOfView(1.0);
        const Pt3D corner = readPoint(file, "Corner", {0, 0, 0}) + offset;
        added = world.AddPrimFlat(corner, file.GetDFLOAT(kPreview, "Width", 1.0),
                                  file.GetDFLOAT(kPreview, "Length", 1.0), file.GetDFLOAT(kPreview, "Height", 1.0),
                                  &object, cast, receive, sides, backdrop);
        break;
    }
    case 'O': {
        // Moving the centre by the radius keeps the round side against x = 0 and y = 0. With the
        // defaults the base lies at (0.7, 0.7, 0.23) and the top at z 1.43; the default Radius2 of
        // 0 makes a pointed cone.
        const Pt3D base = offset + Pt3D{r, r, 0.23};
        const Pt3D top = base + Pt3D{0, 0, file.GetDFLOAT(kPreview, "Height", 1.2)};
        added = world.AddPrimCone(base, r, top, file.GetDFLOAT(kPreview, "Radius2", 0.0), &object, cast, receive,
                                  sides, backdrop);
        break;
    }
    case 'P':
        // With the default radius the centre is at z 0.63, so the lowest point is at -0.07, above
        // the floor's top at -0.2.
        added = world.AddPrimSphere(offset + Pt3D{r, r, r - 0.07}, r, &object, cast, receive, sides, backdrop);
        break;
    case 'Y': {
        const Pt3D base = offset + Pt3D{r, r, 0.23};
        const Pt3D top = base + Pt3D{0, 0, file.GetDFLOAT(kPreview, "Height", 1.0)};
        added = world.AddPrimCylinder(base, top, r, &object, cast, receive, sides, backdrop);
        break;
    }
    default: {
        // Corner and offset add up: a Corner z of 1 with a ZOffset of 0.5 puts the cube at 1.5.
        const Pt3D corner = readPoint(file, "Corner", {0, 0, 0}) + offset;
        added = world.AddPrimCube(corner, file.GetDFLOAT(kPreview, "Width", 1.0),
                                  file.GetDFLOAT(kPreview, "Length", 1.0), file.GetDFLOAT(kPreview, "Height", 1.0),
                                  &object, cast, receive, sides, backdrop);
        break;
    }
    }
    // The floor reaches from -3 to 3 in x and y. It casts and receives shadows whatever the file
    // says of the object, and a floor that cannot be added makes the result 0 even when the object
    // was added.
    if (showFloor && world.AddPrimCube({-3, -3, -0.3}, 6, 6, 0.1, &floor, 1, 1, 0, 0) == 0) added = 0;
    return added != 0 ? 1 : 0;
}

short qozRenderSpec::_InitForeground(IniFile& file, qozShaderFGround& shader)
{
    if (shaderFromSection(file, "PreviewForeground", shader) != 0) return 1;
    IniFile fix(SHADER_FixFilePath(), false);
    // There is no built-in foreground after this one: on 0 the world is rendered without any.
    return shaderFromSection(fix, "PreviewForeground", shader);
}

short qozRenderSpec::_InitBackground(IniFile& file, qozShaderBGround& shader)
{
    if (shaderFromSection(file, "PreviewBackground", shader) != 0) return 1;
    {
        IniFile fix(SHADER_FixFilePath(), false);
        if (shaderFromSection(fix, "PreviewBackground", shader) != 0) return 1;
    }
    if (shader.Create("graduated") == 0) return 0;
    // Both colours are set before either result is tested, so a failure of the first does not skip
    // the second.
    const short bottom = shader.SetArg("bottom colour", RGB8{222, 222, 222});
    const short top = shader.SetArg("top colour", RGB8{148, 148, 148});
    return bottom != 0 && top != 0 ? 1 : 0;
}

short qozRenderSpec::_InitLwEnvMap(IniFile& file, qozLwEnvMap& map)
{
    if (map.LoadEnvMapArgsIni(file) != 0) return 1;
    IniFile fix(SHADER_FixFilePath(), false);
    return map.LoadEnvMapArgsIni(fix) != 0 ? 1 : 0;
}

short qozRenderSpec::_LoadLights(IniFile& file, qozRenderWorld& world)
{
    if (world.LoadLightListIni(file, "PreviewLights", 1) != 0) return 1;
    {
        IniFile fix(SHADER_FixFilePath(), false);
        if (world.LoadLightListIni(fix, "PreviewLights", 1) != 0) return 1;
    }
    // The reset has to come before the four lights are added, so that nothing a failed list left
    // behind shines along with them.
    world.ResetWorldLights();
    const RGBFloat white{1.0f, 1.0f, 1.0f};
    const Pt3D origin{0, 0, 0};
    short made = world.AddDistantLight(0.4, white, {9, 0.5, 9}, origin);
    // With & instead of && each light is still added after one has failed, and a single 0 makes
    // the result 0. This counts on 1 for success: a 2 would turn 1 & 2 into 0.
    made = short(made & world.AddDistantLight(0.4, white, {0.5, 9, 9}, origin));
    made = short(made & world.AddDistantLight(0.6, white, {5, 5, 1}, origin));
    made = short(made & world.AddAmbientLight(0.3, white));
    return made != 0 ? 1 : 0;
}

// --- The preview render ---------------------------------------------------------

int qozRenderSpec::_PrevImgWidth = 64;
// Shared by all entries, so a change affects every later preview render. The older files read by
// _ReadImgFile stay at 64 x 64.
int qozRenderSpec::_PrevImgHeight = 64;

namespace {

// Loads the preview sections into the material's shaders that exist.
void loadMaterialSections(IniFile& file, qozRenderMaterial& material, const char* const (&sections)[5])
{
    // The roles pair with the section names by index, so both lists must keep the same order:
    // index 1 joins SHADER_Color with "PreviewColor" or "FloorColor".
    constexpr unsigned roles[5] = {SHADER_Reflectance, SHADER_Color, SHADER_Transparency, SHADER_Displacement,
                                   SHADER_TextureSpace};
    for (int i = 0; i < 5; ++i)
        if (qozShader* shader = material.GetShader(roles[i])) shader->_LoadShaderArgsIni(file, sections[i]);
}

// The document's wireframe geometry switched off for the scope.
class WireframeOff {
public:
    WireframeOff() : settings(RENU_GetWireframeGeometryRenderProperties(1))
    {
        // Without properties there is nothing to switch off, and the destructor makes the same
        // test before it restores.
        if (settings == nullptr) return;
        kept = settings->isOn;
        settings->isOn = 0;
    }
    ~WireframeOff()
    {
        if (settings != nullptr) settings->isOn = kept;
    }
    // A copy would put the kept value back a second time, possibly over a later setting.
    WireframeOff(const WireframeOff&) = delete;
    WireframeOff& operator=(const WireframeOff&) = delete;

private:
    WireframeGeometryRenderProperties* settings;
    short kept = 0;
};

} // namespace

std::string qozRenderSpec::previewFile() const
{
    const char* file = _MakeFileName("bmp", "kxi", nullptr, nullptr, 0);
    if (file == nullptr) return {};
    // The none entry of every kind shares one picture, named without a
    // folder: the one installed beside the program's other files, wherever
    // the program was started from.
    if (std::strchr(file, '/') == nullptr) {
        // The bare "<None>.bmp" would otherwise be looked for in the current folder. The slash is
        // added only when the program's path does not end in one.
        std::string folder = _GetAppPath();
        if (!folder.empty() && folder.back() != '/') folder += '/';
        return folder + file;
    }
    return file;
}

short qozRenderSpec::_GenPreviewImg(qozRenderSpec* spec)
{
    if (spec == nullptr) spec = this;
    if (m_path[0] == '\0') return 0;
    qozRenderWorld world;
    IniFile file(m_path, false);
    // The camera comes first, so that a refused one ends the work before any material needs
    // cleaning up.
    const Pt3D eye = readPoint(file, "CameraEyePt", {10, 10, 7});
    const Pt3D ref = readPoint(file, "CameraRefPt", {0, 0, 0.15});
    const Pt3D up = readPoint(file, "CameraUpPt", {0, 0, 10});
    if (world.SetViewCamera(eye, ref, up) == 0) {
        MSGLOG_AddErrorMsg("PreviewWorld.SetViewCamera() failed", kSource, -1);
        return 0;
    }
    qozRenderMaterial object(""), floor("");
    // The preview sections are loaded after the material file and so have the last word on the
    // shaders' arguments.
    if (spec->_InitPrevMaterial(file, object) != 0)
        loadMaterialSections(file, object, {"PreviewReflectance", "PreviewColor", "PreviewTransparency",
                                            "PreviewDisplacement", "PreviewTextureSpace"});
    if (spec->_InitFloorMaterial(file, floor) != 0)
        loadMaterialSections(file, floor, {"FloorReflectance", "FloorColor", "FloorTransparency",
                                           "FloorDisplacement", "FloorTextureSpace"});
    spec->_LoadGeometry(file, world, object, floor);
    // The world keeps no copy of its background and foreground: they live
    // to the end of the render.
    qozShaderFGround foreground;
    if (spec->_InitForeground(file, foreground) != 0) world.SetForeground(foreground);
    qozShaderBGround background;
    const short hasBackground = spec->_InitBackground(file, background);
    if (hasBackground != 0) world.SetBackground(background);
    if (m_previewEnvironment != 0) {
        auto map = std::make_unique<qozLwEnvMap>();
        map->on = 1;
        if (spec->_InitLwEnvMap(file, *map) != 0) world.SetLwEnvMap(map.get(), hasBackground != 0 ? &background : nullptr);
    }
    const char* target = _MakeFileNameForWriting("bmp", "kxi", nullptr, nullptr, 0);
    if (target == nullptr) {
        // This way out comes after the entry's steps have worked on the materials, so it needs the
        // same cleanup as the normal end.
        spec->_PreviewImgCleanup(world, object, floor);
        return 0;
    }
    // Copied at once, since with no buffer passed the text lives in storage that does not belong
    // to this method and may be used again.
    const std::string output = target;
    const size_t slash = output.rfind('/');
    if (slash != std::string::npos) CheckPathExist(output.substr(0, slash + 1));
    world.SetImgFileName(output.c_str());
    world.SetImgType(19);
    // Either key alone is enough for ray tracing.
    const bool raytrace = file.GetBool(kPreview, "RenderFeatFollow", false) || file.GetBool(kPreview, "RenderRaytrace", false);
    world._RenderMode = raytrace ? 5 : 1;
    world._ImgWidth = uint32_t(_PrevImgWidth);
    world._ImgHeight = uint32_t(_PrevImgHeight);
    world._Settings->max_reflections = 5;
    world._Settings->sample_cutoff = 0.2;
    world._Settings->transparent_shadows = 1;
    world._Settings->use_clip = 1;
    // One key serves both projections. A missing, zero or negative value takes the default of the
    // projection chosen below: 1.6 for orthographic, 6.25 for perspective.
    const double field = file.GetDFLOAT(kPreview, "CameraFOV", 0.0);
    if (file.GetBool(kPreview, "ProjectAsOrtho", true)) {
        world.SetViewProjection(2);
        world.SetViewOrthoFieldOfView(field > 0 ? field : 1.6);
    } else {
        world.SetViewProjection(1);
        world.SetViewPerspFieldOfView(field > 0 ? field : 6.25);
    }
    spec->_LoadLights(file, world);
    short result = 0;
    {
        // The scope ends right after the render, so the document's wireframe setting is back
        // before the cleanup, whichever branch ran.
        WireframeOff wireframe;
        if (rtiMgr.IsPhotorenderEmulated() != 0) {
            // The job is given the entry's folder kind and spec path, not the world built above.
            qozRenderApp::Job job;
            job.type = qozRenderApp::kPreviewImage;
            job.number = m_folderKind;
            job.text = m_path;
            result = qozRenderApp::CallFunc(nullptr, job);
        } else {
            result = world.RenderToFile();
        }
    }
    // The decal layer of a decal entry leaves the object's material before
    // the material goes.
    spec->_PreviewImgCleanup(world, object, floor);
    if (world.EnvironmentMap() != nullptr) world.SetLwEnvMap(nullptr, nullptr);
    return result;
}

bool qozRenderSpec::lookUpImageFile(qozRenderSpec& of, short regenerate, bool picture)
{
    // "@@NILFILE@@" means that the key has not been read yet, while an empty text means that it
    // was read and names no image. The spec file is therefore opened again only when regenerate is
    // set.
    if (regenerate == 0 && std::strcmp(m_imageFile, "@@NILFILE@@") != 0) return false;
    IniFile file(m_path, false);
    const std::string named = readText(file, kPreview, "ImgFile", "", int(sizeof m_imageFile));
    std::memcpy(m_imageFile, named.c_str(), named.size() + 1);
    if (!named.empty()) {
        std::string folder = m_path;
        const size_t slash = folder.rfind('/');
        folder = slash != std::string::npos ? folder.substr(0, slash + 1) : std::string();
        // For the spec "/lib/a.kxm" and the name "b.bmp" this tries "b.bmp", "/lib/b.bmp" and
        // "/lib/kxi/b.bmp". A file that exists but cannot be loaded passes the turn to the next
        // place.
        for (const std::string& path : {named, folder + named, folder + "kxi/" + named}) {
            if (!SYS_FileExists(path.c_str(), nullptr)) continue;
            if (picture) {
                auto loaded = std::make_shared<PictClass>();
                if (loaded->LoadFromFile(path) == 0) continue;
                m_preview = std::move(loaded);
            } else {
                auto loaded = std::make_shared<qozRenderImage>();
                if (loaded->ReadFromFile(path.c_str()) == 0) continue;
                m_previewImage = std::move(loaded);
            }
            break;
        }
        m_previewLooked = true;
        // A named image settles the matter even when no place gave a readable file: nothing is
        // rendered, and the getter does not go on to the BMP in "kxi".
        return true;
    }
    if (regenerate != 0 && m_imgAllowed != 0) {
        if (picture)
            m_preview.reset();
        else
            m_previewImage.reset();
        // The result is not needed: the getter reads whatever BMP is there next, an earlier one if
        // this render wrote nothing.
        _GenPreviewImg(&of);
        // A new file: read again below.
        m_previewLooked = false;
        if (picture) m_preview.reset();
    }
    return false;
}

qozRenderImage* qozRenderSpec::GetPreviewImg(qozRenderSpec* spec, short regenerate)
{
    qozRenderSpec& of = spec != nullptr ? *spec : *this;
    // Made before the validity test, so that even an invalid entry gives an empty image instead of
    // null.
    if (m_previewImage == nullptr) m_previewImage = std::make_shared<qozRenderImage>();
    if (of.IsValidSpec() == 0) return m_previewImage.get();
    if (lookUpImageFile(of, regenerate, false)) return m_previewImage.get();
    // The null test is needed again because regenerating drops the image. An image that is not
    // valid is looked for at every call, so a file that appears later is still found.
    if (m_previewImage == nullptr || !m_previewImage->IsValid()) {
        auto read = std::make_shared<qozRenderImage>();
        const std::string file = previewFile();
        if (!file.empty() && SYS_FileExists(file.c_str(), nullptr)) read->ReadFromFile(file.c_str());
        m_previewImage = std::move(read);
    }
    return m_previewImage.get();
}

PictClass* qozRenderSpec::GetPreviewPict(qozRenderSpec* spec, short regenerate)
{
    qozRenderSpec& of = spec != nullptr ? *spec : *this;
    if (of.IsValidSpec() == 0) return m_preview.get();
    if (lookUpImageFile(of, regenerate, true)) return m_preview.get();
    if (!m_previewLooked) {
        // Set before the read, so a missing or unreadable file is not tried again at each request.
        // A regenerated preview clears the flag.
        m_previewLooked = true;
        const std::string file = previewFile();
        if (!file.empty() && SYS_FileExists(file.c_str(), nullptr)) {
            auto picture = std::make_shared<PictClass>();
            if (picture->LoadFromFile(file) != 0) m_preview = std::move(picture);
        }
    }
    return m_preview.get();
}

int qozRenderSpec::ClrPreviewImg()
{
    const char* file = _MakeFileName("bmp", "kxi", nullptr, nullptr, 0);
    // No path means nothing was deleted, and 0 is kept for a deletion that took place.
    if (file == nullptr) return -1;
    return std::remove(file);
}

// --- Older preview files -------------------------------------------------------------

bool RENSPEC_DecodeKxi(const uint8_t* data, size_t size, std::array<std::vector<uint8_t>, 3>& planes)
{
    constexpr size_t kPixels = 64 * 64;
    constexpr size_t kMaxBlock = 4096;
    size_t at = 0;
    for (auto& plane : planes) {
        // Zeroed before the block is read, which is what fills the rest of a short one. After a
        // false result the planes may be partly decoded and are not to be used.
        plane.assign(kPixels, 0);
        if (size - at < 4) return false;
        // The bytes are joined as unsigned numbers and then given their sign: 00 00 00 06 is 6
        // bytes of pairs, FF FF F0 00 is -4096, a full plain plane.
        const int32_t length = int32_t(uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 |
                                       uint32_t(data[at + 2]) << 8 | uint32_t(data[at + 3]));
        at += 4;
        // The magnitude as an unsigned number: -2^31 has no positive int.
        const size_t bytes = length < 0 ? size_t(-int64_t(length)) : size_t(length);
        // Comparing with what is left keeps at within size, so size - at cannot wrap round for the
        // next block. With 10 bytes in all, a first block of 7 is refused, as only 6 follow its
        // length.
        if (bytes > kMaxBlock || bytes > size - at) return false;
        const uint8_t* block = data + at;
        at += bytes;
        size_t pixel = 0;
        if (length < 0) {
            std::memcpy(plane.data(), block, std::min(bytes, kPixels));
            continue;
        }
        // An odd last byte has no partner and is ignored. After 20 runs of 200 the plane holds
        // 4000 pixels, so another run of 200 is cut to 96. A run of 0 writes nothing.
        for (size_t k = 0; k + 1 < bytes && pixel < kPixels; k += 2) {
            const size_t run = std::min<size_t>(block[k], kPixels - pixel);
            std::memset(plane.data() + pixel, block[k + 1], run);
            pixel += run;
        }
    }
    return true;
}

PictureData* qozRenderSpec::_ReadImgFile(const char* path) const
{
    std::string file;
    if (path != nullptr) {
        file = path;
    } else {
        const char* own = _MakeFileName("kxi", "kxi", nullptr, nullptr, 0);
        if (own == nullptr) return nullptr;
        file = own;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    // Three blocks of at most 4096 bytes and their lengths.
    std::vector<uint8_t> bytes(3 * (4 + 4096) + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    // Cut to what was really read, so that the decoder notices a file that ends early. Bytes after
    // the third block are not looked at.
    bytes.resize(size_t(in.gcount()));
    std::array<std::vector<uint8_t>, 3> planes;
    if (!RENSPEC_DecodeKxi(bytes.data(), bytes.size(), planes)) return nullptr;
    PicHandle handle = nullptr;
    // Plain planes: one byte a pixel.
    const long n = -long(planes[0].size());
    // The negative length, -4096 for each plane, follows the same sign rule as the blocks of the
    // file.
    if (SYS_RGBToPict(planes[0].data(), planes[1].data(), planes[2].data(), n, n, n, 64, 64, &handle, nullptr, true) ==
        0)
        return nullptr;
    return handle;
}
