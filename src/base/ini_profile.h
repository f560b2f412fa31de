// A settings file in memory: a profile of ordered sections, each an ordered
// list of parameters and comments, with the reader that fills it and the
// writer that puts it back in the same grammar. Keys and section names
// match without regard to (ASCII) letter case; order, comments and the
// first spelling of every key survive a read and a write.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace Ini {

class Writer;

// Hash and equality of names without regard to ASCII letter case.
struct NoCaseHash {
    std::size_t operator()(std::string_view text) const;
};
struct NoCaseEqual {
    bool operator()(std::string_view a, std::string_view b) const;
};

class Section {
public:
    using Entry = std::pair<std::string, std::string>;  // an empty key marks a comment
    using Entries = std::list<Entry>;

    Section() = default;
    explicit Section(const std::string& name);
    Section(const Section& other);
    Section& operator=(const Section& other);
    virtual ~Section() = default;

    const std::string& GetName() const { return m_name; }
    const Entries& GetEntries() const { return m_entries; }

    // Replaces the value of the key in place, or appends the pair.
    void SetValue(const std::string& key, const std::string& value);
    bool GetValue(const std::string& key, std::string& value) const;
    // The value of the key, or null; comments never match.
    const std::string* FindValue(std::string_view key) const;
    void EraseValue(const std::string& key);
    void AddComment(const std::string& text);
    void GetParams(std::list<std::string>& keys) const;

    bool operator<(const Section& other) const;
    virtual void Write(Writer& writer) const;

private:
    void reindex();

    Entries m_entries;
    std::string m_name;
    // Parameters by key (views into the entries' own keys), so that lookups
    // in large files stay cheap.
    std::unordered_map<std::string_view, Entries::iterator, NoCaseHash, NoCaseEqual> m_index;
};

// The sections of a file; its own entries are those before the first header.
class Profile : public Section {
public:
    Profile() = default;
    Profile(const Profile& other);
    Profile& operator=(const Profile& other);

    const Section* GetSection(std::string_view name) const;
    Section* GetSection(std::string_view name);
    // The section, appended empty when missing; the name must not be empty.
    Section& operator[](const std::string& name);
    // Removes the named sections; the profile's own entries stay.
    void Clear();
    void ClearSection(const std::string& name);
    void GetSections(std::list<std::string>& names) const;
    const std::list<Section>& Sections() const { return m_sections; }
    // Stable sort by name ignoring case; descending reverses the result.
    void SortSections(bool ascending);

    void Write(Writer& writer) const override;

private:
    void reindex();

    std::list<Section> m_sections;
    std::unordered_map<std::string_view, std::list<Section>::iterator, NoCaseHash, NoCaseEqual> m_index;
};

class Reader {
public:
    explicit Reader(const std::string& path) : m_path(path) {}
    virtual ~Reader() = default;
    // Fills the profile; a missing file leaves it unchanged. A line that
    // breaks the grammar is skipped and the rest of the file is still read;
    // at the end ini_error is thrown with the first error (only that one is
    // logged). A path that is not a regular file or is larger than
    // kMaxFileSize is refused before it is opened, with ini_error.
    void Read(Profile& profile);
    static constexpr long long kMaxFileSize = 16 << 20;

    // After Read: the first bad line (from 1; 0 when there was none or the
    // file was refused whole), the reason, the number of bad lines, and
    // whether the file was refused without being read.
    int FirstBadLine() const { return m_badLine; }
    const std::string& Reason() const { return m_reason; }
    long BadLineCount() const { return m_badLines; }
    bool Refused() const { return m_refused; }

private:
    std::string m_path;
    int m_badLine = 0;
    long m_badLines = 0;
    std::string m_reason;
    bool m_refused = false;
};

// Writes into a temporary file beside the target and renames it over the
// target only when everything was written, so that a failure leaves the old
// file as it was. Every line ends in CR LF.
class Writer {
public:
    explicit Writer(const std::string& path);
    virtual ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    const std::string& GetPath() const { return m_path; }
    void BeginProfile(const Profile* profile);
    void BeginSection(const Section* section);
    void WriteParameter(const std::string& key, const std::string& value);
    void WriteComment(const std::string& text);
    void EndSection(const Section* section);
    // Writes the text out and puts the file in place; throws ini_error when
    // that fails (the old file is then kept).
    void EndProfile(const Profile* profile);

private:
    void discard();

    std::string m_path;    // the file named by the caller
    std::string m_target;  // the file really replaced (a symbolic link resolved)
    std::string m_temp;
    int m_fd = -1;
    std::string m_text;
    const Profile* m_profile = nullptr;
    const Section* m_section = nullptr;
};

}  // namespace Ini
