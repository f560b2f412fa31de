// The legacy reader tests' world: files of models written with the
// container's own routines (with the test's layer and symbol tables), the
// document's entities listed by type, and the log of a read captured.
#pragma once

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <numbers>

#include <sys/stat.h>

#include "annotation/symbol.h"
#include "base/prefs.h"
#include "base/units.h"
#include "exchange/legacy_read.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/core/line_patterns.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/line.h"
#include "display/drawing_windows.h"
#include "document/file_types.h"
#include "document/open.h"
#include "exchange/entity_queries.h"
#include "exchange/legacy_convert.h"
#include "exchange/legacy_records.h"
#include "exchange/legacy_tables.h"
#include "exchange/legacy_views.h"
#include "exchange/native_filters.h"
#include "base/log.h"
#include "kernel/kernel.h"
#include "legacy_fixture.h"
#include "legacy_record_writers.h"
#include "log_texts.h"
#include "support/settings_home.h"

namespace legacy_testing {

// A file of a class section and a views section naming the views, each
// looking down from 10 units above the origin with y up.
inline Bytes viewsFile(const std::vector<const char*>& names)
{
    Bytes views;
    appendLong(views, 0);
    appendLong(views, int32_t(names.size()));
    for (const char* name : names) {
        appendLong(views, int32_t(std::strlen(name)) + 1);
        views.insert(views.end(), name, name + std::strlen(name));
        appendLong(views, 0);
        for (double v : {0.0, 0.0, 0.0, 0.0, 0.0, 10.0, 0.0, 1.0, 0.0}) appendReal(views, v);
    }
    FileImage image;
    image.sections = {{1, classSection({{"file", 12}})}, {6, views}};
    return image.assemble();
}

// The preferences a test reads and changes: the program's, or `own` made
// for the test when there are none.
inline void usePrefs(std::unique_ptr<UserPrefs>& own)
{
    if (prefs != nullptr) return;
    own = std::make_unique<UserPrefs>();
    prefs = own.get();
}

struct SymbolFixture {
    std::string name;
    std::vector<Writer> members;
    double origin[3] = {};
};

// What the test's own layer and symbol sections write.
inline std::vector<SarnixLayerRecord> gLayers;
inline std::vector<SymbolFixture> gSymbols;

inline int writeLayerTable(io_buf* buf, int message)
{
    if (message != IO_WRITE) return 0;
    ioVersion(buf, kClassLayerTable, 1);
    int32_t n = int32_t(gLayers.size());
    ioFormat(buf, "i", &n);
    for (SarnixLayerRecord& l : gLayers) {
        char* name = l.name.data();
        ioFormat(buf, "S l s", &name, &l.word, &l.entities);
    }
    return 0;
}

inline int writeSymbolTable(io_buf* buf, int message)
{
    if (message != IO_WRITE) return 0;
    ioVersion(buf, kClassSymbolMaster, 2);
    int32_t n = int32_t(gSymbols.size());
    ioFormat(buf, "i", &n);
    for (SymbolFixture& s : gSymbols) {
        char* name = s.name.data();
        int32_t members = int32_t(s.members.size()), value = 0;
        ioFormat(buf, "S i", &name, &members);
        for (Writer& w : s.members) w(buf);
        int16_t flag = 1;
        ioFormat(buf, "l 3d .s", &value, s.origin, 1, &flag);
    }
    return 0;
}

inline Writer instanceRecord(const std::string& symbol, int32_t number, const double* m, bool named = true)
{
    std::vector<double> matrix(m, m + 16);
    return [=](io_buf* buf) {
        ioPushBufA(buf, unsigned(ioFindClass(buf, kClassInstance, 1)));
        ioVersion(buf, kClassInstance, 2);
        ioVersion(buf, kClassSymbolMaster, 2);
        gobject h = header(7);
        gobjectIO(&h, buf);
        std::string copy = symbol;
        char* name = named ? copy.data() : nullptr;
        int32_t entries = 0, n = number;
        ioFormat(buf, "S i i", &name, &entries, &n);
        std::vector<double> values = matrix;
        ioFormat(buf, "16R", values.data());
        std::string a, b;
        char* pa = a.data();
        char* pb = b.data();
        ioFormat(buf, "S S", &pa, &pb);
        ioWriteBufA(buf, 1);
    };
}

using log_texts::LogCapture;
using log_texts::NoLayout;

// Damaged copies of a file's bytes, the same in every run for a seed: one
// to four bytes past the 64-byte head changed, and every `cutEvery`th copy
// (counting from copy 0) also cut short at a place past the head.
class DamagedCopies {
public:
    DamagedCopies(Bytes whole, uint32_t seed, int cutEvery) : m_whole(std::move(whole)), m_seed(seed), m_cutEvery(cutEvery)
    {
    }
    // Copy number `copy`; copies are made in turn from 0.
    Bytes make(int copy)
    {
        Bytes damaged = m_whole;
        const int flips = 1 + int(next() % 4);
        for (int f = 0; f < flips; ++f) damaged[64 + next() % (damaged.size() - 64)] = uint8_t(next());
        if (copy % m_cutEvery == 0) damaged.resize(64 + next() % (damaged.size() - 64));
        return damaged;
    }

private:
    uint32_t next()
    {
        m_seed = m_seed * 1103515245u + 12345u;
        return m_seed >> 8;
    }

    Bytes m_whole;
    uint32_t m_seed;
    int m_cutEvery;
};

inline int occurrences(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

inline bool near(const Pt3D& a, const Pt3D& b, double tol = 1e-9)
{
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

class LegacyReadTest : public LegacyFileTest {
protected:
    void SetUp() override
    {
        LegacyFileTest::SetUp();
        if (HasFatalFailure()) return;
        makersSaved = KERNEL_EntityMakers();
        readersSaved = KERNEL_CurveReaders();
        upcallsSaved = KERNEL_EntityUpcalls();
        CURVE_InstallHooks();
        gLayers.clear();
        gSymbols.clear();
        capture = new LogCapture;
        target = new Log::Target(capture, new NoLayout);
        Log::LogManager::GetInstance().AddTarget(target);
    }
    void TearDown() override
    {
        Log::LogManager::GetInstance().RemoveTarget(target);
        SARNIX_RecordHooks() = SarnixRecordHooks{};
        KERNEL_EntityMakers() = makersSaved;
        KERNEL_CurveReaders() = readersSaved;
        KERNEL_EntityUpcalls() = upcallsSaved;
        LegacyFileTest::TearDown();
    }

    // Writes a legacy file of the models (version 12 of the file record).
    // `sheets`, when given, writes the sheet count and the sheets.
    std::string writeFile(const std::string& name, std::vector<Model> models, bool millimetres = false,
                          int fileVersion = 12, const Writer& sheets = nullptr)
    {
        SARNIX_InstallReader();
        SarnixSectionHooks& s = SARNIX_SectionHooks();
        s.layerTable = gLayers.empty() ? nullptr : writeLayerTable;
        s.symbolTable = gSymbols.empty() ? nullptr : writeSymbolTable;
        s.documentVariables = nullptr;
        s.viewDefinitions = nullptr;
        const std::string path = pathOf(name);
        io_buf* w = openWrite(path);
        EXPECT_NE(w, nullptr);
        if (w == nullptr) return path;
        writeStream(w, models, fileVersion, sheets);
        EXPECT_EQ(ioClose(w), 1);
        SARNIX_InstallReader();
        if (millimetres) {
            Bytes b = readAll(path);
            b[3] = 0xE1;
            writeAll(path, b);
        }
        return path;
    }
    short read(const std::string& path, qozSRXFilterC* filter = nullptr)
    {
        return SARNIX_Read(FileNameSpec(path), filter);
    }
    static std::vector<EntData*> live()
    {
        std::vector<EntData*> out;
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
            if (el->Data()->m_flags.deleted == 0) out.push_back(el->Data());
        return out;
    }
    static std::vector<EntData*> ofType(int type)
    {
        std::vector<EntData*> out;
        for (EntData* e : live())
            if (e->m_flags.type == type) out.push_back(e);
        return out;
    }
    static uint16_t layerNamed(const char* name)
    {
        return layerlist->FindByNameUser(name, 1, LAYER_None);
    }
    // The shipped pattern file in the settings folder of a home of the
    // caller's.
    static void loadShippedPatterns()
    {
        const std::string patterns = testing_support::SettingsHome::settingsFile(28);
        std::filesystem::create_directories(std::filesystem::path(patterns).parent_path());
        std::filesystem::copy_file(std::string(KESTRO_MESH_EXCHANGE_DATA) + "/../../../resources/brnv.lin", patterns,
                                   std::filesystem::copy_options::overwrite_existing);
        LFM_InitTable();
    }
    static std::string pattern(EntData* e)
    {
        char name[64] = {};
        kx_ltypeEntity(e, name, sizeof name);
        return name;
    }
    LogCapture* capture = nullptr;
    Log::Target* target = nullptr;
    KernelEntityMakers makersSaved;
    KernelCurveReaders readersSaved;
    KernelEntityUpcalls upcallsSaved;
};

}  // namespace legacy_testing
