// Blocks of entities and the registry of entity kinds.
#include "entities/core/entity_stream.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "base/msglog.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_memory.h"
#include "entities/core/group.h"
#include "entities/core/link_storage.h"
#include "entities/core/read_checks.h"
#include "entities/core/record_threads.h"

namespace {

constexpr const char* kSource = "entities/core/entity_stream";

// Asks for the cache line holding the byte `offset` past `base`; the address
// is reckoned as a number, so that no pointer is formed from it.
void prefetchAt(const void* base, std::size_t offset)
{
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(base) + offset));
}

// The kinds the entity model's core defines itself.
EntData* makeGroup() { return new GroupClass(); }
const std::pair<EntType, EntFactory> kCoreKinds[] = {
    {ENT_GROUP, &makeGroup},
};

std::map<EntType, EntFactory>& registry()
{
    static std::map<EntType, EntFactory> kinds(std::begin(kCoreKinds), std::end(kCoreKinds));
    return kinds;
}

// The kinds whose records may be read aside (ENT_RegisterPlainKind).
std::set<EntType>& plainKinds()
{
    static std::set<EntType> kinds;
    return kinds;
}

// The registry's kinds of the codes 0 to 255 again, in a table that a read
// of many entities indexes instead of searching the map for each, with
// whether each may be read aside. Filled from the map at every change, so
// the two never disagree.
constexpr int kTabledKinds = 256;
EntFactory gTabled[kTabledKinds] = {};
bool gTabledPlain[kTabledKinds] = {};
bool gTabledFilled = false;

void fillTable()
{
    std::fill(std::begin(gTabled), std::end(gTabled), nullptr);
    std::fill(std::begin(gTabledPlain), std::end(gTabledPlain), false);
    for (const auto& [type, make] : registry())
        if (type >= 0 && type < kTabledKinds) {
            gTabled[type] = make;
            gTabledPlain[type] = plainKinds().count(type) != 0;
        }
    gTabledFilled = true;
}

// The type code that names an entity's kind in the file: a generic entity
// goes back under the code it came with.
short kindCode(EntData* entity)
{
    // Generic entities carry the generic type once read.
    if (entity->m_flags.type == ENT_GENERIC)
        if (auto* generic = dynamic_cast<GenericClass*>(entity)) return generic->HeldType();
    return static_cast<short>(entity->m_flags.type);
}

void logFailure(long index, long count)
{
    char text[96];
    std::snprintf(text, sizeof text, "Entity list: entity %ld of %ld is damaged or cut short", index + 1, count);
    MSGLOG_AddErrorMsg(text, kSource, -1);
}

}  // namespace

thread_local constinit ENT_AsideRead tEntAsideRead;

void ENT_ReadError(const char* text, const char* source, int line)
{
    if (ENT_AsideRead& aside = ENT_Aside(); aside.active) {
        aside.refused = true;
        return;
    }
    MSGLOG_AddErrorMsg(text, source, line);
}

bool ENT_ReadMayReachOut()
{
    if (ENT_AsideRead& aside = ENT_Aside(); aside.active) {
        aside.refused = true;
        return false;
    }
    return true;
}

void ENT_RegisterKind(EntType type, EntFactory make)
{
    if (make != nullptr) registry()[type] = make;
    else registry().erase(type);
    plainKinds().erase(type);
    fillTable();
}

void ENT_RegisterPlainKind(EntType type, EntFactory make)
{
    ENT_RegisterKind(type, make);
    if (make != nullptr) plainKinds().insert(type);
    fillTable();
}

EntData* ENT_MakeEntity(EntType type)
{
    if (type >= 0 && type < kTabledKinds) {
        if (!gTabledFilled) fillTable();
        if (EntFactory make = gTabled[type]) return make();
        return new GenericClass();
    }
    auto found = registry().find(type);
    if (found != registry().end()) return found->second();
    return new GenericClass();
}

bool ENT_WrittenAtLevel(const EntData* entity, short level)
{
    constexpr unsigned char kFrameKind = 104;
    if (entity == nullptr) return false;
    return !(entity->m_flags.type == ENT_DIMENSION && entity->m_flags.subType == kFrameKind && level >= 0 && level <= 3);
}

short ENTLIST_WriteEntities(FileStream file, char kind, const EntListClass& list, short level)
{
    if (file == nullptr) return 0;
    // Only dimensions may be left out: without any, every entity is written
    // and the list's counts by type give the number without a walk.
    long count = 0;
    if (list.CountOfType(ENT_DIMENSION) == 0) {
        for (int type = 0; type < 256; ++type) count += list.CountOfType(static_cast<unsigned char>(type));
    } else {
        list.ForEachData([&](EntData* entity) { count += ENT_WrittenAtLevel(entity, level) ? 1 : 0; });
    }
    FILEIO_write_long(file, kind, count);
    // A long block goes to the system in large pieces instead of the
    // stream's few kilobytes at a time (taken once the stream writes).
    constexpr long kWideFrom = 256;
    std::optional<FILEIO_WideBuffer> wide;
    if (count >= kWideFrom) wide.emplace(file);
    // Each entity's first three cache lines (the header's last fields,
    // transparency, build, the misc data and name pointers, lie in the
    // third) are asked for well ahead of its turn, and its defining points
    // (a line's two may straddle two lines where they lie behind the entity
    // in its block) half as far ahead, once its second line is in: a long
    // list is not written at the speed of memory's latency. Sixty-four
    // entities ahead (some 16 KiB of lines in flight): at sixteen, the look
    // at the points' count of the entity eight ahead still waited for its
    // lines.
    constexpr int kLinesAhead = 64;
    constexpr int kPointsAhead = kLinesAhead / 2;
    EntListElement* far = list.GetFirst();
    EntListElement* near = nullptr;
    for (int i = 0; i < kLinesAhead && far != nullptr; ++i) {
        if (i == kPointsAhead) near = far;
        far = far->Next();
    }
    for (EntListElement* e = list.GetFirst(); e != nullptr;) {
        if (far != nullptr) {
            if (const EntData* entity = far->Data())
                for (int line = 0; line < 3; ++line) prefetchAt(entity, 64 * line);
            far = far->Next();
        }
        if (near != nullptr) {
            // Only the points the entity has are asked for: none without
            // any, the one line of a single point.
            if (const EntData* entity = near->Data()) {
                const long held = std::min(entity->GetNumDefPts(), 2L);
                if (held > 0) {
                    prefetchAt(entity->ReadPts(), 0);
                    prefetchAt(entity->ReadPts(), static_cast<std::size_t>(held) * sizeof(Pt3D) - 1);
                }
            }
            near = near->Next();
        }
        EntListElement* next = e->Next();
        if (EntData* entity = e->Data(); entity != nullptr && ENT_WrittenAtLevel(entity, level)) {
            const short code = kindCode(entity);
            FILEIO_WriteFields(file, kind, [&](auto& out) { out.Short(code); });
            entity->WriteHeader(file, kind, level);
        }
        e = next;
    }
    return 1;
}

namespace {

// What reading one record gave.
enum class RecordOutcome { Kept, Skipped, OtherType, Failed };

// Reads the record of an entity whose type code was just read: the entity
// made for the code, filled from its header and class data.
RecordOutcome readRecord(FileStream file, char kind, short code, std::unique_ptr<EntData>& entity)
{
    entity.reset(ENT_MakeEntity(static_cast<EntType>(code)));
    if (entity == nullptr) return RecordOutcome::Failed;
    const EntType made = entity->m_flags.type;
    const short result = entity->ReadHeader(file, kind);
    if (result == ENT_IO_SKIPPED) return RecordOutcome::Skipped;
    if (result != ENT_IO_DONE || entity->m_flags.type == ENT_NONE || ENT_ReadFellShort(file, kind))
        return RecordOutcome::Failed;
    // The entity's flags record names its type again: an entity of one
    // class that claims another's type would be taken for that class by
    // every caller that goes by the type. (An entity of no known kind, whose
    // class takes any type, is kept whole.)
    if (made != ENT_NONE && entity->m_flags.type != made) return RecordOutcome::OtherType;
    // The id it has in this file, which an insert's renumbering keeps.
    entity->m_fileId = entity->m_flags.id;
    return RecordOutcome::Kept;
}

// Whether a record of the code may be read aside: a plain kind, or one
// nobody registered (a generic entity, which keeps its bytes).
bool readsAside(short code)
{
    if (code < 0 || code >= kTabledKinds) return false;
    return gTabled[code] == nullptr || gTabledPlain[code];
}

// What a kept record tells the read beside its entity.
struct KeptNote {
    EntListNote listed;  // what the list takes of it
    uint16_t layer = 0;
    bool links = false;  // it announces link records
    bool plane = false;  // a construction plane
    bool repair = false; // the repairs after the links may concern it
};

KeptNote noteOf(const EntData& entity)
{
    const FlagData& f = entity.m_flags;
    return KeptNote{EntListNote{f.id, EntListClass::StandingOf(&entity), f.type}, entity.LayerId(),
                    f.scratchMark != 0, f.type == ENT_CONSTRUCTION_PLANE, LINK_MayNeedRepair(entity)};
}

void noteKept(ENT_RecordsFound& seen, const KeptNote& note)
{
    seen.largestId = std::max<int32_t>(seen.largestId, note.listed.id);
    seen.anyLinks = seen.anyLinks || note.links;
    seen.anyPlanes = seen.anyPlanes || note.plane;
    seen.anyMayNeedRepair = seen.anyMayNeedRepair || note.repair;
    seen.layers.set(note.layer);
    if (!seen.notesComplete) return;
    try {
        seen.notes.push_back(note.listed);
    } catch (const std::bad_alloc&) {
        // The list then reads what it needs from the entities.
        seen.notesComplete = false;
        seen.notes = {};
    }
}

// The parallel read. A record carries no length: where it ends is known
// only by reading it. So each thread but the calling one takes a part of
// the block's bytes, looks there for the first place from which several
// records in a row read cleanly, and reads records from there until one
// starts past its part's end. Reading from a given offset always gives the
// same records, so a part's records are those the calling thread would
// read exactly when the records before the part end where its first one
// began; the calling thread reads the first part itself, takes each
// following part that meets it so, and reads on itself from wherever one
// does not. Records read aside change nothing outside their entities (see
// ENT_AsideRead): their ids, standings and points marks are taken here, in
// order, when they are kept, and a record that would log, reach beyond its
// entity or is of a kind not known to be plain is left to this thread.
// Entities are freed only on the calling thread, whose destructors may
// reach the selection and the kernel.

// A record read aside and kept for the calling thread, with what that
// thread needs of it beside the entity, so that taking a part reads no
// entity another thread wrote.
struct AsideRecord {
    std::unique_ptr<EntData> entity;
    long end = 0;
    KeptNote note;
    int16_t standings = 0;
    bool kept = false;  // else skipped by its reader, to be freed
};

// What the records of a part tell together, reckoned by its thread once
// the part is read: a part taken whole is then noted at once (as noteKept
// of each kept record in turn would note it) rather than record by record.
struct PartFound {
    bool ready = false;
    int32_t largestId = INT32_MIN;
    bool anyLinks = false;
    bool anyPlanes = false;
    bool anyMayNeedRepair = false;
    // The layers of the kept records, a run on one layer once.
    std::vector<uint16_t> layers;
    std::vector<EntListNote> notes;
    // The standing changes of all its records.
    long standings = 0;
};

void notePart(PartFound& part, const std::vector<AsideRecord>& records)
{
    part = PartFound{};
    part.notes.reserve(records.size());
    for (const AsideRecord& record : records) {
        part.standings += record.standings;
        if (!record.kept) continue;
        const KeptNote& note = record.note;
        part.largestId = std::max<int32_t>(part.largestId, note.listed.id);
        part.anyLinks = part.anyLinks || note.links;
        part.anyPlanes = part.anyPlanes || note.plane;
        part.anyMayNeedRepair = part.anyMayNeedRepair || note.repair;
        if (part.layers.empty() || part.layers.back() != note.layer) part.layers.push_back(note.layer);
        part.notes.push_back(note.listed);
    }
    part.ready = true;
}

void noteKeptPart(ENT_RecordsFound& seen, const PartFound& part)
{
    seen.largestId = std::max<int32_t>(seen.largestId, part.largestId);
    seen.anyLinks = seen.anyLinks || part.anyLinks;
    seen.anyPlanes = seen.anyPlanes || part.anyPlanes;
    seen.anyMayNeedRepair = seen.anyMayNeedRepair || part.anyMayNeedRepair;
    for (uint16_t layer : part.layers) seen.layers.set(layer);
    if (!seen.notesComplete) return;
    try {
        seen.notes.insert(seen.notes.end(), part.notes.begin(), part.notes.end());
    } catch (const std::bad_alloc&) {
        seen.notesComplete = false;
        seen.notes = {};
    }
}

enum PieceState : int { kPending, kRunning, kDone, kAbandoned };

// Apart in memory, each on lines of its own: the threads write theirs all
// the time. What is set before the threads start, and which the calling
// thread reads at every record it reads itself, lies on lines apart from
// what the part's thread writes at every record: sharing one, each of those
// writes would take the line from the calling thread and back.
struct alignas(128) Piece {
    long start = 0;
    long end = 0;
    // The points marks set apart for the part.
    uint64_t marksFrom = 0;
    alignas(128) std::atomic<int> state{kPending};
    // The view of the stream of the thread reading it.
    FileStream view = nullptr;
    // Where its first record starts (-1: none found) and its records, up
    // to the first one that starts past `end` (reachedEnd) or the first it
    // may not read.
    long first = -1;
    bool reachedEnd = false;
    std::vector<AsideRecord> records;
    // Entities read and given up (a false start, a refused record).
    std::vector<std::unique_ptr<EntData>> given;
    PartFound found;
};

// Records in a row that must read cleanly from a place before it is taken
// for a record's start, and how far past its part's start a thread looks.
constexpr int kProofRecords = 4;
constexpr long kFarthestLook = 64L << 10;
// The entities a part may give up (false starts, refused records).
constexpr size_t kGivenRoom = 4096;
// A block is read in parallel only from this many records on (the first
// ones, read first, tell how long a record is), while this many are left,
// and in parts of at least this many bytes.
constexpr long kProbeRecords = 256;
constexpr long kLeastRecords = 4096;
constexpr long kLeastPartBytes = 128L << 10;
constexpr long kPartsPerThread = 8;
// Reads that meet a kind not plain start the threads again after it, up to
// this many times a block.
constexpr int kMostRounds = 4;
// The points marks set apart for each part: far more than its records take
// (a few each), and few enough that the count of marks never comes near
// its end.
constexpr uint64_t kMarksPerPiece = uint64_t{1} << 32;

std::atomic<int> gReadThreads{0};
std::atomic<int> gLastParts{0};

class Round {
public:
    Round(FileStream file, char kind) : m_file(file), m_kind(kind) {}
    ~Round() { finish(); }
    Round(const Round&) = delete;
    Round& operator=(const Round&) = delete;

    // Lays parts over `bytes` bytes from `at` and starts the threads; false
    // when nothing could start (the read goes on alone).
    // `threads` threads, the calling one among them, read the parts, which
    // are several times as many, each taken by the first thread free (the
    // calling one reads those nobody took when it gets there), so that a
    // thread that starts late or runs slow holds up less than its share.
    bool start(long at, long bytes, int threads, long recordsAhead)
    {
        const long parts = std::max<long>(threads, std::min<long>(long{threads} * kPartsPerThread,
                                                                   bytes / kLeastPartBytes));
        m_pieces = std::vector<Piece>(static_cast<size_t>(parts));
        m_recordsPerPiece = static_cast<size_t>(recordsAhead / parts + recordsAhead / parts / 8 + 16);
        for (long k = 1; k < parts; ++k) {
            Piece& piece = m_pieces[static_cast<size_t>(k)];
            piece.start = at + bytes / parts * k;
            piece.end = k + 1 < parts ? at + bytes / parts * (k + 1) : at + bytes;
            piece.marksFrom = ENT_ReserveShapeMarks(kMarksPerPiece);
        }
        // A view of the stream for each thread, which it moves to each part.
        m_views.assign(static_cast<size_t>(threads), nullptr);
        for (int t = 1; t < threads; ++t) {
            m_views[static_cast<size_t>(t)] = FILEIO_OpenInMemoryView(m_file, m_pieces[1].start);
            if (m_views[static_cast<size_t>(t)] == nullptr) {
                closeViews();
                return false;
            }
        }
        m_next = 1;
        m_claimed.store(parts - 1, std::memory_order_relaxed);
        m_threads = threads;
        if (!entity_read::RunAside(threads, [this](int t) { serve(t); })) {
            closeViews();
            return false;
        }
        m_running = true;
        return true;
    }

    // At a record's start `at` on the calling thread: takes the parts that
    // begin here, as far as they carry the read. False when no part is left.
    bool take(long& index, long count, std::vector<std::unique_ptr<EntData>>& read, ENT_RecordsFound& seen)
    {
        long at = FILEIO_Tell(m_file);
        while (m_next < m_pieces.size() && at >= m_pieces[m_next].start && index < count) {
            Piece& piece = m_pieces[m_next++];
            // A part no thread has started yet is read here instead.
            int pending = kPending;
            if (piece.state.compare_exchange_strong(pending, kAbandoned)) continue;
            waitFor(piece);
            if (piece.first != at) continue;
            size_t taken = 0;
            // A part taken whole whose standing changes the lists could not
            // note one by one anyway: noted at once.
            if (piece.found.ready && !piece.records.empty() &&
                static_cast<long>(piece.records.size()) <= count - index &&
                ENT_StandingsChangedMany(static_cast<size_t>(piece.found.standings))) {
                noteKeptPart(seen, piece.found);
                for (AsideRecord& record : piece.records) {
                    if (record.kept) read.push_back(std::move(record.entity));
                    else record.entity.reset();
                }
                index += static_cast<long>(piece.records.size());
                taken = piece.records.size();
                at = piece.records.back().end;
            }
            for (AsideRecord& record : std::span(piece.records).subspan(taken)) {
                if (index >= count) break;
                ++index;
                ++taken;
                for (int i = 0; i < record.standings; ++i)
                    ENT_StandingChanged(record.kept ? record.entity.get() : nullptr);
                at = record.end;
                if (!record.kept) {
                    record.entity.reset();
                    continue;
                }
                noteKept(seen, record.note);
                read.push_back(std::move(record.entity));
            }
            ENTU_TakeIds(static_cast<long>(taken));
            FILEIO_Seek(m_file, m_kind, at);
            ++m_taken;
            if (!piece.reachedEnd || taken < piece.records.size()) break;
        }
        return m_next < m_pieces.size();
    }

    int Taken() const { return m_taken; }

    // Stops the threads, waits for every one and frees what they read and
    // was not taken.
    void finish()
    {
        if (m_running) {
            m_cancel.store(true, std::memory_order_relaxed);
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [&] { return m_returned == m_threads - 1; });
            m_running = false;
        }
        closeViews();
        m_pieces.clear();
    }

private:
    void waitFor(const Piece& piece)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return piece.state.load(std::memory_order_relaxed) == kDone; });
    }

    void closeViews()
    {
        for (FileStream& view : m_views)
            if (view != nullptr) {
                std::fclose(view);
                view = nullptr;
            }
        m_views.clear();
    }

    // Thread `t` reads the parts it takes first, one after another, until
    // none is left. The threads take them from the last on, while the
    // calling thread goes through them from the first (reading itself those
    // nobody took): they meet where the calling thread has read as much as
    // the threads beside it, whatever their pace.
    void serve(int t)
    {
        {
            // Blocks taken a run at a time: the threads would wait on each
            // other for every entity.
            ENT_BlockRun run;
            for (;;) {
                const long k = m_claimed.fetch_sub(1, std::memory_order_relaxed);
                if (k < 1 || cancelled()) break;
                Piece& piece = m_pieces[static_cast<size_t>(k)];
                // The calling thread has come this far: it reads the rest.
                int pending = kPending;
                if (!piece.state.compare_exchange_strong(pending, kRunning)) break;
                piece.view = m_views[static_cast<size_t>(t)];
                ENT_AsideRead& aside = ENT_Aside();
                aside = ENT_AsideRead{};
                aside.active = true;
                aside.lastMark = piece.marksFrom;
                aside.endMark = piece.marksFrom + kMarksPerPiece;
                try {
                    piece.records.reserve(m_recordsPerPiece);
                    piece.given.reserve(kGivenRoom);
                    readPiece(piece);
                } catch (const std::bad_alloc&) {
                    piece.first = -1;
                }
                try {
                    if (piece.first >= 0) notePart(piece.found, piece.records);
                } catch (const std::bad_alloc&) {
                    // Taken record by record.
                    piece.found = PartFound{};
                }
                aside = ENT_AsideRead{};
                piece.view = nullptr;
                std::lock_guard<std::mutex> lock(m_mutex);
                piece.state.store(kDone, std::memory_order_relaxed);
                m_changed.notify_all();
            }
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_returned;
        m_changed.notify_all();
    }

    // Whether a record seems to start at `at`: a code of a plain kind, a
    // header version, counts that cannot be negative and a flags record of
    // a known version naming the same type.
    bool looksLikeStart(FileStream view, long at) const
    {
        if (FILEIO_Seek(view, m_kind, at) != 0) return false;
        const short code = FILEIO_read_short(view, m_kind);
        if (code < 0 || code >= kTabledKinds || gTabled[code] == nullptr || !gTabledPlain[code]) return false;
        const short version = FILEIO_read_short(view, m_kind);
        if (version < 1 || version > 6) return false;
        const long points = FILEIO_read_long(view, m_kind);
        const long misc = FILEIO_read_long(view, m_kind);
        FILEIO_read_short(view, m_kind);
        const short flags = FILEIO_read_short(view, m_kind);
        const short type = static_cast<signed char>(FILEIO_read_char(view, m_kind));
        return points >= 0 && misc >= 0 && flags >= 1 && flags <= 5 && type == code && !ENT_StreamEnded(view);
    }

    // Reads the record at the view's position aside into the part; false,
    // with the record left for the calling thread, when it may not.
    bool readAside(Piece& piece)
    {
        FileStream view = piece.view;
        if (ENT_StreamEnded(view)) return false;
        const short code = FILEIO_read_short(view, m_kind);
        if (!readsAside(code)) return false;
        // The part's lists never grow here (a reallocation might fail, and
        // an entity must not be freed on this thread): full, the part ends.
        if (piece.records.size() == piece.records.capacity() || piece.given.size() == piece.given.capacity())
            return false;
        ENT_AsideRead& aside = ENT_Aside();
        aside.refused = false;
        aside.idsTaken = 0;
        aside.standingsNoted = 0;
        std::unique_ptr<EntData> entity;
        RecordOutcome outcome = RecordOutcome::Failed;
        try {
            outcome = readRecord(view, m_kind, code, entity);
        } catch (const std::bad_alloc&) {
            // Kept for the calling thread to free (there is room, see above).
            if (entity != nullptr) piece.given.push_back(std::move(entity));
            throw;
        }
        // Exactly one id, the entity's own, which its record then replaced.
        if (aside.refused || aside.idsTaken != 1 || outcome == RecordOutcome::Failed ||
            outcome == RecordOutcome::OtherType) {
            if (entity != nullptr) piece.given.push_back(std::move(entity));
            return false;
        }
        piece.records.push_back(AsideRecord{nullptr, FILEIO_Tell(view), noteOf(*entity),
                                            static_cast<int16_t>(aside.standingsNoted), outcome == RecordOutcome::Kept});
        if (outcome == RecordOutcome::Kept) EntListClass::HoldAhead(entity.get());
        piece.records.back().entity = std::move(entity);
        return true;
    }

    // Gives up the records read from a false start; false when the part
    // has no room to keep them for the calling thread (it ends, keeping
    // them where they are).
    bool giveUpRecords(Piece& piece)
    {
        if (piece.given.capacity() - piece.given.size() < piece.records.size()) return false;
        for (AsideRecord& record : piece.records) piece.given.push_back(std::move(record.entity));
        piece.records.clear();
        return true;
    }

    void readPiece(Piece& piece)
    {
        FileStream view = piece.view;
        const long farthest = std::min(piece.end, piece.start + kFarthestLook);
        for (long at = piece.start; at < farthest && !cancelled(); ++at) {
            if (!looksLikeStart(view, at)) continue;
            FILEIO_Seek(view, m_kind, at);
            int clean = 0;
            bool stopped = false;
            while (clean < kProofRecords && FILEIO_Tell(view) < piece.end) {
                if (!readAside(piece)) {
                    stopped = true;
                    break;
                }
                ++clean;
            }
            // Several records in a row, all up to the part's end, or some
            // up to a record of a kind known but not read aside.
            const bool proved =
                clean == kProofRecords || (clean > 0 && (!stopped || knownKindAt(view, piece)));
            if (!proved) {
                if (!giveUpRecords(piece)) return;
                continue;
            }
            piece.first = at;
            if (stopped) return;
            while (FILEIO_Tell(view) < piece.end && !cancelled())
                if (!readAside(piece)) return;
            piece.reachedEnd = FILEIO_Tell(view) >= piece.end;
            return;
        }
    }

    // Whether the record where the part's last one ended is of a registered
    // kind (the view is put back there).
    bool knownKindAt(FileStream view, const Piece& piece) const
    {
        const long at = piece.records.empty() ? -1 : piece.records.back().end;
        if (at < 0 || FILEIO_Seek(view, m_kind, at) != 0) return false;
        const short code = FILEIO_read_short(view, m_kind);
        FILEIO_Seek(view, m_kind, at);
        return code >= 0 && code < kTabledKinds && gTabled[code] != nullptr;
    }

    bool cancelled() const { return m_cancel.load(std::memory_order_relaxed); }

    FileStream m_file;
    char m_kind;
    std::vector<Piece> m_pieces;
    size_t m_recordsPerPiece = 0;
    int m_taken = 0;
    size_t m_next = 1;
    bool m_running = false;
    std::atomic<bool> m_cancel{false};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_returned = 0;
    // The threads beside the calling one and their views of the stream (by
    // number, from 1), and the last part not yet taken by any of them.
    int m_threads = 0;
    std::vector<FileStream> m_views;
    std::atomic<long> m_claimed{0};
};

// How many threads, the calling one among them, a parallel read of what is
// left takes from `at`, over how many bytes (at least a part's least each);
// 0 when the read stays on this thread.
int threadsFor(FileStream file, char kind, long blockStart, long index, long count, long& bytes)
{
    if (kind != 2 || index < kProbeRecords || count - index < kLeastRecords) return 0;
    const int threads = ENTLIST_ReadThreads();
    if (threads < 2) return 0;
    const long at = FILEIO_Tell(file);
    const long left = FILEIO_BytesLeft(file);
    if (at < 0 || left <= 0) return 0;
    // The records read so far tell how far the rest reach, a little over.
    const double perRecord = static_cast<double>(at - blockStart) / static_cast<double>(index);
    const double reach = perRecord * static_cast<double>(count - index) * 1.02 + 64.0;
    bytes = reach < static_cast<double>(left) ? static_cast<long>(reach) : left;
    const long parts = std::min<long>(threads, bytes / kLeastPartBytes);
    return parts >= 2 ? static_cast<int>(parts) : 0;
}

}  // namespace

int ENTLIST_LastReadParts() { return gLastParts.load(std::memory_order_relaxed); }

int ENTLIST_ReadThreads()
{
    const int setting = gReadThreads.load(std::memory_order_relaxed);
    // A setting of its own is taken as asked; without one the read takes
    // the cores that are idle.
    return setting > 0 ? std::min(entity_read::MostReadThreads(), setting) : entity_read::ReadThreads();
}

int ENTLIST_SetReadThreads(int threads)
{
    const int before = gReadThreads.exchange(std::max(0, threads), std::memory_order_relaxed);
    return before;
}

short ENTLIST_ReadEntityRecords(FileStream file, char kind, std::vector<std::unique_ptr<EntData>>& read,
                                ENT_RecordsFound* found)
{
    read.clear();
    ENT_RecordsFound seen;
    if (file == nullptr) return 0;
    const long count = FILEIO_read_long(file, kind);
    // Every entity takes at least its type code and header version.
    const long left = FILEIO_BytesLeft(file);
    const long leastBytes = 4;
    if (count < 0 || (left >= 0 && count > left / leastBytes) || ENT_ReadFellShort(file, kind)) {
        MSGLOG_AddErrorMsg("Entity list: damaged entity count", kSource, -1);
        return 0;
    }
    // A stream of unknown length (a pipe) cannot vouch for its count: room
    // grows with what actually arrives instead of being taken up front.
    const long kUnvouchedReserve = 4096;
    const auto room = static_cast<size_t>(left >= 0 ? count : std::min(count, kUnvouchedReserve));
    read.reserve(room);
    // The notes for the list only for a caller that takes them.
    seen.notesComplete = found != nullptr;
    try {
        if (seen.notesComplete) seen.notes.reserve(room);
    } catch (const std::bad_alloc&) {
        seen.notesComplete = false;
    }
    if (!gTabledFilled) fillTable();
    const long blockStart = FILEIO_Tell(file);
    std::optional<Round> round;
    int parts = 0;
    // A long block takes entity memory a run at a time, in either form:
    // a lock for every block of every entity costs more than the blocks'
    // bookkeeping, and while threads read beside this one it would be
    // fought over.
    std::optional<ENT_BlockRun> run;
    if (count >= kProbeRecords) run.emplace();
    int rounds = 0;
    // Where the threads are next thought of: after the first records, and
    // again that many after a round ends early.
    long nextTry = kProbeRecords;
    auto endRound = [&] {
        if (!round) return;
        parts += round->Taken();
        round.reset();
    };
    auto endRoundEarly = [&](long index) {
        endRound();
        nextTry = index + kProbeRecords;
    };
    auto fail = [&](long index) {
        endRound();
        gLastParts.store(parts, std::memory_order_relaxed);
        logFailure(index, count);
        read.clear();
        return short{0};
    };
    for (long i = 0; i < count;) {
        if (!round && i >= nextTry && rounds < kMostRounds && blockStart >= 0) {
            long bytes = 0;
            // Not again unless a round ends early: what is left only shrinks.
            nextTry = count;
            if (const int laid = threadsFor(file, kind, blockStart, i, count, bytes)) {
                ++rounds;
                if (!run) run.emplace();
                round.emplace(file, kind);
                if (!round->start(FILEIO_Tell(file), bytes, laid, count - i)) round.reset();
            }
        }
        if (round) {
            if (!round->take(i, count, read, seen)) endRound();
            if (i >= count) break;
        }
        if (ENT_StreamEnded(file)) return fail(i);
        const short code = FILEIO_read_short(file, kind);
        // A reader that may reach beyond its entity runs alone: the threads
        // end first, and what they read is given up.
        if (round && !readsAside(code)) endRoundEarly(i);
        std::unique_ptr<EntData> entity;
        const RecordOutcome outcome = readRecord(file, kind, code, entity);
        ++i;
        switch (outcome) {
        case RecordOutcome::Failed:
            return fail(i - 1);
        case RecordOutcome::Skipped:
            continue;
        case RecordOutcome::OtherType:
            MSGLOG_AddErrorMsg("Entity list: an entity whose record names another type is left out", kSource, -1);
            continue;
        case RecordOutcome::Kept:
            noteKept(seen, noteOf(*entity));
            EntListClass::HoldAhead(entity.get());
            read.push_back(std::move(entity));
            break;
        }
    }
    endRound();
    gLastParts.store(parts, std::memory_order_relaxed);
    if (found != nullptr) *found = std::move(seen);
    return 1;
}

short ENTLIST_AppendRead(EntListClass& list, std::vector<std::unique_ptr<EntData>>& read,
                         const ENT_RecordsFound* found)
{
    std::vector<EntData*> taken;
    try {
        taken.reserve(read.size());
    } catch (const std::bad_alloc&) {
        MSGLOG_AddErrorMsg("Entity list: no memory for the entities read", kSource, -1);
        read.clear();
        return 0;
    }
    // The counter only rises, so the largest id raises it as every id in
    // turn would, without a walk over entities a long read has left cold.
    if (found != nullptr) {
        if (!read.empty()) ENTU_RaiseCurId(found->largestId);
        for (std::unique_ptr<EntData>& entity : read) taken.push_back(entity.release());
    } else {
        for (std::unique_ptr<EntData>& entity : read) {
            ENTU_RaiseCurId(entity->m_flags.id);
            taken.push_back(entity.release());
        }
    }
    read.clear();
    // Each entity was counted as held as it was read.
    if (found != nullptr && found->notesComplete) list.Append(taken, found->notes, true);
    else list.Append(taken, true);
    return 1;
}

short ENTLIST_ReadEntities(FileStream file, char kind, EntListClass& list)
{
    std::vector<std::unique_ptr<EntData>> read;
    if (!ENTLIST_ReadEntityRecords(file, kind, read)) return 0;
    return ENTLIST_AppendRead(list, read);
}
