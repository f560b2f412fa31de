// Render library databases: every entry of one kind that the application's
// folders of that kind hold, sorted by category and name (byte by byte,
// with case), with the sorted list of category names for the library
// browser. Entries are owned by their database. Loading a folder sorts its
// entries once and merges them with those held; an entry added later goes
// straight to its place.
#pragma once

#include <memory>
#include <string>
#include <vector>

class qozRenderSpec;

// Capability bits: entries are applied to whole objects, to faces, to the
// whole scene.
enum : unsigned int { RENSPECDB_Objects = 1, RENSPECDB_Faces = 2, RENSPECDB_Scene = 4 };

class qozRenderSpecDB {
public:
    qozRenderSpecDB(short folderKind, const char* name, unsigned int caps, short load);
    virtual ~qozRenderSpecDB();
    qozRenderSpecDB(const qozRenderSpecDB&) = delete;
    qozRenderSpecDB& operator=(const qozRenderSpecDB&) = delete;

    // Puts the entries in their order again (after a caller changed names).
    virtual void Sort(short up);
    // A new entry of the database's kind for the spec file.
    virtual qozRenderSpec* AllocSpec(const char* path);

    // 1 when at least one entry was added.
    short LoadDB(short reset);
    // Writes every entry that is not system defined; 0 when one failed.
    short WriteDB();
    void ResetDB();
    // Takes the entry into its place; 0 for null.
    short AddSpec(qozRenderSpec* spec);
    // Hands the entry back to the caller; its category goes when no other
    // entry has it.
    short DeleteSpec(qozRenderSpec* spec);
    qozRenderSpec* FindSpec(const char* category, const char* name, unsigned int* index = nullptr) const;
    qozRenderSpec* FindSpec(const qozRenderSpec& other, unsigned int* index = nullptr) const;
    qozRenderSpec* FindFirstSpec(unsigned int* cursor = nullptr);
    qozRenderSpec* FindNextSpec(unsigned int* cursor = nullptr);
    qozRenderSpec* FindPrevSpec(unsigned int* cursor = nullptr);
    short AddCategory(const char* name);
    short DeleteCategory(const char* name);
    short IsCategory(const char* name) const;
    const char* FindFirstCategory(char* buf, unsigned int len, unsigned int* cursor = nullptr);
    const char* FindNextCategory(char* buf, unsigned int len, unsigned int* cursor = nullptr);
    const char* FindPrevCategory(char* buf, unsigned int len, unsigned int* cursor = nullptr);
    short QryCaps(unsigned int bits, short all) const;
    const char* GetName(char* buf, unsigned int len) const;

    unsigned int Count() const { return static_cast<unsigned int>(m_entries.size()); }
    qozRenderSpec* Spec(unsigned int index) const
    {
        return index < m_entries.size() ? m_entries[index].get() : nullptr;
    }
    unsigned int CategoryCount() const { return static_cast<unsigned int>(m_categories.size()); }
    short FolderKind() const { return m_folderKind; }

protected:
    // Subclasses load from their own constructor, so that their AllocSpec
    // makes the entries.
    void loadIfAsked(short load)
    {
        if (load) LoadDB(0);
    }

private:
    const char* categoryAt(unsigned int index, char* buf, unsigned int len) const;
    size_t placeOf(const qozRenderSpec& spec) const;

    char m_name[32] = {};
    short m_folderKind = -1;
    unsigned int m_specCursor = 0;
    unsigned int m_categoryCursor = 0xFFFFFFFF;
    std::vector<std::unique_ptr<qozRenderSpec>> m_entries;
    std::vector<std::string> m_categories;
    unsigned int m_caps = 0;
};

// The databases of the other kinds, each making entries of its kind.
class qozBackgroundSpecDB : public qozRenderSpecDB {
public:
    explicit qozBackgroundSpecDB(short load);
    qozRenderSpec* AllocSpec(const char* path) override;
};
class qozForegroundSpecDB : public qozRenderSpecDB {
public:
    explicit qozForegroundSpecDB(short load);
    qozRenderSpec* AllocSpec(const char* path) override;
};
class qozDecalSpecDB : public qozRenderSpecDB {
public:
    explicit qozDecalSpecDB(short load);
    qozRenderSpec* AllocSpec(const char* path) override;
};
class qozEnvMapSpecDB : public qozRenderSpecDB {
public:
    explicit qozEnvMapSpecDB(short load);
    qozRenderSpec* AllocSpec(const char* path) override;
};
