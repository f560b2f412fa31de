// The legacy drawing reader: a legacy file read into the current document,
// from the import dialog's filter (with its options) or from File > Open
// (without one). Everything read goes first into one exchange list and
// reaches the document in one step at the end; millimetre drawings are
// scaled to inches and the layers the read left empty are removed.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/math/pt3d.h"

class EntData;
class GroupClass;
class SymbolClass;
class qozSRXFilterC;
struct FileNameSpec;
struct io_buf;
struct SarnixLayerRecord;

// What the records of one nesting level made: every entity, and those that
// belong directly to the level (a group's members are its direct entities;
// their own members come along in `all`).
struct SarnixMembers {
    std::vector<EntData*> all;
    std::vector<EntData*> direct;
};


// Statuses of SARNIX_IsS3DFile.
enum SarnixFileStatus : short {
    kSarnixFileYes = 0,
    kSarnixFileUnopened = 1,
    kSarnixFileShort = 2,
    kSarnixFileNotLegacy = 3,
    kSarnixFileTooNew = 4,
};
// The newest header version the reader takes; the same limit for the test
// of File > Open and for the opening of the file.
constexpr int32_t kSarnixNewestVersion = 6;
// The longest file name the reader takes.
constexpr size_t kSarnixMaxName = 100;

// 1 when the file is a legacy drawing the reader takes; *status (optional)
// tells why not.
short SARNIX_IsS3DFile(const char* path, short* status);
short SARNIX_IsS3DFile(const FileNameSpec& spec, short* status);
// File > Open's test: 1 a legacy drawing to read, -1 one too new (its
// alert shown), 0 none.
short SARNIX_OpenedKind(const FileNameSpec& spec);
// Reads the file into the current document; `filter` null for File > Open
// (which may choose the work layer). 1 when the file was read, 0 when its
// name was refused (with an alert) or it could not be opened or was refused
// (the opening reports that).
short SARNIX_Read(const FileNameSpec& spec, qozSRXFilterC* filter);

// The reader's state, made anew for every read; at most one at a time.
struct SarnixReadContext {
    struct Symbol {
        SymbolClass* definition = nullptr;
        std::string name;
        Pt3D origin;
        int32_t value = 0;
        int16_t flag = 1;
        bool filled = false;
    };

    SarnixReadContext();
    ~SarnixReadContext();
    SarnixReadContext(const SarnixReadContext&) = delete;
    SarnixReadContext& operator=(const SarnixReadContext&) = delete;

    // Options.
    short createLayers = 1;
    short keepEmptyLayers = 1;
    short displayAllLayers = 0;
    short autoHeal = 0;
    // Volumes healing was asked for whose faces made no valid closed solid:
    // a solid that is not valid and closed is kept out (its faces come as a
    // group), and the read says so at its end.
    int solidsKeptOut = 0;
    bool setWorkLayer = true;
    bool workLayerSet = false;

    long entityList = 0;
    // The layer of every entity of the current model, -1 for none.
    int32_t layerNumber = -1;
    short firstModel = 1;
    int32_t curModel = 0;
    int32_t viewsInModel = 0;
    // The file's layer index to the document's layer id.
    std::vector<uint16_t> layerTable;
    std::vector<Symbol> symbols;
    // Routing: the group receiving members, the group nesting, 1 while a
    // symbol-table record is read.
    GroupClass* theGroup = nullptr;
    int putInGroup = 0;
    int partOfSymbol = 0;
    // What the records at each nesting depth made, waiting for the record
    // that holds them; top-level entities go to the list (or, inside a
    // symbol record, to symbolMembers).
    std::vector<SarnixMembers> made;
    SarnixMembers* symbolMembers = nullptr;
    // Everything handed to the exchange list, in order, and the entities
    // that are members of a group (their group moves them).
    std::vector<EntData*> listed;
    // The copies the drawing views of the sheets hold, listed after every
    // drawing view.
    std::vector<EntData*> viewCopies;
    std::unordered_set<const EntData*> groupMembers;
    // "Symbol_%ld" numbers for instances that name no symbol.
    long instanceCounter = 0;
    // The line types the pattern file lacks, logged once per read.
    bool loggedMissingPattern = false;
    // Where each member of the record being read at a depth begins among
    // the direct entities its members made, with the member's flags and the
    // owner's class (volumes and the trimming regions of NURBS records).
    struct MemberMark {
        size_t at = 0;
        int flags = 0;
        unsigned short owner = 0;
    };
    std::vector<std::vector<MemberMark>> memberMarks;
    // The faces read so far of the volume being read at a depth: each
    // surface with the curves of its regions, in parameter space.
    struct VolumeFace {
        EntData* surface = nullptr;
        std::vector<EntData*> regions;
    };
    std::vector<std::vector<VolumeFace>> volumeFaces;
};
// The read now running, or null.
SarnixReadContext* SARNIX_ActiveRead();

// Makes the layers of the file's layer table and fills ctx.layerTable
// (reading); called by the layer-table section.
void SARNIX_MakeLayers(SarnixReadContext& ctx, const std::vector<SarnixLayerRecord>& records);

// Puts the reader's section handlers and record conversion in place (also
// done by every read).
void SARNIX_InstallReader();
