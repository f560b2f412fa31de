// The document's variables and relations: the owning list, its name index
// and the relation pairs.
#include "entities/core/document_variables.h"

#include <cstring>
#include <deque>
#include <unordered_set>

bool VarRelations::Add(const std::string& dependent, const std::string& used)
{
    if (!m_pairs.emplace(dependent, used).second) return false;
    m_byDependent.emplace(dependent, used);
    m_byUsed.emplace(used, dependent);
    return true;
}

bool VarRelations::Holds(const std::string& dependent, const std::string& used) const
{
    return m_pairs.count(Pair(dependent, used)) != 0;
}

namespace {

// Erases the one entry (key, value) of a multimap.
void eraseEntry(std::multimap<std::string, std::string>& map, const std::string& key, const std::string& value)
{
    auto range = map.equal_range(key);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second == value) {
            map.erase(it);
            return;
        }
}

}  // namespace

void VarRelations::RemoveDependent(const std::string& dependent)
{
    auto range = m_byDependent.equal_range(dependent);
    for (auto it = range.first; it != range.second; ++it) {
        eraseEntry(m_byUsed, it->second, dependent);
        m_pairs.erase(Pair(dependent, it->second));
    }
    m_byDependent.erase(range.first, range.second);
}

void VarRelations::RemoveVariable(const std::string& name)
{
    RemoveDependent(name);
    auto range = m_byUsed.equal_range(name);
    for (auto it = range.first; it != range.second; ++it) {
        eraseEntry(m_byDependent, it->second, name);
        m_pairs.erase(Pair(it->second, name));
    }
    m_byUsed.erase(range.first, range.second);
}

void VarRelations::Rename(const std::string& from, const std::string& to)
{
    if (from == to) return;
    std::vector<Pair> touched;
    for (const std::string& used : UsedBy(from)) touched.emplace_back(from, used);
    for (const std::string& dependent : DependentsOf(from))
        if (dependent != from) touched.emplace_back(dependent, from);
    RemoveVariable(from);
    for (const Pair& p : touched) Add(p.first == from ? to : p.first, p.second == from ? to : p.second);
}

void VarRelations::Clear()
{
    m_byDependent.clear();
    m_byUsed.clear();
    m_pairs.clear();
}

std::vector<VarRelations::Pair> VarRelations::Pairs() const
{
    std::vector<Pair> out;
    out.reserve(m_byDependent.size());
    for (const auto& entry : m_byDependent) out.emplace_back(entry.first, entry.second);
    return out;
}

std::vector<std::string> VarRelations::UsedBy(const std::string& dependent) const
{
    std::vector<std::string> out;
    auto range = m_byDependent.equal_range(dependent);
    for (auto it = range.first; it != range.second; ++it) out.push_back(it->second);
    return out;
}

std::vector<std::string> VarRelations::DependentsOf(const std::string& used) const
{
    std::vector<std::string> out;
    auto range = m_byUsed.equal_range(used);
    for (auto it = range.first; it != range.second; ++it) out.push_back(it->second);
    return out;
}

std::vector<std::string> VarRelations::AllDependentsOf(const std::string& name) const
{
    std::vector<std::string> out;
    std::unordered_set<std::string> seen{name};
    std::deque<std::string> pending{name};
    while (!pending.empty()) {
        const std::string next = pending.front();
        pending.pop_front();
        auto range = m_byUsed.equal_range(next);
        for (auto it = range.first; it != range.second; ++it)
            if (seen.insert(it->second).second) {
                out.push_back(it->second);
                pending.push_back(it->second);
            }
    }
    return out;
}

bool VarRelations::InCycle(const std::string& name) const
{
    std::unordered_set<std::string> seen;
    std::deque<std::string> pending{name};
    while (!pending.empty()) {
        const std::string next = pending.front();
        pending.pop_front();
        auto range = m_byUsed.equal_range(next);
        for (auto it = range.first; it != range.second; ++it) {
            if (it->second == name) return true;
            if (seen.insert(it->second).second) pending.push_back(it->second);
        }
    }
    return false;
}

VarListClass::~VarListClass() { Clear(); }

void VarListClass::AddVariable(DocumentVariable* variable)
{
    if (variable == nullptr) return;
    Add(variable);
    m_indexedCount = -1;
}

void VarListClass::RemoveVariable(DocumentVariable* variable)
{
    if (variable == nullptr || !Delete(static_cast<const void*>(variable))) return;
    relations.RemoveVariable(variable->VariableName());
    delete variable;
    m_indexedCount = -1;
}

void VarListClass::Clear()
{
    for (long i = 0; i < Count(); ++i) delete At(i);
    Reset();
    relations.Clear();
    m_index.clear();
    m_indexedCount = -1;
}

void VarListClass::Renamed(const std::string& from, const std::string& to)
{
    relations.Rename(from, to);
    m_indexedCount = -1;
}

void VarListClass::reindex() const
{
    m_index.clear();
    m_index.reserve(static_cast<std::size_t>(Count()));
    for (long i = 0; i < Count(); ++i)
        if (DocumentVariable* v = At(i)) m_index.emplace(v->VariableName(), v);  // the first of a name stays
    m_indexedCount = Count();
}

DocumentVariable* VarListClass::Find(const char* name) const
{
    if (name == nullptr) return nullptr;
    if (m_indexedCount != Count()) reindex();
    auto it = m_index.find(name);
    if (it != m_index.end() && std::strcmp(it->second->VariableName(), name) == 0) return it->second;
    // A name changed in place behind the index: look again once.
    if (it != m_index.end()) {
        reindex();
        it = m_index.find(name);
        if (it != m_index.end()) return it->second;
    }
    return nullptr;
}
