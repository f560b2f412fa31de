// Reads arbitrary bytes as a native document in the text or the binary form
// (by the first byte), with every entity kind the program reads installed as
// the program installs them (curves, surfaces and meshes, solids, texts,
// pictures, sound notes and calculations, dimensions, drawing views,
// sketches, the view and the construction plane) and the kernel started,
// inserted into a document that already holds a line:
// a refused document must leave that line alone, a read one is written back.
// Input: a form byte, then the file's content.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "base/fileio.h"
#include "display/drawing_size.h"
#include "document/document_file.h"
#include "document/document_stream.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "annotation/annotation_install.h"
#include "annotation/picture.h"
#include "dimensions/dimensions_install.h"
#include "drawing/drawing_install.h"
#include "entities/curves/line.h"
#include "entities/solids/solid_install.h"
#include "entities/surfaces/mesh.h"
#include "entities/surfaces/surface_install.h"
#include "fuzz_documents.h"
#include "fuzz_fonts.h"
#include "sketch/sketch_install.h"

namespace {

std::string path()
{
    static const std::string name = "/tmp/kestro-fuzz-document-" + std::to_string(getpid());
    return name;
}

void setUp()
{
    // Every entity kind the program reads, in the program's order: the
    // curves (and before them the view), the surfaces and meshes, the
    // solids above them (which wrap the slots they share), texts, pictures
    // and notes, dimensions, drawing views, sketches and the construction
    // plane.
    fuzz_documents::start([] {
        // The texts read look up their font families.
        fuzz_fonts::startSystemFonts();
        DOC_InstallDocumentStreams();
        SURF_InstallHooks();
        MESH_InstallHooks();
        SOLIDS_InstallHooks();
        ANNOT_InstallHooks();
        PICT_InstallHooks();
        DIMEN_InstallHooks();
        DRAWING_InstallHooks();
        SKETCH_InstallHooks();
        CP_Init();
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    setUp();
    const char kind = (data[0] & 1) ? 2 : 1;
    if (FILE* f = std::fopen(path().c_str(), "wb")) {
        std::fwrite(data + 1, 1, size - 1, f);
        std::fclose(f);
    }
    EntListClass views;
    CPClass plane(1);
    DrawSizeProps drawSize;
    // The entities go first, the views after them.
    fuzz_documents::InputLists lists;
    EntListClass& entities = lists.entities;
    viewlist = &views;
    cp = &plane;
    globals->drawSizeProps = &drawSize;
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 2, 3));
    entities.Insert(line);

    double version = 8.77;
    FileNameSpec spec(path());
    spec.stream = FILEIO_open_file(kind, 20, path().c_str(), &version, true);
    FileFlags flags;
    const bool read = FILEIO_readdatabase(spec, spec.stream == nullptr ? 4 : kind, flags, version, kReadInsert, 1);
    if (!read && (entities.Count() != 1 || entities.GetFirstData() != line)) __builtin_trap();
    if (read) {
        FileStream out = FILEIO_open_file(kind, 21, path().c_str(), nullptr, true);
        if (out != nullptr && !FILEIO_writedatabase(nullptr, false, out, kind)) std::fclose(out);
    }
    std::remove(path().c_str());
    globals->drawSizeProps = nullptr;
    viewlist = nullptr;
    cp = nullptr;
    curview = nullptr;
    return 0;
}
