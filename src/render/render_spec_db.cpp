// Render library databases: loading a kind's folders, the sorted entries
// and categories, their cursors, and writing user entries back.
#include "render/render_spec_db.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "base/folder_listing.h"
#include "base/ini_file.h"
#include "base/msglog.h"
#include "commands/progress.h"
#include "render/material_spec.h"
#include "render/render_spec.h"
#include "render/scene_specs.h"

namespace {

// Loads the spec files of one library folder into a sorted list that owns them, then serves
// look-ups, walks and write-backs from it. LoadDB passes each listed path to the virtual
// AllocSpec, drops invalid and duplicate entries and merges the rest into the list. Order is byte
// by byte with case, while identity (duplicates, FindSpec, categories) ignores case. Merging and
// placing rely on that order, so after names change Sort has to run before LoadDB or AddSpec.
constexpr const char* kSource = "photorender/qozrenderspecdb";

// Cuts the text to size - 1 characters and closes it with a zero, so a 32-byte field keeps 31. The
// size must be at least 1, as size - 1 would wrap round at 0; callers pass an array's size or test
// len first.
void copyCut(char* to, size_t size, const char* from)
{
    if (from == nullptr) from = "";
    const size_t n = std::min(std::strlen(from), size - 1);
    std::memmove(to, from, n);
    to[n] = '\0';
}

// Entries by category, then name, byte by byte with case.
bool entryBefore(const qozRenderSpec& a, const qozRenderSpec& b)
{
    // With case, "Wood" comes before "brick", because 'W' is 87 and 'b' is 98.
    const int byCategory = std::strcmp(a.Category(), b.Category());
    if (byCategory != 0) return byCategory < 0;
    return std::strcmp(a.Name(), b.Name()) < 0;
}

std::string lowerKey(const qozRenderSpec& spec)
{
    // The line break keeps the two parts apart: "ab" with "c" and "a" with "bc" would otherwise
    // give the same key.
    std::string key = std::string(spec.Category()) + '\n' + spec.Name();
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

void logWith(void (*log)(const char*, const char*, int), const char* format, const char* value)
{
    char text[512];
    std::snprintf(text, sizeof text, format, value);
    log(text, kSource, -1);
}

} // namespace

qozRenderSpecDB::qozRenderSpecDB(short folderKind, const char* name, unsigned int caps, short load)
    : m_folderKind(folderKind), m_caps(caps)
{
    copyCut(m_name, sizeof m_name, name);
    // A virtual call from this constructor reaches qozRenderSpecDB::AllocSpec even while a derived
    // object is being built. The derived databases therefore pass 0 here and load in their own
    // bodies.
    loadIfAsked(load);
}

qozRenderSpecDB::~qozRenderSpecDB() { ResetDB(); }

void qozRenderSpecDB::Sort(short)
{
    // Entries equal in category and name keep their relative places. The category names are
    // reordered but not collected again from the entries.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const auto& a, const auto& b) { return entryBefore(*a, *b); });
    std::sort(m_categories.begin(), m_categories.end());
}

qozRenderSpec* qozRenderSpecDB::AllocSpec(const char* path) { return new qozRenderSpec(-1, path, nullptr); }

size_t qozRenderSpecDB::placeOf(const qozRenderSpec& spec) const
{
    // Gives the place behind any equal entries: with A/1, A/2, B/1 held, another A/2 goes to index
    // 2.
    const auto at = std::upper_bound(m_entries.begin(), m_entries.end(), spec,
                                     [](const qozRenderSpec& s, const auto& e) { return entryBefore(s, *e); });
    return static_cast<size_t>(at - m_entries.begin());
}

short qozRenderSpecDB::LoadDB(short reset)
{
    // With reset the old entries are gone even when the result is 0. Without it they stay, and a
    // file with the names of a held entry is skipped.
    if (reset) ResetDB();
    qozFolder folder(m_folderKind, "", "", 1, 31);
    // The listing is shared and may predate files written since.
    folder.Reload(1);
    // This order decides between two files of the same names: the first one read is kept.
    folder.Sort(1);
    // The duplicate test ignores case; a set keeps it one look-up a file.
    std::unordered_set<std::string> known;
    for (const auto& entry : m_entries) known.insert(lowerKey(*entry));
    // The folder's entries are taken in the listing's order and put into
    // the library's order at the end, in one sort and one merge: a place
    // found and made for each file in turn would move half the library
    // for every file.
    std::vector<std::unique_ptr<qozRenderSpec>> read;
    for (long i = 0; i < folder.Qty(); ++i) {
        std::string path;
        // A path that cannot be had ends the reading, but the entries read so far are still merged
        // below.
        if (!folder.GetFullName(i, path)) break;
        // A large library takes a while: the wait cursor turns meanwhile.
        PROMPT_ShowStatus(kStatusBusyCursor, nullptr, 0, 0, 0);
        std::unique_ptr<qozRenderSpec> spec(AllocSpec(path.c_str()));
        // The entry holds what it needs: the ini reader's shared copy would
        // only make every later file's opening search a longer cache.
        IniFile::ForgetCopy(path);
        if (spec == nullptr) {
            MSGLOG_AddErrorMsg("new qozRenderSpec failed", kSource, -1);
            continue;
        }
        if (spec->IsValidSpec() == 0) {
            MSGLOG_AddErrorMsg("Invalid KXM file", kSource, -1);
            MSGLOG_AddErrorMsg(path.c_str(), kSource, -1);
            continue;
        }
        const std::string key = lowerKey(*spec);
        if (known.count(key) != 0) {
            MSGLOG_AddWarningMsg(path.c_str(), kSource, -1);
            logWith(MSGLOG_AddWarningMsg, "Skipped Duplicate Material (%s)", spec->FullName());
            continue;
        }
        // The none category holds only the none entry.
        if (spec->IsNoneCat() && !spec->IsNoneName()) continue;
        known.insert(key);
        // Entered only along with an entry that is kept, so a refused file leaves no empty
        // category behind.
        if (!spec->IsNoneCat()) AddCategory(spec->Category());
        read.push_back(std::move(spec));
    }
    if (read.empty()) return 0;
    // Stable both: entries of equal category and name keep the listing's
    // order, after those the library held, as one insertion after another
    // would leave them.
    const auto before = [](const auto& a, const auto& b) { return entryBefore(*a, *b); };
    std::stable_sort(read.begin(), read.end(), before);
    const auto held = static_cast<long>(m_entries.size());
    m_entries.insert(m_entries.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
    // Both halves must already be in order. The boundary is kept as a count because the insertion
    // may have moved the storage. Held Metal, Wood and read Stone give Metal, Stone, Wood.
    std::inplace_merge(m_entries.begin(), m_entries.begin() + held, m_entries.end(), before);
    return 1;
}

short qozRenderSpecDB::WriteDB()
{
    short result = 1;
    for (size_t i = m_entries.size(); i-- > 0;) {
        qozRenderSpec* spec = m_entries[i].get();
        if (spec == nullptr) {
            MSGLOG_AddWarningMsg("WriteDB(NIL == pSpec)", kSource, -1);
            continue;
        }
        if (spec->IsSysDefined()) continue;
        // A failure is remembered but does not stop the loop: the remaining entries are still
        // written.
        if (spec->WriteSpecFile(nullptr, nullptr, nullptr) == 0) {
            logWith(MSGLOG_AddWarningMsg, "WriteSpecFile() failed for %s", spec->FullName());
            result = 0;
        }
    }
    return result;
}

// Destroys the entries, so pointers got from FindSpec or Spec are invalid afterwards. The cursors
// keep their old positions until a FindFirst call sets them anew.
void qozRenderSpecDB::ResetDB()
{
    while (!m_entries.empty()) m_entries.pop_back();
    m_categories.clear();
}

short qozRenderSpecDB::AddSpec(qozRenderSpec* spec)
{
    if (spec == nullptr) return 0;
    // From here the database owns the entry and will delete it. Equal names are not refused, and
    // the category list is not changed.
    m_entries.insert(m_entries.begin() + static_cast<long>(placeOf(*spec)), std::unique_ptr<qozRenderSpec>(spec));
    return 1;
}

short qozRenderSpecDB::DeleteSpec(qozRenderSpec* spec)
{
    if (spec == nullptr) return 0;
    // The very object is looked for, not one of equal names; for an object not held the result is
    // 0 and its ownership is unchanged.
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const auto& e) { return e.get() == spec; });
    if (it == m_entries.end()) return 0;
    // Gives up ownership before the erase, which would otherwise delete the entry the caller is to
    // receive.
    it->release();
    m_entries.erase(it);
    const bool categoryUsed = std::any_of(m_entries.begin(), m_entries.end(), [&](const auto& e) {
        return strcasecmp(e->Category(), spec->Category()) == 0;
    });
    if (!categoryUsed) DeleteCategory(spec->Category());
    return 1;
}

qozRenderSpec* qozRenderSpecDB::FindSpec(const char* category, const char* name, unsigned int* index) const
{
    if (category == nullptr || name == nullptr) return nullptr;
    // The list is sorted with case but compared without it, so a binary search could miss a match.
    // Of several matches the last is found.
    for (size_t i = m_entries.size(); i-- > 0;) {
        const qozRenderSpec& e = *m_entries[i];
        if (strcasecmp(e.Category(), category) == 0 && strcasecmp(e.Name(), name) == 0) {
            if (index != nullptr) *index = static_cast<unsigned int>(i);
            return m_entries[i].get();
        }
    }
    return nullptr;
}

qozRenderSpec* qozRenderSpecDB::FindSpec(const qozRenderSpec& other, unsigned int* index) const
{
    return FindSpec(other.Category(), other.Name(), index);
}

qozRenderSpec* qozRenderSpecDB::FindFirstSpec(unsigned int* cursor)
{
    unsigned int& c = cursor != nullptr ? *cursor : m_specCursor;
    c = 0xFFFFFFFF;
    return FindNextSpec(&c);
}

qozRenderSpec* qozRenderSpecDB::FindNextSpec(unsigned int* cursor)
{
    unsigned int& c = cursor != nullptr ? *cursor : m_specCursor;
    // Past the last entry the cursor stays at the end, so that the previous
    // one is the last entry.
    if (c != 0xFFFFFFFF && c >= m_entries.size()) return nullptr;
    // From 0xFFFFFFFF the increment wraps to 0, the first entry. With three entries the cursor
    // runs 0, 1, 2 and stops at 3, from where FindPrevSpec gives entry 2.
    ++c;
    return c < m_entries.size() ? m_entries[c].get() : nullptr;
}

qozRenderSpec* qozRenderSpecDB::FindPrevSpec(unsigned int* cursor)
{
    unsigned int& c = cursor != nullptr ? *cursor : m_specCursor;
    // At the first entry, or before it, the cursor does not move.
    if (c == 0 || c == 0xFFFFFFFF) return nullptr;
    --c;
    return c < m_entries.size() ? m_entries[c].get() : nullptr;
}

short qozRenderSpecDB::AddCategory(const char* name)
{
    if (name == nullptr || IsCategory(name)) return 0;
    char cut[32];
    copyCut(cut, sizeof cut, name);
    const auto at = std::upper_bound(m_categories.begin(), m_categories.end(), std::string(cut));
    m_categories.insert(at, cut);
    return 1;
}

short qozRenderSpecDB::DeleteCategory(const char* name)
{
    if (name == nullptr) return 0;
    for (size_t i = m_categories.size(); i-- > 0;)
        if (strcasecmp(m_categories[i].c_str(), name) == 0) {
            m_categories.erase(m_categories.begin() + static_cast<long>(i));
            return 1;
        }
    return 0;
}

short qozRenderSpecDB::IsCategory(const char* name) const
{
    if (name == nullptr) return 0;
    for (const auto& c : m_categories)
        if (strcasecmp(c.c_str(), name) == 0) return 1;
    return 0;
}

const char* qozRenderSpecDB::categoryAt(unsigned int index, char* buf, unsigned int len) const
{
    if (index >= m_categories.size()) return nullptr;
    // Without a buffer the pointer leads into the list itself and holds only until the categories
    // change.
    if (buf == nullptr || len == 0) return m_categories[index].c_str();
    copyCut(buf, len, m_categories[index].c_str());
    return buf;
}

const char* qozRenderSpecDB::FindFirstCategory(char* buf, unsigned int len, unsigned int* cursor)
{
    unsigned int& c = cursor != nullptr ? *cursor : m_categoryCursor;
    c = 0xFFFFFFFF;
    return FindNextCategory(buf, len, &c);
}

const char* qozRenderSpecDB::FindNextCategory(char* buf, unsigned int len, unsigned int* cursor)
{
    unsigned int& c = cursor != nullptr ? *cursor : m_categoryCursor;
    if (c != 0xFFFFFFFF && c >= m_categories.size()) return nullptr;
    ++c;
    return categoryAt(c, buf, len);
}

const char* qozRenderSpecDB::FindPrevCategory(char* buf, unsigned int len, unsigned int* cursor)
{
    unsigned int& c = cursor != nullptr ? *cursor : m_categoryCursor;
    if (c == 0 || c == 0xFFFFFFFF) return nullptr;
    --c;
    return categoryAt(c, buf, len);
}

short qozRenderSpecDB::QryCaps(unsigned int bits, short all) const
{
    // With caps 4 and bits 6, all set gives 0 as bit 2 is missing, and all clear gives 1 as bit 4
    // is there. Bits of 0 give 1 and 0.
    return all ? ((m_caps & bits) == bits ? 1 : 0) : ((m_caps & bits) != 0 ? 1 : 0);
}

const char* qozRenderSpecDB::GetName(char* buf, unsigned int len) const
{
    if (buf == nullptr || len == 0) return m_name;
    copyCut(buf, len, m_name);
    return buf;
}

// --- The kinds ---------------------------------------------------------------------

qozBackgroundSpecDB::qozBackgroundSpecDB(short load) : qozRenderSpecDB(13, "Backgrounds", RENSPECDB_Scene, 0)
{
    loadIfAsked(load);
}
qozRenderSpec* qozBackgroundSpecDB::AllocSpec(const char* path) { return new qozBackgroundSpec(path); }

qozForegroundSpecDB::qozForegroundSpecDB(short load) : qozRenderSpecDB(14, "Foregrounds", RENSPECDB_Scene, 0)
{
    loadIfAsked(load);
}
qozRenderSpec* qozForegroundSpecDB::AllocSpec(const char* path) { return new qozForegroundSpec(path); }

qozDecalSpecDB::qozDecalSpecDB(short load) : qozRenderSpecDB(15, "Decals", RENSPECDB_Faces, 0) { loadIfAsked(load); }
qozRenderSpec* qozDecalSpecDB::AllocSpec(const char* path) { return new qozDecalSpec(path); }

qozEnvMapSpecDB::qozEnvMapSpecDB(short load) : qozRenderSpecDB(30, "Environment Maps", RENSPECDB_Scene, 0)
{
    loadIfAsked(load);
}
qozRenderSpec* qozEnvMapSpecDB::AllocSpec(const char* path) { return new qozEnvMapSpec(path); }
