// The files drop-down and its register of live controls.
#include "ui/files_drop_down.h"

#include <algorithm>
#include <cctype>

#include "base/folder_listing.h"
#include "base/international_strings.h"
#include "platform/control_utilities.h"

namespace {

constexpr unsigned kStrNone = 3691;
constexpr unsigned kStrAddFile = 5332;
// Longest item text copied from an equal control.
constexpr short kCopiedItemSize = 128;
// Every bitmap format / the classic formats, for the file copy.
constexpr int kAnyBitmapKind = 66;
constexpr int kClassicBitmapKind = 80;
// This must match the order in which ReRead adds the fixed entries: "none" goes in at 0 and the
// entry that adds a file at 1, so file names start at 2.
constexpr unsigned kAddFileIndex = 1;

std::string lower(std::string text)
{
    // tolower is undefined for negative values other than EOF, and a plain char may be negative
    // for bytes above 127, hence the cast to unsigned char first.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool isPicture(const std::string& name)
{
    const std::string low = lower(name);
    // The match may lie anywhere in the name, so ".tif" takes "wall.tiff" as well; ".jpeg" needs
    // its own entry because ".jpg" does not occur in it.
    for (const char* ext : {".bmp", ".jpg", ".lwi", ".tif", ".tga", ".jpeg"})
        if (low.find(ext) != std::string::npos) return true;
    return false;
}

// Whether the name holds "." followed by one of the extensions (letter case
// as written); text after the last ";" takes no part.
bool hasListedExtension(const std::string& name, const std::string& extensions)
{
    // Each turn takes the text between `start` and the next ";". For "bmp;png;" the turns test
    // ".bmp" and ".png", then the search from 8 finds no ";" and the loop ends. An empty piece is
    // skipped, since a lone "." would match nearly every file name.
    size_t start = 0;
    for (size_t end = extensions.find(';'); end != std::string::npos; end = extensions.find(';', start)) {
        const std::string ext = extensions.substr(start, end - start);
        start = end + 1;
        if (!ext.empty() && name.find("." + ext) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

// The first constructor creates the register and the last destructor drops it, so null means that
// no control is alive. The static methods therefore test it before walking it.
std::unique_ptr<qozList> qozFilesDropDownControl::_FilesDropDownControlManager;
bool qozFilesDropDownControl::handling = false;
// The index that was selected when the mouse button event came in, to go back to if adding a file
// fails. One value serves all controls.
unsigned qozFilesDropDownControl::pressedIndex = 0;

FilesDropDownHooks& FILESDD_Hooks()
{
    // Built on the first call and returned by reference, so that other code can set the hook in
    // it. While the hook is null, _HandleEvent acts as if the user had cancelled.
    static FilesDropDownHooks hooks;
    return hooks;
}

qozFilesDropDownControl::qozFilesDropDownControl(qozDialog* dialog, unsigned id, unsigned flags,
                                                 const qozRect& bounds, const char* fontName, short fontSize,
                                                 short fontStyle, short folderId, std::string extensions)
    : qozDropDownControl(dialog, id, flags, bounds, fontName, fontSize, fontStyle),
      extensions(std::move(extensions)),
      folderId(folderId)
{
    if (!_FilesDropDownControlManager) _FilesDropDownControlManager = std::make_unique<qozList>();
    qozFilesDropDownControl* equal = _FindAnalogDDControl();
    _FilesDropDownControlManager->Add(this);
    if (!equal) {
        ReRead(true);
        return;
    }
    // The copy includes the two fixed entries, so the indexes agree with those that ReRead would
    // give.
    unsigned count = 0;
    SYS_GetDropDownItemCount(equal->GetSysObj(), &count);
    for (unsigned i = 0; i < count; ++i) AddItem(equal->itemText(i).c_str());
    SetCurItem(0u);
}

qozFilesDropDownControl::~qozFilesDropDownControl()
{
    if (!_FilesDropDownControlManager) return;
    _FilesDropDownControlManager->Delete(static_cast<const void*>(this));
    if (_FilesDropDownControlManager->Count() == 0) _FilesDropDownControlManager.reset();
}

long qozFilesDropDownControl::LiveCount()
{
    return _FilesDropDownControlManager ? _FilesDropDownControlManager->Count() : 0;
}

qozFilesDropDownControl* qozFilesDropDownControl::_FindAnalogDDControl() const
{
    if (!_FilesDropDownControlManager) return nullptr;
    for (long i = 0; i < _FilesDropDownControlManager->Count(); ++i) {
        auto* other = static_cast<qozFilesDropDownControl*>(_FilesDropDownControlManager->Data(i));
        if (other != this && other->folderId == folderId && other->extensions == extensions) return other;
    }
    return nullptr;
}

std::string qozFilesDropDownControl::itemText(unsigned index) const
{
    // The platform copies up to 256 bytes whatever the length asked.
    char text[256] = {};
    short length = 0;
    if (!SYS_GetDropDownItem(GetSysObj(), index, text, 1, &length)) return "";
    text[sizeof text - 1] = 0;
    return std::string(text).substr(0, kCopiedItemSize - 1);
}

void qozFilesDropDownControl::ReRead(bool pictures)
{
    Reset();
    qozFolder folder(folderId, "", "", 0, 31);
    folder.Sort(1);
    // Redrawing stays off while the list fills; no path leaves the method before it is turned on
    // again.
    SetRedraw(0);
    AddItem(ISTR_Text(kStrNone).c_str());
    AddItem(ISTR_Text(kStrAddFile).c_str());
    for (long i = 0; i < folder.Qty(); ++i) {
        const std::string name = folder.NameData(i);
        // `pictures` counts only when the control has no extension list of its own; otherwise the
        // list alone decides.
        const bool offered = extensions.empty() ? (!pictures || isPicture(name)) : hasListedExtension(name, extensions);
        if (offered) AddItem(name.c_str());
    }
    SetCurItem(0u);
    SetRedraw(1);
}

void qozFilesDropDownControl::ReReadAll(short folderId)
{
    if (!_FilesDropDownControlManager) return;
    for (long i = 0; i < _FilesDropDownControlManager->Count(); ++i) {
        auto* control = static_cast<qozFilesDropDownControl*>(_FilesDropDownControlManager->Data(i));
        if (control->folderId != folderId) continue;
        char current[256] = {};
        // The base call also reports the first entry, for which GetCurItem answers 0, so a choice
        // of "none" is kept too.
        const bool had = control->qozDropDownControl::_GetCurItem(current, sizeof current) != 0;
        control->ReRead(true);
        // The choice is restored by text because indexes may shift: a new file sorted in ahead of
        // item 3 moves that item to 4.
        if (had) control->SetCurItem(current);
    }
}

void qozFilesDropDownControl::AddNewItem(const char* name, short folderId)
{
    if (!_FilesDropDownControlManager || !name) return;
    for (long i = 0; i < _FilesDropDownControlManager->Count(); ++i) {
        auto* control = static_cast<qozFilesDropDownControl*>(_FilesDropDownControlManager->Data(i));
        if (control->folderId == folderId) control->AddItem(name);
    }
}

short qozFilesDropDownControl::GetCurItem(char* text, short size)
{
    unsigned index = 0;
    if (!qozDropDownControl::_GetCurItem(&index, nullptr, 0) || index == 0) return 0;
    return qozDropDownControl::_GetCurItem(text, size);
}

short qozFilesDropDownControl::GetCurItem(unsigned* index, char* text, short size)
{
    return qozDropDownControl::_GetCurItem(index, text, size);
}

void qozFilesDropDownControl::_HandleEvent(qozDialog* dialog, qozEvent& event)
{
    // The flag is shared, so while one control handles an event, including during the file copy,
    // events for any files drop-down are dropped here without reaching the base control.
    if (handling) return;
    handling = true;
    // The index is noted before the base control acts on the event, while the old choice still
    // stands.
    if (event.reason == EVT_MOUSEBTN) {
        unsigned index = 0;
        if (qozDropDownControl::_GetCurItem(&index, nullptr, 0)) pressedIndex = index;
    }
    qozDropDownControl::_HandleEvent(dialog, event);
    unsigned index = 0;
    char text[256] = {};
    // The entry is found by its place as well as its text: without a
    // strings file both fixed entries read "".
    if (event.reason == EVT_LIST_SELCHANGE && qozDropDownControl::_GetCurItem(&index, text, sizeof text) &&
        index == kAddFileIndex && ISTR_Text(kStrAddFile) == text) {
        char name[256] = {};
        const int kind = extensions.empty() ? kClassicBitmapKind : kAnyBitmapKind;
        auto copy = FILESDD_Hooks().copyFileToFolder;
        if (copy && copy(name, folderId, kind)) {
            name[sizeof name - 1] = 0;
            // The lists are reread first, because the new name must be an item before it can be
            // selected.
            ReReadAll(folderId);
            SetCurItem(name);
        } else {
            SetCurItem(pressedIndex);
        }
    }
    handling = false;
}
