// Journal recording and playback: the line format, the recorder, the player
// with its keyword lines and nested files, and the animation menu commands.
#include "document/journal.h"
#include "document/demo_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cstring>

#include "base/file_name_spec.h"
#include "base/file_system.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "commands/keyboard.h"
#include "display/render_options.h"
#include "display/view.h"
#include "display/view_commands.h"
#include "display/window_hooks.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "host/clock.h"
#include "host/events.h"
#include "platform/control_utilities.h"
#include "platform/draw_hooks.h"
#include "platform/event_pump.h"
#include "platform/fonts.h"
#include "platform/g2d.h"
#include "platform/input.h"
#include "platform/platform_hooks.h"
#include "platform/tooltips.h"
#include "platform/windows.h"
#include "ui/edit_controls.h"
#include "ui/file_dialog.h"
#include "ui/message_box.h"

short gPlayEvents = 0;
short gRecordEvents = 0;
long gRecordQty = 0;
long gDelayTime = 1;
long gSaveDelay = 1;

JournalHooks& JOURN_Hooks()
{
    static JournalHooks hooks;
    return hooks;
}

namespace journal {
namespace {

// The animation menu and its journal items.
constexpr short kAnimationMenu = 202;
constexpr short kStartItem = 11, kStopItem = 12, kPlayItem = 13;
// The platform's save dialog kind of journal files.
constexpr short kJournalFileKind = 55;
constexpr short kEndBeep = 7;
// Notes: the default wait and the default size.
constexpr long kDefaultNoteTicks = 60;
constexpr short kDefaultFontSize = 10;
// Delays and durations beyond ten minutes are not believed.
constexpr long kMaxTicks = 10 * 60 * 60;
constexpr short kMaxFontSize = 255;
// The interface journals are recorded and played in: the drawing window.
constexpr short kJournalLeft = 44, kJournalTop = 84, kJournalRight = 974, kJournalBottom = 647;
// The highest event kind of the platform (the high-level event).
constexpr int32_t kLastPlatformKind = host::kHighLevelEvent;
// Draining input never takes longer than this many fetches.
constexpr int kMaxFlushEvents = 10000;
// View command of DEFAULTSTART after standard view 5.
constexpr short kDefaultStartView = 5, kDefaultStartCommand = 27;

const char* const kCompleteText = "Journal Playback Complete!";
const char* const kJournalTitle = "Journal";
const char* const kDeleteDrawingText = "Ok to delete current drawing data?";

// The message of a stopped journal and the texts of the problems, in the
// order of Problem from LineTooLong on.
constexpr unsigned kBadLineString = 6100;
constexpr unsigned kFirstProblemString = 6101;

struct KeywordName {
    const char* name;
    Keyword keyword;
};

constexpr KeywordName kKeywords[] = {
    {"CLEARFILE", Keyword::ClearFile},       {"WINDOWNOTE", Keyword::WindowNote},
    {"FONTTYPE", Keyword::FontType},         {"FONTSIZE", Keyword::FontSize},
    {"NOTE", Keyword::Note},                 {"NODELAY", Keyword::NoDelay},
    {"RESTOREDELAY", Keyword::RestoreDelay}, {"TOOLTIP", Keyword::ToolTip},
    {"LOADJOURN", Keyword::LoadJourn},       {"LOADKX", Keyword::LoadKx},
    {"DELAY", Keyword::Delay},               {"DEFAULTSTART", Keyword::DefaultStart},
    {"REPAINT", Keyword::Repaint},
};

struct OpenJournal {
    std::FILE* file = nullptr;
    std::string path;
    long line = 0;
};

struct State {
    std::FILE* recordFile = nullptr;
    OpenJournal files[kMaxFiles];
    int active = 0; // the slot in use: 0 the outermost journal
    std::string filePath;
    JournEventClass lastJEvent;
    bool haveLast = false;
    short lastX = 0, lastY = 0;
    bool noteShown = false;
    uint32_t startWinTimer = 0;
    uint32_t winTimer = 0;
    short fontType = 0; // 0: the prompt font
    short fontSize = kDefaultFontSize;
    // Every record of the outermost journal has been read: playback ends
    // at the next event fetch, once the last event has been handled.
    bool drained = false;
};

State& state()
{
    static State s;
    return s;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Takes `count` whole 32-bit numbers, each after blanks and followed by a
// blank or the end, from the front of `text`.
bool takeNumbers(std::string_view& text, int32_t* out, int count)
{
    for (int i = 0; i < count; ++i) {
        while (!text.empty() && isBlank(text.front()))
            text.remove_prefix(1);
        const char* begin = text.data();
        if (!text.empty() && text.front() == '+')
            ++begin;
        auto [end, error] = std::from_chars(begin, text.data() + text.size(), out[i]);
        if (error != std::errc() || end == begin)
            return false;
        text.remove_prefix(static_cast<size_t>(end - text.data()));
        if (!text.empty() && !isBlank(text.front()))
            return false;
    }
    return true;
}

// Exactly `count` numbers and nothing else.
bool readNumbers(std::string_view text, int32_t* out, int count)
{
    text = trim(text);
    return takeNumbers(text, out, count) && trim(text).empty();
}

bool readTicks(std::string_view text, long low, long& out)
{
    int32_t value = 0;
    if (!readNumbers(text, &value, 1) || value < low || value > kMaxTicks)
        return false;
    out = value;
    return true;
}

bool knownKind(int32_t kind)
{
    return (kind >= 0 && kind <= kLastPlatformKind) || (kind >= kJournUpdate && kind <= kJournNoKey);
}

Line bad(Problem problem)
{
    Line line;
    line.kind = LineKind::Bad;
    line.problem = problem;
    return line;
}

Line eventLine(std::string_view text)
{
    int32_t n[7] = {};
    // Seven numbers, then blanks and a comment or nothing.
    std::string_view rest = trim(text);
    if (!takeNumbers(rest, n, 7))
        return bad(Problem::EventNumbers);
    Line line;
    line.kind = LineKind::Event;
    JournEventClass& e = line.event;
    e.leading = n[0];
    e.kind = n[1];
    e.message = n[2];
    e.when = n[3];
    e.modifiers = n[4];
    e.h = n[5];
    e.v = n[6];
    if (!knownKind(e.kind))
        return bad(Problem::EventKind);
    // The typed character is carried by the message; the comment is for people.
    if (e.kind == kJournKeyDown)
        e.key = static_cast<uint8_t>(e.message & 0xFF);
    return line;
}

// "KEY:a:b:rest": the fields after the keyword, the last one taking the rest
// of the line (texts may hold colons).
std::vector<std::string_view> splitFields(std::string_view rest, size_t count)
{
    std::vector<std::string_view> fields;
    while (fields.size() + 1 < count) {
        size_t colon = rest.find(':');
        if (colon == std::string_view::npos)
            break;
        fields.push_back(rest.substr(0, colon));
        rest.remove_prefix(colon + 1);
    }
    fields.push_back(rest);
    return fields;
}

// The notes' two forms: "text" or "x y:duration:text".
Problem noteFields(std::string_view rest, Line& line)
{
    std::vector<std::string_view> parts = splitFields(rest, 3);
    int32_t xy[2] = {};
    if (parts.size() == 3 && readNumbers(parts[0], xy, 2)) {
        long ticks = 0;
        if (!readTicks(parts[1], 0, ticks))
            return Problem::BadNumber;
        for (std::string_view p : parts)
            line.fields.emplace_back(p);
        return Problem::None;
    }
    line.fields.emplace_back(rest);
    return Problem::None;
}

Problem keywordFields(Keyword keyword, std::string_view rest, bool hasFields, Line& line)
{
    switch (keyword) {
    case Keyword::ClearFile:
    case Keyword::NoDelay:
    case Keyword::RestoreDelay:
    case Keyword::DefaultStart:
    case Keyword::Repaint:
        return hasFields ? Problem::FieldCount : Problem::None;
    case Keyword::FontType:
    case Keyword::LoadJourn:
    case Keyword::LoadKx: {
        if (!hasFields)
            return Problem::FieldCount;
        std::string_view value = trim(rest);
        if (value.empty())
            return Problem::FieldCount;
        line.fields.emplace_back(value);
        return Problem::None;
    }
    case Keyword::FontSize:
    case Keyword::Delay: {
        long value = 0;
        if (!hasFields)
            return Problem::FieldCount;
        if (!readTicks(rest, keyword == Keyword::FontSize ? 1 : 0, value) ||
            (keyword == Keyword::FontSize && value > kMaxFontSize))
            return Problem::BadNumber;
        line.fields.emplace_back(trim(rest));
        return Problem::None;
    }
    case Keyword::Note:
    case Keyword::ToolTip:
        if (!hasFields)
            return Problem::FieldCount;
        return noteFields(rest, line);
    case Keyword::WindowNote: {
        if (!hasFields)
            return Problem::FieldCount;
        std::vector<std::string_view> parts = splitFields(rest, 3);
        if (parts.size() != 3)
            return Problem::FieldCount;
        int32_t bounds[4] = {};
        long ticks = 0;
        if (!readNumbers(parts[0], bounds, 4) || !readTicks(parts[1], -kMaxTicks, ticks))
            return Problem::BadNumber;
        for (std::string_view p : parts)
            line.fields.emplace_back(p);
        return Problem::None;
    }
    case Keyword::None:
        break;
    }
    return Problem::FieldCount;
}

} // namespace

int readLine(std::FILE* file, std::string& line)
{
    line.clear();
    if (!file)
        return 0;
    int c = 0;
    while ((c = std::getc(file)) != EOF) {
        if (c == '\n')
            return 1;
        // The line end counts towards the length.
        if (c == 0 || line.size() + 1 >= kMaxLineLength)
            return -1;
        line.push_back(static_cast<char>(c));
    }
    return line.empty() ? 0 : 1;
}

Line parseLine(std::string_view text)
{
    if (!text.empty() && text.back() == '\r')
        text.remove_suffix(1);
    if (text.size() + 1 > kMaxLineLength)
        return bad(Problem::LineTooLong);
    if (text.find('\0') != std::string_view::npos)
        return bad(Problem::LineTooLong);
    // A line that starts as a number is an event, however short: a journal
    // cut off in its last line must not pass for a finished one.
    std::string_view lead = text;
    while (!lead.empty() && isBlank(lead.front()))
        lead.remove_prefix(1);
    if (!lead.empty() && (std::isdigit(static_cast<unsigned char>(lead.front())) || lead.front() == '-' ||
                          lead.front() == '+'))
        return eventLine(lead);
    // Other lines of six characters or fewer, line end included, say nothing.
    if (text.size() + 1 <= 6)
        return Line{};
    // A keyword acts only as the whole first field at the very start.
    size_t colon = text.find(':');
    std::string_view first = text.substr(0, colon);
    while (!first.empty() && isBlank(first.back()))
        first.remove_suffix(1);
    Keyword keyword = Keyword::None;
    for (const KeywordName& k : kKeywords)
        if (first == k.name)
            keyword = k.keyword;
    if (keyword == Keyword::None)
        return Line{};
    Line line;
    line.kind = LineKind::Keyword;
    line.keyword = keyword;
    line.fields.emplace_back(first);
    const bool hasFields = colon != std::string_view::npos;
    std::string_view rest = hasFields ? text.substr(colon + 1) : std::string_view();
    Problem problem = keywordFields(keyword, rest, hasFields, line);
    if (problem == Problem::None)
        for (const std::string& f : line.fields)
            if (f.size() > kMaxFieldLength)
                problem = Problem::FieldTooLong;
    if (problem != Problem::None)
        return bad(problem);
    return line;
}

std::string formatEvent(const JournEventClass& e)
{
    char comment[48] = " ";
    // Only a printable character goes into the comment: a line end there
    // would split the record.
    if (e.key >= 32 && e.key != 127)
        std::snprintf(comment, sizeof comment, "Keyboard hit, char=%c", e.key);
    else if (e.key != 0)
        std::snprintf(comment, sizeof comment, "Keyboard hit, code=%d", e.key);
    char text[160];
    std::snprintf(text, sizeof text, "%ld %ld %ld %ld %ld  %ld %ld %s\n", long(e.leading), long(e.kind),
                  long(e.message), long(e.when), long(e.modifiers), long(e.h), long(e.v), comment);
    return text;
}

std::string badLineMessage(const std::string& file, long lineNumber, Problem problem)
{
    const std::string format = ISTR_Text(kBadLineString);
    const std::string reason =
        problem == Problem::None ? std::string() : ISTR_Text(kFirstProblemString + unsigned(problem) - 1);
    const std::string name = file.substr(file.rfind('/') == std::string::npos ? 0 : file.rfind('/') + 1);
    // The text is the translator's: its "%s", "%ld", "%s" are filled in
    // order by hand, and nothing else in it is taken for a format.
    const std::string values[] = {name, std::to_string(lineNumber), reason};
    const char* const marks[] = {"%s", "%ld", "%s"};
    std::string text;
    size_t at = 0;
    for (size_t i = 0; i < 3; ++i) {
        size_t found = format.find(marks[i], at);
        if (found == std::string::npos)
            break;
        text += format.substr(at, found - at) + values[i];
        at = found + std::strlen(marks[i]);
    }
    return text + format.substr(at);
}

void reset()
{
    State& s = state();
    if (s.recordFile)
        std::fclose(s.recordFile);
    for (OpenJournal& f : s.files)
        if (f.file)
            std::fclose(f.file);
    s = State{};
    gPlayEvents = gRecordEvents = 0;
    gRecordQty = 0;
    gDelayTime = gSaveDelay = 1;
}

const std::string& playFolder() { return state().filePath; }

int openFiles()
{
    int n = 0;
    for (const OpenJournal& f : state().files)
        n += f.file != nullptr;
    return n;
}

} // namespace journal

using namespace journal;

namespace {

short alert(short type, const char* text, const char* title)
{
    if (JOURN_Hooks().alert)
        return JOURN_Hooks().alert(type, text, title);
    return SYS_AlertDialog(type, text, title);
}

void enableMenuItem(short item, short on)
{
    if (PLATFORM_Hooks().enableMenuItem)
        PLATFORM_Hooks().enableMenuItem(kAnimationMenu, item, on);
}

// Only regular files are journals: a device or a pipe named in a journal
// would block the program or feed it without end.
std::FILE* openRegular(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "r");
    if (!file)
        ::close(fd);
    return file;
}

void removeNote()
{
    State& s = state();
    if (s.noteShown) {
        char none[1] = "";
        SYS_ToolTip(kTipHide, 0, 0, none);
        s.noteShown = false;
    }
}

// Closes every journal file; the completion message is shown once, by the
// caller that ends the playback.
void closeAllFiles()
{
    State& s = state();
    removeNote();
    for (OpenJournal& f : s.files) {
        if (f.file)
            std::fclose(f.file);
        f = OpenJournal{};
    }
    s.active = 0;
    s.drained = false;
}

void stopAtBadLine(Problem problem)
{
    State& s = state();
    const OpenJournal& f = s.files[s.active];
    const std::string message = badLineMessage(f.path, f.line, problem);
    gPlayEvents = 0;
    closeAllFiles();
    SYS_Beep(kEndBeep);
    alert(1, message.c_str(), kJournalTitle);
}

// Deletes every entity of the open document and its undo history.
void clearDrawing()
{
    if (!thelist)
        return;
    if (ENT_Hooks().clearUndo)
        ENT_Hooks().clearUndo();
    // The selection must not keep pointers to the deleted entities.
    if (EDIT_Hooks().deselectAll)
        EDIT_Hooks().deselectAll();
    thelist->FreeList(1);
    if (WINDOW_Hooks().clearSelectionTable)
        WINDOW_Hooks().clearSelectionTable();
}

void repaintCurrentView()
{
    if (curview && RenderOptions)
        curview->Repaint(RenderOptions->staticMode, 1, 1, nullptr);
}

void useNoteFont()
{
    const State& s = state();
    SYS_SetFont(s.fontType ? s.fontType : gPromptFont, s.fontSize, 0);
}

// NOTE: the text at the last replayed position, or at x, y (x -1 centres it
// across the current window), then a wait.
void showNote(const Line& line, bool tooltip)
{
    State& s = state();
    // Replayed positions are screen positions; notes are written into the
    // current window.
    short x = s.lastX, y = s.lastY;
    if (!tooltip && globals && globals->curWindowId >= 0)
        SYS_GlobalToLocal(globals->curWindowId, &x, &y);
    long ticks = kDefaultNoteTicks;
    std::string text = line.fields.back();
    if (line.fields.size() == 4) {
        int32_t xy[2] = {};
        readNumbers(line.fields[1], xy, 2);
        readTicks(line.fields[2], 0, ticks);
        x = static_cast<short>(xy[0]);
        y = static_cast<short>(xy[1]);
    }
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    if (tooltip) {
        SYS_ToolTip(kTipNote, x, y, buffer.data());
        SYS_Delay(ticks);
        SYS_ToolTip(kTipHide, 0, 0, buffer.data());
        return;
    }
    useNoteFont();
    if (x == -1) {
        host::Port* port = DRAW_CurrentPort();
        short width = G2D_getstrwidth(text.c_str());
        x = static_cast<short>(port ? (port->width() - width) / 2 : 0);
    }
    G2D_writes(x, y, text.c_str());
    SYS_Delay(ticks);
}

void showWindowNote(const Line& line)
{
    State& s = state();
    int32_t b[4] = {};
    long ticks = 0;
    readNumbers(line.fields[1], b, 4);
    readTicks(line.fields[2], -kMaxTicks, ticks);
    removeNote();
    std::vector<char> text(line.fields[3].begin(), line.fields[3].end());
    text.push_back('\0');
    useNoteFont();
    SYS_ToolTip(kTipNote, static_cast<short>(b[0]), static_cast<short>(b[1]), text.data());
    s.noteShown = true;
    if (ticks < 0) {
        SYS_Delay(-ticks);
        removeNote();
    } else {
        s.startWinTimer = host::ticks();
        s.winTimer = static_cast<uint32_t>(ticks);
    }
}

Problem loadJournal(const std::string& name)
{
    State& s = state();
    if (s.active + 1 >= kMaxFiles)
        return Problem::TooDeep;
    FlushEvents();
    ++s.active;
    if (!OpenPlayEventFile(name.c_str()))
        --s.active; // a missing nested journal is passed over
    return Problem::None;
}

Problem loadDocument(const std::string& name)
{
    const std::string path = !name.empty() && name[0] == '/' ? name : state().filePath + name;
    if (!JOURN_Hooks().readDocument || !JOURN_Hooks().readDocument(path.c_str()))
        return Problem::NoDocument;
    repaintCurrentView();
    return Problem::None;
}

Problem perform(const Line& line)
{
    State& s = state();
    switch (line.keyword) {
    case Keyword::ClearFile:
        if (thelist) {
            clearDrawing();
            PrepForJournal();
        }
        break;
    case Keyword::WindowNote: showWindowNote(line); break;
    case Keyword::FontType: {
        short number = SYS_GetFontNumber(line.fields[1].c_str());
        s.fontType = number;
        break;
    }
    case Keyword::FontSize: {
        long size = kDefaultFontSize;
        readTicks(line.fields[1], 1, size);
        s.fontSize = static_cast<short>(size);
        break;
    }
    case Keyword::Note: showNote(line, false); break;
    case Keyword::ToolTip: showNote(line, true); break;
    case Keyword::NoDelay:
        gSaveDelay = gDelayTime;
        gDelayTime = 0;
        break;
    case Keyword::RestoreDelay: gDelayTime = gSaveDelay; break;
    case Keyword::LoadJourn: return loadJournal(line.fields[1]);
    case Keyword::LoadKx: return loadDocument(line.fields[1]);
    case Keyword::Delay: readTicks(line.fields[1], 0, gDelayTime); break;
    case Keyword::DefaultStart:
        VIEW_Change(kDefaultStartView);
        if (curview)
            curview->Change(kDefaultStartCommand);
        break;
    case Keyword::Repaint: repaintCurrentView(); break;
    case Keyword::None: break;
    }
    return Problem::None;
}

void writeLine(const char* text)
{
    State& s = state();
    if (!s.recordFile)
        return;
    std::fputs(text, s.recordFile);
    // Flushed at once, so that a crash loses nothing of the recording.
    std::fflush(s.recordFile);
}

} // namespace

short JOURN_Init()
{
    JOURN_InitMovieTimer();
    return 1;
}

namespace {

void stopJournals(bool tellCompletion);

} // namespace

void JOURN_Cleanup()
{
    JOURN_CleanupMovieTimer();
    // The program is ending: a playback still open closes without the note
    // that it is complete, which no one would be left to answer.
    stopJournals(false);
    journal::reset();
}

short JOURN_RecordEvents() { return gRecordEvents; }
short JOURN_RecallEvents() { return gPlayEvents; }

short JOURN_SaveOneEvent(JournEventClass& event)
{
    State& s = state();
    JournEventClass untimed = event, last = s.lastJEvent;
    untimed.when = last.when = 0;
    if (!s.haveLast || !(untimed == last)) {
        writeLine(formatEvent(event).c_str());
        ++gRecordQty;
    }
    s.lastJEvent = event;
    s.haveLast = true;
    return 1;
}

namespace {

bool isEscape(const JournEventClass& e) { return e.kind == kJournKeyDown && (e.message & 0xFF) == 27; }

// Background work first finishes, so that the next record meets the state
// it met while recording, whatever the machine's speed; an Escape record
// stops the work instead.
void settleBackground(bool escape)
{
    const JournalHooks& hooks = JOURN_Hooks();
    if (escape && hooks.stopBackground != nullptr && hooks.stopBackground())
        return;
    if (hooks.backgroundPending != nullptr)
        while (hooks.backgroundPending() && !SYS_AbortKeyHit())
            ::usleep(5000);
}

}  // namespace

short JOURN_GetNextEvent(JournEventClass& event)
{
    State& s = state();
    if (!gPlayEvents) {
        if (s.files[s.active].file)
            CloseEventFile();
        SYS_Beep(kEndBeep);
        return 0;
    }
    if (SYS_AbortKeyHit()) {
        gPlayEvents = 0;
        closeAllFiles();
        SYS_Beep(kEndBeep);
        alert(1, kCompleteText, kJournalTitle);
        return 0;
    }
    // Nothing more to read; the end itself waits for the next fetch.
    if (s.drained)
        return 0;
    for (;;) {
        if (s.noteShown && host::ticks() - s.startWinTimer > s.winTimer)
            removeNote();
        OpenJournal& f = s.files[s.active];
        if (!f.file) {
            CloseEventFile();
            return 0;
        }
        std::string text;
        const int got = readLine(f.file, text);
        if (got == 0 && s.active == 0) {
            // The last record was read, maybe by a poll while its event is
            // still being handled (a command waiting for the button to be
            // up, the pointer's position): the journal ends at the fetch
            // that asks for the next event (JOURN_FetchEnded).
            s.drained = true;
            return 0;
        }
        if (got == 0) {
            CloseEventFile();
            SYS_Beep(kEndBeep);
            return 0;
        }
        ++f.line;
        Line line = got < 0 ? bad(Problem::LineTooLong) : parseLine(text);
        switch (line.kind) {
        case LineKind::Event:
            event = line.event;
            settleBackground(isEscape(event));
            if (gDelayTime > 0)
                SYS_Delay(gDelayTime);
            s.lastX = static_cast<short>(event.h);
            s.lastY = static_cast<short>(event.v);
            ++gRecordQty;
            return 1;
        case LineKind::Keyword: {
            settleBackground(false);
            Problem problem = perform(line);
            if (problem != Problem::None) {
                stopAtBadLine(problem);
                return 0;
            }
            if (!gPlayEvents)
                return 0;
            break;
        }
        case LineKind::Bad: stopAtBadLine(line.problem); return 0;
        case LineKind::Skip: break;
        }
    }
}

void JOURN_FetchEnded()
{
    State& s = state();
    if (!gPlayEvents || !s.drained)
        return;
    s.drained = false;
    CloseEventFile();
    SYS_Beep(kEndBeep);
}

short JOURN_SetNoDelay()
{
    if (gRecordEvents)
        writeLine("NODELAY\n");
    return 1;
}

short JOURN_RestoreDelay()
{
    if (gRecordEvents)
        writeLine("RESTOREDELAY\n");
    return 1;
}

short OpenPlayEventFile(const char* path)
{
    State& s = state();
    if (!path || !*path)
        return 0;
    OpenJournal& f = s.files[s.active];
    std::string name = path;
    f.file = openRegular(name);
    if (!f.file && name[0] != '/') {
        name = s.filePath + path;
        f.file = openRegular(name);
    }
    if (!f.file)
        return 0;
    f.path = name;
    f.line = 0;
    return 1;
}

void CloseEventFile()
{
    State& s = state();
    removeNote();
    OpenJournal& f = s.files[s.active];
    if (f.file)
        std::fclose(f.file);
    f = OpenJournal{};
    if (s.active > 0) {
        --s.active;
        return;
    }
    if (gPlayEvents) {
        gPlayEvents = 0;
        // A journal whose last record quits the program ends with it: no one
        // is left to answer the note, which would only hold the quit up.
        if (globals == nullptr || (globals->closeRequest != 2 && !globals->Quitting))
            alert(1, kCompleteText, kJournalTitle);
    }
}

void FlushEvents()
{
    const short playing = gPlayEvents;
    const short recording = gRecordEvents;
    gPlayEvents = gRecordEvents = 0;
    EventRecord event;
    host::Point last = platform::lastEventPosition();
    for (int i = 0; i < kMaxFlushEvents; ++i) {
        SYS_GetEvent(&event);
        const bool idle = event.what == host::kNullEvent && event.where == last;
        last = event.where;
        if (idle)
            break;
    }
    gPlayEvents = playing;
    gRecordEvents = recording;
}

short PrepForJournal()
{
    SYS_ShowNonModals(0);
    // Journals are recorded and played with the factory keys and three of
    // their own, whatever the user's key set holds. The user's set stays in
    // its file: only the shortcut manager writes it.
    KB_FactorySettings(1);
    KB_SetKey(ISTR_Text(4340).c_str(), ISTR_Text(4378).c_str(), 'q');
    KB_SetKey(ISTR_Text(4209).c_str(), ISTR_Text(4214).c_str(), '9');
    KB_SetKey(ISTR_Text(4209).c_str(), ISTR_Text(4215).c_str(), '0');
    // Windows and palettes where a fresh installation has them, so that the
    // journal's clicks land on the same places on every run.
    if (PREFS_Upcalls().factoryWindowLayout)
        PREFS_Upcalls().factoryWindowLayout();
    // Wireframe repaints in inches at the home zoom, whatever the user set.
    // Set in use and as saved alike, so that these resets of the run never
    // reach the user's settings files.
    if (RenderOptions)
        RenderOptions->SetStaticModeForRun(1);
    if (prefs && prefs->unitGroup)
        prefs->unitGroup->SetUnitForRun(1);
    if (prefs)
        prefs->SetModelStartScaleForRun(1.0);
    if (globals && globals->curWindowId >= 0) {
        SYS_movewindow(globals->curWindowId, kJournalLeft, kJournalTop, 0);
        SYS_setwinsize(globals->curWindowId, kJournalRight - kJournalLeft, kJournalBottom - kJournalTop);
        // The drawing window becomes the port that notes are written into.
        if (PLATFORM_DrawHooks().setCurrentWindow)
            PLATFORM_DrawHooks().setCurrentWindow(globals->curWindowId, 5);
    }
    repaintCurrentView();
    State& s = state();
    s.lastJEvent = JournEventClass{};
    s.haveLast = false;
    return 1;
}

bool JOURN_StartRecording(const std::string& path)
{
    State& s = state();
    PrepForJournal();
    FlushEvents();
    gPlayEvents = 0;
    gRecordQty = 0;
    enableMenuItem(kStartItem, 0);
    enableMenuItem(kPlayItem, 0);
    enableMenuItem(kStopItem, 1);
    if (s.recordFile)
        std::fclose(s.recordFile);
    // A regular file only: a named pipe would wait for its reader for good.
    s.recordFile = SYS_OpenRegularStream(path, "w");
    gRecordEvents = s.recordFile ? 1 : 0;
    return s.recordFile != nullptr;
}

void JOURN_Start()
{
    FileNameSpec spec;
    if (!SYS_SafeSaveFile(kJournalFileKind, &spec))
        return;
    JOURN_StartRecording(spec.FullName());
}

namespace {

void stopJournals(bool tellCompletion)
{
    State& s = state();
    const bool wasPlaying = gPlayEvents != 0;
    gPlayEvents = gRecordEvents = 0;
    gRecordQty = 0;
    if (s.recordFile) {
        std::fclose(s.recordFile);
        s.recordFile = nullptr;
    }
    closeAllFiles();
    // Shown once, here: closing the files is silent.
    if (wasPlaying && tellCompletion)
        alert(1, kCompleteText, kJournalTitle);
    enableMenuItem(kStartItem, 1);
    enableMenuItem(kPlayItem, 1);
    enableMenuItem(kStopItem, 0);
}

} // namespace

void JOURN_Stop() { stopJournals(true); }

void JOURN_Play()
{
    closeAllFiles();
    gDelayTime = 1;
    FileNameSpec spec;
    if (!SYS_OpenFile(&spec, 0))
        return;
    PlayOneFile(spec.name.c_str(), spec.path.c_str());
}

short PlayOneFile(const char* name, const char* folder)
{
    if (!name || !folder)
        return 0;
    State& s = state();
    if (thelist && thelist->Count() > 0) {
        if (alert(2, kDeleteDrawingText, kJournalTitle) != 1)
            return 0;
        clearDrawing();
    }
    if (globals && globals->curWindowId >= 0)
        SYS_SetWinName(globals->curWindowId, name);
    PrepForJournal();
    FlushEvents();
    gPlayEvents = 0;
    closeAllFiles();
    s.filePath = folder;
    const std::string path = std::string(folder) + name;
    if (!OpenPlayEventFile(path.c_str()))
        return 0;
    if (s.recordFile) {
        std::fclose(s.recordFile);
        s.recordFile = nullptr;
    }
    gPlayEvents = 1;
    gRecordEvents = 0;
    gRecordQty = 0;
    s.lastX = s.lastY = 0;
    return 1;
}

void JOURN_AddFrame(short) {}
short InitJournalPrefs(short) { return 1; }

void JOURN_InstallHooks()
{
    PlatformHooks& hooks = PLATFORM_Hooks();
    hooks.journalPlaying = [] { return gPlayEvents != 0; };
    hooks.journalRecording = [] { return gRecordEvents != 0; };
    hooks.journalNext = [](JournEventClass& record) { return JOURN_GetNextEvent(record) != 0; };
    hooks.journalFetchEnded = JOURN_FetchEnded;
    hooks.journalSave = [](const JournEventClass& record) {
        JournEventClass copy = record;
        JOURN_SaveOneEvent(copy);
    };
    PLATFORM_DrawHooks().journalNoDelay = [](bool on) { on ? JOURN_SetNoDelay() : JOURN_RestoreDelay(); };
}
