#include "ui/dialog_layout.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <list>

#include "base/app_folders.h"
#include "base/expression.h"
#include "base/file_system.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/log.h"
#include "base/parameters.h"
#include "base/path_names.h"
#include "platform/controls.h"
#include "ui/progress_dialog.h"

namespace {

constexpr short kDialogsFolder = 19;
constexpr unsigned kMaxFileName = 255;
constexpr char kDialogSection[] = "Dialog";
constexpr char kParamsSection[] = "DlgParams";
constexpr char kMacrosSection[] = "DlgMacros";
constexpr unsigned kProgressLabel = 5185, kReplaceText = 5186, kReplaceTitle = 5187;

struct IdName {
    unsigned id;
    char const* name;
};

constexpr IdName kTypeNames[] = {
    {QOZ_KIND_DIALOG, "DIALOG"},     {QOZ_KIND_TEXT, "TEXT"},         {QOZ_KIND_EDIT, "EDIT"},
    {QOZ_KIND_RADIOBTN, "RADIOBTN"}, {QOZ_KIND_CHECKBTN, "CHECKBTN"}, {QOZ_KIND_PUSHBTN, "PUSHBTN"},
    {QOZ_KIND_GROUPBOX, "GROUPBOX"}, {QOZ_KIND_LIST, "LIST"},         {QOZ_KIND_BOX, "BOX"},
    {QOZ_KIND_BITMAP, "BITMAP"},     {QOZ_KIND_TABSET, "TABSET"},     {QOZ_KIND_DROPLIST, "DROPLIST"},
    {QOZ_KIND_ANIMATE, "ANIMATE"},   {QOZ_KIND_PROGRESS, "PROGRESS"}, {QOZ_KIND_SLIDER, "SLIDER"},
    {QOZ_KIND_SPIN, "SPIN"},
};

constexpr IdName kIdNames[] = {
    {SYS_OID_DONTCARE, "DONTCARE"}, {SYS_OID_CANCEL, "CANCEL"}, {SYS_OID_OK, "OK"},     {SYS_OID_APPLY, "APPLY"},
    {SYS_OID_ABORT, "ABORT"},       {SYS_OID_RETRY, "RETRY"},   {SYS_OID_IGNORE, "IGNORE"}, {SYS_OID_YES, "YES"},
    {SYS_OID_NO, "NO"},             {SYS_OID_CLOSE, "CLOSE"},   {SYS_OID_HELP, "HELP"},
};

std::string trimmed(const std::string& s)
{
    const auto a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    const auto b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// Tells the translator which value of which layout file was passed over.
void logRefused(const IniFile& ini, char const* section, char const* entry, char const* what)
{
    Log::Warning("Dialog layout " + Path::Name(ini.GetFileName()) + " [" + section + "] " + entry + ": " + what +
                 "; left unchanged");
}

// Splits at every comma; exactly `count` parts, each evaluated as a whole
// expression (the nested form never stores a definition, so a part that
// begins with a parameter's name, such as "$cliHt-30", reads as a value).
bool splitAndEvaluate(const std::string& value, int count, short* out)
{
    short numbers[4] = {};
    std::string::size_type pos = 0;
    for (int i = 0; i < count; ++i) {
        const auto next = value.find(',', pos);
        const bool last = i == count - 1;
        if (last != (next == std::string::npos))
            return false;
        const std::string part = trimmed(value.substr(pos, last ? std::string::npos : next - pos));
        double v = 0;
        if (part.empty() || !EXPEVAL_EvaluateNested(part.c_str(), v) || !std::isfinite(v))
            return false;
        v = std::trunc(v);
        numbers[i] = v >= 32767 ? short(32767) : v <= -32768 ? short(-32768) : short(v);
        pos = next + 1;
    }
    std::memcpy(out, numbers, sizeof(short) * size_t(count));
    return true;
}

bool evaluateParts(const IniFile& ini, char const* section, char const* entry, int count, short* out)
{
    char text[256];
    bool usedDefault = false;
    const int length = ini.GetStr(section, entry, "", text, sizeof text, &usedDefault);
    if (usedDefault)
        return false;
    // A value cut at the buffer could still read as some other number.
    if (length >= int(sizeof text) - 1 || !splitAndEvaluate(text, count, out)) {
        logRefused(ini, section, entry, count == 2 ? "not a width and height" : "not a rectangle");
        return false;
    }
    return true;
}

// A string entry: true with the text when present.
bool getString(const IniFile& ini, char const* section, char const* entry, std::string& out)
{
    char text[256];
    bool usedDefault = false;
    ini.GetStr(section, entry, "", text, sizeof text, &usedDefault);
    if (usedDefault)
        return false;
    out = text;
    return true;
}

void fillMap(IdStrMap& map, const IdName* rows, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        map.AddMap(rows[i].id, rows[i].name);
}

qozDialog* dialogOf(void* data) { return static_cast<qozDialog*>(data); }

} // namespace

// ---------------------------------------------------------------- name maps

IdStrMap::IdStrMap() : qozList(long(sizeof(IdName)), 10) {}

bool IdStrMap::AddMap(unsigned id, char const* name)
{
    if (!name)
        return false;
    unsigned existingId = 0;
    char existingName[2];
    if (Find(name, &existingId) || Find(id, existingName, sizeof existingName))
        return false;
    IdName pair{id, name};
    return Add(&pair) != 0;
}

bool IdStrMap::Find(char const* name, unsigned* id) const
{
    if (!name)
        return false;
    for (long i = Count() - 1; i >= 0; --i) {
        const auto* pair = static_cast<const IdName*>(Data(i));
        if (std::strcmp(pair->name, name) == 0) {
            if (id)
                *id = pair->id;
            return true;
        }
    }
    return false;
}

bool IdStrMap::Find(unsigned id, char* buffer, unsigned size) const
{
    for (long i = Count() - 1; i >= 0; --i) {
        const auto* pair = static_cast<const IdName*>(Data(i));
        if (pair->id == id) {
            if (buffer && size > 0)
                std::snprintf(buffer, size, "%s", pair->name);
            return true;
        }
    }
    return false;
}

CCtrlTypeMap::CCtrlTypeMap() { fillMap(*this, kTypeNames, std::size(kTypeNames)); }
CCtrlIdMap::CCtrlIdMap() { fillMap(*this, kIdNames, std::size(kIdNames)); }

bool DLGLAYOUT_HasText(short kind)
{
    switch (kind) {
    case QOZ_KIND_DIALOG:
    case QOZ_KIND_TEXT:
    case QOZ_KIND_RADIOBTN:
    case QOZ_KIND_CHECKBTN:
    case QOZ_KIND_PUSHBTN:
    case QOZ_KIND_GROUPBOX:
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- file names

std::string DLGLAYOUT_FileTitle(char const* section)
{
    std::string out;
    for (const char* p = section ? section : ""; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        const bool kept = (c < 0x80 && std::isalnum(c)) || c == ' ' || c == '-' || c == '_';
        out += kept ? char(c) : '_';
    }
    return out;
}

char const* _BuildIniFile(qozDialog* dialog, char* path, unsigned size, char const* suffix)
{
    if (!dialog || !path || size == 0)
        return nullptr;
    path[0] = 0;
    const std::string title = DLGLAYOUT_FileTitle(dialog->QueryIniSection());
    if (title.empty())
        return nullptr;
    const std::string name = title + (suffix ? suffix : "") + ".ini";
    if (name.size() > kMaxFileName)
        return nullptr;
    const std::string full = FILE_BuildAppFile(kDialogsFolder, name);
    if (full.empty() || full.size() >= size)
        return nullptr;
    std::memcpy(path, full.c_str(), full.size() + 1);
    return path;
}

bool DLGLAYOUT_GetPoint(const IniFile& ini, char const* section, char const* entry, short* x, short* y)
{
    short parts[2];
    if (!x || !y || !evaluateParts(ini, section, entry, 2, parts))
        return false;
    if (parts[0] <= 0 || parts[1] <= 0) {
        logRefused(ini, section, entry, "a size must be positive");
        return false;
    }
    *x = parts[0];
    *y = parts[1];
    return true;
}

bool DLGLAYOUT_GetRect(const IniFile& ini, char const* section, char const* entry, qozRect* rect)
{
    short parts[4];
    if (!rect || !evaluateParts(ini, section, entry, 4, parts))
        return false;
    if (parts[2] < parts[0] || parts[3] < parts[1]) {
        logRefused(ini, section, entry, "right or bottom before left or top");
        return false;
    }
    *rect = qozRect{parts[0], parts[1], parts[2], parts[3]};
    return true;
}

// ---------------------------------------------------------------- evaluator scope

DLGLAYOUT_ParamScope::~DLGLAYOUT_ParamScope() { Restore(); }

void DLGLAYOUT_ParamScope::Keep(char const* name)
{
    if (!name || !*name)
        return;
    // Names match as the store matches them: the store's own lookup decides.
    const _Param* now = EXPEVAL_PMgr.Find(name);
    for (const Saved& s : saved) {
        const _Param* before = EXPEVAL_PMgr.Find(s.name.c_str());
        if ((now && before == now) || (!now && !before && s.name == name))
            return;
    }
    Saved s;
    s.name = name;
    if (now) {
        s.existed = true;
        s.name = now->name;
        s.value = now->value;
        s.hasMacro = now->macro != nullptr;
        if (s.hasMacro)
            s.macro = now->macro;
        s.constant = now->constant;
        s.length = now->length;
    }
    saved.push_back(std::move(s));
}

void DLGLAYOUT_ParamScope::LoadLayoutDefinitions(const IniFile& ini)
{
    // Macros first, then parameters, as the user's macros file is read. The
    // values are pixels: no unit, never converted.
    std::list<std::string> names;
    ini.GetSectionLVals(kMacrosSection, names);
    for (const std::string& name : names) {
        std::string text;
        if (!getString(ini, kMacrosSection, name.c_str(), text) || text.empty())
            continue;
        Keep(name.c_str());
        EXPEVAL_AddMacro(name.c_str(), text.c_str());
    }
    names.clear();
    ini.GetSectionLVals(kParamsSection, names);
    for (const std::string& name : names) {
        std::string text;
        double value = 0;
        if (!getString(ini, kParamsSection, name.c_str(), text) || !EXPEVAL_EvaluateNested(text.c_str(), value) ||
            !std::isfinite(value))
            continue;
        Keep(name.c_str());
        EXPEVAL_AddParam(name.c_str(), value);
    }
}

void DLGLAYOUT_ParamScope::Restore()
{
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
        EXPEVAL_PMgr.DeleteParam(it->name.c_str());
        if (!it->existed)
            continue;
        if (it->constant)
            EXPEVAL_PMgr.AddConst(it->name.c_str(), it->value);
        else if (it->hasMacro)
            EXPEVAL_PMgr.AddParam(it->name.c_str(), it->macro.c_str(), 1);
        else
            EXPEVAL_PMgr.AddParam(it->name.c_str(), it->value, 1);
        EXPEVAL_PMgr.SetLength(it->name.c_str(), it->length);
    }
    saved.clear();
}

// ---------------------------------------------------------------- dump

_DumpIter::_DumpIter() : progress(std::make_unique<qozProgressDlgC>(0u)) {}

_DumpIter::~_DumpIter()
{
    if (progress)
        progress->Unmanage();
}

char const* _DumpIter::_MapCtrlIdToStr(unsigned id)
{
    static char buffer[64];
    static const CCtrlIdMap map;
    if (!map.Find(id, buffer, sizeof buffer))
        std::snprintf(buffer, sizeof buffer, "%u", id);
    return buffer;
}

char const* _DumpIter::_MapCtrlTypeToStr(short kind)
{
    static char buffer[64];
    static const CCtrlTypeMap map;
    if (kind < 0 || !map.Find(unsigned(kind), buffer, sizeof buffer))
        std::snprintf(buffer, sizeof buffer, "UNKNOWN_%d", int(kind));
    return buffer;
}

bool _DumpIter::Pre(long count, void* data)
{
    counter = 0;
    progressCount = 0;
    progressTotal = count > 0 ? count : 1;
    qozDialog* dialog = dialogOf(data);
    if (!dialog)
        return false;
    if (progress) {
        progress->SetLabel1(ISTR_Text(kProgressLabel).c_str());
        progress->SetProgressVal1(0);
        progress->Manage();
    }
    char path[1024];
    qozRect frame;
    if (!_BuildIniFile(dialog, path, sizeof path, "_Dump") || !dialog->GetBounds(frame, 1))
        return false;
    // The dump goes only into an existing dialogs folder; without one it could
    // not be written, and nothing is created elsewhere in its place.
    const std::string full = path;
    const std::string folder = full.substr(0, full.size() - Path::Name(full).size());
    if (!SYS_FolderExists(folder.c_str())) {
        Log::Error("Dialog layout dump: the folder " + folder + " does not exist; nothing written");
        return false;
    }
    if (SYS_FileExists(path, nullptr)) {
        const std::string text = ISTR_Text(kReplaceText), title = ISTR_Text(kReplaceTitle);
        if (dialog->ShowMsgBox(0x4, text.c_str(), title.c_str()) != SYS_OID_YES)
            return false;
    }
    typeMap = std::make_unique<CCtrlTypeMap>();
    idMap = std::make_unique<CCtrlIdMap>();
    char title[257] = {0};
    dialog->GetText(title, 256);
    qozRect client;
    if (!SYS_FrameToClient(dialog->GetSysObj(), frame, client))
        client = qozRect{};
    // The shared ini layer writes the file through a temporary copy renamed
    // over it when the last handle goes.
    file = std::make_unique<IniFile>(std::string(path), true);
    file->PurgeFile();
    file->PutStr(kDialogSection, "UName", dialog->QueryIniSection());
    file->PutBool(kDialogSection, "IgnoreThisDlg", true);
    file->PutPoint(kDialogSection, "ClientWdHt", short(client.Width()), short(client.Height()));
    file->PutBool(kDialogSection, "ApplyText", false);
    file->PutStr(kDialogSection, "Text", title);
    return true;
}

bool _DumpIter::Item(void* item, void* data)
{
    auto* control = static_cast<qozControl*>(item);
    qozDialog* dialog = dialogOf(data);
    qozRect bounds;
    if (!control || !dialog || !file || !control->GetBounds(bounds, 1))
        return true;
    ++progressCount;
    if (progress)
        progress->SetProgressVal1(double(progressCount) / double(progressTotal));
    char section[64];
    dialog->QueryCtrlIniSection(control, counter, section, sizeof section);
    file->PutStr(section, "Id", _MapCtrlIdToStr(control->GetId()));
    file->PutStr(section, "Type", _MapCtrlTypeToStr(control->GetType()));
    if (DLGLAYOUT_HasText(control->GetType())) {
        char text[257] = {0};
        control->GetText(text, 256);
        file->PutStr(section, "Text", text);
    }
    file->PutRect(section, "Rect", bounds.left, bounds.top, bounds.right, bounds.bottom);
    return true;
}

bool _DumpIter::Post(void* data)
{
    file.reset();
    return data != nullptr;
}

// ---------------------------------------------------------------- apply

_ApplyIter::_ApplyIter() = default;
_ApplyIter::~_ApplyIter() = default;

unsigned _ApplyIter::_MapStrToCtrlId(char const* text)
{
    if (!text)
        return 0;
    if (std::isdigit(static_cast<unsigned char>(text[0]))) {
        // Every digit is read, so ids of the whole unsigned range can be
        // addressed; anything after the digits or a number too large is no id.
        errno = 0;
        char* end = nullptr;
        const unsigned long long v = std::strtoull(text, &end, 10);
        if (errno || *end || v > 0xFFFFFFFFull)
            return 0;
        return unsigned(v);
    }
    static const CCtrlIdMap map;
    unsigned id = 0;
    return map.Find(text, &id) ? id : 0;
}

bool _ApplyIter::Pre(long, void* data)
{
    counter = 0;
    qozDialog* dialog = dialogOf(data);
    if (!dialog)
        return false;
    char buffer[1024];
    if (!_BuildIniFile(dialog, buffer, sizeof buffer, ""))
        return false;
    path = buffer;
    if (!SYS_FileExists(path.c_str(), nullptr))
        return false;
    // Read the file as it is now: translators edit it while the program runs.
    IniFile::ForgetCopy(path);
    file = std::make_unique<IniFile>(path, false);
    if (!file->LookupSection(kDialogSection) || file->GetBool(kDialogSection, "IgnoreThisDlg", true))
        return false;
    params.LoadLayoutDefinitions(*file);
    typeMap = std::make_unique<CCtrlTypeMap>();
    idMap = std::make_unique<CCtrlIdMap>();

    const unsigned handle = dialog->GetSysObj();
    qozRect frame, client;
    short w = 0, h = 0;
    if (DLGLAYOUT_GetPoint(*file, kDialogSection, "ClientWdHt", &w, &h)) {
        if (dialog->GetBounds(frame, 1) && SYS_FrameToClient(handle, frame, client)) {
            client.right = short(client.left + w - 1);
            client.bottom = short(client.top + h - 1);
            qozRect newFrame;
            if (SYS_ClientToFrame(handle, client, newFrame))
                dialog->SetBounds(newFrame, 1, 0);
        }
    } else if (DLGLAYOUT_GetPoint(*file, kDialogSection, "WdHt", &w, &h)) {
        dialog->SetSize(qozPoint{w, h});
    }
    // The client size as the dialog now has it, whichever key sized it (or
    // none), so that expressions always see the real client area.
    if (!dialog->GetBounds(frame, 1) || !SYS_FrameToClient(handle, frame, client))
        client = qozRect{};
    params.Keep("$cliWd");
    params.Keep("$cliHt");
    EXPEVAL_AddParam("$cliWd", client.Width());
    EXPEVAL_AddParam("$cliHt", client.Height());

    std::string title;
    if (file->GetBool(kDialogSection, "ApplyText", false) && getString(*file, kDialogSection, "Text", title))
        dialog->SetTitle(title.c_str());
    return true;
}

bool _ApplyIter::Item(void* item, void* data)
{
    auto* control = static_cast<qozControl*>(item);
    qozDialog* dialog = dialogOf(data);
    if (!control || !dialog || !file)
        return true;
    char section[64];
    dialog->QueryCtrlIniSection(control, counter, section, sizeof section);
    std::string idText;
    if (!getString(*file, section, "Id", idText))
        return true;
    const unsigned id = _MapStrToCtrlId(trimmed(idText).c_str());
    if (id == 0)
        return true;
    qozControl* target = id == control->GetId() ? control : dialog->FindControl(id);
    if (!target)
        return true;
    std::string text;
    if (DLGLAYOUT_HasText(target->GetType()) && file->GetBool(section, "ApplyText", false) &&
        getString(*file, section, "Text", text))
        target->SetText(text.c_str());
    qozRect rect;
    if (DLGLAYOUT_GetRect(*file, section, "Rect", &rect))
        target->SetBounds(rect, 1, 0);
    return true;
}

bool _ApplyIter::Post(void* data)
{
    params.Restore();
    file.reset();
    return data != nullptr;
}

// ---------------------------------------------------------------- the dialog's entries

short qozDialog::DumpDialogDef()
{
    _DumpIter it;
    return IterateControls(it, this);
}

short qozDialog::ApplyDialogDef()
{
    _ApplyIter it;
    return IterateControls(it, this);
}
