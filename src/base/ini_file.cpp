// Settings-file handles, the shared cache of parsed files and the text
// forms of typed values.
#include "base/ini_file.h"
#include "base/ini_names.h"

#include "base/assertion.h"
#include "base/expression.h"
#include "base/ini_parser.h"
#include "base/log.h"
#include "base/path_names.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <type_traits>
#include <unistd.h>

struct IniFile::IniFileDesc {
    IniFileDesc(const std::string& fullPath, const std::string& fileIdentity);
    ~IniFileDesc();
    IniFileDesc(const IniFileDesc&) = delete;
    IniFileDesc& operator=(const IniFileDesc&) = delete;
    // Writes the file when it is marked changed; false when it could not be
    // written, and the entry then stays changed so that a later close, or
    // the end of the run, tries again.
    bool writeBack(std::string* error = nullptr);

    Ini::Profile profile;
    std::string path;      // as the first handle named it
    std::string identity;  // the canonical path that names the file
    int count = 1;
    bool changed = false;
    // False when reading stopped at a grammar error: the profile then holds
    // only the lines before it, and writing it would cut the file there.
    bool readCleanly = true;
    int badLine = 0;
    std::string badReason;
    bool refused = false;
};

namespace {

// ---- Paths

// The absolute path with "." and ".." resolved and repeated "/" folded, and
// with symbolic links resolved as far as the path exists. Compared byte for
// byte: names that differ in case are different files here.
std::string canonicalPath(const std::string& path)
{
    std::string absolute = path;
    if (absolute.empty() || absolute[0] != '/') {
        char* cwd = ::getcwd(nullptr, 0);
        absolute = std::string(cwd ? cwd : "") + "/" + absolute;
        std::free(cwd);
    }
    std::list<std::string> parts;
    for (std::string::size_type pos = 0; pos <= absolute.size();) {
        auto next = absolute.find('/', pos);
        if (next == std::string::npos) next = absolute.size();
        const std::string part = absolute.substr(pos, next - pos);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        pos = next + 1;
    }
    std::string folder;
    for (auto it = parts.begin(); it != parts.end() && std::next(it) != parts.end(); ++it) folder += "/" + *it;
    const std::string name = parts.empty() ? std::string() : parts.back();
    if (char* resolved = ::realpath(folder.empty() ? "/" : folder.c_str(), nullptr)) {
        folder = resolved;
        std::free(resolved);
        if (folder == "/") folder.clear();
    }
    std::string result = folder + "/" + name;
    if (char* resolved = ::realpath(result.c_str(), nullptr)) {
        result = resolved;
        std::free(resolved);
    }
    return result;
}

// ---- Numbers

// Evaluates a number read from a settings file: an expression with units,
// in the document's unit. A text starting with "$" would define a
// parameter as a side effect of reading a setting (and be saved into the
// user's macros later), so it is no number here.
bool evaluateNumber(const std::string& text, double& result)
{
    const auto start = text.find_first_not_of(" \t");
    if (start == std::string::npos || text[start] == '$') return false;
    const char* end = nullptr;
    double value = result;
    if (!EXPEVAL_Expression(text.c_str(), &end, &value, false) || std::isnan(value)) return false;
    result = value;
    return true;
}

// A value converted to a narrower integer type, clamped to its range.
template <typename Int>
Int clampTo(double value)
{
    if (value <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    if (value >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}

std::string formatFixed(double value, int digits)
{
    char text[512];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, digits);
    if (error != std::errc()) return "0";
    return std::string(text, end);
}

// Splits the value at the first count - 1 separators; the last part keeps
// whatever follows the last separator used.
bool splitParts(const std::string& value, char separator, int count, std::string* parts)
{
    std::string::size_type pos = 0;
    for (int i = 0; i < count - 1; ++i) {
        const auto next = value.find(separator, pos);
        if (next == std::string::npos) return false;
        parts[i] = value.substr(pos, next - pos);
        pos = next + 1;
    }
    parts[count - 1] = value.substr(pos);
    return true;
}

// Logs under a context naming the getter, the file, the section and the entry.
void logUnder(const char* getter, const std::string& path, const char* section, const char* entry,
              Log::Level::Value level, const std::string& text)
{
    Log::Context context(std::string("IniFile:") + getter + ":" + Path::Name(path) + ":" + section + ":" + entry);
    context << Log::Message(level, text);
}

const char kEvaluationFailed[] = "Expression evaluation failed.";

// Names and values that the grammar can carry back unchanged: a line end
// inside them, or a bracket, ";" or "=" inside a name, would make the file
// read back differently, or stop reading at a grammar error.
bool writableName(const char* name)
{
    if (!name || Ini::Trim(name).empty()) return false;
    return std::strpbrk(name, "[];=\r\n") == nullptr;
}

bool writableValue(const std::string& value) { return value.find_first_of("\r\n") == std::string::npos; }

}  // namespace

// ---- Cache entries

IniFile::IniFileDesc::IniFileDesc(const std::string& fullPath, const std::string& fileIdentity)
    : path(fullPath), identity(fileIdentity)
{
    Ini::Reader reader(path);
    try {
        reader.Read(profile);
    } catch (const Ini::ini_error& error) {
        // Logged by the reader with its position; the well-formed lines are
        // in the profile.
        readCleanly = false;
        badLine = reader.FirstBadLine();
        badReason = reader.Reason().empty() ? error.what() : reader.Reason();
        refused = reader.Refused();
    } catch (const std::exception& error) {
        Log::Error(std::string("IniReader:") + Path::Name(path) + ": " + error.what());
        readCleanly = false;
        badReason = error.what();
    }
}

IniFile::IniFileDesc::~IniFileDesc() { writeBack(); }

bool IniFile::IniFileDesc::writeBack(std::string* error)
{
    if (!changed) return true;
    if (!readCleanly) {
        Log::Context context("IniWriter:" + Path::Name(path));
        const std::string text =
            "Changes not written: '" + path + "' did not read cleanly, and writing it would drop its bad lines.";
        context.Error(text);
        if (error) *error = text;
        return false;
    }
    try {
        Ini::Writer writer(path);
        profile.Write(writer);
        changed = false;
        return true;
    } catch (const Ini::ini_error& failure) {
        // Logged by the writer; the old file is unchanged.
        if (error) *error = failure.what();
    } catch (const std::exception& failure) {
        Log::Error(std::string("IniWriter:") + Path::Name(path) + ": " + failure.what());
        if (error) *error = failure.what();
    }
    return false;
}

IniFile::Cache::Cache()
{
    // The log must outlive the cache: files written at the end of the
    // process may still report errors.
    Log::LogManager::GetInstance();
}

IniFile::Cache::~Cache()
{
    while (!entries.empty()) entries.pop_front();
}

IniFile::Cache& IniFile::cache()
{
    static Cache theCache;
    return theCache;
}

// ---- Opening and closing

IniFile::IniFile(std::string path, bool writable) : m_writable(writable) { open(path); }

IniFile::IniFile(const char* path, bool writable) : m_writable(writable) { open(path ? path : ""); }

void IniFile::open(const std::string& path)
{
    QOZ_ASSERT(!path.empty());
    // A path spelt exactly as a cached file's own names that file: the
    // canonical form (a realpath walk per open) is needed only for new
    // spellings. Readers such as the preference groups open the same few
    // files many times at start-up.
    for (const auto& entry : cache().entries) {
        if (entry->path == path) {
            m_desc = entry.get();
            ++m_desc->count;
            return;
        }
    }
    const std::string identity = canonicalPath(path);
    for (const auto& entry : cache().entries) {
        if (Path::Compare(entry->identity, identity)) {
            m_desc = entry.get();
            ++m_desc->count;
            return;
        }
    }
    cache().entries.push_back(std::make_unique<IniFileDesc>(path, identity));
    m_desc = cache().entries.back().get();
}

IniFile::~IniFile()
{
    if (--m_desc->count > 0 || !m_desc->changed) return;
    if (!m_desc->writeBack()) return;
    auto& entries = cache().entries;
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [this](const auto& entry) { return entry.get() == m_desc; });
    if (found != entries.end()) entries.erase(found);
}

const std::string& IniFile::GetFileName() const { return m_desc->path; }

bool IniFile::ReadCleanly(int* line, std::string* reason, bool* refused) const
{
    if (line) *line = m_desc->badLine;
    if (reason) *reason = m_desc->badReason;
    if (refused) *refused = m_desc->refused;
    return m_desc->readCleanly;
}

void IniFile::AcceptCopy()
{
    m_desc->readCleanly = true;
    m_desc->badLine = 0;
    m_desc->badReason.clear();
    m_desc->refused = false;
}

bool IniFile::Write(std::string* error)
{
    if (error) error->clear();
    return m_desc->writeBack(error);
}

bool IniFile::ForgetCopy(const std::string& path)
{
    if (path.empty()) return false;
    const std::string identity = canonicalPath(path);
    auto& entries = cache().entries;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (!Path::Compare((*it)->identity, identity)) continue;
        if ((*it)->count > 0 || (*it)->changed) return false;
        entries.erase(it);
        return true;
    }
    return false;
}

const std::string* IniFile::find(const char* section, const char* entry) const
{
    if (!QOZ_CHECK(section != nullptr && entry != nullptr)) return nullptr;
    const Ini::Section* found = m_desc->profile.GetSection(section);
    return found ? found->FindValue(entry) : nullptr;
}

void IniFile::changed()
{
    if (m_writable) m_desc->changed = true;
}

bool INI_WritableName(const char* name) { return writableName(name); }

bool IniFile::store(const char* section, const char* entry, const std::string& value)
{
    if (!QOZ_CHECK(section != nullptr && entry != nullptr && *section != '\0')) return false;
    if (!writableName(section) || !writableName(entry) || !writableValue(value)) {
        logUnder("Put", m_desc->path, section, entry, Log::Level::Error,
                 "Not stored: a line end in the value, or a bracket, ';' or '=' in the name, "
                 "cannot be written to a settings file.");
        return false;
    }
    // Storing the value an entry already holds changes nothing, and leaves
    // the file unwritten.
    auto& held = m_desc->profile[section];
    if (const std::string* old = held.FindValue(entry); old != nullptr && *old == value) return true;
    held.SetValue(entry, value);
    changed();
    return true;
}

// ---- Strings and booleans

int IniFile::GetStr(const char* section, const char* entry, const char* defaultValue, char* buffer, int length,
                    bool* usedDefault) const
{
    if (!QOZ_CHECK(defaultValue != nullptr && buffer != nullptr && length >= 1)) return 0;
    const std::string* value = find(section, entry);
    if (usedDefault) *usedDefault = value == nullptr;
    const std::string_view text = value ? std::string_view(*value) : std::string_view(defaultValue);
    const std::size_t copied = std::min(text.size(), static_cast<std::size_t>(length - 1));
    std::memcpy(buffer, text.data(), copied);
    buffer[copied] = '\0';
    return static_cast<int>(copied);
}

bool IniFile::PutStr(const char* section, const char* entry, const char* value)
{
    return store(section, entry, value ? value : "");
}

bool IniFile::GetBool(const char* section, const char* entry, bool defaultValue, bool* usedDefault) const
{
    const std::string* value = find(section, entry);
    if (usedDefault) *usedDefault = false;
    if (value && ::strcasecmp(value->c_str(), "TRUE") == 0) return true;
    if (value && ::strcasecmp(value->c_str(), "FALSE") == 0) return false;
    if (usedDefault) *usedDefault = true;
    return defaultValue;
}

bool IniFile::PutBool(const char* section, const char* entry, bool value)
{
    return store(section, entry, value ? "TRUE" : "FALSE");
}

// ---- Integers

namespace {

// An integer: the value as an expression, else a whole integer in C
// notation ("0x1F", "017") that the evaluator refused, else the default.
template <typename Int>
Int readInteger(const std::string* value, Int defaultValue, const char* getter, const std::string& path,
                const char* section, const char* entry, bool* gotValue, bool* usedDefault)
{
    if (gotValue) *gotValue = false;
    if (usedDefault) *usedDefault = true;
    if (!value || value->empty()) return defaultValue;
    if (usedDefault) *usedDefault = false;
    double result = defaultValue;
    if (evaluateNumber(*value, result)) {
        if (gotValue) *gotValue = true;
        return clampTo<Int>(std::trunc(result));
    }
    logUnder(getter, path, section, entry, Log::Level::Warning, kEvaluationFailed);
    char* end = nullptr;
    errno = 0;
    bool whole = false;
    Int number = 0;
    if constexpr (std::is_signed_v<Int>) {
        const long parsed = std::strtol(value->c_str(), &end, 0);
        whole = parsed >= std::numeric_limits<Int>::min() && parsed <= std::numeric_limits<Int>::max();
        number = static_cast<Int>(parsed);
    } else {
        const unsigned long parsed = std::strtoul(value->c_str(), &end, 0);
        whole = value->find('-') == std::string::npos && parsed <= std::numeric_limits<Int>::max();
        number = static_cast<Int>(parsed);
    }
    if (whole && end != value->c_str() && *end == '\0' && errno == 0) {
        if (gotValue) *gotValue = true;
        return number;
    }
    if (usedDefault) *usedDefault = true;
    return defaultValue;
}

}  // namespace

int IniFile::GetINT32(const char* section, const char* entry, int defaultValue, bool* gotValue,
                      bool* usedDefault) const
{
    return readInteger<int>(find(section, entry), defaultValue, "GetINT32", m_desc->path, section, entry, gotValue,
                            usedDefault);
}

unsigned int IniFile::GetUINT32(const char* section, const char* entry, int defaultValue, bool* gotValue,
                                bool* usedDefault) const
{
    return readInteger<unsigned int>(find(section, entry), static_cast<unsigned int>(defaultValue), "GetUINT32",
                                     m_desc->path, section, entry, gotValue, usedDefault);
}

short IniFile::GetINT16(const char* section, const char* entry, short defaultValue, bool* gotValue,
                        bool* usedDefault) const
{
    return static_cast<short>(GetINT32(section, entry, defaultValue, gotValue, usedDefault));
}

unsigned short IniFile::GetUINT16(const char* section, const char* entry, unsigned short defaultValue,
                                  bool* gotValue, bool* usedDefault) const
{
    return static_cast<unsigned short>(GetUINT32(section, entry, defaultValue, gotValue, usedDefault));
}

bool IniFile::PutINT32(const char* section, const char* entry, int value)
{
    return store(section, entry, std::to_string(value));
}

bool IniFile::PutUINT32(const char* section, const char* entry, unsigned int value)
{
    return store(section, entry, std::to_string(value));
}

bool IniFile::PutINT16(const char* section, const char* entry, short value) { return PutINT32(section, entry, value); }

bool IniFile::PutUINT16(const char* section, const char* entry, unsigned short value)
{
    return PutUINT32(section, entry, value);
}

// ---- Floating point

double IniFile::GetDFLOAT(const char* section, const char* entry, double defaultValue, bool* usedDefault) const
{
    if (usedDefault) *usedDefault = true;
    const std::string* value = find(section, entry);
    if (!value || value->empty()) return defaultValue;
    double result = defaultValue;
    if (!evaluateNumber(*value, result)) {
        logUnder("GetDFLOAT", m_desc->path, section, entry, Log::Level::Warning, kEvaluationFailed);
        return defaultValue;
    }
    if (usedDefault) *usedDefault = false;
    return result;
}

float IniFile::GetSFLOAT(const char* section, const char* entry, float defaultValue, bool* usedDefault) const
{
    return static_cast<float>(GetDFLOAT(section, entry, defaultValue, usedDefault));
}

bool IniFile::PutDFLOAT(const char* section, const char* entry, double value)
{
    return store(section, entry, formatFixed(value, 16));
}

bool IniFile::PutSFLOAT(const char* section, const char* entry, float value)
{
    return store(section, entry, formatFixed(value, 8));
}

// ---- Compound values

namespace {

// Evaluates every part; a part that fails is logged under the getter's
// context and fails the whole value.
template <int Count>
bool evaluateParts(const std::string* value, char separator, const char* getter, const std::string& path,
                   const char* section, const char* entry, double (&numbers)[Count])
{
    std::string parts[Count];
    if (!value || !splitParts(*value, separator, Count, parts)) return false;
    for (int i = 0; i < Count; ++i) {
        if (!evaluateNumber(parts[i], numbers[i])) {
            logUnder(getter, path, section, entry, Log::Level::Warning, kEvaluationFailed);
            return false;
        }
    }
    return true;
}

}  // namespace

bool IniFile::GetDFLOAT3(const char* section, const char* entry, double* x, double* y, double* z) const
{
    if (!QOZ_CHECK(x && y && z)) return false;
    double numbers[3];
    if (!evaluateParts(find(section, entry), ',', "GetDFLOAT3", m_desc->path, section, entry, numbers))
        return false;
    *x = numbers[0];
    *y = numbers[1];
    *z = numbers[2];
    return true;
}

bool IniFile::PutDFLOAT3(const char* section, const char* entry, double x, double y, double z)
{
    return store(section, entry, formatFixed(x, 16) + "," + formatFixed(y, 16) + "," + formatFixed(z, 16));
}

bool IniFile::GetPoint(const char* section, const char* entry, short* x, short* y) const
{
    if (!QOZ_CHECK(x && y)) return false;
    double numbers[2];
    if (!evaluateParts(find(section, entry), ',', "GetPoint", m_desc->path, section, entry, numbers)) return false;
    *x = clampTo<short>(std::trunc(numbers[0]));
    *y = clampTo<short>(std::trunc(numbers[1]));
    return true;
}

bool IniFile::PutPoint(const char* section, const char* entry, short x, short y)
{
    return store(section, entry, std::to_string(x) + "," + std::to_string(y));
}

bool IniFile::GetRect(const char* section, const char* entry, short* left, short* top, short* right,
                      short* bottom) const
{
    if (!QOZ_CHECK(left && top && right && bottom)) return false;
    double numbers[4];
    if (!evaluateParts(find(section, entry), ',', "GetRect", m_desc->path, section, entry, numbers)) return false;
    *left = clampTo<short>(std::trunc(numbers[0]));
    *top = clampTo<short>(std::trunc(numbers[1]));
    *right = clampTo<short>(std::trunc(numbers[2]));
    *bottom = clampTo<short>(std::trunc(numbers[3]));
    return true;
}

bool IniFile::PutRect(const char* section, const char* entry, short left, short top, short right, short bottom)
{
    return store(section, entry,
          std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(right) + "," +
              std::to_string(bottom));
}

float IniFile::_Float2RGBFloat(float component)
{
    if (component < 0) {
        Log::Error("Color component < 0.");
        return 0;
    }
    if (component > 255) {
        Log::Error("Color component too big.");
        return 1;
    }
    if (component > 1) return component / 255;
    return component;
}

bool IniFile::GetRGB(const char* section, const char* entry, float* red, float* green, float* blue) const
{
    if (!QOZ_CHECK(red && green && blue)) return false;
    double numbers[3];
    if (!evaluateParts(find(section, entry), ',', "GetRGB", m_desc->path, section, entry, numbers)) return false;
    Log::Context context(std::string("IniFile:GetRGB:") + Path::Name(m_desc->path) + ":" + section + ":" + entry);
    *red = _Float2RGBFloat(static_cast<float>(numbers[0]));
    *green = _Float2RGBFloat(static_cast<float>(numbers[1]));
    *blue = _Float2RGBFloat(static_cast<float>(numbers[2]));
    return true;
}

bool IniFile::GetRGB(const char* section, const char* entry, unsigned char* red, unsigned char* green,
                     unsigned char* blue) const
{
    if (!QOZ_CHECK(red && green && blue)) return false;
    float fractions[3];
    if (!GetRGB(section, entry, &fractions[0], &fractions[1], &fractions[2])) return false;
    *red = static_cast<unsigned char>(fractions[0] * 255);
    *green = static_cast<unsigned char>(fractions[1] * 255);
    *blue = static_cast<unsigned char>(fractions[2] * 255);
    return true;
}

namespace {

// A colour byte as the getters read it back: 1 alone would read as the
// fraction 1 (white), so it is written as the fraction that gives 1 again.
std::string colourComponent(unsigned char byte) { return byte == 1 ? "0.0039216" : std::to_string(byte); }

}  // namespace

bool IniFile::PutRGB(const char* section, const char* entry, unsigned char red, unsigned char green,
                     unsigned char blue)
{
    return store(section, entry, colourComponent(red) + "," + colourComponent(green) + "," + colourComponent(blue));
}

bool IniFile::GetVersion(const char* section, const char* entry, unsigned int* major, unsigned int* minor,
                         unsigned int* increment) const
{
    if (!QOZ_CHECK(major && minor && increment)) return false;
    const std::string* value = find(section, entry);
    std::string parts[3];
    if (!value || !splitParts(*value, '.', 3, parts)) return false;
    unsigned int numbers[3];
    for (int i = 0; i < 3; ++i) {
        const std::string& part = parts[i];
        if (part.empty() || part[0] < '0' || part[0] > '9') return false;
        char* end = nullptr;
        errno = 0;
        const unsigned long number = std::strtoul(part.c_str(), &end, 0);
        if (*end != '\0' || errno != 0 || number > UINT_MAX) return false;
        numbers[i] = static_cast<unsigned int>(number);
    }
    *major = numbers[0];
    *minor = numbers[1];
    *increment = numbers[2];
    return true;
}

bool IniFile::PutVersion(const char* section, const char* entry, unsigned major, unsigned minor,
                         unsigned increment)
{
    return store(section, entry, std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(increment));
}

// ---- Sections and bulk operations

void IniFile::GetSections(std::list<std::string>& names) const { m_desc->profile.GetSections(names); }

bool IniFile::LookupSection(const char* section) const
{
    return QOZ_CHECK(section != nullptr) && m_desc->profile.GetSection(section) != nullptr;
}

void IniFile::GetSectionLVals(const char* section, std::list<std::string>& entries) const
{
    entries.clear();
    if (!QOZ_CHECK(section != nullptr)) return;
    if (const Ini::Section* found = m_desc->profile.GetSection(section)) found->GetParams(entries);
}

void IniFile::SortSections(bool ascending) { m_desc->profile.SortSections(ascending); }

void IniFile::PurgeSection(const char* section)
{
    if (!QOZ_CHECK(section != nullptr)) return;
    m_desc->profile.ClearSection(section);
    changed();
}

void IniFile::PurgeEntry(const char* section, const char* entry)
{
    if (!QOZ_CHECK(section != nullptr && entry != nullptr)) return;
    if (Ini::Section* found = m_desc->profile.GetSection(section)) found->EraseValue(entry);
    changed();
}

void IniFile::PurgeFile()
{
    m_desc->profile.Clear();
    changed();
}

void IniFile::MergeWith(const IniFile& other, bool newSections)
{
    // A merge that brings nothing new leaves the file as it is: no write,
    // no new modification time.
    bool added = false;
    for (const Ini::Section& theirs : other.m_desc->profile.Sections()) {
        const bool known = m_desc->profile.GetSection(theirs.GetName()) != nullptr;
        if (!known && !newSections) continue;
        Ini::Section& ours = m_desc->profile[theirs.GetName()];
        if (!known) {
            ours.SetValue("importded", "true");
            added = true;
        }
        for (const auto& [key, value] : theirs.GetEntries())
            if (!key.empty() && !ours.FindValue(key)) {
                ours.SetValue(key, value);
                added = true;
            }
    }
    if (added) changed();
}
