// Render library entries: names, the entry's files in its kind's folders,
// the shared part of the spec file, and applying an entry to a selection.
#include "render/render_spec.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "annotation/picture.h"
#include "base/app_folders.h"
#include "base/assertion.h"
#include "base/edition.h"
#include "base/file_system.h"
#include "base/globals.h"
#include "base/folder_listing.h"
#include "base/international_strings.h"
#include "base/ini_file.h"
#include "base/msglog.h"
#include "commands/palette.h"
#include "commands/prompt.h"
#include "commands/tools_palette.h"
#include "entities/core/entity.h"
#include "entities/core/entity_flags.h"
#include "entities/core/links.h"
#include "entities/solids/solid_regen.h"
#include "entities/solids/solid.h"
#include "input/selection.h"
#include "render/material_spec.h"
#include "render/render_material.h"
#include "render/render_props.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

namespace {

constexpr const char* kSource = "photorender/qozrenderspec";
// The selection tool's palette, current while faces are picked.
constexpr short kSelectionPaletteId = 100;
constexpr unsigned kPickFacesText = 5840;
// The question for face materials whose every face is given another one.
constexpr unsigned kQuestionTitle = 5782;
constexpr unsigned kAllFacesTakenText = 5854;
constexpr unsigned kKeepOrDeleteText = 5855;

// Copies at most size - 1 bytes and terminates the result; null counts as empty text. With size
// 32, a text of 40 bytes is cut to 31. The size must be at least 1, since size - 1 would otherwise
// wrap around to a huge value.
void copyCut(char* to, size_t size, const char* from)
{
    if (from == nullptr) from = "";
    const size_t n = std::min(std::strlen(from), size - 1);
    // memmove, because source and target can be the same field: WriteSpecFile copies m_category
    // onto itself when the caller gives no new category.
    std::memmove(to, from, n);
    to[n] = '\0';
}

// The text handed back: copied into buf when one is given, else the own one.
const char* handBack(const char* text, char* buf, unsigned short len)
{
    // Without a buffer the caller holds a pointer to the source text itself, so what it sees
    // changes when that field or static buffer is written again.
    if (buf == nullptr || len == 0) return text;
    copyCut(buf, len, text);
    return buf;
}

// Reads one text key by way of a buffer of `size` bytes, terminator included, then shortens the
// string to the text before the first zero byte. The default is empty text, so callers recognise
// an absent key by an empty result.
std::string readText(IniFile& ini, const char* section, const char* key, size_t size)
{
    std::string buffer(size, '\0');
    ini.GetStr(section, key, "", buffer.data(), static_cast<int>(size));
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

// True only when ".." is a whole step of the path, bounded by '/' or an end of the text:
// "lib/../x" has one, "lib/Mr..Gold" has not.
bool hasParentStep(const char* path)
{
    const std::string p = path;
    size_t at = 0;
    while ((at = p.find("..", at)) != std::string::npos) {
        const bool startOk = at == 0 || p[at - 1] == '/';
        const bool endOk = at + 2 == p.size() || p[at + 2] == '/';
        if (startOk && endOk) return true;
        at += 2;
    }
    return false;
}

// The file name without its folder and without its last extension only: "lib/Mr..Gold.ext" gives
// "Mr..Gold", so dots belonging to the name survive.
std::string stemOf(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    std::string name = slash != nullptr ? slash + 1 : path;
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    return name;
}

// Recognises the numbered stems that RENSPEC_SpecFileForWriting makes: for the joined name
// "MetalGold", "MetalGold~12" is a variant, while "MetalGold~", "MetalGold~1a" and "MetalGold"
// itself are not. The size test ensures at least one digit after the '~'.
bool isDistinctVariant(const std::string& stem, const std::string& joined)
{
    if (stem.size() <= joined.size() + 1 || stem.compare(0, joined.size(), joined) != 0) return false;
    if (stem[joined.size()] != '~') return false;
    for (size_t i = joined.size() + 1; i < stem.size(); ++i)
        if (stem[i] < '0' || stem[i] > '9') return false;
    return true;
}

std::string subPath(const char* subFolder)
{
    return subFolder != nullptr && subFolder[0] != '\0' ? std::string(subFolder) + "/" : std::string();
}

} // namespace

short RENSPEC_IsRenderableEnt(unsigned char type)
{
    switch (type) {
    case ENT_SURFACE:
    case ENT_MESH:
    case ENT_SOLID:
    case ENT_FREEFORM_SURFACE:
    case ENT_GROUP:
    case ENT_LIGHT:
    case ENT_RENDER_DECAL: return 1;
    default: return 0;
    }
}

// The limit counts bytes without the terminator: callers pass 31 and 63 for a category and name
// that are read into 32 and 64 bytes. Null and empty text are refused too.
bool RENSPEC_IsSafeName(const char* text, size_t limit)
{
    if (text == nullptr || text[0] == '\0' || std::strlen(text) > limit) return false;
    // A name is one part of a file's name: without a separator, only a name
    // that is itself a step ("." or "..") could lead elsewhere; dots inside
    // a name ("Mr..Gold") are its own.
    if (std::strcmp(text, ".") == 0 || std::strcmp(text, "..") == 0) return false;
    return std::strchr(text, '/') == nullptr && std::strchr(text, '\\') == nullptr;
}

// --- Construction ---------------------------------------------------------------

qozRenderSpec::qozRenderSpec(int folderKind, const char* path, const char* infoSection) : m_folderKind(folderKind)
{
    // Stored before the read below, because ReadSpecFile asks GetInfoSection for the section that
    // holds the names.
    copyCut(m_infoSection, sizeof m_infoSection, infoSection != nullptr ? infoSection : "Info");
    // The virtual of this class: a derived entry reads its own part itself.
    qozRenderSpec::ReadSpecFile(path);
}

// The copy is made by the assignment operator, so a member that is to be copied has to be listed
// there; one left out keeps its initial value in the new object.
qozRenderSpec::qozRenderSpec(const qozRenderSpec& other) { *this = other; }

qozRenderSpec& qozRenderSpec::operator=(const qozRenderSpec& other)
{
    if (this == &other) return *this;
    m_sysDefined = other.m_sysDefined;
    m_imgAllowed = other.m_imgAllowed;
    std::memcpy(m_path, other.m_path, sizeof m_path);
    std::memcpy(m_imageFile, other.m_imageFile, sizeof m_imageFile);
    std::memcpy(m_category, other.m_category, sizeof m_category);
    std::memcpy(m_name, other.m_name, sizeof m_name);
    std::memcpy(m_infoSection, other.m_infoSection, sizeof m_infoSection);
    m_folderKind = other.m_folderKind;
    m_preview = other.m_preview;
    m_previewLooked = other.m_previewLooked;
    m_previewImage = other.m_previewImage;
    // These two are not taken from the other entry: a copy starts outside face application, even
    // when its source is in it, until the mode is set on the copy itself.
    m_previewEnvironment = 0;
    m_faceApplication = 0;
    return *this;
}

qozRenderSpec::~qozRenderSpec() = default;

// --- Names ------------------------------------------------------------------------

const char* qozRenderSpec::Category(char* buf, unsigned short len) const { return handBack(m_category, buf, len); }

// Joins category and name, or gives the name alone when the category is empty, is the "none"
// category or is not wanted. For "Metal" and "Gold" a null separator gives "Metal.Gold" and an
// empty one "MetalGold". Without a buffer the joined text lies in a static array shared by all
// entries, so the next joining call overwrites it; copy it before asking for a second name.
const char* qozRenderSpec::_MakeName(short withCategory, char* buf, unsigned short len, const char* separator) const
{
    static char joined[128];
    if (!withCategory || m_category[0] == '\0' || IsNoneCat()) return handBack(m_name, buf, len);
    std::snprintf(joined, sizeof joined, "%s%s%s", m_category, separator != nullptr ? separator : ".", m_name);
    return handBack(joined, buf, len);
}

short qozRenderSpec::IsNoneCat() const { return strcasecmp(m_category, RENSPEC_NoneCat) == 0 ? 1 : 0; }

short qozRenderSpec::IsNoneName() const { return strcasecmp(m_name, RENSPEC_NoneCat) == 0 ? 1 : 0; }

// An entry needs its path as well as both names. This looks at the fields only and does not check
// that the file still exists.
short qozRenderSpec::IsValidSpec() const
{
    return m_path[0] != '\0' && m_category[0] != '\0' && m_name[0] != '\0' ? 1 : 0;
}

short qozRenderSpec::IsRenderableEnt(unsigned char type, unsigned char) const { return RENSPEC_IsRenderableEnt(type); }

// --- Files of the entry ----------------------------------------------------------

std::string qozRenderSpec::FileBaseName() const
{
    // Joined without a separator, as RENSPEC_SpecFileForWriting does it, so that both arrive at
    // the same stem for the same names.
    const std::string joined = _MakeName(1, nullptr, 0, "");
    if (m_path[0] != '\0') {
        const std::string stem = stemOf(m_path);
        // An entry read from "MetalGold~2.ext" keeps that stem, so its other files carry the same
        // number and do not fall on those of the entry stored as "MetalGold". Any other stem, such
        // as that of a renamed file, is ignored in favour of the joined names.
        if (isDistinctVariant(stem, joined)) return stem;
    }
    return joined;
}

// Gives the full name of one of the entry's files, or null when the extension is missing, the name
// is unsafe or no path can be made. Without an output buffer the result lies in a static array
// that the next such call overwrites.
const char* qozRenderSpec::_MakeFileName(const char* ext, const char* subFolder, const char* base, char* out,
                                         unsigned short len) const
{
    static char own[256];
    if (ext == nullptr) return nullptr;
    const std::string baseName = base != nullptr && base[0] != '\0' ? std::string(base) : FileBaseName();
    const std::string fileName = baseName + "." + ext;
    char* result = out != nullptr && len != 0 ? out : own;
    const unsigned short size = out != nullptr && len != 0 ? len : sizeof own;
    // The image of the "none" entry is handed back as a bare file name, before the name check and
    // without a search in the folders.
    if (fileName.find("<None>.bmp") != std::string::npos) {
        copyCut(result, size, fileName.c_str());
        return result;
    }
    // The name of one file of the folder, as the entry's own names make it
    // (dots inside them are theirs): never a path.
    if (!RENSPEC_IsSafeName(fileName.c_str(), 250)) return nullptr;
    qozFolder folder(static_cast<short>(m_folderKind), subPath(subFolder), "", 1, 31);
    std::string full;
    // A file found in the kind's folders comes first; only when there is none is a name built for
    // it, so a result does not prove that the file exists.
    if (!folder.GetFullName(fileName, full) && !folder.BuildFullName(fileName, full)) return nullptr;
    if (full.empty()) return nullptr;
    copyCut(result, size, full.c_str());
    return result;
}

// Unlike _MakeFileName this never searches for an existing file: the result is where BuildFullName
// places it, even if a file of that name lies in another of the kind's folders. Its static array
// is separate from that of _MakeFileName, so one result of each can be held at once.
const char* qozRenderSpec::_MakeFileNameForWriting(const char* ext, const char* subFolder, const char* base,
                                                   char* out, unsigned short len) const
{
    static char own[256];
    if (ext == nullptr) return nullptr;
    const std::string baseName = base != nullptr && base[0] != '\0' ? std::string(base) : FileBaseName();
    const std::string fileName = baseName + "." + ext;
    if (!RENSPEC_IsSafeName(fileName.c_str(), 250)) return nullptr;
    qozFolder folder(static_cast<short>(m_folderKind), subPath(subFolder), "", 1, 31);
    std::string full;
    if (!QOZ_CHECK(folder.BuildFullName(fileName, full) && !full.empty())) return nullptr;
    char* result = out != nullptr && len != 0 ? out : own;
    copyCut(result, out != nullptr && len != 0 ? len : sizeof own, full.c_str());
    return result;
}

// Finds a file name that does not take another entry's file. Category "Metal" with name "Gold" and
// category "Met" with name "alGold" both join to "MetalGold"; whichever is saved second gets
// "MetalGold~1". The result is empty for unsafe names, when no path can be built, or when all
// 10000 stems are taken.
std::string RENSPEC_SpecFileForWriting(int folderKind, const char* infoSection, const char* category,
                                      const char* name, const char* ext)
{
    if (ext == nullptr || !RENSPEC_IsSafeName(category, 31) || !RENSPEC_IsSafeName(name, 63)) return {};
    if (infoSection == nullptr || infoSection[0] == '\0') infoSection = "Info";
    const std::string joined = strcasecmp(category, RENSPEC_NoneCat) == 0 ? std::string(name)
                                                                           : std::string(category) + name;
    qozFolder folder(static_cast<short>(folderKind), "", "", 1, 31);
    folder.Reload(1);
    for (int n = 0; n < 10000; ++n) {
        const std::string stem = n == 0 ? joined : joined + "~" + std::to_string(n);
        const std::string fileName = stem + "." + ext;
        std::string target;
        if (!folder.BuildFullName(fileName, target) || target.empty()) return {};
        // A file of that name anywhere in the kind's folders belongs to an
        // entry: the name is free only when that entry has these names.
        std::string found = target;
        // When the target itself exists, the search is skipped and `found` stays the target;
        // otherwise GetFullName may set it to a file elsewhere. Either way `found` is the file
        // whose names are compared next.
        if (!SYS_FileExists(target.c_str(), nullptr) && !folder.GetFullName(fileName, found)) return target;
        IniFile ini(found, false);
        const std::string foundCategory = readText(ini, infoSection, "Category", 32);
        const std::string foundName = readText(ini, infoSection, "Name", 64);
        // The comparison ignores case. The target is returned and not `found`, so an entry found
        // in another folder is written to the place for writing under the same stem. A file
        // without these keys never matches, and the next number is tried.
        if (strcasecmp(foundCategory.c_str(), category) == 0 && strcasecmp(foundName.c_str(), name) == 0)
            return target;
    }
    return {};
}

std::string qozRenderSpec::SpecFileForWriting(const char* ext) const
{
    return RENSPEC_SpecFileForWriting(m_folderKind, GetInfoSection(), m_category, m_name, ext);
}

// --- The spec file ---------------------------------------------------------------

void qozRenderSpec::readSharedKeys(IniFile& ini)
{
    // The defaults must agree with WriteSpecFile, which leaves a key out when it has its default:
    // an absent SysDefined means no, an absent ImgAllowed means yes.
    m_sysDefined = ini.GetBool(GetInfoSection(), "SysDefined", false) ? 1 : 0;
    m_imgAllowed = ini.GetBool("Preview", "ImgAllowed", true) ? 1 : 0;
}

// The names are read into local strings and checked before any member changes, so a failed read
// returns 0 and leaves the entry as it was.
short qozRenderSpec::ReadSpecFile(const char* path)
{
    if (path == nullptr || path[0] == '\0') return 0;
    IniFile ini(path, false);
    const std::string category = readText(ini, GetInfoSection(), "Category", sizeof m_category);
    const std::string name = readText(ini, GetInfoSection(), "Name", sizeof m_name);
    if (category.empty() || name.empty()) return 0;
    // Both names later become parts of file names, so a spec file whose names could lead out of
    // the folder is refused with a warning.
    if (!RENSPEC_IsSafeName(category.c_str(), 31) || !RENSPEC_IsSafeName(name.c_str(), 63)) {
        const std::string text = std::string("Unsafe category or name in ") + path;
        MSGLOG_AddWarningMsg(text.c_str(), kSource, -1);
        return 0;
    }
    copyCut(m_category, sizeof m_category, category.c_str());
    copyCut(m_name, sizeof m_name, name.c_str());
    copyCut(m_path, sizeof m_path, path);
    readSharedKeys(ini);
    // What was held of a preview belongs to the file read before, so it is dropped along with the
    // mark that it was looked for.
    m_preview.reset();
    m_previewLooked = false;
    m_previewImage.reset();
    copyCut(m_imageFile, sizeof m_imageFile, "@@NILFILE@@");
    return 1;
}

// Writes the shared part of the spec file and makes the given path and names the entry's own. A
// null category or name, or a null or empty path, stands for the present value. Refused paths and
// names return 0 before the entry or the disk is touched.
short qozRenderSpec::WriteSpecFile(const char* path, const char* category, const char* name)
{
    const char* target = path != nullptr && path[0] != '\0' ? path : m_path;
    const char* newCategory = category != nullptr ? category : m_category;
    const char* newName = name != nullptr ? name : m_name;
    if (target[0] == '\0' || hasParentStep(target)) return 0;
    if (!RENSPEC_IsSafeName(newCategory, 31) || !RENSPEC_IsSafeName(newName, 63)) return 0;
    // An own copy, so that the target stays the same while the fields below are overwritten, even
    // if the caller's path points into one of them.
    const std::string keptTarget = target;
    copyCut(m_category, sizeof m_category, newCategory);
    copyCut(m_name, sizeof m_name, newName);
    if (keptTarget != m_path) copyCut(m_path, sizeof m_path, keptTarget.c_str());
    // A user library that was never written to has no folder yet.
    const size_t slash = keptTarget.rfind('/');
    if (slash != std::string::npos) CheckPathExist(keptTarget.substr(0, slash + 1));
    IniFile ini(keptTarget, true);
    // The file is emptied before the keys are put, so a derived entry has to write its own part
    // after this call, not before it.
    ini.PurgeFile();
    ini.PutStr(GetInfoSection(), "Category", m_category);
    ini.PutStr(GetInfoSection(), "Name", m_name);
    if (m_sysDefined)
        ini.PutBool(GetInfoSection(), "SysDefined", true);
    else
        ini.PurgeEntry(GetInfoSection(), "SysDefined");
    // Only a departure from the default is stored; readSharedKeys takes the absent key as allowed.
    if (m_imgAllowed == 1)
        ini.PurgeEntry("Preview", "ImgAllowed");
    else
        ini.PutBool("Preview", "ImgAllowed", m_imgAllowed != 0);
    return 1;
}

// --- Applying ----------------------------------------------------------------------

short qozRenderSpec::Apply(EntData*) { return 0; }

namespace {

// The face pick of a face application: the prompt line's options go, the
// tools palette shows the selection tool, the instruction is shown, and the
// pick repeats until a face is picked or another tool is chosen.
void pickFaces(SelectClass& selection)
{
    if (Prompt != nullptr) Prompt->Remove();
    if (tools_popup != nullptr) tools_popup->SetCurOption(0, 0);
    if (globals != nullptr) globals->curMenuId = kSelectionPaletteId;
    DLGC_PromptMessage(1, 0, SS != nullptr ? SS->Str(kPickFacesText) : "");
    while (selection.Count() == 0 && NewOption == 0) {
        // Works on a copy, so the face-only settings made here do not alter LastSelect.
        SelectStruct settings = LastSelect;
        settings.pickParts = PICK_PART_FACES;
        settings.singlePass = 0;
        settings.maxCount = 1000;
        ENTSEL_SetMask(settings.typeMask, ENT_SOLID, 3);
        selection.SetCount(0);
        // A pick that fails with nothing selected ends the loop; otherwise it would go on asking
        // as long as NewOption stays 0.
        if (!selection.GetSelect(settings, 1, false) && selection.Count() == 0) break;
    }
}

// Whether the user keeps the render properties that held exactly the faces
// now given another material (first button), their face list emptied, or
// has them deleted (second button).
bool keepEmptied(qozRenderProps& props)
{
    char name[256] = "";
    props.GetName(name, sizeof name);
    // Render properties without a name of their own are shown to the user under the full name of
    // their material.
    if (name[0] == '\0' && props.GetMaterial() != nullptr) props.GetMaterial()->FullName(name, sizeof name);
    const std::string text = std::string(name) + (SS != nullptr ? SS->Str(kAllFacesTakenText) : "") + "\r" +
                             (SS != nullptr ? SS->Str(kKeepOrDeleteText) : "");
    return DLG_MessageBox(text.c_str(), SS != nullptr ? SS->Str(kQuestionTitle) : nullptr, MSGBOX_YES_NO) != 0;
}

// Gives the owner a face material of the entry for the faces, and takes
// those faces from the owner's other face materials; every change is
// recorded for undo.
void applyToFaces(EntData* owner, const std::vector<long>& faces, const qozMaterialSpec& entry)
{
    qozRenderMaterial faceMaterial(entry);
    faceMaterial.SetMainMaterial(0);
    for (long id : faces) faceMaterial.FaceList().push_back(static_cast<int32_t>(id));
    qozRenderProps* added = nullptr;
    // When the face material cannot be added, the function leaves before the other materials lose
    // any faces.
    if (RENU_AddFaceMaterial(owner, faceMaterial, &added) == 0 || added == nullptr) return;
    added->Undo(3, 0);
    added->Undo(6, 0);
    for (long n = 1;; ++n) {
        EntData* child = nullptr;
        if (LINK_GetCLink(owner->Links(), LINK_RENDER_PROPS, n, &child) == 0) break;
        auto* other = dynamic_cast<qozRenderProps*>(child);
        // The new properties are among the owner's children too; without the test for `added`
        // their own faces would be taken away again.
        if (other == nullptr || other == added || other->m_flags.deleted != 0 || other->GetMaterial() == nullptr)
            continue;
        // A reference into the material, so the erase below changes its face list directly. With
        // held faces 3, 4, 7 and new faces 4, 7, 9, `taken` becomes 4, 7 and face 3 is left.
        std::vector<int32_t>& held = other->GetMaterial()->FaceList();
        std::vector<int32_t> taken;
        for (int32_t id : held)
            if (std::find(faces.begin(), faces.end(), long(id)) != faces.end()) taken.push_back(id);
        if (taken.empty()) continue;
        // The user is asked only when every held face is taken. If the answer is to keep, control
        // falls through to the erase, which leaves the list empty. A list that was already empty
        // has nothing taken and was skipped above.
        if (taken.size() == held.size() && !keepEmptied(*other)) {
            other->Undo(5, 1);
            other->SetDeleted(2);
            continue;
        }
        // Recorded before the erase, while the list still holds the faces that undo has to bring
        // back.
        other->Undo(6, 0);
        held.erase(std::remove_if(held.begin(), held.end(),
                                  [&](int32_t id) { return std::find(taken.begin(), taken.end(), id) != taken.end(); }),
                   held.end());
    }
}

} // namespace

// Applies `spec`, or this entry when it is null, to the selected objects; the face mode is always
// taken from this entry. In face mode a material goes to the picked faces of solids, and
// everything else goes through the single-object Apply, whose results make up the returned sum.
// Faces given a material are not counted in it.
int qozRenderSpec::Apply(SelectClass* selection, qozRenderSpec* spec)
{
    if (spec == nullptr) spec = this;
    const bool faceMode = m_faceApplication != 0;
    long count = selection != nullptr ? selection->Count() : 0;
    if (count == 0 && faceMode && selection != nullptr) {
        pickFaces(*selection);
        // Another tool was chosen: nothing is applied.
        if (NewOption != 0) return 0;
        count = selection->Count();
    }
    // Null for an entry that is not a material; solids are then handled as whole objects even in
    // face mode.
    auto* material = dynamic_cast<qozMaterialSpec*>(spec);
    int total = 0;
    // One face list per owner, in the order the owners first came.
    std::vector<std::pair<EntData*, std::vector<long>>> owners;
    for (long i = 0; i < count; ++i) {
        SelectInfoStruct& record = selection->Record(i);
        EntData* object = record.ent;
        if (object == nullptr) continue;
        if (faceMode && material != nullptr && object->m_flags.type == ENT_SOLID) {
            // Faces are gathered under the solid's history container, or under the solid itself
            // when it has none. Two records of one owner with faces 3, 4 and 9 thus become a
            // single face material for 3, 4, 9, not two.
            EntData* owner = SOLIDU_GetHistoryContainer(object, 1);
            if (owner == nullptr) owner = object;
            auto it = std::find_if(owners.begin(), owners.end(), [&](const auto& o) { return o.first == owner; });
            if (it == owners.end()) it = owners.insert(owners.end(), {owner, {}});
            for (long p = 0; p < record.partCount && record.partIds != nullptr; ++p)
                if (record.partIds[p] > 0) it->second.push_back(record.partIds[p]);
        } else {
            total += spec->Apply(object);
        }
    }
    // Owners are only listed when `material` is not null, so it can be dereferenced here. A solid
    // selected without any face ids gets nothing.
    for (auto& [owner, faces] : owners)
        if (!faces.empty()) applyToFaces(owner, faces, *material);
    // Non-zero is also the state in which pickFaces stops picking; it is set after the faces are
    // done, since the test above would take it for another chosen tool.
    if (faceMode) NewOption = 1;
    return total;
}
