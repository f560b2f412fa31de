// The missing texture check and its question dialog.
#include "render/texture_check.h"

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <unordered_set>
#include <vector>

#include "base/edition.h"
#include "base/file_name_spec.h"
#include "base/folder_listing.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "render/dialogs/copy_file_to_folder.h"
#include "ui/dialog_buttons.h"
#include "ui/file_dialog.h"
#include "ui/file_kinds.h"
#include "ui/standard_controls.h"

namespace {

// Looks a bare texture name up in a cached listing of its folder and, on a miss, puts a question
// to the user. CheckTextureFileExist drives this: it strips the path, consults listingOf, then
// askedAlready, then ask, and hands a Yes to locate. They share the one CheckState behind state(),
// so Cancel's silence and the names asked about carry over between calls until
// TEXTURE_DocumentReadEnded. The rest sizes and runs the dialog, whose button id becomes the
// answer.
constexpr unsigned kTitleText = 3986;
constexpr unsigned kMissingText = 5262, kNotInFolderText = 5263, kLocateText = 5264;
constexpr unsigned kYesLabel = 5784, kNoLabel = 5785, kCancelLabel = 5786;
constexpr short kShortestName = 5;

// One folder's names as the check last listed them, with the modification
// times of its directories then: a directory changed since (a file added
// by hand, or by another program) makes the check list the folder again,
// so that one document read lists each folder once, not once per name.
struct Listing {
    // Runs parallel to stamps: stamps[i] belongs to directories[i], and unchanged() indexes both
    // with one counter.
    std::vector<std::string> directories;
    std::vector<timespec> stamps;
    std::unordered_set<std::string> names;
};

struct CheckState {
    bool skipAll = false;
    // Set when a read ends; the two lists below are emptied only when a later check misses a file.
    bool resetFilenames = false;
    // Parallel to vPathIds: entry i of both makes one question already put, so they must grow and
    // be cleared together.
    std::vector<std::string> vstrFileNames;
    std::vector<short> vPathIds;
    // Keyed by folder id. The end of a read leaves these in place; a changed stamp or a copy made
    // by locate renews them.
    std::map<short, Listing> listings;
};

CheckState& state()
{
    static CheckState s;
    return s;
}

timespec stampOf(const std::string& directory)
{
    struct stat info {};
    // A directory that cannot be examined gets a stamp of its own, so if it appears later the
    // stamps differ and the folder is listed again.
    if (::stat(directory.c_str(), &info) != 0) return timespec{-1, 0};
    return info.st_mtim;
}

bool sameStamp(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool unchanged(const Listing& listing)
{
    for (size_t i = 0; i < listing.directories.size(); ++i)
        if (!sameStamp(stampOf(listing.directories[i]), listing.stamps[i])) return false;
    return true;
}

// The reference points into the map: adding other folders leaves it valid, but erasing this
// folder's entry, as locate does, ends it. Use it before anything can ask the user.
const Listing& listingOf(short folderId)
{
    CheckState& s = state();
    if (auto found = s.listings.find(folderId); found != s.listings.end() && unchanged(found->second))
        return found->second;
    Listing fresh;
    qozFolder folder(folderId, "", "", 1, 31);
    fresh.directories = folder.GetFolders();
    // The stamps are taken before the names, so that a file added while
    // the folder is read changes them and is seen at the next check.
    for (const std::string& directory : fresh.directories) fresh.stamps.push_back(stampOf(directory));
    folder.Reload(1);
    folder.Sort(1);
    const long count = folder.Qty();
    fresh.names.reserve(size_t(count > 0 ? count : 0));
    for (long i = 0; i < count; ++i)
        if (const char* name = folder.NameData(i)) fresh.names.insert(name);
    // Assigning through the key replaces an outdated listing or adds the first one.
    return s.listings[folderId] = std::move(fresh);
}

std::string text(unsigned id) { return SS != nullptr ? ISTR_Text(id) : std::string(); }

// The folder is part of the match, so the same name missing from two folders is asked about twice.
bool askedAlready(const std::string& name, short folderId)
{
    const CheckState& s = state();
    for (size_t i = 0; i < s.vstrFileNames.size(); ++i)
        if (s.vPathIds[i] == folderId && _CompareUPPER(s.vstrFileNames[i], name) == 0) return true;
    return false;
}

short ask(const std::string& message)
{
    if (TEXTURE_CheckHooks().answer != nullptr) return TEXTURE_CheckHooks().answer(message.c_str());
    qozSkipUnexistedTexturesDlg dialog(message.c_str(), 0, QOZ_DLG_MODAL);
    // The 0 matches no case in CheckTextureFileExist, so a dialog that could not run counts as a
    // skipped file.
    if (dialog.Manage() == 0) return 0;
    return short(dialog.answer);
}

// Copies the chosen file into the folder under the missing name; a file
// already there is replaced only when the user says so.
void locate(const std::string& name, short folderId)
{
    // The last three characters choose the file type offered: "brick.png" gives "png".
    const std::string extension = name.size() >= 3 ? name.substr(name.size() - 3) : name;
    FileNameSpec chosen;
    if (SYS_OpenFile(&chosen, FILE_ExtToType(extension)) == 0) return;
    COPYFILE_CopyInto(chosen.path + chosen.name, folderId, name);
    // The copy has changed the folder; dropping the listing makes the next check read it anew
    // without relying on the directory's time stamp.
    state().listings.erase(folderId);
}

// Text layout of the question dialog.
constexpr short kNarrowWidth = 200, kMaxTextWidth = 800, kMaxTextHeight = 600;
constexpr size_t kNarrowLine = 36;
constexpr short kButtonWidth = 75, kButtonHeight = 23, kButtonStep = 85;

} // namespace

std::string TEXTURE_BareName(const std::string& name)
{
    // The last separator of either kind wins: "maps\wood/oak.jpg" gives "oak.jpg", and a name
    // ending in a separator gives "".
    const auto slash = name.find_last_of("/\\");
    std::string bare = slash == std::string::npos ? name : name.substr(slash + 1);
    // C file calls stop at a zero byte, so a name holding one would stand for a different file
    // than the one compared.
    if (bare.find('\0') != std::string::npos || bare == "." || bare == "..") return std::string();
    return bare;
}

TextureCheckHooks& TEXTURE_CheckHooks()
{
    static TextureCheckHooks hooks;
    return hooks;
}

short CheckTextureFileExist(const std::string& given, short folderId)
{
    const std::string name = TEXTURE_BareName(given);
    if (name.empty()) {
        if (!given.empty())
            MSGLOG_AddWarningMsg(("Texture: \"" + given + "\" names no file; it is not looked for.").c_str(), __FILE__,
                                 __LINE__);
        return 0;
    }
    // Tested before listingOf, so these names cost no folder read. "a.png" has exactly 5
    // characters and goes on.
    if (rtiMgr == rtiShare || name.size() < size_t(kShortestName)) return 0;
    // Comes before the skipAll test: files that are present still give 1 after a Cancel.
    if (listingOf(folderId).names.count(name) != 0) return 1;
    CheckState& s = state();
    if (s.skipAll) return 0;
    const std::string message =
        " " + text(kMissingText) + " " + name + " " + text(kNotInFolderText) + " " + text(kLocateText);
    // Must precede askedAlready, or names from the previous read would silence their questions in
    // this one.
    if (s.resetFilenames) {
        s.vstrFileNames.clear();
        s.vPathIds.clear();
        s.resetFilenames = false;
    }
    if (askedAlready(name, folderId)) return 0;
    // Recorded before asking, so every answer, even a dialog that failed, uses up the one question
    // for this name and folder.
    s.vstrFileNames.push_back(name);
    s.vPathIds.push_back(folderId);
    switch (ask(message)) {
    case SYS_OID_YES: locate(name, folderId); break;
    case SYS_OID_CANCEL: s.skipAll = true; break;
    default: break;
    }
    return 0;
}

void TEXTURE_DocumentReadEnded()
{
    CheckState& s = state();
    s.skipAll = false;
    s.resetFilenames = true;
}

// The hooks live in a separate static and stay set.
void TEXTURE_ResetCheck() { state() = CheckState{}; }

// --- The question dialog ------------------------------------------------------

qozSkipTexturesLayout TEXTURE_SkipDialogLayout(const char* message)
{
    // Lines are parted by '\r', and a null message counts as one empty line.
    size_t lines = 1, longest = 0, start = 0, i = 0;
    for (; message != nullptr && message[i] != '\0'; ++i)
        if (message[i] == '\r') {
            longest = std::max(longest, i - start);
            start = i + 1;
            ++lines;
        }
    // The last line has no '\r' behind it, so it is measured after the loop.
    longest = std::max(longest, i - start);
    qozSkipTexturesLayout l;
    // One line of 40 characters gives a text 5 * 40 + 20 = 220 wide and 12 + 36 = 48 high. At 36
    // characters the formula gives 200, so it joins the narrow width without a jump.
    l.textWidth = longest < kNarrowLine ? kNarrowWidth
                                        : short(std::min<size_t>(5 * longest + 20, size_t(kMaxTextWidth)));
    l.textHeight = short(std::min<size_t>(12 * lines + 36, size_t(kMaxTextHeight)));
    l.width = short(l.textWidth + 25);
    l.height = short(l.textHeight + 71);
    l.firstButtonLeft = short(l.width / 2 - 122);
    l.buttonsTop = short(l.textHeight + 10);
    return l;
}

namespace {

qozRect frameFor(const char* message)
{
    const qozSkipTexturesLayout l = TEXTURE_SkipDialogLayout(message);
    return {0, 0, l.width, l.height};
}

} // namespace

// The base is built before the member message, so the frame has to come from the parameter.
qozSkipUnexistedTexturesDlg::qozSkipUnexistedTexturesDlg(const char* messageText, unsigned data, unsigned dialogFlags)
    : qozDialog(SYS_OID_DIALOG, text(kTitleText).c_str(), frameFor(messageText), dialogFlags, data,
                "SkipUnexistedTexDlg"),
      message(messageText != nullptr ? messageText : "")
{
    const qozSkipTexturesLayout l = TEXTURE_SkipDialogLayout(message.c_str());
    AddControl(new qozTextControl(this, kTextId, 3, message.c_str(),
                                  {10, 15, short(l.textWidth + 15), short(l.textHeight + 15)}));
    const unsigned ids[3] = {SYS_OID_YES, SYS_OID_NO, SYS_OID_CANCEL};
    const unsigned texts[3] = {kYesLabel, kNoLabel, kCancelLabel};
    for (int k = 0; k < 3; ++k) {
        // Kept in a member so that the pointer given to the button outlives this constructor.
        labels[k] = text(texts[k]);
        const short left = short(l.firstButtonLeft + k * kButtonStep);
        AddControl(new qozPushBtnControl(this, ids[k], 0, labels[k].c_str(),
                                         {left, l.buttonsTop, short(left + kButtonWidth),
                                          short(l.buttonsTop + kButtonHeight)}));
    }
    RestorePosition(0, 0);
}

qozSkipUnexistedTexturesDlg::~qozSkipUnexistedTexturesDlg() { SavePosition(); }

void qozSkipUnexistedTexturesDlg::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case SYS_OID_YES: evtSYS_OID_YES(id, event); return;
    case SYS_OID_NO: evtSYS_OID_NO(id, event); return;
    case SYS_OID_CANCEL: evtSYS_OID_CANCEL(id, event); return;
    case SYS_OID_DIALOG: evtDLG_SkipUnexistedTexturesDlg(id, event); return;
    default: return;
    }
}

void qozSkipUnexistedTexturesDlg::answerWith(unsigned id, qozEvent& event)
{
    // Other events leave the answer at -1 and the dialog open.
    if (!DLG_IsPush(event)) return;
    answer = int(id);
    DLG_EndOnPush(*this, event, 1);
}

void qozSkipUnexistedTexturesDlg::evtSYS_OID_YES(unsigned id, qozEvent& event) { answerWith(id, event); }
void qozSkipUnexistedTexturesDlg::evtSYS_OID_NO(unsigned id, qozEvent& event) { answerWith(id, event); }
void qozSkipUnexistedTexturesDlg::evtSYS_OID_CANCEL(unsigned id, qozEvent& event) { answerWith(id, event); }
void qozSkipUnexistedTexturesDlg::evtDLG_SkipUnexistedTexturesDlg(unsigned, qozEvent&) {}
