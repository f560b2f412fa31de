// Plain text files: the export of one line per object and the import of
// lines or comma-separated tables as texts.
#include "annotation/text_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "annotation/text.h"
#include "base/file_name_spec.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "commands/prompt.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "input/selection.h"

namespace {

// Exports objects as lines of plain text and turns the lines or comma-separated fields of a file
// into new text objects. Import reads the file twice: the first pass counts rows and finds the
// longest field, and the second places texts, because a row's height above y = 0 depends on the
// total row count. The passes and the placement helper share the row counters, column distances
// and text height held here at file level, so two imports must not overlap. Only the text height
// is carried from one import into the next.
constexpr const char* kSource = "annotation/text_file";
constexpr unsigned kNotTextMessage = 4391, kNotTextTitle = 4392, kWritingPrompt = 4394;
constexpr size_t kMaxFields = 20;
constexpr size_t kMaxFieldLength = 79;
constexpr size_t kProbeBytes = 250;

double gTextHeight = 0.25;
// Entry i is the distance from the previous column to column i, not an absolute x.
std::vector<double> gSpacing;
long gFileQty = 0;
long gCurLine = 0;

// Reads one line of any length (CR, LF or CR LF ends it); false at the end
// of the file with nothing read. `ended` tells whether a line break ended it.
bool readLine(FILE* f, std::string& line, bool& ended)
{
    line.clear();
    ended = false;
    int c;
    while ((c = std::fgetc(f)) != EOF) {
        if (c == '\n') {
            ended = true;
            return true;
        }
        if (c == '\r') {
            // A CR needs one character of lookahead: an LF is swallowed as part of the same break,
            // while anything else is pushed back as the start of the next line.
            const int next = std::fgetc(f);
            if (next != '\n' && next != EOF) std::ungetc(next, f);
            ended = true;
            return true;
        }
        line.push_back(static_cast<char>(c));
    }
    // An unterminated last line still counts as read, with `ended` left false.
    return !line.empty();
}

// The fields of a line (split at commas; empty fields skipped), at most 20
// of at most 79 characters; `cut` is set when a line needed cutting.
std::vector<std::string> fields(const std::string& line, bool& cut)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= line.size()) {
        size_t end = line.find_first_of(",\n", start);
        if (end == std::string::npos) end = line.size();
        // Skipping an empty field also closes up the columns: "a,,b" yields a and b as columns 0
        // and 1.
        if (end > start) {
            if (out.size() == kMaxFields) {
                cut = true;
                break;
            }
            std::string f = line.substr(start, end - start);
            if (f.size() > kMaxFieldLength) {
                f.resize(kMaxFieldLength);
                cut = true;
            }
            out.push_back(f);
        }
        // When the field ran to the end of the line, this steps past line.size() and ends the
        // loop.
        start = end + 1;
    }
    return out;
}

bool blank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

Pt3D textPosition(size_t column, double& x)
{
    double d = 10 * gTextHeight;
    if (!gSpacing.empty()) d = column < gSpacing.size() ? gSpacing[column] : gSpacing.back();
    x += d;
    return Pt3D(x, double(gFileQty - gCurLine) * (gTextHeight + gTextHeight * 0.1), 0);
}

void makeText(const std::string& s, const Pt3D& at)
{
    if (s.empty() || blank(s) || thelist == nullptr) return;
    auto* text = new TextClass(at, s.c_str());
    // A line longer than the text buffer is kept whole in the long text.
    if (s.size() >= TEXT_LineRoom) text->SetStrPtr(s.c_str());
    text->Info().textData.height = static_cast<float>(gTextHeight);
    thelist->Insert(text);
    text->Undo(3, 0);
}

}  // namespace

double TEXT_ImportHeight() { return gTextHeight; }
// The negated case also catches NaN, which falls back to 0.25 like zero and negative heights.
void TEXT_SetImportHeight(double height) { gTextHeight = height > 0 ? height : 0.25; }

void TextWriteText(FILE* file, EntData* text)
{
    if (file == nullptr || text == nullptr || text->m_flags.type != ENT_TEXT) return;
    const char* name = text->StoredName();
    // A non-empty stored name takes precedence over the displayed string.
    std::fprintf(file, "%s\n", name != nullptr && name[0] != 0 ? name : static_cast<TextClass*>(text)->GetText());
}

void TextWriteOther(FILE* file, EntData* entity)
{
    if (file == nullptr || entity == nullptr) return;
    char buffer[256] = {};
    const char* name = entity->GetName(buffer, sizeof buffer);
    // A nameless object still gets an empty line, which keeps one line per object.
    std::fprintf(file, "%s\n", name != nullptr ? name : "");
}

short TEXT_WriteFile(const FileNameSpec& spec, short which)
{
    FILE* file = std::fopen(spec.FullName().c_str(), "w+");
    if (file == nullptr) return 0;
    PROMPT_Message(4, 0, ISTR_Text(kWritingPrompt).c_str());
    auto write = [&](EntData* e) {
        if (e == nullptr) return;
        if (e->m_flags.type == ENT_TEXT) TextWriteText(file, e);
        else TextWriteOther(file, e);
    };
    // Only the whole-list export filters by CheckFlags; selected objects are written without that
    // test.
    if (which != 3) {
        if (thelist != nullptr)
            for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next())
                if (e->Data() != nullptr && e->Data()->CheckFlags()) write(e->Data());
    } else if (gSelect != nullptr) {
        for (long i = 0; i < gSelect->Count(); ++i) write(gSelect->Record(i).ent);
    }
    PROMPT_Message(5, 0, "");
    // Closing flushes buffered output, so a failure at that point must count as a failed export.
    const bool ok = std::fclose(file) == 0;
    return ok ? 1 : 0;
}

short TEXT_ReadFile(const FileNameSpec& spec, short commaSeparated)
{
    const std::string path = spec.FullName();
    // A zero row count doubles as the "could not be read as text" result below, so it has to be
    // cleared first.
    gFileQty = 0;
    gCurLine = 0;
    size_t longest = 0;
    bool cut = false;
    // Binary mode leaves the line breaks untouched for readLine to interpret.
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file != nullptr) {
        unsigned char probe[kProbeBytes];
        const size_t got = std::fread(probe, 1, sizeof probe, file);
        // An empty file or a zero byte among the first 250 bytes rules the file out as text.
        const bool text = got > 0 && std::memchr(probe, 0, got) == nullptr;
        if (text) {
            std::rewind(file);
            std::string line;
            bool ended = false, lastEnded = false;
            while (readLine(file, line, ended)) {
                for (const std::string& f : fields(line, cut)) longest = std::max(longest, f.size());
                ++gFileQty;
                lastEnded = ended;
            }
            // A final line break makes one more, empty, row.
            if (lastEnded) ++gFileQty;
        }
        std::fclose(file);
    }
    if (gFileQty == 0) {
        // The application's note (SYS_AlertDialog type 1); tests count it.
        if (ENT_Hooks().alertNote != nullptr)
            ENT_Hooks().alertNote(ISTR_Text(kNotTextMessage).c_str(), ISTR_Text(kNotTextTitle).c_str());
        return 0;
    }
    file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return 0;
    // Default column distance from the longest field: 8 characters at height 0.25 give 0.75 * 0.25
    // * 8 = 1.5. A later TextHeight line does not rescale it.
    gSpacing.assign(1, 0.75 * gTextHeight * double(std::min<size_t>(longest, 0x7FFF)));
    std::string line;
    bool ended = false;
    // The counting pass splits lines even for a plain import, where nothing gets cut, so its
    // finding must not trigger the warning.
    cut = false;
    while (readLine(file, line, ended)) {
        // Setting lines are counted too, which keeps the row numbers in step with the first pass.
        ++gCurLine;
        if (line.find("ColumnSpacing") != std::string::npos) {
            const std::vector<std::string> f = fields(line, cut);
            gSpacing.clear();
            // Field 0 holds the keyword. Unusable values are dropped and later ones move up; if
            // none remain, following lines are imported whole, even in comma mode.
            for (size_t i = 1; i < f.size(); ++i) {
                double v = 0;
                if (std::sscanf(f[i].c_str(), "%lf", &v) == 1 && v > 0) gSpacing.push_back(v);
            }
            continue;
        }
        if (line.find("TextHeight") != std::string::npos) {
            const std::vector<std::string> f = fields(line, cut);
            double v = 0;
            if (f.size() >= 2 && std::sscanf(f[1].c_str(), "%lf", &v) == 1 && v > 0) gTextHeight = v;
            continue;
        }
        double x = 0;
        if (commaSeparated && !gSpacing.empty()) {
            const std::vector<std::string> f = fields(line, cut);
            for (size_t i = 0; i < f.size(); ++i) {
                const Pt3D at = textPosition(i, x);
                makeText(f[i], at);
            }
        } else {
            const Pt3D at = textPosition(0, x);
            makeText(line, at);
        }
    }
    std::fclose(file);
    if (cut)
        MSGLOG_AddWarningMsg("Text import: lines with more than 20 fields or fields over 79 characters were cut", kSource,
                             __LINE__);
    return 1;
}
