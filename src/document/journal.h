// Journals: every event the program fetches written as one text line while
// recording, and read back in its place while playing, with the keyword
// lines of demonstration journals (notes, tooltips, delays, nested journals,
// a document to load, a repaint). The platform's fetch functions reach this
// module through the journal hook slots that JOURN_InstallHooks fills.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/journal_events.h"

// Process-wide journal state (one set for the whole program).
extern short gPlayEvents;
extern short gRecordEvents;
// Events written or replayed.
extern long gRecordQty;
// Ticks waited before each replayed event (1 at start), and the value kept
// by NODELAY.
extern long gDelayTime;
extern long gSaveDelay;

short JOURN_Init();
void JOURN_Cleanup();
short JOURN_RecordEvents();
short JOURN_RecallEvents();
// Appends one event unless it repeats the last one but for its time; 1.
short JOURN_SaveOneEvent(JournEventClass& event);
// Fills the next event of the journal being played: 1 when one was read, 0
// when there is none (not playing, ended, aborted, or stopped at a bad line).
short JOURN_GetNextEvent(JournEventClass& event);
// An event fetch found no record: a journal whose records have all been
// read ends now (playback off, its file closed, "Journal Playback
// Complete!"). Reading its last record ends nothing by itself, so that the
// message comes after the last event was handled.
void JOURN_FetchEnded();
// While recording, write "NODELAY" or "RESTOREDELAY"; always 1.
short JOURN_SetNoDelay();
short JOURN_RestoreDelay();

// The commands of the animation menu (menu 202: 11 start, 12 stop, 13 play).
void JOURN_Start();
void JOURN_Stop();
void JOURN_Play();
// Starts recording into a file (the path chosen by JOURN_Start); false when
// the file cannot be created (recording stays off).
bool JOURN_StartRecording(const std::string& path);
// Starts playing a journal file of a folder ending in "/"; 1 when it plays.
short PlayOneFile(const char* name, const char* folder);
// Puts the interface into the fixed state that journals are recorded and
// played in; 1.
short PrepForJournal();
// Opens a journal for playback in the file slot in use (the path itself,
// else the path in the folder of the journal being played); 1 when open.
short OpenPlayEventFile(const char* path);
void CloseEventFile();
// Drains pending input, with playback switched off meanwhile.
void FlushEvents();
// Kept for callers: no frames are added; the preferences need nothing.
void JOURN_AddFrame(short);
short InitJournalPrefs(short);

// Installs the journal in the platform's hook slots (playing, recording,
// next record, save) and the marquee's no-delay slot.
void JOURN_InstallHooks();

// What the journal reaches outside its own module. Empty slots: messages go
// to SYS_AlertDialog, questions are answered by it, documents cannot be
// loaded (a LOADKX line then stops playback with a message).
struct JournalHooks {
    // type 1 a message, 2 a question (1 for OK).
    short (*alert)(short type, const char* text, const char* title) = nullptr;
    // Reads a native document into the current drawing (insert); false
    // when it could not be read.
    bool (*readDocument)(const char* path) = nullptr;
    // Whether background work (drawing views refining their hidden lines)
    // is still pending; asking lets it advance. The player hands over no
    // recorded event while it is, so that what a journal saves does not
    // depend on timing.
    bool (*backgroundPending)() = nullptr;
    // Stops the background work that is pending and leaves it to be done
    // later (drawing views keep their previews and stay due); true when
    // there was some. An Escape record the player hands over stops the
    // work instead of waiting for it: the journal of a user who did not wait.
    bool (*stopBackground)() = nullptr;
};
JournalHooks& JOURN_Hooks();

namespace journal {

// The files a LOADJOURN chain may hold open at once.
constexpr int kMaxFiles = 10;
// The longest line, line end included.
constexpr size_t kMaxLineLength = 511;
// The longest field of a keyword line (texts and file names).
constexpr size_t kMaxFieldLength = 255;

enum class Keyword {
    None,
    ClearFile,
    WindowNote,
    FontType,
    FontSize,
    Note,
    NoDelay,
    RestoreDelay,
    ToolTip,
    LoadJourn,
    LoadKx,
    Delay,
    DefaultStart,
    Repaint,
};

enum class LineKind { Event, Keyword, Skip, Bad };

// Why playback stopped at a line; each has its text in the strings file.
enum class Problem {
    None,
    LineTooLong,      // longer than kMaxLineLength, or holding a NUL byte
    EventNumbers,     // an event line without seven whole 32-bit numbers
    EventKind,        // an event kind that is neither a journal code nor a platform kind
    FieldCount,       // a keyword line with the wrong number of fields
    BadNumber,        // a number of a keyword line missing or out of range
    FieldTooLong,     // a field longer than kMaxFieldLength
    TooDeep,          // a LOADJOURN beyond kMaxFiles open files
    NoDocument,       // a LOADKX document that could not be read
};

// One line of a journal as read: an event, a keyword with its fields (the
// keyword itself first), a line to skip (free text), or a bad line and why.
struct Line {
    LineKind kind = LineKind::Skip;
    JournEventClass event;
    Keyword keyword = Keyword::None;
    std::vector<std::string> fields;
    Problem problem = Problem::None;
};

// Reads one line (without its line end) of at most kMaxLineLength bytes.
// 1 a line, 0 the end of the file, -1 a line too long or holding a NUL byte
// (the rest of the file is not trusted).
int readLine(std::FILE* file, std::string& line);
// Recognises a line. Keywords count only as the whole first field at the
// start of the line, so a text that holds a keyword never acts.
Line parseLine(std::string_view line);
// The text of an event line as written while recording.
std::string formatEvent(const JournEventClass& event);
// The message shown when a journal stops at a bad line.
std::string badLineMessage(const std::string& file, long lineNumber, Problem problem);

// Back to the state at program start (tests), closing any open file.
void reset();
// The folder of the journal being played, and the number of open files.
const std::string& playFolder();
int openFiles();

} // namespace journal
