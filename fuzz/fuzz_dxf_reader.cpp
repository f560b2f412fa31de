// Fuzz target of the DXF reader: any bytes either read into a drawing or
// give an error with its line, never a crash, a hang or an allocation sized
// from the file; a drawing that reads is written again and reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "dxf/reader.h"
#include "dxf/writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<dxf::Database> db;
    const dxf::Result r = dxf::readBuffer(bytes, &db);
    if (!r.ok()) {
        if (db)
            std::abort(); // an error never comes with half a drawing
        return 0;
    }
    for (dxf::Version v : {dxf::Version::AC1009, dxf::Version::AC1015, dxf::Version::AC1021}) {
        std::string written;
        if (!dxf::writeBuffer(*db, v, &written).ok())
            std::abort();
        std::unique_ptr<dxf::Database> back;
        if (!dxf::readBuffer(written, &back).ok())
            std::abort(); // what we write, we read
    }
    return 0;
}
