// The document tests' fixture: a current document (entities, views,
// layers, construction plane, drawing size) over the shipped strings, the
// document streams installed, and helpers that write a document to a file
// and read it back.
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <string>

#include <gtest/gtest.h>

#include "base/fileio.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "display/drawing_size.h"
#include "display/view.h"
#include "document/document_file.h"
#include "document/document_stream.h"
#include "document/export_flavour.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity.h"
#include "entities/core/entity_flags.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"

namespace doc_testing {

// An entity of a kind the program does not model: type 30 with a few bytes
// of its own, written as generic entities keep them.
class ForeignEntity : public EntData {
public:
    ForeignEntity() { m_flags.SetType(static_cast<EntType>(30)); }
    short WriteOther(FileStream file, char kind, short) override
    {
        FILEIO_write_long(file, kind, 4 + 5);
        FILEIO_write_rawdata(file, kind, "abcde", 5);
        return 1;
    }
};

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        globals = new GlobalClass;
        ASSERT_TRUE(m_strings.LoadFile(KESTRO_SHIPPED_STRINGS));
        SS = &m_strings;
        DOC_InstallDocumentStreams();
        VIEW_InstallHooks();
        LINE_InstallKind();
        POINT_InstallKind();
        // Entity ids start afresh, so that written documents are alike.
        CurId = 1;
        thelist = new EntListClass;
        viewlist = new EntListClass;
        layerlist = new LayerClass(1, nullptr);
        cp = new CPClass(1);
        globals->drawSizeProps = &m_drawSize;
        FILE_SetExportFlavor(kCurrentFlavour);
        char name[] = "/tmp/kestro-docio-XXXXXX";
        const int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        close(fd);
        m_path = name;
    }
    void TearDown() override
    {
        std::remove(m_path.c_str());
        FILE_SetExportFlavor(kCurrentFlavour);
        delete thelist;
        delete viewlist;
        delete layerlist;
        delete cp;
        thelist = viewlist = nullptr;
        layerlist = nullptr;
        cp = nullptr;
        curview = nullptr;
        globals->drawSizeProps = nullptr;
        delete globals;
        globals = nullptr;
        SS = nullptr;
    }

    // Writes the current document to the test file at a flavour; whether
    // the writer reported success.
    bool save(char kind, short flavour = kCurrentFlavour, const std::string& path = std::string())
    {
        FILE_SetExportFlavor(flavour);
        FILEIO_SetModelingVersion(FILE_ModelingVersionForFlavour(flavour));
        const std::string target = path.empty() ? m_path : path;
        FileStream file = FILEIO_open_file(kind, 21, target.c_str(), nullptr, true);
        if (file == nullptr) return false;
        const bool ok = FILEIO_writedatabase(nullptr, false, file, kind);
        if (!ok) std::fclose(file);
        FILE_SetExportFlavor(kCurrentFlavour);
        return ok;
    }
    // Opens and reads a file into the current document.
    bool load(char kind, short mode = kReadOpen, const std::string& path = std::string())
    {
        const std::string source = path.empty() ? m_path : path;
        double version = kRunningModelingVersion / 10.0;
        FileNameSpec spec(source);
        spec.stream = FILEIO_open_file(kind, 20, source.c_str(), &version, true);
        m_version = version;
        m_flags = FileFlags();
        return FILEIO_readdatabase(spec, spec.stream == nullptr ? 4 : kind, m_flags, version, mode, 1);
    }
    // Empties the current document's entities.
    void clearEntities() { thelist->FreeList(1); }
    std::string bytes(const std::string& path = std::string()) const
    {
        std::ifstream in(path.empty() ? m_path : path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    void putBytes(const std::string& data, const std::string& path = std::string()) const
    {
        std::ofstream out(path.empty() ? m_path : path, std::ios::binary | std::ios::trunc);
        out << data;
    }
    LineClass* addLine(double x)
    {
        auto* line = new LineClass(Pt3D(x, 0, 0), Pt3D(x, 1, 2));
        thelist->Insert(line);
        return line;
    }

    InternationalString m_strings;
    DrawSizeProps m_drawSize;
    std::string m_path;
    double m_version = 0;
    FileFlags m_flags;
};

}  // namespace doc_testing
