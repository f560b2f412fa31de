// The GD&T frame record, its defaults and its block in the document.
#include "dimensions/gdt_frame.h"

#include <new>

#include "dimensions/dimension_standards.h"
#include "entities/core/read_checks.h"

namespace {

// Goes out as the first short of every record and of the frame block around them. The readers take
// that short and drop it, so they treat all values alike.
constexpr short kRecordVersion = 1;

// 101 while the stream holds what was read, 102 once it ended before.
short readStatus(FileStream file, char kind) { return ENT_ReadFellShort(file, kind) ? ENT_IO_FAILED : ENT_IO_DONE; }

// The stream's error flag stays set once raised, so a single test after a run of writes also
// reports a failure in the middle of it. A null stream counts as failed.
short writeStatus(FileStream file) { return file != nullptr && !std::ferror(file) ? ENT_IO_DONE : ENT_IO_FAILED; }

}  // namespace

// Read takes the fields in this same order and with the same types, so the two must change
// together.
short GDTIntervalData::Write(FileStream file, char kind, short) const
{
    FILEIO_write_short(file, kind, kRecordVersion);
    FILEIO_write_short(file, kind, intervalType);
    FILEIO_write_double(file, kind, length1);
    FILEIO_write_double(file, kind, length2);
    return writeStatus(file);
}

short GDTIntervalData::Read(FileStream file, char kind)
{
    // Read only to move past it; the fields follow directly.
    FILEIO_read_short(file, kind);
    intervalType = FILEIO_read_short(file, kind);
    length1 = FILEIO_read_double(file, kind);
    length2 = FILEIO_read_double(file, kind);
    return readStatus(file, kind);
}

short GDTDatumRefs::Write(FileStream file, char kind, short) const
{
    FILEIO_write_short(file, kind, kRecordVersion);
    FILEIO_write_short(file, kind, layout);
    // Zero-filled copies of which the loop sets all but the last character, so both strings go out
    // terminated even when a field is not. A field holding A, B, C, D is written as "ABC".
    char a[GDT_DatumRoom] = {}, b[GDT_DatumRoom] = {};
    for (int i = 0; i < GDT_DatumRoom - 1; ++i) {
        a[i] = ref1[i];
        b[i] = ref2[i];
    }
    FILEIO_write_nstring(file, kind, a);
    FILEIO_write_nstring(file, kind, b);
    FILEIO_write_short(file, kind, matCond1);
    FILEIO_write_short(file, kind, matCond2);
    return writeStatus(file);
}

short GDTDatumRefs::Read(FileStream file, char kind)
{
    FILEIO_read_short(file, kind);
    layout = FILEIO_read_short(file, kind);
    // Longer letters are cut to the three the field holds.
    FILEIO_read_nstring(file, kind, ref1, GDT_DatumRoom);
    FILEIO_read_nstring(file, kind, ref2, GDT_DatumRoom);
    // Set whatever the reader left in the last place, so both fields can be used as strings even
    // after a read that fell short.
    ref1[GDT_DatumRoom - 1] = 0;
    ref2[GDT_DatumRoom - 1] = 0;
    matCond1 = FILEIO_read_short(file, kind);
    matCond2 = FILEIO_read_short(file, kind);
    return readStatus(file, kind);
}

short GDTFeatureData::Write(FileStream file, char kind, short level) const
{
    FILEIO_write_short(file, kind, kRecordVersion);
    FILEIO_write_short(file, kind, geomCharac);
    FILEIO_write_short(file, kind, tolShape);
    FILEIO_write_double(file, kind, tolerance);
    FILEIO_write_short(file, kind, matCond);
    FILEIO_write_short(file, kind, modOther);
    FILEIO_write_short(file, kind, projTolZone);
    FILEIO_write_double(file, kind, projHeight);
    // The unit basis follows projHeight in the stream, although the struct declares it right after
    // the tolerance. Its status is taken from the same stream and so covers the fields written
    // above too.
    short status = unitBasis.Write(file, kind, level);
    // The test at the top of each pass stops at the first failure; the status of the last datum is
    // returned after the loop.
    for (const GDTDatumRefs& d : datums) {
        if (status != ENT_IO_DONE) return status;
        status = d.Write(file, kind, level);
    }
    return status;
}

short GDTFeatureData::Read(FileStream file, char kind)
{
    FILEIO_read_short(file, kind);
    geomCharac = FILEIO_read_short(file, kind);
    tolShape = FILEIO_read_short(file, kind);
    tolerance = FILEIO_read_double(file, kind);
    matCond = FILEIO_read_short(file, kind);
    modOther = FILEIO_read_short(file, kind);
    projTolZone = FILEIO_read_short(file, kind);
    projHeight = FILEIO_read_double(file, kind);
    // Covers the fields read above as well. After a failure the remaining datums keep the values
    // they had.
    short status = unitBasis.Read(file, kind);
    for (GDTDatumRefs& d : datums) {
        if (status != ENT_IO_DONE) return status;
        status = d.Read(file, kind);
    }
    return status;
}

short GDTDimData::Write(FileStream file, char kind, short level) const
{
    FILEIO_write_short(file, kind, kRecordVersion);
    // The flags are stored as booleans, so any value other than 0 comes back from Read as 1.
    FILEIO_write_bool(file, kind, showLeader != 0);
    FILEIO_write_bool(file, kind, suppress != 0);
    FILEIO_write_short(file, kind, tolFormat);
    FILEIO_write_short(file, kind, repeatQty);
    FILEIO_write_short(file, kind, feature);
    FILEIO_write_double(file, kind, value);
    FILEIO_write_double(file, kind, tol1);
    FILEIO_write_double(file, kind, tol2);
    FILEIO_write_short(file, kind, minMaxAvg);
    FILEIO_write_short(file, kind, tolType);
    FILEIO_write_bool(file, kind, reference != 0);
    FILEIO_write_short(file, kind, frmStyle);
    FILEIO_write_bool(file, kind, allAround != 0);
    short status = writeStatus(file);
    // Both rows are written whatever RowCount gives, so Read can take two rows without looking at
    // the style.
    for (const GDTFeatureData& row : featureRows) {
        if (status != ENT_IO_DONE) return status;
        status = row.Write(file, kind, level);
    }
    return status;
}

// Fields are overwritten as they arrive, so a failed read leaves the record part new, part old.
// GDT_ReadFrame therefore reads into a separate record.
short GDTDimData::Read(FileStream file, char kind)
{
    FILEIO_read_short(file, kind);
    showLeader = FILEIO_read_bool(file, kind) ? 1 : 0;
    suppress = FILEIO_read_bool(file, kind) ? 1 : 0;
    tolFormat = FILEIO_read_short(file, kind);
    repeatQty = FILEIO_read_short(file, kind);
    feature = FILEIO_read_short(file, kind);
    value = FILEIO_read_double(file, kind);
    tol1 = FILEIO_read_double(file, kind);
    tol2 = FILEIO_read_double(file, kind);
    minMaxAvg = FILEIO_read_short(file, kind);
    tolType = FILEIO_read_short(file, kind);
    reference = FILEIO_read_bool(file, kind) ? 1 : 0;
    frmStyle = FILEIO_read_short(file, kind);
    allAround = FILEIO_read_bool(file, kind) ? 1 : 0;
    short status = readStatus(file, kind);
    for (GDTFeatureData& row : featureRows) {
        if (status != ENT_IO_DONE) return status;
        status = row.Read(file, kind);
    }
    return status;
}

// A first row without a characteristic hides the whole frame, whatever its style. With
// characteristics 3 and -1, style 2 gives one row, but style 3 still gives two, as its second row
// counts without a characteristic of its own.
short GDTDimData::RowCount() const
{
    if (featureRows[0].geomCharac == -1) return 0;
    switch (frmStyle) {
    case 1:
        return 1;
    case 2:
        return featureRows[1].geomCharac == -1 ? 1 : 2;
    case 3:
        return 2;
    default:
        return 0;
    }
}

// The caller owns the copy. Null means either that there was no record or that memory ran out. The
// rows and datum letters are held by value, so the copy shares none of them with the source.
GDTDimData* GDT_CopyData(const GDTDimData* data)
{
    if (data == nullptr) return nullptr;
    return new (std::nothrow) GDTDimData(*data);
}

GDTDim::GDTDim() : DimenClass(&gDimenData)
{
    m_flags.SetSubType(DIMKIND_GDT);
    SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    m_settings.gdtData = new GDTDimData();
}

GDTDim::GDTDim(const DimenStruct* settings) : DimenClass(settings)
{
    m_flags.SetSubType(DIMKIND_GDT);
    // The contents are copied into a record made here, so this dimension and the settings never
    // hold the same one, which GDT_ReadFrame could delete under the other. Without a record in the
    // settings the defaults stay.
    m_settings.gdtData = new GDTDimData();
    if (settings != nullptr && settings->gdtData != nullptr) *m_settings.gdtData = *settings->gdtData;
}

short GDTDim::GDT_WriteFrame(const DimenClass& dim, FileStream file, char kind, short level)
{
    FILEIO_write_short(file, kind, kRecordVersion);
    const GDTDimData defaults;
    // Defaults stand in for a missing record because GDT_ReadFrame expects a whole record after
    // the block version.
    const GDTDimData* data = dim.Settings().gdtData != nullptr ? dim.Settings().gdtData : &defaults;
    return data->Write(file, kind, level);
}

short GDTDim::GDT_ReadFrame(DimenClass& dim, FileStream file, char kind)
{
    // Allocated before the old record is deleted: when memory runs out the dimension keeps its
    // record, and nothing has been read from the stream.
    auto* data = new (std::nothrow) GDTDimData();
    if (data == nullptr) return ENT_IO_FAILED;
    delete dim.Settings().gdtData;
    dim.Settings().gdtData = data;
    FILEIO_read_short(file, kind);
    // A record cut short leaves the frame with its defaults, not half read.
    GDTDimData read;
    const short status = read.Read(file, kind);
    if (status == ENT_IO_DONE) *data = read;
    return status;
}
