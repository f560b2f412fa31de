// Render library entries: one small ini file per reusable item of the render
// library (a material, a background, a foreground, a decal, an environment
// map), known by its path, category and name. Every file an entry writes
// stays inside its kind's folder: names holding "/" or ".." are refused, and
// two entries whose joined names are the same never share a file.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class EntData;
class IniFile;
class PictClass;
class SelectClass;
class qozLwEnvMap;
class qozRenderImage;
class qozRenderMaterial;
struct PictureData;
class qozRenderWorld;
class qozShaderBGround;
class qozShaderFGround;

// The none category and the none name: the entry that stands for the absence
// of an item of its kind.
inline constexpr const char* RENSPEC_NoneCat = "<None>";

// Whether an entity of the type can carry render data: surfaces, meshes,
// solids, free-form surfaces, groups, lights and decals.
short RENSPEC_IsRenderableEnt(unsigned char type);

// Whether a category or name may name an entry: not empty, no "/" or "\",
// no "..", and short enough for its field.
bool RENSPEC_IsSafeName(const char* text, size_t limit);

// Where the spec file of an entry of these names is to be written in the
// kind's folder: the joined name when that file is free or is an entry of
// the same names, else the joined name followed by "~" and the first number
// that is free. Empty when the folders give no path or a name is unsafe.
std::string RENSPEC_SpecFileForWriting(int folderKind, const char* infoSection, const char* category,
                                      const char* name, const char* ext);

// The planes of an older "kxi" preview file: three blocks (red, green,
// blue), each a big-endian 32-bit length L and |L| bytes, pairs of (run
// count, value) when L >= 0, one plain byte a pixel when L < 0. Each plane
// is cut at 64 x 64 pixels (the rest of a longer run is dropped) and filled
// with 0 where the block ends first. False for a block longer than 4096
// bytes or a file that ends inside a block.
bool RENSPEC_DecodeKxi(const uint8_t* data, size_t size, std::array<std::vector<uint8_t>, 3>& planes);

class qozRenderSpec {
public:
    // The size of every preview render.
    static int _PrevImgWidth;
    static int _PrevImgHeight;

    // Reads the spec file (path may be null); infoSection null means "Info".
    qozRenderSpec(int folderKind, const char* path, const char* infoSection);
    qozRenderSpec(const qozRenderSpec& other);
    qozRenderSpec& operator=(const qozRenderSpec& other);
    virtual ~qozRenderSpec();

    // Category and name are checked before they are taken: a file whose
    // names could reach outside the folder is not an entry (0, nothing
    // changed).
    virtual short ReadSpecFile(const char* path);
    // Empties the target and writes the shared sections; 0 without target,
    // with an empty or unsafe category or name (nothing changed then).
    virtual short WriteSpecFile(const char* path, const char* category, const char* name);
    // The base applies nothing.
    virtual short Apply(EntData* ent);
    // Applies spec (this entry when null) to every object of the selection:
    // the count of applications that succeeded.
    virtual int Apply(SelectClass* selection, qozRenderSpec* spec);
    // The entry's preview picture: the "Preview"/"ImgFile" image when the
    // spec file names one, else the BMP in the "kxi" sub-folder, rendered
    // anew first when regenerate is set and the entry allows images. spec
    // (this entry when null) supplies the validity test and the scene.
    // Null when there is no picture.
    virtual PictClass* GetPreviewPict(qozRenderSpec* spec, short regenerate);
    // The same as a library image (never null; empty without a preview).
    virtual qozRenderImage* GetPreviewImg(qozRenderSpec* spec, short regenerate);
    // The preview image GetPreviewImg last gave (null before its first
    // call), shared: a holder of a copy made from it can tell it from a
    // preview read or made since, which is always a new image.
    std::shared_ptr<const qozRenderImage> PreviewImgShared() const { return m_previewImage; }
    // Deletes the preview file: 0 when deleted (remove's result). The
    // preview in memory stays.
    virtual int ClrPreviewImg();
    // Renders the preview of spec's scene (this entry when null; the spec
    // file read is always this entry's) into the entry's BMP in "kxi": the
    // render's result, 0 when the camera is refused or nothing was written.
    short _GenPreviewImg(qozRenderSpec* spec);
    // The 64 x 64 picture of an older preview file (the entry's "kxi" file
    // in the "kxi" sub-folder when path is null), the caller's to kill
    // (Q2D_KillPicture); null when it cannot be read.
    PictureData* _ReadImgFile(const char* path) const;
    virtual short IsValidSpec() const;
    virtual short IsRenderableEnt(unsigned char type, unsigned char subType) const;

    // Building the scene of the entry's preview from its spec file (open in
    // `file`); each kind of entry replaces the steps it shows differently.
    // The object's material: "Preview"/"GeomKXMFile" looked up in the
    // materials folders; 0 when the key is empty.
    virtual short _InitPrevMaterial(IniFile& file, qozRenderMaterial& material);
    // The floor's material: "Preview"/"FloorKXMFile"; 0 when empty.
    virtual short _InitFloorMaterial(IniFile& file, qozRenderMaterial& material);
    // The preview object (its shape by the second letter of
    // "Preview"/"Shape") and, with "ShowFloor", the floor slab.
    virtual short _LoadGeometry(IniFile& file, qozRenderWorld& world, qozRenderMaterial& object,
                                qozRenderMaterial& floor);
    // "PreviewForeground" of the spec file, else of the fix-up file.
    virtual short _InitForeground(IniFile& file, qozShaderFGround& shader);
    // "PreviewBackground" of the spec file, else of the fix-up file, else a
    // grey graduated background.
    virtual short _InitBackground(IniFile& file, qozShaderBGround& shader);
    // The map of the spec file, else of the fix-up file.
    virtual short _InitLwEnvMap(IniFile& file, qozLwEnvMap& map);
    // "PreviewLights" of the spec file, else of the fix-up file, else four
    // white lights.
    virtual short _LoadLights(IniFile& file, qozRenderWorld& world);
    // Undoes what the entry's scene left in the preview's materials.
    virtual void _PreviewImgCleanup(qozRenderWorld&, qozRenderMaterial&, qozRenderMaterial&) {}

    const char* Category(char* buf = nullptr, unsigned short len = 0) const;
    const char* Name(char* buf = nullptr, unsigned short len = 0) const { return _MakeName(0, buf, len, nullptr); }
    const char* FullName(char* buf = nullptr, unsigned short len = 0) const
    {
        return _MakeName(1, buf, len, nullptr);
    }
    const char* _MakeName(short withCategory, char* buf, unsigned short len, const char* separator) const;
    short IsNoneCat() const;
    short IsNoneName() const;
    void SetSysDefined(short on) { m_sysDefined = on; }
    short IsSysDefined() const { return m_sysDefined; }
    void SetImgAllowed(short on) { m_imgAllowed = on; }
    short ImgAllowed() const { return m_imgAllowed; }
    const char* GetInfoSection() const { return m_infoSection[0] != '\0' ? m_infoSection : "Info"; }
    const char* GetPath() const { return m_path; }
    int FolderKind() const { return m_folderKind; }
    void SetPreviewEnvironment(short on) { m_previewEnvironment = on; }
    short PreviewEnvironment() const { return m_previewEnvironment; }
    void SetFaceApplication(short on) { m_faceApplication = on; }
    short FaceApplication() const { return m_faceApplication; }

    // The path of an existing file of the entry (for reading): base (or the
    // entry's file base name) with the extension, looked up in subFolder of
    // the kind's folders; the bare "<None>.bmp" for the none entry. Null
    // for a null extension or when the folders give no path.
    const char* _MakeFileName(const char* ext, const char* subFolder, const char* base, char* out,
                              unsigned short len) const;
    // The path where such a file is written: always inside the kind's first
    // folder. Null (with a failed check) when the folders give no path.
    const char* _MakeFileNameForWriting(const char* ext, const char* subFolder, const char* base, char* out,
                                        unsigned short len) const;
    // The base name of the entry's files: the category and name joined, or,
    // when the entry's spec file was given a distinct name because the
    // joined one was taken, that file's stem.
    std::string FileBaseName() const;
    // RENSPEC_SpecFileForWriting for the entry's kind and names.
    std::string SpecFileForWriting(const char* ext) const;

protected:
    // Reads the shared keys of an open spec file; the caller has checked the
    // names.
    void readSharedKeys(IniFile& ini);

private:
    // Looks up "Preview"/"ImgFile" and reads the image it names (or
    // renders the preview): step one of both preview getters. True when
    // the named image settled the preview.
    bool lookUpImageFile(qozRenderSpec& of, short regenerate, bool picture);
    std::string previewFile() const;

private:
    char m_path[255] = {};
    char m_imageFile[255] = "@@NILFILE@@";
    char m_category[32] = {};
    char m_name[64] = "<None>";
    short m_sysDefined = 0;
    short m_imgAllowed = 1;
    char m_infoSection[32] = "Info";
    int m_folderKind = -1;
    // Read at its first request.
    mutable std::shared_ptr<PictClass> m_preview;
    mutable bool m_previewLooked = false;
    std::shared_ptr<qozRenderImage> m_previewImage;
    short m_previewEnvironment = 0;
    short m_faceApplication = 0;
};
