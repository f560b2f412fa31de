// Folder listings: the sorted names of the files of one directory, or the
// merged names of several directories in priority order, where a name in an
// earlier directory hides the same name (ignoring case) further down.
// qozFolder is the face that callers use.
#pragma once

#include <memory>
#include <string>
#include <vector>

// Compares two names with a to z taken as A to Z, byte by byte: <0, 0, >0.
int _CompareUPPER(const std::string& a, const std::string& b);

class _qozIFolder {
public:
    virtual ~_qozIFolder() = default;
    // The directories of the listing (empty paths left out).
    virtual std::vector<std::string> GetFolders() const = 0;
    // A changed filter marks the listing for reading; with `reload` it is
    // read at once (the result of Reload), else 1.
    virtual short SetFilter(std::string filter, short reload) = 0;
    // Reads the directories when the listing changed, or always with
    // `force`; 0 when no directory could be read.
    virtual short Reload(short force) = 0;
    // Orders the names up (non-zero) or down, ignoring case.
    virtual void Sort(short up) = 0;
    // The directory of the name at the index followed by the name, and 1;
    // empty and 0 out of range.
    virtual short GetFullName(long index, std::string& path) const = 0;
    virtual short GetName(long index, std::string& name) const = 0;
    virtual long Qty() const = 0;
    virtual bool Get1stPriorityPath(std::string& path) const = 0;
    virtual bool IsSortedUp() const = 0;
    virtual bool IsSortedDown() const = 0;
    // The name at the index, valid while the listing is unchanged; null out
    // of range.
    virtual const char* NameData(long index) const = 0;
};

class _qozSingleFolder : public _qozIFolder {
public:
    _qozSingleFolder(std::string path, std::string filter, bool reload, bool recurse);

    std::vector<std::string> GetFolders() const override;
    short SetFilter(std::string filter, short reload) override;
    short Reload(short force) override;
    void Sort(short up) override;
    short GetFullName(long index, std::string& path) const override;
    short GetName(long index, std::string& name) const override;
    long Qty() const override { return static_cast<long>(m_names.size()); }
    bool Get1stPriorityPath(std::string& path) const override;
    bool IsSortedUp() const override { return m_sortedUp; }
    bool IsSortedDown() const override { return m_sortedDown; }
    const char* NameData(long index) const override;

    // The path must not be empty; a folder path ends in "/".
    short SetPath(std::string path, short reload);
    const std::string& GetPath() const { return m_path; }

private:
    std::string m_path;
    std::vector<std::string> m_names;
    std::string m_filter;
    bool m_dirty = true;
    bool m_sortedUp = false;
    bool m_sortedDown = false;
    bool m_recurse = false;
};

class _qozMultiFolder : public _qozIFolder {
public:
    _qozMultiFolder(const std::vector<std::string>& paths, std::string filter);

    std::vector<std::string> GetFolders() const override;
    short SetFilter(std::string filter, short reload) override;
    short Reload(short force) override;
    void Sort(short up) override;
    short GetFullName(long index, std::string& path) const override;
    short GetName(long index, std::string& name) const override;
    long Qty() const override { return static_cast<long>(m_names.size()); }
    bool Get1stPriorityPath(std::string& path) const override;
    bool IsSortedUp() const override { return m_sortedUp; }
    bool IsSortedDown() const override { return m_sortedDown; }
    const char* NameData(long index) const override;

private:
    // A merged name and the listing it came from.
    struct _FileInfo {
        std::string name;
        size_t source;
    };
    std::vector<_qozSingleFolder> m_folders;
    std::vector<_FileInfo> m_names;
    bool m_dirty = true;
    bool m_sortedUp = false;
    bool m_sortedDown = false;
};

class qozFolder : public _qozIFolder {
public:
    // The listing of an application folder id with the sub-path, over the
    // copies chosen by `flags` (FolderLocation bits; 31 takes all). `order`
    // is passed on unchanged. The listing may be shared through the cache.
    qozFolder(short folderId, std::string subPath, std::string filter, short order, int flags);
    // A listing of one directory of its own.
    qozFolder(std::string path, std::string filter, bool recurse);

    std::vector<std::string> GetFolders() const override;
    short SetFilter(std::string filter, short reload) override;
    short Reload(short force) override;
    void Sort(short up) override;
    short GetFullName(long index, std::string& path) const override;
    short GetName(long index, std::string& name) const override;
    long Qty() const override;
    bool Get1stPriorityPath(std::string& path) const override;
    bool IsSortedUp() const override;
    bool IsSortedDown() const override;
    const char* NameData(long index) const override;

    const char* Data(int index) const { return NameData(index); }
    // path = the first directory followed by the name; whether there is one.
    bool BuildFullName(std::string name, std::string& path) const;
    // Finds a file by its name, or by its name without extension either way
    // round, ignoring case; writes its full path.
    bool GetFullName(std::string name, std::string& path) const;

private:
    std::shared_ptr<_qozIFolder> m_impl;
};
