// The record form of Matrix4: the four rows, the description and the axes,
// each in a named record, written field by field.
#include "base/math/matrix4.h"

#include <cstdio>

namespace {

// Set on the stored type: files written before the axes were stored lack it.
constexpr int kAxesStored = 0x8000;

} // namespace

// The order of the records is the format: Read takes the rows and the description back by
// position, without passing a name, so a change of order here needs the same change there. The
// result 1 says only that a file was given.
short Matrix4::Write(FileStream file, char kind) const
{
    if (!file)
        return 0;
    for (int i = 0; i < 4; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "row %d", i + 1);
        FILEIO_write_start(file, kind, name);
        for (int j = 0; j < 4; ++j)
            FILEIO_write_double(file, kind, m[i][j]);
        FILEIO_write_end(file, kind);
    }
    FILEIO_write_start(file, kind, "type, scalar, angle");
    // Bit 15 makes the stored short negative: type 2 goes out as 0x8002, which is -32766. The
    // member itself stays without the bit.
    FILEIO_write_short(file, kind, static_cast<short>(m_type | kAxesStored));
    FILEIO_write_double(file, kind, m_scale);
    FILEIO_write_double(file, kind, m_angle);
    FILEIO_write_end(file, kind);
    m_xAxis.Write(file, kind, "XAxis");
    m_yAxis.Write(file, kind, "YAxis");
    m_origin.Write(file, kind, "Origin");
    return 1;
}

short Matrix4::Write(FileStream file, char kind, const char* name) const
{
    return FILEIO_write_record(file, kind, name, [&] { Write(file, kind); });
}

short Matrix4::Read(FileStream file, char kind)
{
    if (!file)
        return 0;
    for (int i = 0; i < 4; ++i) {
        FILEIO_read_start(file, kind);
        for (int j = 0; j < 4; ++j)
            m[i][j] = FILEIO_read_double(file, kind);
        FILEIO_read_end(file, kind);
    }
    FILEIO_read_start(file, kind);
    const short stored = FILEIO_read_short(file, kind);
    m_scale = FILEIO_read_double(file, kind);
    m_angle = FILEIO_read_double(file, kind);
    FILEIO_read_end(file, kind);
    // The short widens to int with its sign, so the test finds bit 15 in a negative value, and the
    // mask turns -32766 back into 2. Without the bit no axis records follow, and reading them
    // would consume whatever comes next in the file.
    if (stored & kAxesStored) {
        m_type = static_cast<short>(stored & 0x7FFF);
        m_xAxis.Read(file, kind, "XAxis");
        m_yAxis.Read(file, kind, "YAxis");
        m_origin.Read(file, kind, "Origin");
    } else {
        m_type = stored;
    }
    return 1;
}

short Matrix4::Read(FileStream file, char kind, const char* /*name*/)
{
    return FILEIO_read_record(file, kind, [&] { Read(file, kind); });
}
