// The handle through which the program reads and writes its settings files.
// All handles on one file share one parsed copy in a process-wide cache, so
// a file is parsed once per run. Values are typed at the interface, each
// with a fixed text form; numbers in the file may be expressions with units.
// A handle opened as writable marks the shared copy changed when it stores;
// the last handle to go writes a changed file back.
#pragma once

#include <list>
#include <memory>
#include <string>

#include "base/ini_profile.h"

class IniFile {
public:
    IniFile(std::string path, bool writable);
    IniFile(const char* path, bool writable);
    virtual ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const std::string& GetFileName() const;
    // Drops the shared copy of a file that no handle holds and that has no
    // unsaved changes, so that the next handle reads the file from disk
    // again (files that others edit while the program runs). False when
    // there is no such copy.
    static bool ForgetCopy(const std::string& path);

    // Whether the file read cleanly. A file with lines that break the
    // grammar holds every other line in memory but is not written back
    // (that would drop the bad lines); `line` gets the first bad line (from
    // 1) and `reason` the parser's message. A file refused whole (not a
    // regular file, over the size limit) is not read at all: `line` 0 and
    // `refused` set.
    bool ReadCleanly(int* line = nullptr, std::string* reason = nullptr, bool* refused = nullptr) const;
    // Takes the copy in memory as the file's content from now on, so that
    // writes reach the file again: for a caller that has set the damaged
    // file aside.
    void AcceptCopy();
    // Writes the copy now when it holds changes (true when there are none).
    // False with the system's error text when the write failed: the old
    // file is then left whole and the copy stays changed.
    bool Write(std::string* error = nullptr);

    // Copies at most length - 1 characters of the value (or of the default
    // when the section or entry is missing) and a zero byte; returns the
    // number of characters copied.
    int GetStr(const char* section, const char* entry, const char* defaultValue, char* buffer, int length,
               bool* usedDefault = nullptr) const;
    // Every Put answers false, storing nothing, when the section or entry name
    // holds a bracket, ';', '=' or a line end, or the value a line end: such
    // an entry cannot be written to a settings file and read back. The
    // refusal is logged; a caller storing names the user gave reports it.
    bool PutStr(const char* section, const char* entry, const char* value);
    bool GetBool(const char* section, const char* entry, bool defaultValue, bool* usedDefault = nullptr) const;
    bool PutBool(const char* section, const char* entry, bool value);

    int GetINT32(const char* section, const char* entry, int defaultValue, bool* gotValue = nullptr,
                 bool* usedDefault = nullptr) const;
    unsigned int GetUINT32(const char* section, const char* entry, int defaultValue, bool* gotValue = nullptr,
                           bool* usedDefault = nullptr) const;
    short GetINT16(const char* section, const char* entry, short defaultValue, bool* gotValue = nullptr,
                   bool* usedDefault = nullptr) const;
    unsigned short GetUINT16(const char* section, const char* entry, unsigned short defaultValue,
                             bool* gotValue = nullptr, bool* usedDefault = nullptr) const;
    bool PutINT32(const char* section, const char* entry, int value);
    bool PutUINT32(const char* section, const char* entry, unsigned int value);
    bool PutINT16(const char* section, const char* entry, short value);
    bool PutUINT16(const char* section, const char* entry, unsigned short value);

    double GetDFLOAT(const char* section, const char* entry, double defaultValue, bool* usedDefault = nullptr) const;
    float GetSFLOAT(const char* section, const char* entry, float defaultValue, bool* usedDefault = nullptr) const;
    bool PutDFLOAT(const char* section, const char* entry, double value);
    bool PutSFLOAT(const char* section, const char* entry, float value);

    // Compound values: true, with every output set, only when every part is
    // present and reads; otherwise false and the outputs stay unchanged.
    bool GetDFLOAT3(const char* section, const char* entry, double* x, double* y, double* z) const;
    bool PutDFLOAT3(const char* section, const char* entry, double x, double y, double z);
    bool GetPoint(const char* section, const char* entry, short* x, short* y) const;
    bool PutPoint(const char* section, const char* entry, short x, short y);
    bool GetRect(const char* section, const char* entry, short* left, short* top, short* right,
                 short* bottom) const;
    bool PutRect(const char* section, const char* entry, short left, short top, short right, short bottom);
    // Components from 0 to 1; the file may hold fractions or bytes.
    bool GetRGB(const char* section, const char* entry, float* red, float* green, float* blue) const;
    bool GetRGB(const char* section, const char* entry, unsigned char* red, unsigned char* green,
                unsigned char* blue) const;
    bool PutRGB(const char* section, const char* entry, unsigned char red, unsigned char green,
                unsigned char blue);
    bool GetVersion(const char* section, const char* entry, unsigned int* major, unsigned int* minor,
                    unsigned int* increment) const;
    bool PutVersion(const char* section, const char* entry, unsigned major, unsigned minor, unsigned increment);

    void GetSections(std::list<std::string>& names) const;
    bool LookupSection(const char* section) const;
    void GetSectionLVals(const char* section, std::list<std::string>& entries) const;
    // Changes the order in memory only; it reaches the disk with the next
    // write made for another reason.
    void SortSections(bool ascending);
    void PurgeSection(const char* section);
    void PurgeEntry(const char* section, const char* entry);
    // Removes every section; the entries before the first header stay.
    void PurgeFile();
    // Adds the sections and entries of the other file that this one lacks;
    // without `newSections`, only entries of the sections this one has.
    void MergeWith(const IniFile& other, bool newSections = true);

    // A component as a fraction: below 0 gives 0, above 255 gives 1 (both
    // logged as errors), above 1 counts as a byte, else it is a fraction.
    static float _Float2RGBFloat(float component);

    struct IniFileDesc;
    // The entries of the process, in the order they were made; destroying it
    // at the end of the process writes every file still marked changed.
    struct Cache {
        Cache();
        ~Cache();
        std::list<std::unique_ptr<IniFileDesc>> entries;
    };

private:
    void open(const std::string& path);
    const std::string* find(const char* section, const char* entry) const;
    bool store(const char* section, const char* entry, const std::string& value);
    void changed();

    static Cache& cache();

    IniFileDesc* m_desc = nullptr;
    bool m_writable = false;
};
