// The solid's record in the native document: its fields by record version
// (the version chosen from the export flavour), the facets, the per-face
// records, ids, clues, texts, material and, from version 11, the kernel
// body itself. Every count and length read is checked against what is left
// of the record before anything is allocated.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/assertion.h"
#include "base/msglog.h"
#include "base/prefs.h"
#include "document/export_flavour.h"
#include "entities/core/links.h"
#include "entities/core/read_checks.h"
#include "entities/solids/feature_history.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_regen.h"
#include "entities/surfaces/facet_data.h"
#include "kernel/kernel.h"

namespace {

const char* const kSource = "solid_record.cpp";
// The highest version the reader accepts and the one written for the newest flavours. A new field
// needs a new number here and a matching version test at the same place in both the writer and the
// reader.
constexpr short kNewestVersion = 17;
// A second bound beside the check against the bytes left, which lets any count through when the
// bytes left are not known.
constexpr long kMaxFaceRecords = 1000000;
constexpr unsigned char kSweepProfile = 3, kContainer = 53, kSplitResult = 205;
// Holes made before this modelling version went up to the next face on
// their far side.
constexpr double kHoleExtentVersion = 83.189999;

bool binary(char kind) { return fileio_IsBinaryKind(kind); }
// The least bytes a value takes: its width in binary, a digit and a line
// end in text.
long bytesOf(char kind, long width) { return binary(kind) ? width : 2; }

// Asked once per record by the writer, so that the counts at the front and the facets further on
// always agree.
bool facetsStored(const SolidClass& s)
{
    return !PREFS_CompactFile() && s.data.facets != nullptr && s.m_flags.ownerKind == 0 && s.m_flags.deleted == 0;
}

short FEATU_Level(short version) { return version >= 6 ? 1 : 0; }

}  // namespace

// Flavours share versions: 4 and 5 give 10, 6 to 8 give 11, and 9 upwards the newest. A negative
// flavour gives 11, so the fields of versions 12 to 17 are not in such a record.
short SOLID_RecordVersion(short flavour)
{
    if (flavour < 0) return 11;
    if (flavour == 0) return 3;
    if (flavour == 1) return 4;
    if (flavour == 2) return 6;
    if (flavour == 3) return 9;
    if (flavour <= 5) return 10;
    if (flavour <= 8) return 11;
    return kNewestVersion;
}

// ---------------------------------------------------------------------------
// Per-face records

short SolidMiscClass::WriteSolidMiscData(FileStream file, char kind, short version) const
{
    // The order here is the format. ReadSolidMiscData and RecordBytes must change together with
    // it, or everything after the first record is read from the wrong place.
    for (int i = 0; i < 3; ++i) FILEIO_write_double(file, kind, values[i]);
    FILEIO_write_long(file, kind, id);
    for (int32_t l : longs) FILEIO_write_long(file, kind, l);
    // Only the low byte of a flag is kept. The reader widens it with its sign, so -1 goes out as
    // 0xFF and comes back as -1.
    FILEIO_write_char(file, kind, static_cast<char>(flags[0] & 0xFF));
    FILEIO_write_char(file, kind, static_cast<char>(flags[1] & 0xFF));
    if (version >= 9) {
        FILEIO_write_double(file, kind, values[3]);
        FILEIO_write_double(file, kind, values[4]);
    }
    return 1;
}

short SolidMiscClass::ReadSolidMiscData(FileStream file, char kind, short version)
{
    for (int i = 0; i < 3; ++i) values[i] = FILEIO_read_double(file, kind);
    id = static_cast<int32_t>(FILEIO_read_long(file, kind));
    for (int32_t& l : longs) l = static_cast<int32_t>(FILEIO_read_long(file, kind));
    flags[0] = static_cast<signed char>(FILEIO_read_char(file, kind));
    flags[1] = static_cast<signed char>(FILEIO_read_char(file, kind));
    // Older records lack these two values, so they get a defined zero before the version is looked
    // at.
    values[3] = values[4] = 0;
    if (version >= 9) {
        values[3] = FILEIO_read_double(file, kind);
        values[4] = FILEIO_read_double(file, kind);
    }
    return 1;
}

// The least size of one record, used to judge a count before memory is reserved. In binary,
// version 9 takes 5*8 + 5*4 + 2 = 62 bytes and older ones 46; in text, the twelve values of
// version 9 take at least 24.
long SolidMiscClass::RecordBytes(char kind, short version)
{
    const long doubles = version >= 9 ? 5 : 3;
    return doubles * bytesOf(kind, 8) + 5 * bytesOf(kind, 4) + 2 * bytesOf(kind, 1);
}

// ---------------------------------------------------------------------------
// The storing rule and the parents of a flavour-0 save

short SolidClass::SaveACISData() const
{
    // 1 means the body is to be stored. It can be left out only in a compact save of a solid in
    // state 0 with no regeneration due, and never in flavour 0.
    if (!PREFS_CompactFile() || data.featureState != 0 || m_flags.regenDue != 0 || FILE_GetExportFlavor() == 0)
        return 1;
    // These sub-types keep their body in the record even in a compact save, so they are tested
    // before the rules that leave it out.
    const unsigned char t = SubType();
    if (t == 204 || t == 205 || t == 229 || t == 16) return 1;
    // A primitive can be built again from its own fields, so the body is left out.
    if (IsPrimitive()) return 0;
    EntData* parent = nullptr;
    auto* self = const_cast<SolidClass*>(this);
    // A solid with a parent that is not the last of its history goes without its body; the last
    // one keeps it.
    if (LINK_GetPLink(Links(), 255, 1, &parent) && parent != nullptr && SOLIDU_GetLastHistory(self, 0, 0, 0) != self)
        return 0;
    return 1;
}

// Brings the solid and, through recursion, its parents to the point where they have bodies.
// Returns 0 as soon as one parent cannot be regenerated, leaving the parents after it unvisited. A
// container counts as ready without a look at its parents.
short CheckParents(SolidClass* solid)
{
    if (solid == nullptr) return 0;
    if (solid->SubType() == kContainer) return 1;
    const bool hasBody = GEI_GetEntity(solid) != nullptr;
    // Read before the regeneration below and kept: the later test on split results asks whether
    // the solid was due when the call came, not whether it still is.
    const bool due = solid->m_flags.regenDue != 0;
    if (solid->SubType() != kSplitResult && (due || !hasBody)) solid->Regen();
    // Records without a partner count in the parents' numbering: the walk
    // goes over every place up to the solid's number of link records.
    const long records = LINK_CountLinks(solid);
    for (long n = 1; n <= records; ++n) {
        EntData* p = nullptr;
        if (!LINK_GetPLink(solid->Links(), 255, n, &p)) continue;
        SolidClass* parent = SOLID_Cast(p);
        if (parent == nullptr) continue;
        const bool parentDue = parent->m_flags.regenDue != 0;
        const bool parentBody = GEI_GetEntity(parent) != nullptr;
        // Asked again instead of using hasBody, because the regeneration above or that of an
        // earlier parent may have changed the answer.
        const bool selfBody = GEI_GetEntity(solid) != nullptr;
        // A parent that is a split result is judged by the body of the solid itself, any other
        // parent by its own body. The parents that pass either test need no work.
        if (parent->SubType() == kSplitResult && !due && !parentDue && selfBody) continue;
        if (parent->SubType() != kSplitResult && parentBody && !parentDue) continue;
        // The parent's own parents come first, since its regeneration builds on their bodies.
        if (!CheckParents(parent) || !parent->Regen()) return 0;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Writing

short SolidClass::WriteOther(FileStream file, char kind, short flavour)
{
    // Must come before the record is written: it may regenerate this solid, and with it the body
    // and facets that the record counts and stores.
    if (flavour == 0) CheckParents(this);
    return SOLID_WriteRecord(this, file, kind, SOLID_RecordVersion(flavour));
}

// Writes the layout of version `v`. Fields of later versions stand between older ones and not at
// the end, so the order of the version tests is itself part of the format and ReadOther repeats it
// step by step.
short SOLID_WriteRecord(SolidClass* solid, FileStream file, char kind, short v)
{
    if (file == nullptr || solid == nullptr) return ENT_IO_FAILED;
    SolidClass& self = *solid;
    SolidStruct& data = self.data;
    // The start of the record, needed at the end to set its size.
    const long position = FILEIO_GetDataPos(file, kind);

    long nv = 0, nf = 0, nn = 0;
    const bool facetsGo = facetsStored(self);
    // Facets that are not stored leave all three counts at 0, which tells the reader of the old
    // layouts that there is nothing to skip.
    if (facetsGo) data.facets->GetFacetPtr(&nv, &nf, &nn, nullptr, nullptr, nullptr);
    FILEIO_write_short(file, kind, v);
    FILEIO_write_long(file, kind, nv);
    FILEIO_write_long(file, kind, nn);
    FILEIO_write_long(file, kind, nf);
    // The second reference goes before the first, and the reader takes them in the same order.
    FILEIO_write_long(file, kind, data.secondRefId);
    FILEIO_write_long(file, kind, data.firstRefId);
    for (int i = 0; i < 4; ++i) FILEIO_write_short(file, kind, data.options[i]);
    data.xAxis.Write(file, kind);
    data.yAxis.Write(file, kind);
    if (v >= 12) {
        for (const Pt3D& p : data.points) p.Write(file, kind);
        FILEIO_write_short(file, kind, data.options[4]);
        FILEIO_write_short(file, kind, data.options[5]);
    }
    if (v >= 13) {
        FILEIO_write_long(file, kind, data.longs[2]);
        FILEIO_write_long(file, kind, data.longs[3]);
    }
    if (v >= 14) data.analysis.WriteSurfAnalData(file, kind);
    if (v >= 15) {
        // The count goes ahead of the pairs of face id and colour; the reader checks it against
        // the space left before it reads a pair.
        FILEIO_write_long(file, kind, static_cast<long>(data.faceColours.size()));
        for (const auto& [face, colour] : data.faceColours) {
            FILEIO_write_long(file, kind, face);
            RGB8_Write(colour, file, kind);
        }
    }
    if (v >= 16)
        for (int i = 7; i < 10; ++i) FILEIO_write_double(file, kind, data.values[i]);
    if (v >= 17) {
        // A double holds every 32-bit whole number exactly, so nothing is lost on the way there
        // and back.
        FILEIO_write_double(file, kind, static_cast<double>(data.longs[0]));
        FILEIO_write_double(file, kind, static_cast<double>(data.longs[1]));
    }
    // The first seven values are in all versions, but they stand after values 7 to 9, which
    // version 16 put in front of them.
    for (int i = 0; i < 7; ++i) FILEIO_write_double(file, kind, data.values[i]);
    FILEIO_write_char(file, kind, static_cast<char>(data.normalsReversed));
    FILEIO_write_char(file, kind, static_cast<char>(data.displayMethod));
    FILEIO_write_char(file, kind, static_cast<char>(data.facetDue));

    if (v <= 6) {
        if (facetsGo) SURFU_WriteFacetData(file, kind, solid);
    } else {
        // From version 7 on, this marker and not the counts says whether a facet list follows.
        FILEIO_write_pointer(file, kind, facetsGo ? 1 : 0);
        if (facetsGo) data.facets->Write(file, kind);
    }
    // Decided once, since it goes out twice: in the marker here and, from version 11, in the flag
    // ahead of the body. The storing rule is asked only if there is a body.
    const bool store = GEI_GetEntity(solid) != nullptr && self.SaveACISData() != 0;
    FILEIO_write_pointer(file, kind, store ? 1 : 0);
    if (v >= 3) {
        const long n = self.MiscCount();
        FILEIO_write_long(file, kind, n);
        for (long i = 0; i < n; ++i) (*data.misc)[static_cast<size_t>(i)].WriteSolidMiscData(file, kind, v);
        FILEIO_write_short(file, kind, data.isoU);
        FILEIO_write_short(file, kind, data.isoV);
    }
    if (v >= 4) {
        // Edge ids first, then face ids, each list behind its own count. The two look alike in the
        // file, so a swap on one side only would go unnoticed.
        const std::vector<long>* lists[] = {&data.edgeIds, &data.faceIds.Ids()};
        for (const std::vector<long>* ids : lists) {
            FILEIO_write_long(file, kind, static_cast<long>(ids->size()));
            for (long id : *ids) FILEIO_write_long(file, kind, id);
        }
    }
    if (v >= 5) FILEIO_write_char(file, kind, static_cast<char>(data.featureState));
    if (v >= 6) FEATU_WriteClues(solid, file, kind, FEATU_Level(v));
    if (v >= 8) {
        for (const std::unique_ptr<char[]>* text : {&data.text1, &data.text2}) {
            // The closing zero is counted: "abc" gives 4. A missing text gives 0 and an empty one
            // 1, so the two stay distinct.
            const long length = *text ? static_cast<long>(std::strlen(text->get()) + 1) : 0;
            FILEIO_write_long(file, kind, length);
            if (length > 0) FILEIO_write_string(file, kind, text->get(), length);
        }
    }
    if (v >= 10) {
        FILEIO_write_short(file, kind, static_cast<short>(data.materialId));
        FILEIO_write_double(file, kind, data.density);
    }
    if (v >= 11) {
        // The place of the flag, taken before it is written so that it can be written over. A
        // negative position means the file cannot be wound back.
        const long at = FILEIO_Tell(file);
        FILEIO_write_short(file, kind, store ? 1 : 0);
        if (store && !GEI_WriteEntity(solid, file, kind) && at >= 0) {
            // Nothing usable went out: the flag says so over the 1, and the
            // record ends there (the document writer refuses the save).
            FILEIO_Seek(file, 0, at);
            FILEIO_write_short(file, kind, 0);
        }
    }
    // Comes after the last field, because the size is measured from the remembered start to here.
    FILEIO_SetDataSize(file, kind, position);
    return ENT_IO_DONE;
}

// ---------------------------------------------------------------------------
// Reading

namespace {

// What the reader keeps of the record's frame: the bytes left to its end.
struct RecordFrame {
    ENT_SizedBlock block;
    long Left(FileStream file) const
    {
        // A reader already past the end of its block has nothing left (a
        // negative count here would let any count through).
        if (block.sized) return std::max(block.End() - FILEIO_Tell(file), 0L);
        // Without a sized block only the end of the file limits the record.
        return FILEIO_BytesLeft(file);
    }
    // Whether `count` items of at least `each` bytes fit in what is left.
    bool Fits(FileStream file, long count, long each) const
    {
        if (count < 0) return false;
        const long left = Left(file);
        // A negative rest means that the amount is not known, and the count passes. Dividing the
        // rest, instead of multiplying the count, keeps a huge count from overflowing: with 100
        // bytes left and 62 each, 1 fits and 2 do not.
        return left < 0 || count <= left / (each > 0 ? each : 1);
    }
};

short damaged(const char* what)
{
    MSGLOG_AddErrorMsg(what, kSource, __LINE__);
    return ENT_IO_FAILED;
}

// Appends to the list, so the caller empties it first. On a failure partway the ids read so far
// stay in it, and the caller gives up the whole record.
bool readIds(FileStream file, char kind, const RecordFrame& frame, std::vector<long>& ids)
{
    const long n = FILEIO_read_long(file, kind);
    // The short read is asked about first, since a count from a read that failed means nothing.
    // Only after both checks is memory reserved by that count.
    if (ENT_ReadFellShort(file, kind) || !frame.Fits(file, n, bytesOf(kind, 4))) return false;
    ids.reserve(ids.size() + static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) ids.push_back(FILEIO_read_long(file, kind));
    return !ENT_ReadFellShort(file, kind);
}

bool readText(FileStream file, char kind, const RecordFrame& frame, std::unique_ptr<char[]>& text)
{
    const long length = FILEIO_read_long(file, kind);
    if (ENT_ReadFellShort(file, kind) || !frame.Fits(file, length, 1)) return false;
    // The old text goes even if the new length is 0; a missing text then comes back as a null
    // pointer.
    text.reset();
    if (length == 0) return true;
    // One byte more than the stored length, so the text ends in a zero even if the bytes in the
    // file do not. "abc" is stored with length 4 and gets 5 bytes.
    text = std::make_unique<char[]>(static_cast<size_t>(length) + 1);
    FILEIO_read_string(file, kind, text.get(), length);
    text[static_cast<size_t>(length)] = 0;
    return !ENT_ReadFellShort(file, kind);
}

}  // namespace

// Reads the fields in the writer's order straight into the solid, so after a failure it may be
// partly filled. ENT_IO_FAILED means that the record cannot be used, ENT_IO_SKIPPED that it was
// passed over. Fields the record's version lacks mostly keep the values the solid had.
short SolidClass::ReadOther(FileStream file, char kind)
{
    if (kind == 4) return ENT_IO_SKIPPED;
    if (file == nullptr) return ENT_IO_FAILED;
    RecordFrame frame;
    if (!ENT_BeginSizedBlock(file, kind, frame.block)) return damaged("Solid: damaged record size");
    const short v = FILEIO_read_short(file, kind);
    if (ENT_ReadFellShort(file, kind)) return damaged("Solid: record cut short");
    // An unknown version says nothing about the layout, so no further field is read. If the end of
    // the block can be reached, the rest of the document can still be read.
    if (v <= 0 || v > kNewestVersion) {
        MSGLOG_AddErrorMsg("Unsupported solid version!", kSource, __LINE__);
        return frame.block.SkipToEnd(file) ? ENT_IO_SKIPPED : ENT_IO_FAILED;
    }
    // Written in the order nv, nn, nf. The counts serve only to step over the inline facets of
    // versions up to 6.
    const long nv = FILEIO_read_long(file, kind);
    const long nn = FILEIO_read_long(file, kind);
    const long nf = FILEIO_read_long(file, kind);
    data.secondRefId = static_cast<int32_t>(FILEIO_read_long(file, kind));
    data.firstRefId = static_cast<int32_t>(FILEIO_read_long(file, kind));
    for (int i = 0; i < 4; ++i) data.options[i] = FILEIO_read_short(file, kind);
    data.xAxis.Read(file, kind);
    data.yAxis.Read(file, kind);
    if (v >= 12) {
        for (Pt3D& p : data.points) p.Read(file, kind);
        data.options[4] = FILEIO_read_short(file, kind);
        data.options[5] = FILEIO_read_short(file, kind);
    }
    if (v >= 13) {
        data.longs[2] = static_cast<int32_t>(FILEIO_read_long(file, kind));
        data.longs[3] = static_cast<int32_t>(FILEIO_read_long(file, kind));
    }
    if (v >= 14) data.analysis.ReadSurfAnalData(file, kind);
    if (v >= 15) {
        const long n = FILEIO_read_long(file, kind);
        // In binary a pair takes at least 4 + 3 = 7 bytes, in text 8.
        if (ENT_ReadFellShort(file, kind) || !frame.Fits(file, n, bytesOf(kind, 4) + 3 * bytesOf(kind, 1)))
            return damaged("Solid: damaged face colour count");
        data.faceColours.clear();
        for (long i = 0; i < n; ++i) {
            const auto face = static_cast<int32_t>(FILEIO_read_long(file, kind));
            RGB8 colour;
            RGB8_Read(colour, file, kind);
            // If a face id comes twice in the record, the later colour stays.
            data.faceColours[face] = colour;
        }
    }
    if (v >= 16)
        for (int i = 7; i < 10; ++i) data.values[i] = FILEIO_read_double(file, kind);
    if (v >= 17) {
        // Two whole numbers kept as doubles: one that no 32-bit number holds
        // (or not a number at all) marks the record damaged.
        for (int i = 0; i < 2; ++i) {
            const double x = FILEIO_read_double(file, kind);
            // Written as "not inside the range" because a value that is not a number fails both
            // comparisons and so lands here too. The conversion below is defined only for values
            // within the range.
            if (!(x >= INT32_MIN && x <= INT32_MAX)) return damaged("Solid: record holds a number out of range");
            data.longs[i] = static_cast<int32_t>(x);
        }
    }
    for (int i = 0; i < 7; ++i) data.values[i] = FILEIO_read_double(file, kind);
    data.normalsReversed = static_cast<unsigned char>(FILEIO_read_char(file, kind));
    data.displayMethod = static_cast<unsigned char>(FILEIO_read_char(file, kind));
    // Kept aside for now: whether it applies is known only once the facets have been read.
    const auto facetDue = static_cast<unsigned char>(FILEIO_read_char(file, kind));
    if (ENT_ReadFellShort(file, kind)) return damaged("Solid: record cut short");

    // The option must be 1, 2 or 3 for this sub-type. A 0 is quietly made 1; any other value is
    // reported first and then made 1.
    if (SubType() == kSweepProfile && (data.options[1] < 1 || data.options[1] > 3)) {
        if (data.options[1] != 0) QOZ_AssertionFailed(__FILE__, __LINE__, "data.S2 == 0");
        data.options[1] = 1;
    }
    // A solid that is read over again must not keep facets of its former shape.
    FreeFacets();
    if (v <= 6) {
        // Inline facets are passed over: the body makes them again.
        const long end = frame.block.sized ? frame.block.End() : -1;
        if ((nv != 0 || nn != 0 || nf != 0) && !SURFU_SkipFacetData(file, kind, nv, nn, nf, end))
            return damaged("Solid: facet counts beyond the record");
    } else if (FILEIO_read_pointer(file, kind) != 0) {
        // Read into a list of its own and handed over only when complete, so a damaged list never
        // reaches the solid.
        auto list = std::make_unique<FaceListClass>();
        if (!list->Read(file, kind)) return damaged("Solid: damaged facet list");
        data.facets = std::move(list);
    }
    // Without facets they are due whatever the record says; the stored value counts only if facets
    // came with it.
    data.facetDue = data.facets != nullptr && data.facets->NumFaces() > 0 ? facetDue : 1;
    FILEIO_read_pointer(file, kind);  // the body marker: the body follows in the record or the document
    const unsigned char sub = SubType();
    if (sub >= 212 && sub <= 214 && m_creationBuild < kHoleExtentVersion) {
        // Gives older holes the option value that keeps their extent. The build number is raised
        // with it, so the change is not made again when the solid is saved and read once more.
        data.options[2] = 2;
        m_creationBuild = ModelingVersion;
    }
    if (v >= 3) {
        const long n = FILEIO_read_long(file, kind);
        if (ENT_ReadFellShort(file, kind) || n < 0 || n > kMaxFaceRecords ||
            !frame.Fits(file, n, SolidMiscClass::RecordBytes(kind, v)))
            return damaged("Solid: damaged per-face record count");
        // No records is kept as a null pointer and not as an empty list.
        data.misc.reset();
        if (n != 0) {
            data.misc = std::make_unique<std::vector<SolidMiscClass>>();
            data.misc->reserve(static_cast<size_t>(n));
            for (long i = 0; i < n; ++i) {
                SolidMiscClass r;
                r.ReadSolidMiscData(file, kind, v);
                data.misc->push_back(r);
            }
        }
        data.isoU = FILEIO_read_short(file, kind);
        data.isoV = FILEIO_read_short(file, kind);
        if (ENT_ReadFellShort(file, kind)) return damaged("Solid: record cut short");
    }
    if (v >= 4) {
        data.edgeIds.clear();
        data.faceIds.clear();
        // Read into a plain list first, because data.faceIds has a type of its own and takes the
        // ids as a whole.
        std::vector<long> faces;
        if (!readIds(file, kind, frame, data.edgeIds) || !readIds(file, kind, frame, faces))
            return damaged("Solid: damaged id list");
        data.faceIds = std::move(faces);
    }
    // Read ahead of the body, since a body that cannot be read sets the state to 3 further down
    // and this must not undo it.
    if (v >= 5) data.featureState = static_cast<unsigned char>(FILEIO_read_char(file, kind));
    if (v >= 6) {
        data.clues.reset();
        // The clues get the number of bytes left, so that their own counts can be checked against
        // it.
        if (!FEATU_ReadClues(this, file, kind, frame.Left(file))) return damaged("Solid: damaged feature clues");
    }
    if (v >= 8) {
        if (!readText(file, kind, frame, data.text1) || !readText(file, kind, frame, data.text2))
            return damaged("Solid: damaged text");
    }
    if (v >= 10) {
        data.materialId = static_cast<uint16_t>(FILEIO_read_short(file, kind));
        data.density = FILEIO_read_double(file, kind);
    }
    // One check covers the plain fields before it: a short read is remembered, so it need not be
    // asked after each value.
    if (ENT_ReadFellShort(file, kind)) return damaged("Solid: record cut short");
    if (v >= 11) {
        const short flag = FILEIO_read_short(file, kind);
        if (ENT_ReadFellShort(file, kind)) return damaged("Solid: record cut short");
        // A flag of 0 means that no body was stored, which is no error, and the state read above
        // stays.
        if (flag == 1 && !GEI_ReadEntity(this, file, kind)) {
            // Another kernel's data, or damaged: the solid is rebuilt from
            // its parameters (or reported) by its next regeneration.
            data.featureState = 3;
            // The body's reader may have stopped anywhere, so the file is moved to the end of the
            // record before anything else is done.
            if (!frame.block.SkipToEnd(file)) return ENT_IO_FAILED;
            // A primitive needs nothing but its own fields: it is built again
            // at once.
            if (IsPrimitive() && SOLIDU_RegenPrimitive(this) == 1) {
                // Only a successful rebuild takes back the 3; the ids are then set from the new
                // body. Other solids keep state 3 and the read still counts as done.
                data.featureState = 0;
                SetEdgeFaceIds(0);
            }
        }
    }
    // Bytes left unread at the end of the block are passed over, so the next record starts at its
    // proper place.
    if (!frame.block.SkipToEnd(file)) return ENT_IO_FAILED;
    return ENT_IO_DONE;
}
