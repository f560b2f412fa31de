// The file filter base: what every import and export format is reached
// through (its file type, tag line, extension and directions, the options
// protocol of the dialog that owns it), the default import and export
// through the document storage's type-driven reader and writer, and the
// line-end rewrite of written text files.
#pragma once

#include <string>

#include "base/file_name_spec.h"

class qozIOFilesDlgC;
class qozEvent;

class qozFileFilterC {
public:
    static constexpr int kTagLineMax = 32;
    static constexpr int kPostFixMax = 16;

    qozFileFilterC(qozIOFilesDlgC* owner, short fileType, const char* tagLine, const char* postFix, short canImport,
                   short canExport, short isAscii);
    virtual ~qozFileFilterC() = default;
    qozFileFilterC(const qozFileFilterC&) = delete;
    qozFileFilterC& operator=(const qozFileFilterC&) = delete;

    void SetFileType(short type) { fileType = type; }
    // Null gives an empty text; cut to 32 (16) characters. The settings
    // section is the tag line, so a new one moves the settings with it.
    void SetTagLine(const char* text);
    void SetPostFix(const char* text);

    virtual short GetFileType() const { return fileType; }
    // The tag line when the filter works in that direction (1 import, 0
    // export) in this build, else null: only then is it listed.
    virtual const char* QueryTagLine(short import) const;
    // Nonzero when the file was read; with no file the open dialog asks.
    virtual short Import(FileNameSpec* file);
    virtual short QueryImport() const { return canImport; }
    // Nonzero when the file was written.
    virtual short Export(FileNameSpec& file);
    virtual short QueryExport() const { return canExport; }
    virtual short IsAscii() const { return isAscii; }
    // Rewrites the written text file at `path` with the line end `eol`
    // (CR, LF and CR LF all count as line ends; a last line without one
    // gets one; lines of any length are carried whole; a file of type 6
    // loses its empty lines). The rewrite goes to a fresh temporary file in
    // the same folder that replaces the file only when complete: 1 then, 0
    // with the file untouched. The third argument has no effect.
    virtual short PostAscii(const char* path, const char* eol, short unused);
    // Shows the option controls for the direction; nonzero when there are
    // options. The base records the direction and has none.
    virtual short Activate(short import);
    virtual short Deactivate() { return 1; }
    virtual void DispatchEvent(unsigned, qozEvent&) {}
    virtual void SaveSettings() {}
    virtual void RestoreSettings() {}

    // Whether this build can read or write the filter's files: the base
    // asks the document storage's registry of the file type.
    virtual bool ReaderExists() const;
    virtual bool WriterExists() const;

    const char* TagLine() const { return tagLine; }
    const char* PostFix() const { return postFix; }
    const char* SettingsSection() const { return settingsSection; }
    qozIOFilesDlgC* Owner() const { return owner; }
    short ActivatedForImport() const { return activatedForImport; }

    // Set by the owning dialog just before Import or Export: on import,
    // insert into the current document; on export, the selection only.
    short optionFlag = 0;

protected:
    // The ini file of the owning dialog ("drDialogs.ini"), empty without one.
    std::string iniPath() const;

    qozIOFilesDlgC* owner;
    short fileType;
    char tagLine[kTagLineMax + 1] = {};
    char postFix[kPostFixMax + 1] = {};
    short canImport;
    short canExport;
    short activatedForImport = 0;
    short isAscii;
    const char* settingsSection;
};

class EntData;
class qozWindowClass;

// The file an import reads: the given one, else the one chosen in the open
// dialog for the type; false when the choice was cancelled.
bool EXCH_FileToImport(FileNameSpec* given, FileNameSpec& spec, short type);

// Where the import of a file through a filter goes: with the insert flag
// into the current drawing, inside one undoable command named string 770,
// a blank and the first 10 characters of the file's name (17 characters in
// all); without it into a new drawing window. Made only once the file is
// known to be readable, so that a refused file opens no window and leaves
// the undo history alone.
class qozFilterImport {
public:
    qozFilterImport(short insert, const std::string& fileName);
    ~qozFilterImport();
    qozFilterImport(const qozFilterImport&) = delete;
    qozFilterImport& operator=(const qozFilterImport&) = delete;

    // A drawing to read into.
    bool Ready() const { return window != nullptr; }
    qozWindowClass* Window() const { return window; }
    // Ends the import: with the insert flag every entity added since the
    // start is recorded as new (unless the reader recorded them itself in
    // the open command) and the command is closed, an empty one dropped;
    // then the window's document state and title are refreshed. An import
    // the reader refused (`read` false) takes back what it made (entities
    // read before the damage, layers) and leaves the drawing's changed
    // mark as it was.
    void Finish(bool readerRecorded, bool read = true);

private:
    qozWindowClass* window = nullptr;
    EntData* mark = nullptr;
    class UndoCmd* before = nullptr;
    short wasChanged = 0;
    bool opened = false;
    bool finished = false;
};
// The units index of the filters' units lists (0 inches, 1 feet, 2
// millimetres, 3 centimetres, 4 metres) for a unit code: feet and
// feet-and-inches 1, millimetres 2, centimetres 3, metres 4, any other 0.
short EXCH_UnitsIndexOf(short unit);
// The units index the open document's unit gives.
short EXCH_DocumentUnitsIndex();

// The units an import starts on (key "Units" of the filter's section): the
// choice kept there when it was made in a document of the open document's
// unit (key "DocumentUnits"), else the open document's own unit, so that a
// file written from a document comes back at its size.
class IniFile;
short EXCH_ImportUnitsIndex(const IniFile& ini, const char* section);
// Keeps the import's units choice with the unit of the open document.
void EXCH_KeepImportUnitsIndex(IniFile& ini, const char* section, short index);

// The place of an option control on a filter's page: the layout variant
// moves it down for a taller page.
struct qozRect;
qozRect EXCH_OptionRect(int layout, short left, short top, short right, short bottom);
// The right edge of the options column of the import, export and convert
// dialogs, in which every filter lays out its options (from x 148); a
// control ends `inset` pixels short of it.
inline constexpr short EXCH_OptionsRight = 392;
constexpr short EXCH_OptionRight(short inset) { return short(EXCH_OptionsRight - inset); }
// The dialogs' list of filters on the left of each page is this much wider
// than the room the filters' options leave it (for the longest name of a
// target application): the options column is moved right by it once every
// filter has laid out its options (EXCH_MoveOptionsColumn).
inline constexpr short EXCH_ListWidening = 48;

// Rewrites the text file at `path` as PostAscii does; `dropEmpty` drops
// empty lines. True when the file was replaced.
bool EXCH_RewriteLineEnds(const std::string& path, const char* eol, bool dropEmpty);

// The name a writer gives the file it writes at `file`: that of the file a
// write through a temporary file is for (FILE_WriteTarget), else the file's
// own.
std::string EXCH_ExportFileName(const FileNameSpec& file);
