// Dialog layout files: a dialog's sizes, positions and texts written out
// from the running dialog (the dump, for translators) and read back from an
// ini file in the "Dialogs/" folder each time the dialog runs (the apply).
// Both are walks over the dialog's controls; two name maps translate control
// kinds and standard ids to the names the files use and back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/qoz_list.h"
#include "ui/dialog.h"

// Pairs of an unsigned id and a constant name.
class IdStrMap : public qozList {
public:
    IdStrMap();
    // False when the id or the name is present already.
    bool AddMap(unsigned id, char const* name);
    // Searched from the last pair to the first; exact, case-sensitive names.
    bool Find(char const* name, unsigned* id) const;
    // Copies at most size - 1 characters of the name and a zero byte.
    bool Find(unsigned id, char* buffer, unsigned size) const;
};

// Control kinds 1 DIALOG to 16 SPIN.
class CCtrlTypeMap : public IdStrMap {
public:
    CCtrlTypeMap();
};

// The standard ids: DONTCARE, CANCEL ... HELP.
class CCtrlIdMap : public IdStrMap {
public:
    CCtrlIdMap();
};

// The file name part made of a dialog's section name: letters, digits,
// blanks, "-" and "_" are kept, every other byte becomes "_", so that no
// title (which a section name falls back on) can name a path outside the
// dialogs folder. Empty for an empty section name.
std::string DLGLAYOUT_FileTitle(char const* section);
// The full path of the dialog's layout file with the suffix ("" for the
// applied file, "_Dump" for the dump) in the "Dialogs/" folder; null
// without a dialog, for an empty name, a name over 255 characters or a path
// that does not fit the buffer.
char const* _BuildIniFile(qozDialog* dialog, char* path, unsigned size, char const* suffix);

// A point ("w,h": two parts) or rectangle ("l,t,r,b": four parts) of a layout
// file: each part an expression that may name the layout's parameters, read
// without defining anything. False (outputs unchanged) when the entry is
// missing, has another number of parts, or a part does not evaluate.
bool DLGLAYOUT_GetPoint(const IniFile& ini, char const* section, char const* entry, short* x, short* y);
bool DLGLAYOUT_GetRect(const IniFile& ini, char const* section, char const* entry, qozRect* rect);

// The evaluator's parameters, macros and constants of the given names as
// they were when the scope began; the destructor puts them back (removing
// names that did not exist), so that what a layout file defines lasts only
// for its walk.
class DLGLAYOUT_ParamScope {
public:
    DLGLAYOUT_ParamScope() = default;
    ~DLGLAYOUT_ParamScope();
    DLGLAYOUT_ParamScope(const DLGLAYOUT_ParamScope&) = delete;
    DLGLAYOUT_ParamScope& operator=(const DLGLAYOUT_ParamScope&) = delete;

    // Remembers a name before it is first changed (again: nothing).
    void Keep(char const* name);
    // Loads the layout's sections "DlgMacros" and "DlgParams" (pixel values,
    // no unit) into the evaluator, remembering each name first.
    void LoadLayoutDefinitions(const IniFile& ini);
    // Puts everything back now.
    void Restore();

private:
    struct Saved {
        std::string name;
        bool existed = false;
        double value = 0;
        std::string macro;
        bool hasMacro = false;
        bool constant = false;
        bool length = false;
    };
    std::vector<Saved> saved;
};

class qozProgressDlgC;

// The dump: shows its progress in a progress dialog made with the iterator
// and closed with it.
class _DumpIter : public qozIter {
public:
    _DumpIter();
    ~_DumpIter() override;
    bool Pre(long count, void* data) override;
    bool Item(void* item, void* data) override;
    bool Post(void* data) override;

    static char const* _MapCtrlIdToStr(unsigned id);
    static char const* _MapCtrlTypeToStr(short kind);

    long ProgressCount() const { return progressCount; }
    long ProgressTotal() const { return progressTotal; }
    const qozProgressDlgC* Progress() const { return progress.get(); }

private:
    unsigned counter = 0;
    long progressCount = 0;
    long progressTotal = 1;
    std::unique_ptr<CCtrlTypeMap> typeMap;
    std::unique_ptr<CCtrlIdMap> idMap;
    std::unique_ptr<IniFile> file;
    std::unique_ptr<qozProgressDlgC> progress;
};

class _ApplyIter : public qozIter {
public:
    _ApplyIter();
    ~_ApplyIter() override;
    bool Pre(long count, void* data) override;
    bool Item(void* item, void* data) override;
    bool Post(void* data) override;

    // A text beginning with a digit is a decimal id (0 when it does not fit
    // 32 bits); otherwise the name's standard id, 0 when absent.
    static unsigned _MapStrToCtrlId(char const* text);

private:
    unsigned counter = 0;
    std::string path;
    std::unique_ptr<CCtrlTypeMap> typeMap;
    std::unique_ptr<CCtrlIdMap> idMap;
    std::unique_ptr<IniFile> file;
    DLGLAYOUT_ParamScope params;
};

// Whether a control kind carries a text the layout files read and write:
// DIALOG, TEXT, RADIOBTN, CHECKBTN, PUSHBTN, GROUPBOX.
bool DLGLAYOUT_HasText(short kind);
