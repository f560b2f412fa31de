// The file filter base: defaults of every filter and the line-end rewrite.
#include "exchange/file_filter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "base/file_system.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "base/qoz_list.h"
#include "base/units.h"
#include "document/file_commands.h"
#include "document/file_types.h"
#include "document/open.h"
#include "document/save.h"
#include "document/undo.h"
#include "display/drawing_windows.h"
#include "entities/core/document_context.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_list_ops.h"
#include "entities/core/links.h"
#include "exchange/io_files_dialog.h"
#include "platform/platform_types.h"
#include "ui/file_dialog.h"

namespace {

// Gives every filter its default behaviour and rewrites the line ends of text files. The default
// import and export settle the file and the mode, then hand over to the document's reader or
// writer for the file type. The rewrite streams the file through a small state machine into a new
// file beside it. A separate import object notes the drawing's state when it is made and uses it
// in Finish to record or take back what was read, so it must be made before the reading starts.
// The units choice of an import is kept together with the document unit it was made in.
constexpr unsigned kUntitled = 605;
constexpr unsigned kInsertText = 770;
constexpr short kIgesType = 6;
constexpr short kWriteEverything = -1;

// The target needs max + 1 bytes. strncpy writes no terminator when the text has max or more
// characters, so the last byte is set by hand.
void copyCut(char* to, const char* from, int max)
{
    if (from == nullptr) from = "";
    std::strncpy(to, from, size_t(max));
    to[max] = '\0';
}

// The rewrite reads and writes in large blocks. A block without a carriage
// return (the usual LF file) is cut at its line feeds with memchr; any
// other is looked at byte by byte. The runs between line ends are copied
// whole, so a line of any length comes out in one piece.
class LineEndRewriter {
public:
    // The eol text is kept by pointer and must outlive the object. The descriptor stays the
    // caller's to close.
    LineEndRewriter(int out, const char* eol, bool dropEmpty, size_t capacity)
        : out(out), eol(eol), eolSize(std::strlen(eol)), dropEmpty(dropEmpty), capacity(capacity),
          buffer(new char[capacity])
    {
    }
    // Blocks may be cut anywhere, because inLine and pendingCR carry over to the next call. After
    // "a\r" the line has been ended; a next block "\nb" has its LF swallowed and goes on with b.
    bool feed(const char* p, size_t n)
    {
        const char* const end = p + n;
        // A CR at the end of the last block rules out the fast path, since this block may start
        // with the LF that belongs to it.
        if (!pendingCR && std::memchr(p, '\r', n) == nullptr) {
            while (p < end) {
                const char* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
                if (lf == nullptr) return putRun(p, size_t(end - p));
                // An empty run must not reach putRun, which would mark the line as begun and hide
                // from endLine that it is empty.
                if (lf > p && !putRun(p, size_t(lf - p))) return false;
                if (!endLine()) return false;
                p = lf + 1;
            }
            return true;
        }
        const char* run = p; // start of the run of plain characters
        for (const char* at = p; at < end; ++at) {
            const char c = *at;
            if (c != '\r' && c != '\n') continue;
            if (at > run && !putRun(run, size_t(at - run))) return false;
            run = at + 1;
            // The LF of a CR LF (also split between two blocks) ends nothing.
            if (c == '\n' && pendingCR) {
                pendingCR = false;
                continue;
            }
            // Each CR ends a line at once and only a directly following LF is swallowed, so
            // "\r\r\n" gives two line ends.
            pendingCR = c == '\r';
            if (!endLine()) return false;
        }
        return end <= run || putRun(run, size_t(end - run));
    }
    // A last line without a line end gets one.
    bool finish()
    {
        // Text that already ended with a line end has inLine false and gets no second one; an
        // empty file stays empty.
        if (inLine && !endLine()) return false;
        return flush();
    }

private:
    bool putRun(const char* p, size_t n)
    {
        inLine = true;
        pendingCR = false;
        return put(p, n);
    }
    bool endLine()
    {
        // A line is empty when no run was put since the last line end. It is tested before the
        // flag is cleared for the next line.
        const bool empty = !inLine;
        inLine = false;
        if (empty && dropEmpty) return true;
        return put(eol, eolSize);
    }
    bool put(const char* p, size_t n)
    {
        // The buffer is emptied first so that the order of the output holds. A run as large as the
        // buffer is then written directly; a smaller one now fits.
        if (used + n > capacity) {
            if (!flush()) return false;
            if (n >= capacity) return SYS_WriteAll(out, p, n);
        }
        std::memcpy(buffer.get() + used, p, n);
        used += n;
        return true;
    }
    bool flush()
    {
        const bool ok = SYS_WriteAll(out, buffer.get(), used);
        used = 0;
        return ok;
    }

    int out;
    const char* eol;
    size_t eolSize;
    bool dropEmpty;
    size_t capacity;
    bool inLine = false;
    bool pendingCR = false;
    std::unique_ptr<char[]> buffer;
    size_t used = 0;
};

}  // namespace

short EXCH_UnitsIndexOf(short unit)
{
    switch (unit) {
    case UNIT_Foot:
    case UNIT_FeetInches: return 1;
    case UNIT_Millimeter: return 2;
    case UNIT_Centimeter: return 3;
    case UNIT_Meter: return 4;
    default: return 0;
    }
}

std::string EXCH_ExportFileName(const FileNameSpec& file)
{
    const std::string& target = FILE_WriteTarget();
    return target.empty() ? file.name : FileNameSpec(target).name;
}

short EXCH_DocumentUnitsIndex() { return EXCH_UnitsIndexOf(PREFS_DocumentUnit()); }

namespace {

constexpr const char* kImportUnitsKey = "Units";
constexpr const char* kImportDocumentUnitsKey = "DocumentUnits";
// Lies outside the valid indexes 0 to 4, so a missing key fails the range or the unit test and the
// document's own unit is used.
constexpr unsigned short kNoUnits = 0xFFFF;

}  // namespace

short EXCH_ImportUnitsIndex(const IniFile& ini, const char* section)
{
    const short document = EXCH_DocumentUnitsIndex();
    const unsigned short chosen = ini.GetUINT16(section, kImportUnitsKey, kNoUnits);
    const unsigned short chosenIn = ini.GetUINT16(section, kImportDocumentUnitsKey, kNoUnits);
    // A choice of 2 made in a document of index 0 is used again for index 0; in a document of
    // index 3 the result is 3.
    if (chosen >= 5 || chosenIn != static_cast<unsigned short>(document)) return document;
    return static_cast<short>(chosen);
}

void EXCH_KeepImportUnitsIndex(IniFile& ini, const char* section, short index)
{
    // An index outside 0 to 4 is kept as 0. Both keys have to be written together, since the
    // reading side accepts the choice only beside its matching document unit.
    ini.PutUINT16(section, kImportUnitsKey, static_cast<unsigned short>(index >= 0 && index < 5 ? index : 0));
    ini.PutUINT16(section, kImportDocumentUnitsKey, static_cast<unsigned short>(EXCH_DocumentUnitsIndex()));
}

qozRect EXCH_OptionRect(int layout, short left, short top, short right, short bottom)
{
    // Top and bottom move by the same amount, so the height stays: with a nonzero layout, 40 to 60
    // becomes 290 to 310.
    const short shift = layout != 0 ? 250 : 0;
    return {left, short(top + shift), right, short(bottom + shift)};
}

bool EXCH_RewriteLineEnds(const std::string& path, const char* eol, bool dropEmpty)
{
    if (eol == nullptr) return false;
    // O_NONBLOCK keeps the open from waiting on a pipe without a writer; the fstat check then
    // turns away anything but a regular file.
    const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (in < 0) return false;
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return false;
    }
    // The new text goes into a private file beside the old one, which it
    // replaces only when complete; an existing file of any other name is
    // never touched.
    const bool ok = SYS_WriteBeside(path, "eol", st.st_mode & 07777, [&](int out, const std::string&) {
        // Blocks of 1 MiB; a small file needs no more than its own size. The
        // output buffer is as large as a block.
        const size_t blockSize = std::clamp<size_t>(size_t(st.st_size) + 1, 4096, size_t(1) << 20);
        // A file of 100 bytes gets a block of 4096, one of 10000 bytes a block of 10001, and one
        // of 5 MiB a block of 1 MiB.
        std::unique_ptr<char[]> block(new char[blockSize]);
        LineEndRewriter rewriter(out, eol, dropEmpty, blockSize);
        for (;;) {
            const ssize_t n = ::read(in, block.get(), blockSize);
            // A read interrupted by a signal is tried again. Short reads need no care, as the
            // rewriter carries its state between blocks.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            if (n == 0) break;
            if (!rewriter.feed(block.get(), size_t(n))) return false;
        }
        return rewriter.finish();
    });
    ::close(in);
    return ok;
}

bool EXCH_FileToImport(FileNameSpec* given, FileNameSpec& spec, short type)
{
    if (given != nullptr) {
        spec = *given;
        return true;
    }
    const FileCommandHooks& h = FILECMD_Hooks();
    // An installed hook takes the place of the system's open dialog. An empty name counts as
    // cancelled even when the dialog reported a choice.
    const bool chosen = h.openDialog != nullptr ? h.openDialog(&spec) : SYS_OpenFile(&spec, type) != 0;
    return chosen && !spec.name.empty();
}

qozFileFilterC::qozFileFilterC(qozIOFilesDlgC* owner, short fileType, const char* tagLine, const char* postFix,
                               short canImport, short canExport, short isAscii)
    : owner(owner), fileType(fileType), canImport(canImport), canExport(canExport), isAscii(isAscii),
      settingsSection(this->tagLine)
{
    // settingsSection already points at this array, so the text copied here, or later by
    // SetTagLine, is also the section name. The "this->" is needed because the parameters hide the
    // members.
    copyCut(this->tagLine, tagLine, kTagLineMax);
    copyCut(this->postFix, postFix, kPostFixMax);
}

void qozFileFilterC::SetTagLine(const char* text) { copyCut(tagLine, text, kTagLineMax); }

void qozFileFilterC::SetPostFix(const char* text) { copyCut(postFix, text, kPostFixMax); }

bool qozFileFilterC::ReaderExists() const { return FILE_TypeReader(fileType) != nullptr; }

bool qozFileFilterC::WriterExists() const { return FILE_TypeWriter(fileType) != nullptr; }

const char* qozFileFilterC::QueryTagLine(short import) const
{
    // The filter's own flag and the registered reader or writer must both agree. All four are
    // virtual, so a derived filter can answer for itself.
    const bool works = import != 0 ? QueryImport() != 0 && ReaderExists() : QueryExport() != 0 && WriterExists();
    return works ? tagLine : nullptr;
}

short qozFileFilterC::Activate(short import)
{
    activatedForImport = import;
    return 0;
}

std::string qozFileFilterC::iniPath() const
{
    if (owner == nullptr) return std::string();
    const char* path = owner->QueryIniFolderFile(nullptr, 0);
    return path != nullptr ? path : "";
}

short qozFileFilterC::Import(FileNameSpec* file)
{
    FileNameSpec spec;
    // The name offered in the dialog, from string 605 and the extension. A given file replaces the
    // whole spec, so it matters only without one.
    spec.name = ISTR_Text(kUntitled) + "." + postFix;
    if (!EXCH_FileToImport(file, spec, fileType)) return 0;
    return FILE_ReadExplicit(spec, fileType, optionFlag != 0 ? kInsertMode : kOpenMode);
}

short qozFileFilterC::Export(FileNameSpec& file)
{
    const short mode = optionFlag != 0 ? kWriteSelection : kWriteEverything;
    // The render decals and properties of the selected solids and surfaces
    // travel with them; those added here are taken out of the selection
    // again afterwards.
    qozList added(sizeof(EntData*), 4);
    SelectRenderLinkedEntitiesOfSelectedEntities(&added);
    // Paired with the call after the write, which must get the same mode and 0.
    FILE_SetSelection(mode, 1);
    FileNameSpec copy = file;
    const short result = FILE_WriteTheFile(copy, fileType, mode);
    FILE_SetSelection(mode, 0);
    for (long i = 0; i < added.Count(); ++i)
        if (EntData* e = LINK_ListEntity(&added, i)) e->m_flags.SetSelected(0);
    return result;
}

short qozFileFilterC::PostAscii(const char* path, const char* eol, short)
{
    if (path == nullptr) return 0;
    // The type is asked through the virtual getter, so an override also decides whether empty
    // lines are dropped.
    return EXCH_RewriteLineEnds(path, eol, GetFileType() == kIgesType) ? 1 : 0;
}

qozFilterImport::qozFilterImport(short insert, const std::string& fileName)
{
    // Without a list there is nothing to insert into, so a new drawing is opened even with the
    // insert flag. The list is therefore tested again below.
    if (insert == 0 || thelist == nullptr) WINDOW_AddDrawing(0);
    if (WINDOW_CurDrawWinClass(&window) == 0 || thelist == nullptr) {
        window = nullptr;
        return;
    }
    // The last entity before the import; whatever follows it afterwards came from the file. Null
    // means the list was empty.
    mark = thelist->Count() > 0 ? thelist->GetLastData() : nullptr;
    wasChanged = window->Changed;
    // Compared with the top command in Finish to tell whether the import left a command of its
    // own.
    before = undo != nullptr ? undo->TopUndoCmd() : nullptr;
    if (insert != 0 && undo != nullptr) {
        // For "bracket_left.fac" the name part is "bracket_le". The second cut holds the whole to
        // 17 characters when string 770 is longer than six.
        const std::string name = (ISTR_Text(kInsertText) + " " + fileName.substr(0, 10)).substr(0, 17);
        opened = undo->InitList(name.c_str(), 1) == 1;
    }
}

qozFilterImport::~qozFilterImport()
{
    // An import left half-way still closes its command.
    if (!finished && opened && undo != nullptr) undo->CloseList();
}

void qozFilterImport::Finish(bool readerRecorded, bool read)
{
    // Makes a second call harmless, as well as a call on an object that found no drawing.
    if (finished || window == nullptr) return;
    finished = true;
    if (opened && undo != nullptr) {
        // One command takes back exactly what the file added.
        if (!readerRecorded && thelist != nullptr) {
            // With A and B in the list before and C and D read, the walk starts at C. If the list
            // was empty it starts at the first entity; if the mark is no longer in the list,
            // nothing is recorded.
            EntListElement* el = mark != nullptr ? thelist->Find(mark) : nullptr;
            el = el != nullptr ? el->Next() : (mark == nullptr ? thelist->GetFirst() : nullptr);
            for (; el != nullptr; el = el->Next()) undo->RemoveEnt(el->Data(), 0);
        }
        // Closing must follow the recording above, which goes into the open command. An empty
        // command is dropped here, leaving the old one on top; the comparison with before then
        // keeps the undo from taking back the user's earlier work.
        undo->CloseList();
        // A refused file's command (what it made before the damage) is
        // taken back and forgotten.
        if (!read && undo->TopUndoCmd() != before) UNDO_UndoCmd(1);
    }
    // Comes after the recording and the undo, so that neither can leave the drawing marked as
    // changed by a refused file.
    if (!read) WINDOW_SetFileChanged(wasChanged);
    WINDOW_Update(window->WindowId, 2);
    WINDOW_DrawName(window->WindowId);
}
