// A document of its own for tests that save what they built with the
// document writer to a file and open it again: the preferences, views,
// layers, construction plane and drawing size a document read needs, and a
// temporary file removed after the test.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

#include "base/prefs.h"
#include "display/drawing_size.h"
#include "document/document_file.h"
#include "document/document_stream.h"
#include "document/export_flavour.h"
#include "entities/core/construction_plane.h"
#include "regen_fixture.h"

namespace solid_testing {

class DocumentTest : public RegenTest {
protected:
    void SetUp() override
    {
        RegenTest::SetUp();
        savedPrefs = prefs;
        prefs = &ownPrefs;
        DOC_InstallDocumentStreams();
        VIEW_InstallHooks();
        savedViews = viewlist;
        viewlist = &views;
        savedLayers = layerlist;
        layerlist = new LayerClass(1, nullptr);
        savedPlane = cp;
        cp = new CPClass(1);
        globals->drawSizeProps = &drawSize;
        FILE_SetExportFlavor(kCurrentFlavour);
        char name[] = "/tmp/kestro-document-XXXXXX";
        const int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        close(fd);
        path = name;
    }
    void TearDown() override
    {
        std::remove(path.c_str());
        doc.FreeList(1);
        views.FreeList(1);
        delete layerlist;
        delete cp;
        layerlist = savedLayers;
        cp = savedPlane;
        viewlist = savedViews;
        globals->drawSizeProps = nullptr;
        prefs = savedPrefs;
        RegenTest::TearDown();
    }

    // The document written to the file in the form of `kind` (1 text, 2 binary).
    bool save(char kind)
    {
        FILEIO_SetModelingVersion(FILE_ModelingVersionForFlavour(kCurrentFlavour));
        FileStream file = FILEIO_open_file(kind, 21, path.c_str(), nullptr, true);
        if (file == nullptr) return false;
        const bool ok = FILEIO_writedatabase(nullptr, false, file, kind);
        if (!ok) std::fclose(file);
        return ok;
    }
    // The file read into the document as File > Open reads it.
    bool load(char kind)
    {
        double version = kRunningModelingVersion / 10.0;
        FileNameSpec spec(path);
        spec.stream = FILEIO_open_file(kind, 20, path.c_str(), &version, true);
        FileFlags flags;
        return FILEIO_readdatabase(spec, spec.stream == nullptr ? 4 : kind, flags, version, kReadOpen, 1);
    }

    UserPrefs ownPrefs;
    UserPrefs* savedPrefs = nullptr;
    EntListClass views;
    EntListClass* savedViews = nullptr;
    LayerClass* savedLayers = nullptr;
    CPClass* savedPlane = nullptr;
    DrawSizeProps drawSize;
    std::string path;
};

} // namespace solid_testing
