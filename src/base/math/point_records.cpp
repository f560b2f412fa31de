// The record form of Pt3D (three doubles) and DPt3D (three floats), plain
// or inside a named record.
#include "base/math/pt3d.h"

short Pt3D::Write(FileStream file, char kind) const
{
    if (!file)
        return 0;
    // The order x, y, z is the record's layout; Read must take the values back in the same order
    // and with the same kind.
    FILEIO_write_double(file, kind, x);
    FILEIO_write_double(file, kind, y);
    FILEIO_write_double(file, kind, z);
    return 1;
}

short Pt3D::Write(FileStream file, char kind, const char* name) const
{
    // The lambda picks the two-argument overload, so this does not recurse. Its 0 or 1 is dropped,
    // and the caller gets the result of FILEIO_write_record.
    return FILEIO_write_record(file, kind, name, [&] { Write(file, kind); });
}

short Pt3D::Read(FileStream file, char kind)
{
    // Checked before the first assignment, so a null stream leaves the point as it was.
    if (!file)
        return 0;
    x = FILEIO_read_double(file, kind);
    y = FILEIO_read_double(file, kind);
    z = FILEIO_read_double(file, kind);
    return 1;
}

short Pt3D::Read(FileStream file, char kind, const char* /*name*/)
{
    // The name is not passed on, so it plays no part in which record is read.
    return FILEIO_read_record(file, kind, [&] { Read(file, kind); });
}

short DPt3D::Write(FileStream file, char kind) const
{
    if (!file)
        return 0;
    // Single floats here, so these values must be read back by DPt3D and not by Pt3D, which reads
    // doubles.
    FILEIO_write_float(file, kind, x);
    FILEIO_write_float(file, kind, y);
    FILEIO_write_float(file, kind, z);
    return 1;
}

short DPt3D::Write(FileStream file, char kind, const char* name) const
{
    return FILEIO_write_record(file, kind, name, [&] { Write(file, kind); });
}

short DPt3D::Read(FileStream file, char kind)
{
    if (!file)
        return 0;
    x = FILEIO_read_float(file, kind);
    y = FILEIO_read_float(file, kind);
    z = FILEIO_read_float(file, kind);
    return 1;
}

short DPt3D::Read(FileStream file, char kind, const char* /*name*/)
{
    return FILEIO_read_record(file, kind, [&] { Read(file, kind); });
}
