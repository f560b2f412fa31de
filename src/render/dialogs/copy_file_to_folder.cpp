// The copy of a chosen picture into an application folder, with its
// question about a file already there and its report.
#include "render/dialogs/copy_file_to_folder.h"

#include <cctype>
#include <cstring>

#include "base/file_name_spec.h"
#include "base/file_system.h"
#include "base/folder_listing.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "ui/file_dialog.h"
#include "ui/message_box.h"

namespace {

// Brings a picture the user picks into an application folder and hands back its bare name.
// CopyFileToFolder runs the file choice, tests the extension and the length of the name, and
// passes on to COPYFILE_CopyInto, which builds the target path, asks before replacing a file,
// copies and reports. A refusal at one step ends the run before the next, so the caller's buffer
// is written after a successful copy and not before.
constexpr unsigned kCopiedText = 5265, kNotCopiedText = 5266, kSourceText = 5267, kTargetText = 5268;
constexpr unsigned kNotPictureText = 5593;
constexpr unsigned kReplaceText = 6551;
constexpr size_t kNameRoom = 256;

// The picture formats every kind takes, then those only the wide kind adds.
const char* const kClassicExtensions[] = {"bmp", "jpg", "jpeg", "lwi", "tif", "tiff", "tga"};
const char* const kWideExtensions[] = {"png", "pbm",  "pgm", "ppm", "xbm", "xpm", "gif", "hdr",
                                       "ico", "wbmp", "cut", "g3",  "iff", "lbm", "jng", "koa",
                                       "mng", "pcd",  "pcx", "psd", "ras", "sgi"};

// Gives "jpg" for "photo.JPG". The result is empty for a name without a dot, for ".bmp", where the
// dot comes first, and when a slash follows the last dot, as that dot belongs to a folder.
std::string lowerExtension(const std::string& name)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || name.find_first_of("/\\", dot) != std::string::npos)
        return {};
    std::string extension = name.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

template <size_t N> bool listed(const std::string& extension, const char* const (&extensions)[N])
{
    for (const char* known : extensions)
        if (extension == known) return true;
    return false;
}

} // namespace

bool COPYFILE_IsAcceptedPicture(const std::string& name, int kind)
{
    const std::string extension = lowerExtension(name);
    if (extension.empty()) return false;
    if (listed(extension, kClassicExtensions)) return true;
    // "map.png" is taken for kind 66 and refused for kind 0, while "map.bmp" passes for both.
    return kind == kCopyAnyBitmapKind && listed(extension, kWideExtensions);
}

bool COPYFILE_CopyInto(const std::string& source, short folderId, const std::string& name)
{
    qozFolder folder(folderId, "", "", 1, 31);
    std::string target;
    if (!folder.BuildFullName(name, target)) {
        MSGLOG_AddErrorMsg(("Copy: no folder to copy \"" + name + "\" into; nothing copied.").c_str(),
                           __FILE__, __LINE__);
        return false;
    }
    if (SYS_FileExists(target.c_str(), nullptr) != 0) {
        const std::string question = ISTR_Text(kReplaceText) + "\r" + target;
        // An answer other than 1 counts as a refusal, so closing the box leaves the existing file
        // alone.
        if (DLG_MessageBox(question.c_str(), nullptr, MSGBOX_YES_NO) != 1) return false;
    }
    const bool copied = SYS_FileCopy(source, target, true);
    const std::string report = ISTR_Text(copied ? kCopiedText : kNotCopiedText) + "\r\r" +
                               ISTR_Text(kSourceText) + "\r" + source + "\r\r" + ISTR_Text(kTargetText) +
                               "\r" + target;
    DLG_MessageBox(report.c_str(), copied ? nullptr : "Error", MSGBOX_OK);
    return copied;
}

bool CopyFileToFolder(char* nameOut, short folderId, int kind)
{
    FileNameSpec chosen;
    if (SYS_OpenFile(&chosen, short(kind)) == 0) return false;
    if (!COPYFILE_IsAcceptedPicture(chosen.name, kind)) {
        DLG_MessageBox(ISTR_Text(kNotPictureText).c_str(), "Warning!", MSGBOX_OK);
        return false;
    }
    // The caller's buffer holds 256 bytes with the final null, so 255 characters fit and 256 do
    // not. Testing before the copy avoids a copied file whose name could not be returned.
    if (chosen.name.size() >= kNameRoom) {
        MSGLOG_AddErrorMsg(("Copy: the name \"" + chosen.name + "\" is too long; nothing copied.").c_str(),
                           __FILE__, __LINE__);
        return false;
    }
    // The parts are joined without a separator, so `path` has to end in one.
    if (!COPYFILE_CopyInto(chosen.path + chosen.name, folderId, chosen.name)) return false;
    if (nameOut != nullptr) std::memcpy(nameOut, chosen.name.c_str(), chosen.name.size() + 1);
    return true;
}
