// Saves a generated document of 100,000 points to one path again and again
// through the program's safe save and native writer, until it is killed.
// Each save moves every point by one in z, so the generation of a document
// read back is the z of its points. After every save it prints
// "saved <generation>".
//   save_crash_loop <path> [entities]
#include <cstdio>
#include <cstdlib>

#include "base/globals.h"
#include "display/drawing_size.h"
#include "display/view.h"
#include "document/file_commands.h"
#include "document/save.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/curves/point.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s path [entities]\n", argv[0]);
        return 2;
    }
    const long count = argc > 2 ? std::atol(argv[2]) : 100000;
    globals = new GlobalClass;
    DrawSizeProps drawSize;
    globals->drawSizeProps = &drawSize;
    VIEW_InstallHooks();
    POINT_InstallKind();
    FILECMD_InstallDocumentIO();
    thelist = new EntListClass;
    viewlist = new EntListClass;
    layerlist = new LayerClass(1, nullptr);
    cp = new CPClass(1);
    std::vector<PointClass*> points;
    for (long i = 0; i < count; ++i) {
        Pt3D p(double(i), 0.5 * double(i), 0.0);
        points.push_back(new PointClass(p));
        thelist->Insert(points.back());
    }
    for (long generation = 1;; ++generation) {
        for (long i = 0; i < count; ++i) {
            Pt3D p(double(i), 0.5 * double(i), double(generation));
            points[i]->AssignPts(&p, 1);
        }
        if (!FILE_WriteDocumentSafely(argv[1], 2, false)) {
            std::fprintf(stderr, "save %ld failed\n", generation);
            return 1;
        }
        std::printf("saved %ld\n", generation);
        std::fflush(stdout);
    }
}
