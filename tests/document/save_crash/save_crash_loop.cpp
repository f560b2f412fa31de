// Saves a generated 100,000-entity document to one path again and again
// through the program's safe save, until it is killed. Each document
// carries its generation on every line and ends with "END <count>", so a
// reader can tell a whole document from a damaged one.
//   save_crash_loop <path> [entities]
#include <cstdio>
#include <cstdlib>

#include "document/file_commands.h"
#include "document/save.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"

namespace {

class GeneratedEntity : public EntData {
public:
    GeneratedEntity() { m_flags.SetType(ENT_POINT); }
};

long gGeneration = 0;

bool writeGenerated(FileStream file, char, bool)
{
    std::fprintf(file, "KESTRO-CRASH %ld\n", gGeneration);
    long n = 0;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next(), ++n)
        std::fprintf(file, "E %ld %ld 0.123456789 1.23456789 12.3456789\n", n, gGeneration);
    std::fprintf(file, "END %ld\n", n);
    return std::ferror(file) == 0 && std::fclose(file) == 0;
}

FileStream openPlain(char, char direction, const char* path, double*, bool)
{
    return std::fopen(path, direction == 21 ? "w+b" : "rb");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s path [entities]\n", argv[0]);
        return 2;
    }
    const long count = argc > 2 ? std::atol(argv[2]) : 100000;
    thelist = new EntListClass;
    for (long i = 0; i < count; ++i) thelist->Insert(new GeneratedEntity);
    FILEIO_SetDocumentOpener(openPlain);
    FILECMD_Hooks().writeDocument = writeGenerated;
    for (;;) {
        ++gGeneration;
        if (!FILE_WriteDocumentSafely(argv[1], 2, false)) {
            std::fprintf(stderr, "save %ld failed\n", gGeneration);
            return 1;
        }
        std::printf("saved %ld\n", gGeneration);
        std::fflush(stdout);
    }
}
