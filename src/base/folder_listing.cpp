// Folder listings over one or several directories.
#include "base/folder_listing.h"

#include "base/app_folders.h"
#include "base/assertion.h"
#include "base/folder_search.h"
#include "base/qoz_list.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace {

// Element size of the lister's name list: a relative path of the
// recursive listing stays within it.
constexpr long kListedNameSize = 512;

char upperOf(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Selection sort as the listings have always ordered: going up, an equal
// later name replaces the choice; going down, the earlier one stays. `name`
// gives an element's name.
template <typename T, typename NameOf>
void selectionSort(std::vector<T>& items, bool up, NameOf name)
{
    if (items.size() < 2) return;
    for (size_t i = 0; i + 1 < items.size(); ++i) {
        size_t pick = i;
        for (size_t j = i + 1; j < items.size(); ++j) {
            const int order = _CompareUPPER(name(items[j]), name(items[pick]));
            if (up ? order <= 0 : order > 0) pick = j;
        }
        if (pick != i) std::swap(items[i], items[pick]);
    }
}

// The same order in n log n steps: names that differ ignoring case have one
// order whatever the algorithm, so only listings with names equal but for
// case need the selection sort's own choice among them.
template <typename T, typename NameOf>
void sortNames(std::vector<T>& items, bool up, NameOf name)
{
    if (items.size() < 2) return;
    std::vector<T> sorted = items;
    std::sort(sorted.begin(), sorted.end(), [&](const T& a, const T& b) {
        const int order = _CompareUPPER(name(a), name(b));
        return up ? order < 0 : order > 0;
    });
    for (size_t i = 0; i + 1 < sorted.size(); ++i)
        if (_CompareUPPER(name(sorted[i]), name(sorted[i + 1])) == 0) {
            selectionSort(items, up, name);
            return;
        }
    items = std::move(sorted);
}

std::string upperCopy(std::string text)
{
    for (char& c : text) c = upperOf(c);
    return text;
}

std::string cutExtension(const std::string& name)
{
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

int _CompareUPPER(const std::string& a, const std::string& b)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const auto ca = static_cast<unsigned char>(upperOf(a[i]));
        const auto cb = static_cast<unsigned char>(upperOf(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// One directory.

_qozSingleFolder::_qozSingleFolder(std::string path, std::string filter, bool reload, bool recurse)
    : m_recurse(recurse)
{
    SetPath(std::move(path), 0);
    m_filter = std::move(filter);
    if (reload) Reload(0);
}

std::vector<std::string> _qozSingleFolder::GetFolders() const
{
    return m_path.empty() ? std::vector<std::string>() : std::vector<std::string>{m_path};
}

short _qozSingleFolder::SetFilter(std::string filter, short reload)
{
    if (_CompareUPPER(filter, m_filter) != 0) {
        m_filter = std::move(filter);
        m_dirty = true;
    }
    return reload ? Reload(0) : 1;
}

short _qozSingleFolder::SetPath(std::string path, short reload)
{
    if (!QOZ_CHECK(path.length() > 0)) return 0;
    m_path = std::move(path);
    m_dirty = true;
    return reload ? Reload(0) : 1;
}

short _qozSingleFolder::Reload(short force)
{
    if (!force && !m_dirty) return 1;
    m_names.clear();
    qozList list(kListedNameSize, -2);
    const short result = SYS_FileBuildList(m_path.c_str(), m_filter.c_str(), list, m_recurse);
    m_dirty = result == 0;
    if (result)
        for (long i = 0; i < list.Count(); ++i) m_names.emplace_back(static_cast<const char*>(list.Data(i)));
    return result;
}

void _qozSingleFolder::Sort(short up)
{
    m_sortedUp = up != 0;
    m_sortedDown = up == 0;
    sortNames(m_names, up != 0, [](const std::string& name) -> const std::string& { return name; });
}

short _qozSingleFolder::GetFullName(long index, std::string& path) const
{
    if (index < 0 || index >= Qty()) {
        path.clear();
        return 0;
    }
    path = m_path + m_names[static_cast<size_t>(index)];
    return 1;
}

short _qozSingleFolder::GetName(long index, std::string& name) const
{
    if (index < 0 || index >= Qty()) {
        name.clear();
        return 0;
    }
    name = m_names[static_cast<size_t>(index)];
    return 1;
}

bool _qozSingleFolder::Get1stPriorityPath(std::string& path) const
{
    path = m_path;
    return !path.empty();
}

const char* _qozSingleFolder::NameData(long index) const
{
    return index >= 0 && index < Qty() ? m_names[static_cast<size_t>(index)].c_str() : nullptr;
}

// Several directories in priority order.

_qozMultiFolder::_qozMultiFolder(const std::vector<std::string>& paths, std::string filter)
{
    for (const auto& path : paths)
        if (!path.empty()) m_folders.emplace_back(path, filter, true, false);
    Reload(0);
}

std::vector<std::string> _qozMultiFolder::GetFolders() const
{
    std::vector<std::string> folders;
    for (const auto& folder : m_folders) folders.push_back(folder.GetPath());
    return folders;
}

short _qozMultiFolder::SetFilter(std::string filter, short reload)
{
    m_dirty = true;
    for (auto& folder : m_folders) folder.SetFilter(filter, 0);
    return reload ? Reload(0) : 1;
}

short _qozMultiFolder::Reload(short force)
{
    if (!force && !m_dirty) return 1;
    m_names.clear();
    short result = 0;
    // Names merged so far, upper-cased: a name equal to one of them is hidden.
    std::unordered_set<std::string> known;
    for (size_t source = 0; source < m_folders.size(); ++source) {
        _qozSingleFolder& folder = m_folders[source];
        result |= folder.Reload(force);
        for (long i = 0; i < folder.Qty(); ++i) {
            const std::string name = folder.NameData(i);
            if (known.insert(upperCopy(name)).second) m_names.push_back({name, source});
        }
    }
    m_dirty = result == 0;
    return result;
}

void _qozMultiFolder::Sort(short up)
{
    m_sortedUp = up != 0;
    m_sortedDown = up == 0;
    sortNames(m_names, up != 0, [](const _FileInfo& info) -> const std::string& { return info.name; });
}

short _qozMultiFolder::GetFullName(long index, std::string& path) const
{
    QOZ_ASSERT(index >= 0);
    if (index < 0 || index >= Qty()) {
        path.clear();
        return 0;
    }
    const _FileInfo& info = m_names[static_cast<size_t>(index)];
    path = m_folders[info.source].GetPath() + info.name;
    return 1;
}

short _qozMultiFolder::GetName(long index, std::string& name) const
{
    if (index < 0 || index >= Qty()) {
        name.clear();
        return 0;
    }
    name = m_names[static_cast<size_t>(index)].name;
    return 1;
}

bool _qozMultiFolder::Get1stPriorityPath(std::string& path) const
{
    path = m_folders.empty() ? std::string() : m_folders.front().GetPath();
    return !path.empty();
}

const char* _qozMultiFolder::NameData(long index) const
{
    return index >= 0 && index < Qty() ? m_names[static_cast<size_t>(index)].name.c_str() : nullptr;
}

// The face.

qozFolder::qozFolder(short folderId, std::string subPath, std::string filter, short order, int flags)
    : m_impl(FILE_CreateQOZFolder(folderId, subPath, filter, order, flags))
{
    if (!m_impl) m_impl = std::make_shared<_qozMultiFolder>(std::vector<std::string>(), filter);
}

qozFolder::qozFolder(std::string path, std::string filter, bool recurse)
    : m_impl(std::make_shared<_qozSingleFolder>(std::move(path), std::move(filter), true, recurse))
{
}

std::vector<std::string> qozFolder::GetFolders() const { return m_impl->GetFolders(); }
short qozFolder::SetFilter(std::string filter, short reload) { return m_impl->SetFilter(std::move(filter), reload); }
short qozFolder::Reload(short force) { return m_impl->Reload(force); }
void qozFolder::Sort(short up) { m_impl->Sort(up); }
short qozFolder::GetFullName(long index, std::string& path) const { return m_impl->GetFullName(index, path); }
short qozFolder::GetName(long index, std::string& name) const { return m_impl->GetName(index, name); }
long qozFolder::Qty() const { return m_impl->Qty(); }
bool qozFolder::Get1stPriorityPath(std::string& path) const { return m_impl->Get1stPriorityPath(path); }
bool qozFolder::IsSortedUp() const { return m_impl->IsSortedUp(); }
bool qozFolder::IsSortedDown() const { return m_impl->IsSortedDown(); }
const char* qozFolder::NameData(long index) const { return m_impl->NameData(index); }

bool qozFolder::BuildFullName(std::string name, std::string& path) const
{
    const bool found = Get1stPriorityPath(path);
    path += name;
    return found;
}

bool qozFolder::GetFullName(std::string name, std::string& path) const
{
    const long count = Qty();
    if (IsSortedUp() || IsSortedDown()) {
        long low = 0, high = count - 1;
        while (low <= high) {
            const long middle = low + (high - low) / 2;
            const std::string listed = NameData(middle);
            if (listed == name) return GetFullName(middle, path) != 0;
            const int order = _CompareUPPER(name, listed);
            const bool later = IsSortedUp() ? order > 0 : order < 0;
            if (order == 0) break;  // equal but for case: the search below decides
            if (later) low = middle + 1;
            else high = middle - 1;
        }
    }
    const std::string bare = cutExtension(name);
    for (long i = 0; i < count; ++i) {
        const std::string listed = NameData(i);
        if (_CompareUPPER(listed, name) == 0 || _CompareUPPER(listed, bare) == 0 ||
            _CompareUPPER(name, cutExtension(listed)) == 0)
            return GetFullName(i, path) != 0;
    }
    return false;
}
