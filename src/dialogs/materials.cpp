// The materials database, its file and the add material dialog.
#include "dialogs/materials.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <list>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/string_utils.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_regen.h"
#include "ui/dialog_buttons.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

// Loads part materials from an ini file into an in-memory list, finds them by name or 16-bit id,
// edits the file and collects a new material in a dialog. An id is the category number times 256
// plus the material number. The list is read in its constructor; the file edits work on IniFile
// objects and leave the list alone, so keeping both in step also takes Add or Remove. Numbers of
// removed materials stay reserved, because solids refer to materials by id. The dialog writes
// nothing to the file: its result stays in its public fields, checked by the same MAT_NameFits as
// the file edit.
qozMaterialDB* gMatDB = nullptr;
char TXTDensity[32] = "";

namespace {

constexpr const char* kCategories = "_Categories";
constexpr const char* kDensityKey = "Density";
// The largest material number handed out per category (and, under
// ".categories", the next free category number), so that a removed material's number is never given to
// another one: the solids of older documents still name it.
constexpr const char* kNumbersSection = "_Numbers";
// The leading dot keeps this key apart from the per-category counters in the same section, since
// MAT_NameFits refuses a dot in a category.
constexpr const char* kCategoryCounter = ".categories";
// The file id of "Materials.ini" among the settings files.
constexpr short kMaterialsIni = 5;

constexpr unsigned kCategoryLabel = 2590, kNameLabel = 2128, kTitle = 5776, kDensityLabel = 5777;
constexpr unsigned kOk = 128, kCancel = 129;
constexpr unsigned kCategoryField = 102, kCategoryList = 103, kNameField = 105, kDensityField = 107;

// Cuts to size - 1 characters and always terminates; a null source gives an empty string.
void copyCut(char* dst, size_t size, const char* src)
{
    std::snprintf(dst, size, "%s", src != nullptr ? src : "");
}

// Without a buffer the caller gets the internal text itself, which is valid no longer than its
// owner; with one, the return value is the buffer.
const char* copyOut(const char* text, char* dst, unsigned short len)
{
    if (dst == nullptr || len == 0) return text;
    copyCut(dst, len, text);
    return dst;
}

// A category holds no dot, so the first dot ends it even when the name has dots: "Metals" and
// "Alloy 2.5" give "Metals.Alloy 2.5". For the same reason this can't clash with a category's own
// section.
std::string materialSection(const std::string& category, const std::string& name) { return category + "." + name; }

std::list<std::string> keysOf(const IniFile& file, const std::string& section)
{
    std::list<std::string> keys;
    file.GetSectionLVals(section.c_str(), keys);
    return keys;
}

// Compares exactly, case included, unlike the lookup by name in the database.
bool listed(const std::list<std::string>& keys, const std::string& key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The largest number the section gives its keys.
unsigned largestNumber(const IniFile& file, const std::string& section)
{
    // A section without keys gives 0, the same result as a section whose largest number is 0;
    // callers that count from 0 must tell the two apart themselves.
    unsigned largest = 0;
    for (const std::string& key : keysOf(file, section))
        largest = std::max<unsigned>(largest, file.GetUINT16(section.c_str(), key.c_str(), 0));
    return largest;
}

// A number no copy of the file has used for a key of the section: one more
// than the largest used, or handed out before.
unsigned nextNumber(const IniFile& user, const IniFile& application, const std::string& section,
                    const std::string& counter)
{
    unsigned largest = std::max(largestNumber(user, section), largestNumber(application, section));
    // The counter covers materials whose keys are gone. With 4 as the user's largest, 6 as the
    // application's and 7 in the counter, the result is 8. With nothing used it is 1, so material
    // numbers start above the 0 that readCategory skips.
    largest = std::max<unsigned>(largest, user.GetUINT16(kNumbersSection, counter.c_str(), 0));
    return largest + 1;
}

void rememberNumber(IniFile& user, const std::string& counter, unsigned number)
{
    // The counter can only rise; lowering it would free numbers that solids may still refer to.
    if (number > user.GetUINT16(kNumbersSection, counter.c_str(), 0))
        user.PutUINT16(kNumbersSection, counter.c_str(), static_cast<unsigned short>(number));
}

}  // namespace

// ---------------------------------------------------------------------------
// Entries

qozMaterialProps::qozMaterialProps(const char* cat, const char* nam, double dens, unsigned short materialId)
    : id(materialId), density(dens)
{
    // sizeof measures the member arrays here, so a category is cut to 31 characters and a name to
    // 63.
    copyCut(category, sizeof category, cat);
    copyCut(name, sizeof name, nam);
}

const char* qozMaterialProps::Name(short withCategory, char* dst, unsigned short len) const
{
    if (!withCategory) return copyOut(name, dst, len);
    // The longest form takes 98 bytes: 31 and 63 characters, three for the brackets and blank, and
    // the terminator. The buffer is shared by all entries, so without dst the text lasts until the
    // next call for the display form.
    static char shown[104];
    std::snprintf(shown, sizeof shown, "[%s] %s", category, name);
    return copyOut(shown, dst, len);
}

const char* qozMaterialProps::Category(char* dst, unsigned short len) const { return copyOut(category, dst, len); }

double qozMaterialProps::Density(double* out) const
{
    if (out != nullptr) *out = density;
    return density;
}

unsigned short qozMaterialProps::Id(unsigned short* out) const
{
    if (out != nullptr) *out = id;
    return id;
}

// ---------------------------------------------------------------------------
// The database

qozMaterialDB::qozMaterialDB() { read(FILE_BuildIniFile(2, kMaterialsIni)); }

qozMaterialDB::qozMaterialDB(const std::string& path) { read(path); }

qozMaterialDB::~qozMaterialDB() = default;

void qozMaterialDB::read(const std::string& path)
{
    // An empty path leaves an empty database, in which lookups return null.
    if (path.empty()) return;
    IniFile file(path, false);
    for (const std::string& category : keysOf(file, kCategories))
        readCategory(file, category);
}

void qozMaterialDB::readCategory(IniFile& file, const std::string& category)
{
    bool got = false;
    const unsigned number = file.GetUINT16(kCategories, category.c_str(), 0, &got);
    // Category 0 is valid, so the value alone can't tell a stored 0 from a failed read; got does.
    // A category without a usable number is skipped with all its materials.
    if (!got || number > MAT_MaxNumber) return;
    for (const std::string& name : keysOf(file, category)) {
        const unsigned material = file.GetUINT16(category.c_str(), name.c_str(), 0);
        // Material 0 would make category 255's first material read as "no material".
        if (material == 0 || material > MAT_MaxNumber) continue;
        // Names are kept cut to 63 characters: two names alike in those are
        // one name.
        if (FindMaterial(name.substr(0, 63).c_str()) != nullptr) continue;
        // Category 3 and material 7 give 775. Both numbers are at most 255 here, so the sum fits
        // 16 bits and no two pairs share an id.
        const auto id = static_cast<unsigned short>(number * 256 + material);
        // Category 255 with material 255 gives 65535, which is MAT_NoMaterial and can't name a
        // material. For a repeated id the entry read first stays.
        if (id == MAT_NoMaterial || FindMaterial(id) != nullptr) continue;
        const double density = file.GetDFLOAT(materialSection(category, name).c_str(), kDensityKey, 0);
        entries.push_back(std::make_unique<qozMaterialProps>(category.c_str(), name.c_str(), density, id));
    }
}

const qozMaterialProps* qozMaterialDB::FindMaterial(const char* name, unsigned* index) const
{
    // The display form is reduced to the name: "[Metals] Steel" is looked up as "Steel", so the
    // category plays no part in the match. On a miss, index is left as it was.
    if (name == nullptr) return nullptr;
    if (name[0] == '[') {
        if (const char* after = std::strstr(name, "] ")) name = after + 2;
    }
    // Testing before the decrement lets the unsigned index reach 0 without wrapping. Going
    // backwards, an entry added later wins over an earlier one of the same name.
    for (size_t i = entries.size(); i-- > 0;) {
        if (STR_ICompare(entries[i]->Name(0), name, -1)) {
            if (index != nullptr) *index = static_cast<unsigned>(i);
            return entries[i].get();
        }
    }
    return nullptr;
}

const qozMaterialProps* qozMaterialDB::FindMaterial(unsigned short id, unsigned* index) const
{
    for (size_t i = entries.size(); i-- > 0;) {
        if (entries[i]->Id() == id) {
            if (index != nullptr) *index = static_cast<unsigned>(i);
            return entries[i].get();
        }
    }
    return nullptr;
}

const qozMaterialProps* qozMaterialDB::FindFirst(unsigned* at)
{
    unsigned& c = at != nullptr ? *at : cursor;
    // Set to the largest unsigned value so that the increment in FindNext wraps to 0, the first
    // entry.
    c = static_cast<unsigned>(-1);
    return FindNext(&c);
}

const qozMaterialProps* qozMaterialDB::FindNext(unsigned* at)
{
    // Walks without a cursor of their own share the member, so nesting two of them needs a
    // separate `at` for at least one.
    unsigned& c = at != nullptr ? *at : cursor;
    ++c;
    return c < entries.size() ? entries[c].get() : nullptr;
}

const qozMaterialProps* qozMaterialDB::FindPrev(unsigned* at)
{
    unsigned& c = at != nullptr ? *at : cursor;
    // At the first entry the cursor stays put. After a walk has just run off the end, it equals
    // the entry count, and stepping back gives the last entry.
    if (c == 0) return nullptr;
    --c;
    return c < entries.size() ? entries[c].get() : nullptr;
}

short qozMaterialDB::Add(qozMaterialProps* entry)
{
    if (entry == nullptr) return 0;
    // The entry must come from new and must not be deleted by the caller afterwards. Names and ids
    // aren't checked for duplicates here; the later entry is the one lookups find.
    entries.emplace_back(entry);
    return 1;
}

short qozMaterialDB::Remove(const qozMaterialProps* entry)
{
    auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.get() == entry; });
    if (it == entries.end()) return 0;
    // This deletes the entry, so pointers to it become invalid. Later entries move down one, which
    // shifts the indexes and cursors that referred to them.
    entries.erase(it);
    return 1;
}

void MassPropGetName(EntData* entity, char* name, char* category)
{
    // Cleared before the early returns, so the caller has empty strings whatever happens next.
    if (name != nullptr) name[0] = '\0';
    if (category != nullptr) category[0] = '\0';
    if (entity == nullptr || entity->m_flags.type != ENT_SOLID) return;
    auto* solid = static_cast<SolidClass*>(entity);
    SolidClass* holder = SOLIDU_GetHistoryContainer(solid, 0);
    // The material is read from the history container when there is one, otherwise from the solid
    // itself.
    if (holder == nullptr) holder = solid;
    if (gMatDB == nullptr) gMatDB = new qozMaterialDB();
    const qozMaterialProps* material = gMatDB->FindMaterial(holder->GetMaterialId());
    if (material == nullptr) return;
    // The caller's buffers must hold at least 64 and 32 characters, the lengths passed here.
    if (name != nullptr) material->Name(0, name, 64);
    if (category != nullptr) material->Category(category, 32);
}

// ---------------------------------------------------------------------------
// The file's two edits

bool MAT_NameFits(const std::string& text, bool category)
{
    // The limits are the sizes of the arrays in qozMaterialProps less the terminator, so an
    // accepted text isn't cut when it is read back.
    if (text.empty() || text.size() > (category ? 31u : 63u)) return false;
    // What the file's grammar would break on, and the separator of the
    // material sections ("Metals.Steel") in a category.
    const char* refused = category ? "[]=;\r\n." : "[]=;\r\n";
    if (text.find_first_of(refused) != std::string::npos) return false;
    // The file's own sections begin with an underscore.
    if (category && text.front() == '_') return false;
    // Blanks at either end are lost when the file is read back.
    return text.front() != ' ' && text.back() != ' ' && text.front() != '\t' && text.back() != '\t';
}

bool MAT_IsBuiltIn(const IniFile& application, const std::string& category, const std::string& name)
{
    return application.GetUINT16(category.c_str(), name.c_str(), 0) != 0;
}

MaterialAddOutcome MAT_AddToFile(IniFile& user, const IniFile& application, const std::string& category,
                                 const std::string& name, double density, bool (*confirmReplace)())
{
    MaterialAddOutcome out;
    // Written as a negation so that a NaN density is refused too; density < 0 would let it
    // through. The result is Refused with no id by default.
    if (!MAT_NameFits(category, true) || !MAT_NameFits(name, false) || !(density >= 0)) return out;
    const std::list<std::string> categories = keysOf(user, kCategories);
    if (listed(categories, category)) {
        const std::list<std::string> names = keysOf(user, category);
        if (listed(names, name)) {
            // This and the declined case return before anything is put into the file, and without
            // an id.
            if (MAT_IsBuiltIn(application, category, name)) {
                out.result = MaterialAddResult::BuiltIn;
                return out;
            }
            // Without a callback, nobody can confirm, so the replacement counts as declined.
            if (confirmReplace == nullptr || !confirmReplace()) {
                out.result = MaterialAddResult::Declined;
                return out;
            }
            // Just the density changes; the material keeps its number and so its id, and solids
            // that use it stay linked.
            user.PutDFLOAT(materialSection(category, name).c_str(), kDensityKey, density);
            out.result = MaterialAddResult::Replaced;
        } else {
            const unsigned number = nextNumber(user, application, category, category);
            // Checked before the first put, so a full category is refused with the file unchanged.
            if (number > MAT_MaxNumber) return out;
            user.PutUINT16(category.c_str(), name.c_str(), static_cast<unsigned short>(number));
            user.PutDFLOAT(materialSection(category, name).c_str(), kDensityKey, density);
            rememberNumber(user, category, number);
            out.result = MaterialAddResult::Added;
        }
    } else {
        // Categories count from 0; the counter keeps the next free number.
        unsigned number = user.GetUINT16(kNumbersSection, kCategoryCounter, 0);
        // largestNumber gives 0 both for no categories and for category 0 alone. The test lets the
        // first category of all take 0. Otherwise, with the counter at 5, the user's largest at 4
        // and the application's at 6, the new number is 7.
        if (!categories.empty() || !keysOf(application, kCategories).empty())
            number = std::max(number, std::max(largestNumber(user, kCategories), largestNumber(application, kCategories)) + 1);
        if (number > MAT_MaxNumber) return out;
        user.PutUINT16(kCategories, category.c_str(), static_cast<unsigned short>(number));
        user.PutUINT16(category.c_str(), name.c_str(), 1);
        user.PutDFLOAT(materialSection(category, name).c_str(), kDensityKey, density);
        // This counter holds the next free number, hence the + 1; a category's own counter holds
        // the last one used.
        rememberNumber(user, kCategoryCounter, number + 1);
        rememberNumber(user, category, 1);
        out.result = MaterialAddResult::Added;
    }
    // Read back from the file so that added and replaced materials share one path: category 7 and
    // material 1 give 1793.
    const unsigned cat = user.GetUINT16(kCategories, category.c_str(), 0);
    const unsigned material = user.GetUINT16(category.c_str(), name.c_str(), 0);
    out.id = static_cast<unsigned short>(cat * 256 + material);
    user.SortSections(true);
    user.Write();
    return out;
}

bool MAT_RemoveFromFile(IniFile& user, const std::string& category, const std::string& name)
{
    const std::list<std::string> names = keysOf(user, category);
    if (!listed(names, name)) return false;
    // The number has to be read before its key is purged below.
    rememberNumber(user, category, user.GetUINT16(category.c_str(), name.c_str(), 0));
    // The name is known to be listed, so a single name means the category becomes empty and goes
    // as well.
    if (names.size() == 1) {
        // The category's number stays taken too; the others keep theirs.
        rememberNumber(user, kCategoryCounter, user.GetUINT16(kCategories, category.c_str(), 0) + 1u);
        user.PurgeEntry(kCategories, category.c_str());
        user.PurgeSection(category.c_str());
    } else {
        user.PurgeEntry(category.c_str(), name.c_str());
    }
    user.PurgeSection(materialSection(category, name).c_str());
    user.SortSections(true);
    user.Write();
    return true;
}

// ---------------------------------------------------------------------------
// The add material dialog

qozAddMaterialDlgC::qozAddMaterialDlgC(qozDialog* parent, const qozMaterialProps* material,
                                       const std::vector<std::string>& categories)
    : qozDialog(parent, SYS_OID_DIALOG, ISTR_Text(kTitle).c_str(), {0, 0, 480, 80}, QOZ_DLG_MODAL, 0, "Add Material")
{
    AddControl(new qozTextControl(this, 101, 0, ISTR_Text(kCategoryLabel).c_str(), {4, 8, 101, 21}));
    AddControl(new qozEditControl(this, kCategoryField, 0, "", {105, 4, 233, 25}));
    auto* list = new qozDropDownControl(this, kCategoryList, 0, {237, 4, 382, 134});
    AddControl(list);
    for (const std::string& c : categories) list->AddItem(c.c_str());
    AddControl(new qozTextControl(this, 104, 0, ISTR_Text(kNameLabel).c_str(), {4, 32, 101, 45}));
    AddControl(new qozEditControl(this, kNameField, 0, "", {105, 28, 382, 49}));
    AddControl(new qozTextControl(this, 106, 0, ISTR_Text(kDensityLabel).c_str(), {14, 56, 111, 69}));
    // Text in TXTDensity takes the place of the string just given to the label.
    if (TXTDensity[0] != '\0') SetControlText(106, TXTDensity);
    AddControl(new qozEditControl(this, kDensityField, 0, "", {105, 52, 382, 73}));
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, ISTR_Text(kOk).c_str(), {390, 4, 465, 27}));
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0x20000000u, ISTR_Text(kCancel).c_str(), {390, 31, 465, 54}));
    // A given material presets the category alone. The name stays empty, so OK starts out
    // disabled.
    if (material != nullptr) {
        category = material->Category();
        SetControlText(kCategoryField, category.c_str());
        list->SetCurItem(category.c_str());
    }
    MoveCenter(0);
    updateOk();
}

qozAddMaterialDlgC::~qozAddMaterialDlgC() = default;

void qozAddMaterialDlgC::updateOk()
{
    const bool fits = density >= 0 && MAT_NameFits(category, true) && MAT_NameFits(name, false);
    EnableControl(SYS_OID_OK, fits ? 1 : 0);
}

void qozAddMaterialDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    // Longer than both name limits, so overlong input arrives too long and is refused by
    // MAT_NameFits instead of being shortened to a valid name.
    char text[256] = "";
    const bool typed = event.group == EVTGRP_EDIT && event.reason == EVT_EDIT_TEXTCHANGE;
    qozControl* control = FindControl(id);
    switch (id) {
    case kCategoryField:
        // Text set by code is ignored here; the list case below sets this field after it has
        // already stored the category.
        if (!typed || control == nullptr || control->QryAPISetText()) return;
        GetControlText(id, text, sizeof text);
        category = text;
        // Typing a listed category selects it in the list; other text clears the selection, so the
        // list doesn't show a category that differs from the field.
        if (auto* list = dynamic_cast<qozDropDownControl*>(FindControl(kCategoryList)))
            if (!list->SetCurItem(text)) list->SetCurItem(QOZ_LIST_NONE);
        break;
    case kCategoryList:
        if (event.group != EVTGRP_LIST || event.reason != EVT_LIST_SELCHANGE) return;
        if (auto* list = dynamic_cast<qozDropDownControl*>(control)) {
            list->GetCurItem(text, sizeof text);
            category = text;
            SetControlText(kCategoryField, text);
        }
        break;
    case kNameField:
        if (!typed) return;
        GetControlText(id, text, sizeof text);
        name = text;
        break;
    case kDensityField:
        if (!typed) return;
        // Input that gives no number counts as 0, the value density has before anything is typed.
        if (!GetControlText(id, &density)) density = 0;
        break;
    case SYS_OID_OK: DLG_EndOnPush(*this, event, 1); return;
    case SYS_OID_CANCEL: DLG_EndOnPush(*this, event, 0); return;
    default: return;
    }
    // Reached just by the cases that changed a field; the others have returned, leaving the
    // event's handled mark alone here.
    event.handled = 1;
    updateOk();
}
