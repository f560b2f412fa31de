// Settings files in memory, their reader and their writer.
#include "base/ini_profile.h"

#include "base/app_folders.h"
#include "base/assertion.h"
#include "base/ini_parser.h"
#include "base/log.h"
#include "base/path_names.h"

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace Ini {

namespace {

// The settings files found read-only in this session: each is written to
// again and again (at every change of a preference, and at quit), and the
// log tells about it once.
std::mutex gReadOnlyToldMutex;
std::set<std::string> gReadOnlyTold;

// True the first time this session that `path` is refused as read-only.
bool firstTimeReadOnly(const std::string& path)
{
    const std::lock_guard<std::mutex> lock(gReadOnlyToldMutex);
    return gReadOnlyTold.insert(path).second;
}

void writableAgain(const std::string& path)
{
    const std::lock_guard<std::mutex> lock(gReadOnlyToldMutex);
    gReadOnlyTold.erase(path);
}

char foldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool lessNoCase(const std::string& a, const std::string& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(foldCase(a[i]));
        const auto cb = static_cast<unsigned char>(foldCase(b[i]));
        if (ca != cb) return ca < cb;
    }
    return a.size() < b.size();
}

// Switches the character classification to the environment's locale for the
// life of the object (it decides what the lexer counts as white space).
class EnvironmentCtype {
public:
    EnvironmentCtype()
    {
        if (const char* current = std::setlocale(LC_CTYPE, nullptr)) m_previous = current;
        std::setlocale(LC_CTYPE, "");
    }
    ~EnvironmentCtype()
    {
        if (!m_previous.empty()) std::setlocale(LC_CTYPE, m_previous.c_str());
    }
    EnvironmentCtype(const EnvironmentCtype&) = delete;
    EnvironmentCtype& operator=(const EnvironmentCtype&) = delete;

private:
    std::string m_previous;
};

}  // namespace

std::size_t NoCaseHash::operator()(std::string_view text) const
{
    // FNV-1a over the folded bytes.
    std::size_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(foldCase(c));
        hash *= 1099511628211ull;
    }
    return hash;
}

bool NoCaseEqual::operator()(std::string_view a, std::string_view b) const
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldCase(a[i]) != foldCase(b[i])) return false;
    return true;
}

// ---- Section

Section::Section(const std::string& name) : m_name(name) { QOZ_ASSERT(!name.empty()); }

Section::Section(const Section& other) : m_entries(other.m_entries), m_name(other.m_name) { reindex(); }

Section& Section::operator=(const Section& other)
{
    if (this != &other) {
        m_entries = other.m_entries;
        m_name = other.m_name;
        reindex();
    }
    return *this;
}

void Section::reindex()
{
    m_index.clear();
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (!it->first.empty()) m_index.emplace(it->first, it);  // the first of a repeated key wins
}

void Section::SetValue(const std::string& key, const std::string& value)
{
    // An empty key would be written as a line starting with "=", which no
    // reader accepts.
    if (!QOZ_CHECK(!key.empty())) return;
    if (auto found = m_index.find(key); found != m_index.end()) {
        found->second->second = value;
        return;
    }
    m_entries.emplace_back(key, value);
    const auto last = std::prev(m_entries.end());
    m_index.emplace(last->first, last);
}

const std::string* Section::FindValue(std::string_view key) const
{
    if (key.empty()) return nullptr;
    const auto found = m_index.find(key);
    return found == m_index.end() ? nullptr : &found->second->second;
}

bool Section::GetValue(const std::string& key, std::string& value) const
{
    const std::string* found = FindValue(key);
    if (!found) return false;
    value = *found;
    return true;
}

void Section::EraseValue(const std::string& key)
{
    const auto found = m_index.find(key);
    if (found == m_index.end()) return;
    const auto entry = found->second;
    m_index.erase(found);
    m_entries.erase(entry);
}

void Section::AddComment(const std::string& text) { m_entries.emplace_back(std::string(), text); }

void Section::GetParams(std::list<std::string>& keys) const
{
    keys.clear();
    for (const auto& [key, value] : m_entries)
        if (!key.empty()) keys.push_back(key);
}

bool Section::operator<(const Section& other) const { return lessNoCase(m_name, other.m_name); }

void Section::Write(Writer& writer) const
{
    writer.BeginSection(this);
    for (const auto& [key, value] : m_entries) {
        if (key.empty())
            writer.WriteComment(value);
        else
            writer.WriteParameter(key, value);
    }
    writer.EndSection(this);
}

// ---- Profile

Profile::Profile(const Profile& other) : Section(other), m_sections(other.m_sections) { reindex(); }

Profile& Profile::operator=(const Profile& other)
{
    if (this != &other) {
        Section::operator=(other);
        m_sections = other.m_sections;
        reindex();
    }
    return *this;
}

void Profile::reindex()
{
    m_index.clear();
    for (auto it = m_sections.begin(); it != m_sections.end(); ++it) m_index.emplace(it->GetName(), it);
}

const Section* Profile::GetSection(std::string_view name) const
{
    const auto found = m_index.find(name);
    return found == m_index.end() ? nullptr : &*found->second;
}

Section* Profile::GetSection(std::string_view name)
{
    const auto found = m_index.find(name);
    return found == m_index.end() ? nullptr : &*found->second;
}

Section& Profile::operator[](const std::string& name)
{
    if (Section* section = GetSection(name)) return *section;
    QOZ_ASSERT(!name.empty());
    m_sections.emplace_back(name);
    const auto last = std::prev(m_sections.end());
    m_index.emplace(last->GetName(), last);
    return *last;
}

void Profile::Clear()
{
    m_index.clear();
    m_sections.clear();
}

void Profile::ClearSection(const std::string& name)
{
    const auto found = m_index.find(name);
    if (found == m_index.end()) return;
    const auto section = found->second;
    m_index.erase(found);
    m_sections.erase(section);
}

void Profile::GetSections(std::list<std::string>& names) const
{
    names.clear();
    for (const Section& section : m_sections) names.push_back(section.GetName());
}

void Profile::SortSections(bool ascending)
{
    // list::sort is stable and moves no element, so the index stays valid.
    m_sections.sort();
    if (!ascending) m_sections.reverse();
}

void Profile::Write(Writer& writer) const
{
    Log::Context context("IniWriter:" + Path::Name(writer.GetPath()));
    writer.BeginProfile(this);
    Section::Write(writer);
    for (const Section& section : m_sections) section.Write(writer);
    writer.EndProfile(this);
}

// ---- Reader

void Reader::Read(Profile& profile)
{
    Log::Context context("IniReader:" + Path::Name(m_path));
    // Only a regular file of a sane size is a settings file: a device (which
    // never ends) or a pipe (which blocks the open) is refused before it is
    // opened.
    struct stat info {};
    if (::stat(m_path.c_str(), &info) != 0) return;
    auto refuse = [&](const std::string& why) {
        m_refused = true;
        m_reason = why;
        Error(context, "Not read: '" + m_path + "' " + why);
    };
    if (!S_ISREG(info.st_mode)) refuse("is not a regular file.");
    if (info.st_size > kMaxFileSize) refuse("is larger than " + std::to_string(kMaxFileSize) + " bytes.");
    std::ifstream input(m_path, std::ios::binary);
    if (!input.is_open()) return;
    profile.Clear();
    EnvironmentCtype ctype;
    Parser parser(input);
    Section* current = &profile;
    Line line;
    for (;;) {
        try {
            if (!parser.GetLine(line)) break;
        } catch (const ini_error& error) {
            // The bad line is dropped and the well-formed lines after it
            // are still read: one stray line must not cost the rest of the
            // user's settings.
            if (m_badLines++ == 0) {
                m_badLine = parser.StatementLine();
                m_reason = error.what();
                parser.SetQuiet(true);
            }
            parser.SkipBadLine();
            continue;
        }
        switch (line.kind) {
        case Line::Comment: current->AddComment(line.value); break;
        case Line::Parameter: current->SetValue(line.name, line.value); break;
        case Line::SectionHeader: current = &profile[line.name]; break;
        default: Warning(context, "Invalid parameter, redesign required!"); break;
        }
    }
    if (m_badLines > 1) context.Error(std::to_string(m_badLines) + " lines do not read; they were skipped.");
    if (m_badLines > 0) throw ini_error(m_reason);
}

// ---- Writer

Writer::Writer(const std::string& path) : m_path(path) { QOZ_ASSERT(!path.empty()); }

Writer::~Writer()
{
    QOZ_ASSERT(m_section == nullptr);
    discard();
}

void Writer::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
        ::unlink(m_temp.c_str());
    }
}

void Writer::BeginProfile(const Profile* profile)
{
    QOZ_ASSERT(profile != nullptr && m_profile == nullptr);
    Log::Context context("IniWriter");
    if (m_path.empty()) Error(context, "Can't open file ''. System error: " + std::string(std::strerror(ENOENT)));
    // A symbolic link stays a link: the file it points to is replaced.
    m_target = m_path;
    if (char* resolved = ::realpath(m_path.c_str(), nullptr)) {
        m_target = resolved;
        std::free(resolved);
    }
    struct stat old{};
    const bool exists = ::stat(m_target.c_str(), &old) == 0;
    // A file the user made read-only is left as it is, and so is anything
    // that is not a regular file.
    if (exists && !S_ISREG(old.st_mode))
        Error(context, "Changes not written: '" + m_path + "' is not a regular file.");
    if (exists && !FILE_CanWriteFile(m_target.c_str())) {
        const std::string text = "Changes not written: '" + m_path + "' is read-only.";
        if (!firstTimeReadOnly(m_target))
            throw ini_error(text);
        Error(context, text);
    }
    writableAgain(m_target);
    int error = 0;
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        m_temp = m_target + ".~" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        m_fd = ::open(m_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        error = errno;
        if (m_fd < 0 && error != EEXIST) break;
    }
    if (m_fd < 0)
        Error(context, "Can't open file '" + m_path + "'. System error: " + std::strerror(error));
    // The new file keeps the permissions of the one it replaces.
    if (exists) ::fchmod(m_fd, old.st_mode & 07777);
    m_profile = profile;
    m_text.clear();
}

void Writer::BeginSection(const Section* section)
{
    QOZ_ASSERT(m_profile != nullptr && m_section == nullptr);
    m_section = section;
    if (section != m_profile) {
        m_text += "\r\n[";
        m_text += section->GetName();
        m_text += "]\r\n";
    }
}

void Writer::WriteParameter(const std::string& key, const std::string& value)
{
    QOZ_ASSERT(m_section != nullptr);
    m_text += key;
    m_text += '=';
    m_text += value;
    m_text += "\r\n";
}

void Writer::WriteComment(const std::string& text)
{
    QOZ_ASSERT(m_section != nullptr);
    m_text += ';';
    m_text += text;
    m_text += "\r\n";
}

void Writer::EndSection(const Section* section)
{
    QOZ_ASSERT(m_section == section);
    m_section = nullptr;
}

namespace {

// Whether the regular file at `path` holds exactly `text`.
bool holdsText(const std::string& path, const std::string& text)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st{};
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) == text.size();
    std::string held(same ? text.size() : 0, '\0');
    std::size_t got = 0;
    while (same && got < held.size()) {
        const ssize_t n = ::read(fd, held.data() + got, held.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) same = false;
        else got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return same && held == text;
}

}  // namespace

void Writer::EndProfile(const Profile* profile)
{
    QOZ_ASSERT(m_profile == profile && m_section == nullptr);
    m_profile = nullptr;
    Log::Context context("IniWriter");
    // A file that already holds this text stays as it is: no write, no
    // flush to disk, no rename.
    if (holdsText(m_target, m_text)) {
        discard();
        return;
    }
    const char* data = m_text.data();
    std::size_t left = m_text.size();
    while (left > 0) {
        const ssize_t written = ::write(m_fd, data, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            const int error = errno;
            discard();
            Error(context, "Can't write file '" + m_path + "'. System error: " + std::strerror(error));
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    // On disk before it replaces the old file: a crash leaves one or the other.
    const bool synced = ::fsync(m_fd) == 0;
    int error = errno;
    const bool closed = ::close(m_fd) == 0;
    if (!closed) error = errno;
    if (!synced || !closed) {
        m_fd = -1;
        ::unlink(m_temp.c_str());
        Error(context, "Can't write file '" + m_path + "'. System error: " + std::strerror(error));
    }
    m_fd = -1;
    if (::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        error = errno;
        ::unlink(m_temp.c_str());
        Error(context, "Can't replace file '" + m_path + "'. System error: " + std::strerror(error));
    }
}

}  // namespace Ini
