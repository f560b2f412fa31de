// Writing, reading and repairing the links of documents.
#include "entities/core/link_storage.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/app_folders.h"
#include "base/international_strings.h"
#include "base/math/matrix4.h"
#include "base/msglog.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_utils.h"
#include "entities/core/links.h"
#include "entities/core/read_checks.h"
#include "ui/dialog.h"

namespace {

constexpr const char* kSource = "entities/core/linkstore";
// Strings entries: reading links, resolving them, a partner missing, saving.
constexpr unsigned int kReadingLinks = 924;
constexpr unsigned int kResolvingLinks = 925;
constexpr unsigned int kPartnerMissing = 923;
constexpr unsigned int kSavingLinks = 927;
constexpr unsigned char kHistoryContainer = 53;
constexpr unsigned char kSplitResult = 205;

// The fewest bytes a record takes in each form: the nine values, each at
// least one character and a line end in the text forms.
long minRecordBytes(char kind)
{
    return (kind == 2 || kind == 11 || kind == 4 || kind == 16) ? 23 : 18;
}

std::string text(unsigned int entry)
{
    return SS != nullptr ? ISTR_Text(entry) : std::string();
}

// Passing messages of the read (level 1 for a partner that is missing).
void prompt(unsigned int entry, short level = 0)
{
    DLGC_PromptMessage(4, level, text(entry).c_str());
}

// At most a few hundred reports an operation, the first among them: each
// looks its text up and may draw the progress display, which for every one
// of a long document's entities would cost more than reading it.
constexpr long kMostReports = 256;

void progress(unsigned int entry, long total, long counter)
{
    if (ENT_Hooks().showStatus == nullptr) return;
    const long stride = std::max(1L, total / kMostReports);
    if (counter % stride != 0 && counter + 1 < total) return;
    ENT_Hooks().showStatus(text(entry).c_str(), total, counter);
}

// The reports of a walk that counts 0, 1, 2, ... up to `total`, as
// progress() would make them at every step, the stride taken once rather
// than divided out at every entity.
class ProgressSteps {
public:
    ProgressSteps(unsigned int entry, long total)
        : m_entry(entry), m_total(total), m_stride(std::max(1L, total / kMostReports))
    {
    }
    void Report(long counter)
    {
        if (counter != m_due && counter + 1 < m_total) return;
        if (counter == m_due) m_due += m_stride;
        progress(m_entry, m_total, counter);
    }
    // What Report of every counter up to `last` in turn would report.
    void ReportThrough(long last)
    {
        while (m_due <= last && m_due + 1 < m_total) Report(m_due);
        if (last + 1 >= m_total) Report(last);
    }

private:
    unsigned int m_entry;
    long m_total;
    long m_stride;
    long m_due = 0;
};

// The memory image of a transform: 16 doubles row by row, the 16-bit type,
// 2 padding bytes, scale, angle, X axis, Y axis and origin, in this host's
// byte order.
void putDouble(unsigned char* at, double v) { std::memcpy(at, &v, sizeof v); }
double getDouble(const unsigned char* at)
{
    double v;
    std::memcpy(&v, at, sizeof v);
    return v;
}
void putPoint(unsigned char* at, const Pt3D& p)
{
    putDouble(at, p.x);
    putDouble(at + 8, p.y);
    putDouble(at + 16, p.z);
}
Pt3D getPoint(const unsigned char* at)
{
    return Pt3D(getDouble(at), getDouble(at + 8), getDouble(at + 16));
}

constexpr int kTypeAt = 128;
constexpr int kScaleAt = 132;
constexpr int kAngleAt = 140;
constexpr int kXAxisAt = 148;
constexpr int kYAxisAt = 172;
constexpr int kOriginAt = 196;

void matrixToImage(const Matrix4& m, unsigned char* image)
{
    std::memset(image, 0, LINK_MatrixImageSize);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) putDouble(image + 8 * (4 * i + j), m.m[i][j]);
    const int16_t type = m.Type();
    std::memcpy(image + kTypeAt, &type, sizeof type);
    putDouble(image + kScaleAt, m.Scale());
    putDouble(image + kAngleAt, m.Angle());
    putPoint(image + kXAxisAt, m.XAxis());
    putPoint(image + kYAxisAt, m.YAxis());
    putPoint(image + kOriginAt, m.Origin());
}

Matrix4 imageToMatrix(const unsigned char* image)
{
    Matrix4 m;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m.m[i][j] = getDouble(image + 8 * (4 * i + j));
    int16_t type;
    std::memcpy(&type, image + kTypeAt, sizeof type);
    m.Type(type);
    m.Scale(getDouble(image + kScaleAt));
    m.Angle(getDouble(image + kAngleAt));
    m.XAxis(getPoint(image + kXAxisAt));
    m.YAxis(getPoint(image + kYAxisAt));
    m.Origin(getPoint(image + kOriginAt));
    return m;
}

void reverseBytes(unsigned char* at, int n) { std::reverse(at, at + n); }

// An image written in the other byte order shows bits 0x7f00 in its type.
void repairByteOrder(unsigned char* image)
{
    int16_t type;
    std::memcpy(&type, image + kTypeAt, sizeof type);
    if ((type & 0x7f00) == 0) return;
    for (int i = 0; i < 16; ++i) reverseBytes(image + 8 * i, 8);
    reverseBytes(image + kTypeAt, 2);
    for (int at = kScaleAt; at < LINK_MatrixImageSize; at += 8) reverseBytes(image + at, 8);
}

bool isMatrixLength(int16_t n)
{
    return n == LINK_MatrixImageSize || n == LINK_PaddedMatrixImageSize;
}

void freeChainRecords(SmartStruct* r)
{
    while (r != nullptr) {
        SmartStruct* next = r->next;
        LINK_FreeRecord(r);
        r = next;
    }
}

// Reads one record; false when it is damaged or cut short.
bool readRecord(FileStream file, char mode, short masterVersion, SmartStruct* rec, std::string* why)
{
    rec->kind = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    rec->direction = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    rec->linkClass = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    rec->order = FILEIO_read_short(file, mode);
    FILEIO_read_pointer(file, mode);
    rec->partnerId = static_cast<int32_t>(FILEIO_read_long(file, mode));
    const int16_t length = FILEIO_read_short(file, mode);
    FILEIO_read_pointer(file, mode);
    FILEIO_read_pointer(file, mode);
    if (ENT_ReadFellShort(file, mode)) {
        *why = "the section ends inside a record";
        return false;
    }
    if (rec->direction > LINK_DIR_TWOWAY || rec->linkClass > LINK_CLASS_HISTORY) {
        *why = "a record has direction " + std::to_string(rec->direction) + " and class " +
               std::to_string(rec->linkClass);
        return false;
    }
    if (length < 0) {
        *why = "a record has a data length of " + std::to_string(length);
        return false;
    }
    if (length == 0) return true;
    const bool asMatrix = masterVersion >= 1 && isMatrixLength(length);
    const long left = FILEIO_BytesLeft(file);
    if (!asMatrix && left >= 0 && left < length) {
        *why = "a data block of " + std::to_string(length) + " bytes is longer than the rest of the file";
        return false;
    }
    rec->data = new (std::nothrow) unsigned char[static_cast<size_t>(length)]();
    if (rec->data == nullptr) {
        *why = "no memory for a data block";
        return false;
    }
    rec->dataLength = length;
    if (asMatrix) {
        Matrix4 m;
        m.Read(file, mode);
        if (ENT_ReadFellShort(file, mode)) {
            *why = "the section ends inside a matrix";
            return false;
        }
        matrixToImage(m, rec->data);
        return true;
    }
    for (int16_t i = 0; i < length; ++i) rec->data[i] = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    if (ENT_ReadFellShort(file, mode)) {
        *why = "the section ends inside a data block";
        return false;
    }
    if (masterVersion == 0 && length == LINK_MatrixImageSize) repairByteOrder(rec->data);
    return true;
}

void writeRecord(FileStream file, char mode, short flavour, const SmartStruct* r)
{
    FILEIO_write_char(file, mode, static_cast<char>(r->kind));
    FILEIO_write_char(file, mode, static_cast<char>(r->direction));
    FILEIO_write_char(file, mode, static_cast<char>(r->linkClass));
    FILEIO_write_short(file, mode, r->order);
    FILEIO_write_pointer(file, mode, r->partner != nullptr ? 1u : 0u);
    FILEIO_write_long(file, mode, r->partnerId);
    const int16_t length = r->data != nullptr ? r->dataLength : 0;
    FILEIO_write_short(file, mode, length);
    FILEIO_write_pointer(file, mode, r->data != nullptr ? 1u : 0u);
    FILEIO_write_pointer(file, mode, r->next != nullptr ? 1u : 0u);
    if (length <= 0) return;
    if (flavour >= 2 && isMatrixLength(length)) {
        imageToMatrix(r->data).Write(file, mode);
        return;
    }
    for (int16_t i = 0; i < length; ++i) FILEIO_write_char(file, mode, static_cast<char>(r->data[i]));
}

std::vector<EntData*> entitiesAfter(EntData* after)
{
    std::vector<EntData*> out;
    if (thelist == nullptr) return out;
    out.reserve(static_cast<size_t>(thelist->Count()));
    for (EntListElement* el = thelist->SetCurrent(after); el != nullptr; el = el->Next())
        if (el->Data() != nullptr) out.push_back(el->Data());
    return out;
}

// Asks for the entity some steps on in a walk of `read`: a large document's
// entities outgrow the caches, and a walk would otherwise wait on memory at
// every one. The link chain and the flags lie in its first line; the file
// id, which only the read sets, in a later one.
void readAhead(const std::vector<EntData*>& read, size_t k, bool fileId = false)
{
    constexpr size_t kAhead = 16;
    if (k + kAhead >= read.size()) return;
    const EntData* e = read[k + kAhead];
    __builtin_prefetch(e);
    __builtin_prefetch(&e->m_flags.owningViewId);
    if (fileId) __builtin_prefetch(&e->m_fileId);
}

// A record of each direction needs one of its own in the partner's chain:
// a child record a parent record, a two-way record a two-way one. Counts
// must agree, or destroying one side would leave the other naming it.
unsigned char counterpart(unsigned char direction)
{
    if (direction == LINK_DIR_CHILD) return LINK_DIR_PARENT;
    if (direction == LINK_DIR_PARENT) return LINK_DIR_CHILD;
    return direction;
}

long countTo(const EntData* owner, unsigned char direction, const EntData* partner)
{
    long n = 0;
    for (const SmartStruct* r = owner->Links(); r != nullptr; r = r->next)
        n += (r->direction == direction && r->partner == partner) ? 1 : 0;
    return n;
}

bool hasParentRecord(const EntData* e)
{
    for (const SmartStruct* r = e->Links(); r != nullptr; r = r->next)
        if (r->direction == LINK_DIR_PARENT && r->partner != nullptr) return true;
    return false;
}

bool hasAssoc()
{
    return ENT_Hooks().hasAssoc == nullptr || ENT_Hooks().hasAssoc();
}

bool structuralKind(unsigned char kind)
{
    switch (kind) {
    case LINK_TEXT_CURVE:
    case LINK_SYMBOL:
    case LINK_INSTANCE:
    case LINK_GROUP:
    case LINK_RENDER_PROPS:
    case LINK_RENDER_DECAL:
    case LINK_HATCH:
        return true;
    default:
        return false;
    }
}

bool isPrimitive(EntData* solid)
{
    return ENT_Hooks().isPrimitiveSolid != nullptr && ENT_Hooks().isPrimitiveSolid(solid);
}

// Widens a bare 4 x 4 matrix of an instance's copy link to a full image.
void widenCopyMatrix(EntData* e)
{
    const bool instance = (e->m_flags.IsType(ENT_FREEFORM_SURFACE) && e->m_flags.subType == 22) ||
                          (e->m_flags.IsType(ENT_SOLID) && e->m_flags.subType == 220);
    if (!instance) return;
    EntData* source = LINK_FirstPartnerOfKind(e, LINK_DIR_PARENT, LINK_COPY);
    if (source == nullptr) return;
    SmartStruct* rec = LINK_GetLinkFromParent(source, e, LINK_COPY);
    constexpr int16_t kBare = 16 * 8;
    if (rec == nullptr || rec->data == nullptr || rec->dataLength < kBare || isMatrixLength(rec->dataLength)) return;
    auto* image = new (std::nothrow) unsigned char[LINK_MatrixImageSize];
    if (image == nullptr) return;
    Matrix4 m;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m.m[i][j] = getDouble(rec->data + 8 * (4 * i + j));
    matrixToImage(m, image);
    delete[] rec->data;
    rec->data = image;
    rec->dataLength = LINK_MatrixImageSize;
}

}  // namespace

Pt3D byteSwapPt3D(Pt3D p)
{
    unsigned char b[24];
    putPoint(b, p);
    for (int i = 0; i < 3; ++i) reverseBytes(b + 8 * i, 8);
    return getPoint(b);
}

void LINK_WriteLinks(unsigned char all, FileStream file, char mode, short flavour)
{
    if (thelist == nullptr) return;
    long n = 0;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) ++n;
    long i = n;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        progress(kSavingLinks, 2 * n, i++);
        if (e == nullptr || (!all && !e->m_flags.selected)) continue;
        for (const SmartStruct* r = e->Links(); r != nullptr; r = r->next) writeRecord(file, mode, flavour, r);
    }
}

namespace {

struct RepairCandidates;
void validateLinks(const RepairCandidates& read, EntData* after, double fileVersion);
void updateNoParents(const std::vector<EntData*>& entities, short useUndo);

struct RepairCandidates {
    std::vector<EntData*> linked;   // with links
    std::vector<EntData*> special;  // every candidate, the linked among them
    void Add(EntData* e)
    {
        if (!LINK_MayNeedRepair(*e)) return;
        if (e->Links() != nullptr) linked.push_back(e);
        special.push_back(e);
    }
};

// The link records of `read`, their counts taken from the work fields read
// with the entities, into one chain an entity; nothing of the entities
// changes. False on a damaged section, with the error logged and nothing
// kept.
bool readChains(FileStream file, char mode, short masterVersion, const std::vector<EntData*>& read,
                std::vector<SmartStruct*>& chains)
{
    chains.assign(read.size(), nullptr);
    std::string why;
    bool ok = true;
    ProgressSteps steps(kReadingLinks, 3 * static_cast<long>(read.size()));
    for (size_t k = 0; k < read.size() && ok; ++k) {
        readAhead(read, k);
        const long count = read[k]->m_flags.scratchMark;
        // Most entities have no links: nothing to fit, nothing to ask.
        const long left = count == 0 ? 0 : FILEIO_BytesLeft(file);
        if (count < 0 || (left >= 0 && count > left / minRecordBytes(mode))) {
            why = "entity " + std::to_string(read[k]->m_flags.id) + " claims " + std::to_string(count) +
                  " links, more than the rest of the file can hold";
            ok = false;
            break;
        }
        SmartStruct* tail = nullptr;
        for (long j = 0; j < count && ok; ++j) {
            auto* rec = new (std::nothrow) SmartStruct;
            if (rec == nullptr) {
                why = "no memory for a link record";
                ok = false;
                break;
            }
            if (!readRecord(file, mode, masterVersion, rec, &why)) {
                LINK_FreeRecord(rec);
                ok = false;
                break;
            }
            if (tail == nullptr) chains[k] = rec;
            else tail->next = rec;
            tail = rec;
        }
        steps.Report(static_cast<long>(k));
    }
    if (ok) return true;
    for (SmartStruct* c : chains) freeChainRecords(c);
    chains.clear();
    MSGLOG_AddErrorMsg(("LINK_ReadLinks -- damaged link section: " + why).c_str(), kSource, __LINE__);
    return false;
}

}  // namespace

bool LINK_MayNeedRepair(const EntData& e)
{
    const FlagData& f = e.m_flags;
    return e.Links() != nullptr || f.ownerKind != 0 || f.owningViewId != 0 || f.type == ENT_GROUP ||
           f.type == ENT_SOLID || f.type == ENT_FREEFORM_SURFACE || f.type == ENT_RENDER_PROPS;
}

void LINK_SectionRead::Clear()
{
    for (SmartStruct* c : chains) freeChainRecords(c);
    chains.clear();
    entities.clear();
    start = end = -1;
    anyRecords = false;
    plainOnly = false;
    largestId = INT32_MIN;
}

short LINK_CheckLinks(FileStream file, char mode, const std::vector<EntData*>& read, short masterVersion,
                      LINK_SectionRead* keep, bool announced)
{
    if (keep != nullptr) keep->Clear();
    if (mode == 4) return 1;
    EntInterfaceState& st = ENT_State();
    st.linkBatchState = 1;
    prompt(kReadingLinks);
    std::vector<SmartStruct*> chains;
    const long start = FILEIO_Tell(file);
    bool ok = true;
    if (announced) ok = readChains(file, mode, masterVersion, read, chains);
    else chains.assign(read.size(), nullptr);
    if (ok && keep != nullptr && start >= 0) {
        keep->entities = read;
        keep->chains = std::move(chains);
        keep->start = start;
        keep->end = FILEIO_Tell(file);
        keep->anyRecords = announced && std::any_of(keep->chains.begin(), keep->chains.end(),
                                                    [](const SmartStruct* c) { return c != nullptr; });
        if (keep->end < 0) keep->Clear();
    }
    for (SmartStruct* c : chains) freeChainRecords(c);
    st.linkBatchState = 0;
    return ok ? 1 : 0;
}

namespace {

// The entities after `after` and their records as `checked` holds them
// for the section at the stream's place, the stream moved past the section;
// false, and nothing taken, when they are another section's or another
// list's. A section without records gives no chains.
bool takeCheckedSection(FileStream file, char mode, EntData* after, LINK_SectionRead* checked,
                        std::vector<EntData*>& read, std::vector<SmartStruct*>& chains)
{
    if (checked == nullptr || checked->start < 0 || checked->chains.size() != checked->entities.size() ||
        thelist == nullptr || FILEIO_Tell(file) != checked->start)
        return false;
    // The list's entities after `after` are those of the check, in its
    // order: a walk of the elements alone, not of the entities.
    const std::vector<EntData*>& entities = checked->entities;
    size_t k = 0;
    for (EntListElement* el = thelist->SetCurrent(after); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        if (e == nullptr) continue;
        if (k == entities.size() || entities[k] != e) return false;
        ++k;
    }
    if (k != entities.size() || FILEIO_Seek(file, mode, checked->end) != 0) return false;
    read = std::move(checked->entities);
    if (checked->anyRecords) chains = std::move(checked->chains);
    else chains.clear();
    checked->chains.clear();
    checked->anyRecords = false;
    checked->Clear();
    return true;
}

}  // namespace

short LINK_ReadLinks(FileStream file, char mode, EntData* after, short masterVersion, double fileVersion,
                     LINK_SectionRead* checked)
{
    EntInterfaceState& st = ENT_State();
    st.linkBatchState = 1;
    prompt(kReadingLinks);

    // All records are read before any entity is changed, so a damaged
    // section leaves the document as it was. `chains` stays empty for a
    // checked section without records: every entity then gets none.
    std::vector<EntData*> read;
    std::vector<SmartStruct*> chains;
    const bool plainOnly = checked != nullptr && checked->plainOnly;
    const int32_t largestRead = checked != nullptr ? checked->largestId : INT32_MIN;
    const bool taken = mode != 4 && takeCheckedSection(file, mode, after, checked, read, chains);
    if (checked != nullptr) checked->Clear();
    if (!taken) {
        read = entitiesAfter(after);
        if (mode != 4 && !readChains(file, mode, masterVersion, read, chains)) {
            st.linkBatchState = 0;
            return 0;
        }
    }

    // One walk gives each entity its records, resolves their partners among
    // the entities read (ids name entities of the same file) and finds the
    // largest id; a long document is walked once rather than three times.
    prompt(kResolvingLinks);
    // Taken at the first record that names a partner: most entities have
    // none.
    std::unordered_map<int32_t, EntData*> byId;
    bool indexed = false;
    auto partner = [&](int32_t id) -> EntData* {
        if (!indexed) {
            byId.reserve(read.size());
            for (EntData* e : read) byId.emplace(e->m_flags.id, e);
            indexed = true;
        }
        auto found = byId.find(id);
        return found != byId.end() ? found->second : nullptr;
    };
    // An inserted file's ids move above the document's, after the partners
    // are found by the file's ids.
    const bool inserted = !read.empty() && thelist != nullptr && thelist->GetFirstData() != read.front();
    // A document of plain geometry without records: the read gave each
    // entity its file id and told the largest id, no entity gets a record
    // or a repair, and a long read is not walked again to learn it.
    if (taken && plainOnly && chains.empty() && !inserted) {
        const long count = static_cast<long>(read.size());
        if (count > 0) ProgressSteps(kResolvingLinks, 3 * count).ReportThrough(count - 1);
        ENTU_RaiseCurId(std::max<int32_t>(1, largestRead));
        if (mode != 2 && ENT_Hooks().showStatus != nullptr) ENT_Hooks().showStatus(nullptr, 0, 0);
        st.linkBatchState = 0;
        return 1;
    }
    int32_t largest = 1;
    bool reportedMissing = false;
    RepairCandidates candidates;
    const bool withChains = !chains.empty();
    ProgressSteps steps(kResolvingLinks, 3 * static_cast<long>(read.size()));
    for (size_t k = 0; k < read.size(); ++k) {
        readAhead(read, k, true);
        EntData* e = read[k];
        if (mode != 4) {
            // An entity without records that gets none is left as it is:
            // its line is then only read, not written back.
            SmartStruct* chain = withChains ? chains[k] : nullptr;
            if (e->Links() != nullptr || chain != nullptr) {
                freeChainRecords(e->Links());
                e->SetLinks(chain);
            }
        } else if (e->m_flags.scratchMark == 0 && e->Links() != nullptr) {
            freeChainRecords(e->Links());
            e->SetLinks(nullptr);
        }
        e->m_fileId = e->m_flags.id;
        SmartStruct* prev = nullptr;
        SmartStruct* r = e->Links();
        while (r != nullptr) {
            SmartStruct* next = r->next;
            EntData* found = r->partnerId != -1 ? partner(r->partnerId) : nullptr;
            if (found != nullptr) {
                r->partner = found;
                prev = r;
            } else {
                if (r->partnerId != -1 && !reportedMissing) {
                    prompt(kPartnerMissing, 1);
                    reportedMissing = true;
                }
                e->UnlinkLink(prev, r);
                LINK_FreeRecord(r);
            }
            r = next;
        }
        if (!inserted) largest = std::max<int32_t>(largest, e->m_flags.id);
        candidates.Add(e);
        if (mode != 4) steps.Report(static_cast<long>(k));
    }
    if (inserted) {
        // The ids move above the document's by its largest. A damaged
        // file's ids so large that the move would pass the largest id are
        // numbered afresh above the document's instead; a document whose
        // ids leave no room for the file's entities takes none of them.
        const int64_t shift = CurId;
        bool moves = true;
        for (EntData* e : read) moves = moves && int64_t(e->m_flags.id) + shift <= INT32_MAX;
        if (!moves && shift + int64_t(read.size()) > INT32_MAX) {
            st.linkBatchState = 0;
            return 0;
        }
        int64_t next = shift;
        for (EntData* e : read) {
            e->SetId(static_cast<int32_t>(moves ? e->m_flags.id + shift : ++next));
            largest = std::max<int32_t>(largest, e->m_flags.id);
        }
        // Every record left names a partner found among the entities read.
        for (EntData* e : read)
            for (SmartStruct* r = e->Links(); r != nullptr; r = r->next)
                if (r->partner != nullptr) r->partnerId = r->partner->m_flags.id;
    }
    ENTU_RaiseCurId(largest);

    if (mode == 4)
        for (EntData* e : read) widenCopyMatrix(e);
    if (mode != 2 && mode != 4 && ENT_Hooks().showStatus != nullptr) ENT_Hooks().showStatus(nullptr, 0, 0);
    st.linkBatchState = 0;
    // The list holds the same entities as when they were taken above.
    validateLinks(candidates, after, fileVersion);
    return 1;
}

// Repairs every one-sided link in passes that collect first and remove
// afterwards, until a pass finds none: each repair removes records, so the
// passes end. A pair is one-sided when the records of one direction between
// two entities outnumber their counterparts.
void LINK_ValidateLinks(EntData* after, double fileVersion)
{
    RepairCandidates candidates;
    for (EntData* e : entitiesAfter(after)) candidates.Add(e);
    validateLinks(candidates, after, fileVersion);
}

namespace {

// LINK_ValidateLinks with the candidates among the entities after `after`
// given (in their order).
void validateLinks(const RepairCandidates& candidates, EntData* after, double fileVersion)
{
    EntInterfaceState& st = ENT_State();
    st.linkBatchState = 1;
    const std::vector<EntData*>& linked = candidates.linked;
    const std::vector<EntData*>& read = candidates.special;
    for (;;) {
        std::vector<std::pair<EntData*, EntData*>> broken;
        for (size_t k = 0; k < linked.size(); ++k) {
            readAhead(linked, k);
            EntData* e = linked[k];
            for (const SmartStruct* r = e->Links(); r != nullptr; r = r->next) {
                EntData* p = r->partner;
                if (p == nullptr || p == e) continue;
                if (countTo(e, r->direction, p) != countTo(p, counterpart(r->direction), e))
                    broken.emplace_back(e, p);
            }
        }
        if (broken.empty()) break;
        for (auto& [e, other] : broken) {
            LINK_RemoveOneWayLink(other, e);
            LINK_RemoveOneWayLink(e, other);
        }
    }
    // The groups of the document, found in the walk that deletes the empty
    // ones: the repairs below walk them alone.
    // The whole document: those read when they follow no entity.
    std::vector<EntData*> others;
    if (after != nullptr) others = entitiesAfter(nullptr);
    const std::vector<EntData*>& all = after != nullptr ? others : read;
    std::vector<EntData*> groups;
    for (size_t k = 0; k < all.size(); ++k) {
        readAhead(all, k);
        EntData* e = all[k];
        const bool group = e->m_flags.IsType(ENT_GROUP);
        if (e->Links() == nullptr && (group || e->m_flags.ownerKind == 2)) e->SetDeleted(1);
        if (group) groups.push_back(e);
    }
    for (bool changed = true; changed;) {
        changed = false;
        for (EntData* g : groups) {
            SmartStruct* self = nullptr;
            for (SmartStruct* r = g->Links(); r != nullptr; r = r->next)
                if (r->kind == LINK_GROUP && r->direction == LINK_DIR_PARENT && r->partner == g) {
                    self = r;
                    break;
                }
            if (self != nullptr) {
                RemoveLinkFromObj(g, self);
                changed = true;
                continue;
            }
            for (SmartStruct* r = g->Links(); r != nullptr; r = r->next) {
                EntData* h = r->partner;
                if (r->kind != LINK_GROUP || r->direction != LINK_DIR_PARENT || h == nullptr ||
                    !h->m_flags.IsType(ENT_GROUP))
                    continue;
                if (LINK_GetLinkFromParent(g, h, LINK_GROUP) == nullptr) continue;
                bool mutual = false;
                for (const SmartStruct* q = h->Links(); q != nullptr; q = q->next)
                    if (q->kind == LINK_GROUP && q->direction == LINK_DIR_PARENT && q->partner == g) mutual = true;
                if (!mutual) continue;
                // Both memberships go: neither group can hold the other.
                while (SmartStruct* x = LINK_GetLinkFromParent(g, h, LINK_GROUP)) RemoveLinkFromObj(h, x);
                while (SmartStruct* x = LINK_GetLinkFromParent(h, g, LINK_GROUP)) RemoveLinkFromObj(g, x);
                h->SetOwnerKind(0);
                changed = true;
                break;
            }
        }
    }
    if (fileVersion <= 2.61)
        for (EntData* e : read) {
            if (!e->m_flags.IsType(ENT_SOLID)) continue;
            if (e->m_flags.subType == kHistoryContainer) {
                EntData* c = nullptr;
                if (LINK_GetCLink(e->Links(), LINK_ALL, 1, &c)) LINK_SetRegenDue(1, e);
            } else if (e->m_flags.subType == kSplitResult) {
                EntData* s = LINK_FirstPartnerOfKind(e, LINK_DIR_CHILD, LINK_SOLID_SPLIT);
                if (s == nullptr) continue;
                SmartStruct* mine = LINK_GetLinkFromObjects(e, s);
                SmartStruct* theirs = LINK_GetLinkFromObjects(s, e);
                if (mine != nullptr && mine->linkClass == LINK_CLASS_ORDINARY) mine->linkClass = LINK_CLASS_HISTORY;
                if (theirs != nullptr && theirs->linkClass == LINK_CLASS_ORDINARY)
                    theirs->linkClass = LINK_CLASS_HISTORY;
            }
        }
    updateNoParents(read, 0);
    for (EntData* e : read) {
        if (e->m_flags.IsType(ENT_RENDER_PROPS) && e->m_flags.regenDue) e->m_flags.SetRegenDue(0);
        if (e->Links() == nullptr && e->m_flags.owningViewId != 0) e->SetDeleted(1);
    }
    st.linkBatchState = 0;
}

}  // namespace

void LINK_UpdateNoParents(EntData* after, short useUndo) { updateNoParents(entitiesAfter(after), useUndo); }

namespace {

// LINK_UpdateNoParents with the entities after `after` given.
void updateNoParents(const std::vector<EntData*>& entities, short useUndo)
{
    const bool assoc = hasAssoc();
    for (EntData* e : entities) {
        const bool solid = e->m_flags.IsType(ENT_SOLID);
        const bool surface = e->m_flags.IsType(ENT_FREEFORM_SURFACE);
        if (solid && e->m_flags.subType == 16 && ENT_Hooks().hasKernelBody != nullptr &&
            !ENT_Hooks().hasKernelBody(e)) {
            e->SetDeleted(2);
            LINK_SetChildDeletePending(e, 0, 0);
        } else if (solid && e->m_flags.subType != 16 && e->m_flags.subType != 248 && !isPrimitive(e) &&
                   !hasParentRecord(e)) {
            if (useUndo) {
                e->Undo(5, 10);
                e->StandingChanged();
            }
            e->m_flags.SetSubType(16);
            e->m_flags.SetRegenDue(0);
        } else if (surface && e->m_flags.subType != 225 && e->m_flags.subType != 29 && !hasParentRecord(e)) {
            if (useUndo) {
                e->Undo(5, 10);
                e->StandingChanged();
            }
            e->m_flags.SetSubType(225);
            e->m_flags.SetRegenDue(0);
        }
        if (!assoc && (solid || surface) && e->Links() == nullptr && e->m_flags.ownerKind != 0)
            e->SetDeleted(2);
    }
}

}  // namespace

void LINK_RemoveFileLinks()
{
    if (hasAssoc() || thelist == nullptr) return;
    const std::vector<EntData*> all = entitiesAfter(nullptr);
    const EntHooks& h = ENT_Hooks();
    for (EntData* e : all)
        if (e->m_flags.IsType(ENT_SOLID) && e->m_flags.subType != kHistoryContainer && e->m_flags.ownerKind == 0 &&
            h.historyContainer != nullptr && h.copyRenderProps != nullptr)
            if (EntData* container = h.historyContainer(e)) h.copyRenderProps(container, e);
    auto makePlain = [&h](EntData* e) {
        if (e->m_flags.IsType(ENT_SOLID)) {
            if (!isPrimitive(e)) e->m_flags.SetSubType(16);
            if (h.clearSolidState != nullptr) h.clearSolidState(e);
        } else if (e->m_flags.IsType(ENT_FREEFORM_SURFACE)) {
            e->m_flags.SetSubType(225);
        }
    };
    for (EntData* e : all) {
        bool removed = true;
        while (removed) {
            removed = false;
            for (SmartStruct* r = e->Links(); r != nullptr; r = r->next) {
                EntData* p = r->partner;
                if (p == nullptr || structuralKind(r->kind)) continue;
                LINK_RemoveOneWayLink(e, p);
                LINK_RemoveOneWayLink(p, e);
                removed = true;
                break;
            }
            makePlain(e);
        }
    }
}

namespace {

const char* directionName(unsigned char direction, char* buffer, size_t size)
{
    switch (direction) {
    case LINK_DIR_NONE: return "none";
    case LINK_DIR_CHILD: return "Parent->Child";
    case LINK_DIR_PARENT: return "Child->Parent";
    default: std::snprintf(buffer, size, "%d UNKNOWN", direction); return buffer;
    }
}

void dumpEntity(std::FILE* out, EntData* e)
{
    char name[256] = {};
    char type[256] = {};
    const char* own = e->GetName(name, sizeof name);
    ENTU_TypeToStr(e->m_flags.type, e->m_flags.subType, type, sizeof type, 0);
    std::fprintf(out, "\n[%5d]   %sName: %s (%s,%d)\n", static_cast<int>(e->m_flags.id),
                 e->m_flags.deleted != 0 ? "DELETED\t" : "", own != nullptr ? own : "", type,
                 static_cast<int>(e->m_flags.subType));
    for (const SmartStruct* r = e->Links(); r != nullptr; r = r->next) {
        const char* history = "  ";
        if (r->linkClass == LINK_CLASS_HISTORY) history = r->direction == LINK_DIR_PARENT ? "-H" : "-h";
        const bool partnerDeleted = r->partner != nullptr && r->partner->m_flags.deleted != 0;
        char partnerName[256] = {};
        const char* partner = "NULL";
        if (r->partner != nullptr) {
            const char* got = r->partner->GetName(partnerName, sizeof partnerName);
            partner = got != nullptr ? got : "";
        }
        char direction[32];
        char kind[32];
        const char* kindName = LINK_KindName(r->kind);
        if (kindName == nullptr) {
            std::snprintf(kind, sizeof kind, "%d other", r->kind);
            kindName = kind;
        }
        std::fprintf(out, "[%5d]%s %sLink: %s => %s (%s)\n", static_cast<int>(r->partnerId), history,
                     partnerDeleted ? "DELETED " : "", directionName(r->direction, direction, sizeof direction),
                     partner, kindName);
    }
}

}  // namespace

// A diagnostic, written beside the other environment files. The suffix only
// tells dumps apart: one that names another folder is refused.
void LINK_DUMPMap(const char* suffix)
{
    const std::string tail = suffix != nullptr ? suffix : "";
    if (tail.find('/') != std::string::npos) {
        MSGLOG_AddErrorMsg("LINK_DUMPMap -- a suffix with a folder in it is refused", kSource, __LINE__);
        return;
    }
    const std::string path = FILE_BuildAppFile(2, "Link.Map") + tail;
    const std::string temporary = path + ".tmp";
    std::FILE* out = std::fopen(temporary.c_str(), "w");
    if (out == nullptr) return;
    if (thelist != nullptr) thelist->ForEachData([out](EntData* e) { dumpEntity(out, e); });
    std::fprintf(out, "%s %ld \n", "CURID: ", static_cast<long>(CurId));
    const bool written = std::fflush(out) == 0 && !std::ferror(out);
    if (std::fclose(out) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0)
        std::remove(temporary.c_str());
}

void LINK_MatrixToImage(const Matrix4& m, unsigned char* image)
{
    if (image != nullptr) matrixToImage(m, image);
}

Matrix4 LINK_ImageToMatrix(const unsigned char* image)
{
    return image != nullptr ? imageToMatrix(image) : Matrix4();
}
