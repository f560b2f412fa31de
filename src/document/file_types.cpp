// The readers and writers of the exchange file types, by type id.
#include "document/file_types.h"

#include <map>

namespace {

std::map<short, FileTypeReader>& readers()
{
    // Built on first use, so a format may register from another file's static initialiser without
    // depending on initialisation order.
    static std::map<short, FileTypeReader> map;
    return map;
}

std::map<short, FileTypeWriter>& writers()
{
    static std::map<short, FileTypeWriter> map;
    return map;
}

template <class Map, class F>
void put(Map& map, short type, F f)
{
    // A second registration for a type replaces the first; erasing a type that has no entry does
    // nothing.
    if (f == nullptr) map.erase(type);
    else map[type] = f;
}

template <class Map>
std::vector<short> keys(const Map& map)
{
    std::vector<short> out;
    // std::map iterates in key order, which gives the ascending list.
    for (const auto& [type, f] : map) out.push_back(type);
    return out;
}

}  // namespace

void FILE_RegisterTypeReader(short type, FileTypeReader reader) { put(readers(), type, reader); }
void FILE_RegisterTypeWriter(short type, FileTypeWriter writer) { put(writers(), type, writer); }

FileTypeReader FILE_TypeReader(short type)
{
    // Looked up with find, since operator[] would insert a null entry that FILE_ReaderTypes would
    // then list.
    auto it = readers().find(type);
    return it != readers().end() ? it->second : nullptr;
}

FileTypeWriter FILE_TypeWriter(short type)
{
    auto it = writers().find(type);
    return it != writers().end() ? it->second : nullptr;
}

std::vector<short> FILE_ReaderTypes() { return keys(readers()); }
std::vector<short> FILE_WriterTypes() { return keys(writers()); }
