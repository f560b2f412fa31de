// The document's variables and relations: the owning list, its name index
// and the relation pairs.
#include "entities/core/document_variables.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <string_view>
#include <unordered_set>

namespace {

// Takes one `value` out of a vector, keeping the order of the rest.
void eraseOne(std::vector<std::string>& v, const std::string& value)
{
    for (auto it = v.begin(); it != v.end(); ++it)
        if (*it == value) {
            v.erase(it);
            return;
        }
}

}  // namespace

bool VarRelations::Add(const std::string& dependent, const std::string& used)
{
    std::vector<std::string>& names = m_used[dependent];
    for (const std::string& n : names)
        if (n == used) return false;
    names.push_back(used);
    m_dependents[used].push_back(dependent);
    ++m_count;
    ++m_generation;
    return true;
}

bool VarRelations::Holds(const std::string& dependent, const std::string& used) const
{
    auto it = m_used.find(dependent);
    if (it == m_used.end()) return false;
    for (const std::string& n : it->second)
        if (n == used) return true;
    return false;
}

void VarRelations::RemoveDependent(const std::string& dependent)
{
    if (m_current != nullptr && dependent == m_recording) {
        // The recording's names go: it ends here.
        m_current = nullptr;
        m_recording.clear();
        m_met.clear();
    }
    auto it = m_used.find(dependent);
    if (it == m_used.end()) return;
    ++m_generation;
    for (const std::string& used : it->second) {
        auto d = m_dependents.find(used);
        if (d != m_dependents.end()) {
            eraseOne(d->second, dependent);
            // An entry lives only while it has names, so a missing key means no dependents.
            if (d->second.empty()) m_dependents.erase(d);
        }
        --m_count;
    }
    // Erased last, because the loop reads its names from this entry.
    m_used.erase(it);
}

void VarRelations::RemoveVariable(const std::string& name)
{
    // Takes the variable's own pairs first, a pair with itself among them, so the loop below meets
    // only other dependents and m_count falls once per pair.
    RemoveDependent(name);
    auto d = m_dependents.find(name);
    if (d == m_dependents.end()) return;
    ++m_generation;
    for (const std::string& dependent : d->second) {
        auto it = m_used.find(dependent);
        if (it == m_used.end()) continue;
        eraseOne(it->second, name);
        // A recording under way points into its entry, so that one stays even when empty, and
        // EndRecording erases it if it is still empty then.
        if (it->second.empty() && &it->second != m_current) m_used.erase(it);
        --m_count;
    }
    m_dependents.erase(d);
}

void VarRelations::Rename(const std::string& from, const std::string& to)
{
    if (from == to) return;
    std::vector<Pair> touched;
    // The pairs are copied before the removal destroys them. A pair of the name with itself comes
    // from this loop alone and has both sides renamed.
    for (const std::string& used : UsedBy(from)) touched.emplace_back(from, used);
    for (const std::string& dependent : DependentsOf(from))
        if (dependent != from) touched.emplace_back(dependent, from);
    RemoveVariable(from);
    // Add refuses a pair already held: renaming a to b where c uses both leaves c with b once. A
    // renamed pair joins the end of its dependent's list.
    for (const Pair& p : touched) Add(p.first == from ? to : p.first, p.second == from ? to : p.second);
}

void VarRelations::Clear()
{
    m_used.clear();
    m_dependents.clear();
    m_count = 0;
    ++m_generation;
    m_recording.clear();
    m_current = nullptr;
    m_met.clear();
}

void VarRelations::BeginRecording(const std::string& dependent)
{
    m_recording = dependent;
    // The index keeps its entries in place, so the names stay reachable
    // through the pointer while the recording adds to the other index.
    m_current = &m_used[dependent];
    // One flag for each old name, all unmet. The old names stay listed during the recording, so
    // meeting them again leaves the generation alone.
    m_met.assign(m_current->size(), 0);
}

void VarRelations::Record(const std::string& used)
{
    if (m_current == nullptr) return;
    const std::vector<std::string>& names = *m_current;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == used) {
            if (i < m_met.size()) m_met[i] = 1;
            return;
        }
    m_current->push_back(used);
    m_dependents[used].push_back(m_recording);
    ++m_count;
    ++m_generation;
    // A new name starts out met, or EndRecording would drop it at once.
    m_met.push_back(1);
}

// Compacts the list in place, keeping its order. With old names a, b, c, where a and c were met
// and d was added, the flags are 1, 0, 1, 1: b loses its pair, c moves to place 1, d to place 2,
// and the list shrinks to 3.
void VarRelations::EndRecording()
{
    if (m_current == nullptr) return;
    std::vector<std::string>& names = *m_current;
    size_t kept = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i < m_met.size() && m_met[i] != 0) {
            if (kept != i) names[kept] = std::move(names[i]);
            ++kept;
            continue;
        }
        auto d = m_dependents.find(names[i]);
        if (d != m_dependents.end()) {
            eraseOne(d->second, m_recording);
            if (d->second.empty()) m_dependents.erase(d);
        }
        --m_count;
        ++m_generation;
    }
    names.resize(kept);
    // The erase needs the key, so m_recording is cleared after it; it also destroys the list
    // m_current points to, so the pointer must go too.
    if (names.empty()) m_used.erase(m_recording);
    m_current = nullptr;
    m_recording.clear();
    m_met.clear();
}

std::vector<VarRelations::Pair> VarRelations::Pairs() const
{
    // Sorts pointers to the keys rather than copies. Keys are unique, so the result does not
    // depend on the hash order of the index.
    std::vector<const std::string*> dependents;
    dependents.reserve(m_used.size());
    for (const auto& entry : m_used) dependents.push_back(&entry.first);
    std::sort(dependents.begin(), dependents.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
    std::vector<Pair> out;
    out.reserve(static_cast<size_t>(m_count));
    for (const std::string* d : dependents)
        for (const std::string& used : m_used.at(*d)) out.emplace_back(*d, used);
    return out;
}

std::vector<std::string> VarRelations::UsedBy(const std::string& dependent) const
{
    auto it = m_used.find(dependent);
    return it != m_used.end() ? it->second : std::vector<std::string>{};
}

std::vector<std::string> VarRelations::DependentsOf(const std::string& used) const
{
    auto it = m_dependents.find(used);
    return it != m_dependents.end() ? it->second : std::vector<std::string>{};
}

// Walks breadth first through a queue. The start name is in the visited set from the outset and is
// never listed: if b uses a, c uses b and a uses c, the walk from a gives b, c.
std::vector<std::string> VarRelations::AllDependentsOf(const std::string& name) const
{
    std::vector<std::string> out;
    std::unordered_set<std::string> seen{name};
    std::deque<std::string> pending{name};
    while (!pending.empty()) {
        const std::string next = pending.front();
        pending.pop_front();
        auto it = m_dependents.find(next);
        if (it == m_dependents.end()) continue;
        for (const std::string& dependent : it->second)
            if (seen.insert(dependent).second) {
                out.push_back(dependent);
                pending.push_back(dependent);
            }
    }
    return out;
}

bool VarRelations::InCycle(const std::string& name) const
{
    // The start name is left out of the set here, so that coming back to it is noticed. A pair
    // with itself answers true at the first step; a cycle among other names alone gives false.
    std::unordered_set<std::string> seen;
    std::deque<std::string> pending{name};
    while (!pending.empty()) {
        const std::string next = pending.front();
        pending.pop_front();
        auto it = m_dependents.find(next);
        if (it == m_dependents.end()) continue;
        for (const std::string& dependent : it->second) {
            if (dependent == name) return true;
            if (seen.insert(dependent).second) pending.push_back(dependent);
        }
    }
    return false;
}

VarListClass::~VarListClass() { Clear(); }

void VarListClass::AddVariable(DocumentVariable* variable)
{
    if (variable == nullptr) return;
    Add(variable);
    // No count equals -1, so the next Find rebuilds the index.
    m_indexedCount = -1;
    relations.Touch();
}

void VarListClass::AddVariable(DocumentVariable* variable, long at)
{
    if (variable == nullptr) return;
    AddVariable(variable);
    if (at < 0) return;
    // Shifts from the back so that nothing is overwritten before it is copied. X put at 1 in A, B,
    // C goes from A, B, C, X to A, B, B, C and then A, X, B, C.
    for (long i = Count() - 1; i > at; --i) Set(i, Data(i - 1));
    if (at < Count()) Set(at, variable);
}

void VarListClass::RemoveVariable(DocumentVariable* variable)
{
    if (variable == nullptr || !Delete(static_cast<const void*>(variable))) return;
    // The name is read from the record, so this must come before the delete.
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
    // Raises the generation even when no pair names the variable.
    relations.Touch();
    m_indexedCount = -1;
}

void VarListClass::reindex() const
{
    // At most four fifths full: a run of slots rarely leaves its cache
    // line, and the table of a large list stays half the size it would be
    // at half full.
    std::size_t slots = 16;
    while (4 * slots < 5 * static_cast<std::size_t>(Count())) slots *= 2;
    // With 16 slots the test passes up to 12 variables (64 against 60); 13 need 32 slots (64
    // against 65). An empty slot therefore always remains, which ends the probing here and in
    // Find, and an empty list still gets a valid mask.
    m_index.assign(slots, IndexSlot{});
    const std::size_t mask = slots - 1;
    for (long i = 0; i < Count(); ++i) {
        DocumentVariable* v = At(i);
        if (v == nullptr) continue;
        const std::size_t hash = std::hash<std::string_view>{}(v->VariableName());
        // The mask replaces a remainder because the slot count is a power of two; from a taken
        // slot 15 of 16 the probe wraps to 0.
        std::size_t at = hash & mask;
        while (m_index[at].variable != nullptr) at = (at + 1) & mask;
        m_index[at] = {hash, v};
    }
    m_indexedCount = Count();
}

DocumentVariable* VarListClass::Find(const char* name) const
{
    if (name == nullptr) return nullptr;
    // Rebuilding waits for a lookup, so a run of additions costs one pass.
    if (m_indexedCount != Count()) reindex();
    const std::size_t hash = std::hash<std::string_view>{}(name);
    const std::size_t mask = m_index.size() - 1;
    // The first of the name in list order; a variable whose name was
    // changed in place behind the index no longer answers to its old one.
    for (std::size_t at = hash & mask; m_index[at].variable != nullptr; at = (at + 1) & mask)
        if (m_index[at].hash == hash && std::strcmp(m_index[at].variable->VariableName(), name) == 0)
            return m_index[at].variable;
    return nullptr;
}
