// The document's equation variables and their relations. The variable list
// owns its variables (deleting the list deletes them) and carries beside
// them the relations of the same document (which variable's expression uses
// which other variable) and an index of the variables by name, so that the
// drawing windows swap, and closing or reverting a document frees, all of
// it together. The variable record itself belongs to the sketch module; it
// derives from DocumentVariable so that the list can delete it.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/qoz_list.h"

// The base of a variable record: a name, and deletion through the list.
class DocumentVariable {
public:
    virtual ~DocumentVariable() = default;
    virtual const char* VariableName() const = 0;
};

// Relations: pairs (dependent, used), each pair at most once, written in
// the order of the dependent's name (byte order) and, for one dependent,
// in the order they were recorded; indexed both ways, so that renames and
// deletions touch only the pairs that name the variable, and recording the
// same names again costs a comparison, not an allocation.
class VarRelations {
public:
    using Pair = std::pair<std::string, std::string>;

    // Adds the pair unless it is held; true when it was added.
    bool Add(const std::string& dependent, const std::string& used);
    bool Holds(const std::string& dependent, const std::string& used) const;
    // Drops the pairs of a dependent (its expression changed).
    void RemoveDependent(const std::string& dependent);
    // Drops every pair that names the variable on either side (it was deleted).
    void RemoveVariable(const std::string& name);
    // Renames the variable on both sides; a pair that the rename would make
    // twice is kept once.
    void Rename(const std::string& from, const std::string& to);
    void Clear();

    // Recording the names one dependent's expression uses while it is
    // evaluated: what it no longer uses is dropped at the end.
    void BeginRecording(const std::string& dependent);
    void Record(const std::string& used);
    void EndRecording();

    long Count() const { return m_count; }
    // Changes with every pair added or dropped (and with the variables of
    // the list): a recording made at one generation still holds at it.
    unsigned long Generation() const { return m_generation; }
    void Touch() { ++m_generation; }
    // Every pair in writing order.
    std::vector<Pair> Pairs() const;
    // The names the dependent uses, in insertion order.
    std::vector<std::string> UsedBy(const std::string& dependent) const;
    // The dependents of a name.
    std::vector<std::string> DependentsOf(const std::string& used) const;
    // Every variable that depends on `name` directly or through others, each
    // once, nearest first; the walk keeps a visited set, so a cycle read from
    // a file ends it rather than recursing without end.
    std::vector<std::string> AllDependentsOf(const std::string& name) const;
    // Whether `name` depends on itself through the relations.
    bool InCycle(const std::string& name) const;

private:
    using Index = std::unordered_map<std::string, std::vector<std::string>>;
    Index m_used;        // dependent -> the names it uses
    Index m_dependents;  // used name -> its dependents
    long m_count = 0;
    unsigned long m_generation = 1;
    // The recording under way: its dependent and which of its old names
    // were met again.
    std::string m_recording;
    std::vector<std::string>* m_current = nullptr;  // its names, kept by the index
    std::vector<char> m_met;
};

// The list of a document's variables (pointer mode, in creation order).
class VarListClass : public qozList {
public:
    VarListClass() = default;
    VarListClass(const VarListClass&) = delete;
    VarListClass& operator=(const VarListClass&) = delete;
    // Deletes every variable.
    ~VarListClass() override;

    DocumentVariable* At(long i) const { return static_cast<DocumentVariable*>(Data(i)); }
    // Appends a variable the list then owns, or puts it at the place `at`
    // (appended when `at` lies past the end).
    void AddVariable(DocumentVariable* variable);
    void AddVariable(DocumentVariable* variable, long at);
    // Takes a variable out and deletes it, with the relations that name it.
    void RemoveVariable(DocumentVariable* variable);
    // Deletes every variable and every relation.
    void Clear();
    // A variable's name changed: the index and the relations follow.
    void Renamed(const std::string& from, const std::string& to);
    // The first variable, in list order, of exactly that name (case
    // sensitive); null when none.
    DocumentVariable* Find(const char* name) const;

    VarRelations relations;

private:
    void reindex() const;
    // The name index: open addressing over a power of two of slots, each
    // the hash of a name and its variable, so that a lookup in a large list
    // reads one run of slots rather than a bucket and a node apart. Names
    // of equal hash lie in list order along their run.
    struct IndexSlot {
        std::size_t hash = 0;
        DocumentVariable* variable = nullptr;
    };
    mutable std::vector<IndexSlot> m_index;
    mutable long m_indexedCount = -1;
};
