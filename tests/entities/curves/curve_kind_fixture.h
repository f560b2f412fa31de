// A fixture for the curve kinds that build kernel edges: fresh globals and
// kernel, the kind's install function run, and the registry and the
// kernel's reader and maker tables put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "entities/core/entity_hooks.h"
#include "entities/core/entity_stream.h"
#include "kernel/kernel_test_support.h"

class CurveKindTest : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        m_readers = KERNEL_CurveReaders();
        m_makers = KERNEL_EntityMakers();
        m_hooks = ENT_Hooks();
    }
    void TearDown() override
    {
        KERNEL_CurveReaders() = m_readers;
        KERNEL_EntityMakers() = m_makers;
        ENT_Hooks() = m_hooks;
        for (EntType t : m_registered) ENT_RegisterKind(t, nullptr);
        KernelTest::TearDown();
    }
    // The kinds an install function registered, removed again afterwards.
    void registered(EntType type) { m_registered.push_back(type); }

private:
    KernelCurveReaders m_readers;
    KernelEntityMakers m_makers;
    EntHooks m_hooks;
    std::vector<EntType> m_registered;
};

// A temporary stream for the file forms, read back from its start.
class RecordStream {
public:
    RecordStream() : m_file(std::tmpfile()) {}
    ~RecordStream() { std::fclose(m_file); }
    RecordStream(const RecordStream&) = delete;
    RecordStream& operator=(const RecordStream&) = delete;
    FileStream get() const { return m_file; }
    void rewind()
    {
        std::fflush(m_file);
        std::rewind(m_file);
        ASC_ResetDepth();
    }
    std::string bytes()
    {
        rewind();
        std::string out;
        for (int c; (c = std::fgetc(m_file)) != EOF;) out.push_back(static_cast<char>(c));
        return out;
    }
    // A stream holding the given bytes, ready to read.
    void fill(const std::string& bytes)
    {
        std::fwrite(bytes.data(), 1, bytes.size(), m_file);
        rewind();
    }

private:
    FileStream m_file;
};

// The file kinds of both forms: text 10 and 1, binary 11 and 2.
inline constexpr char kRecordKinds[] = {10, 1, 11, 2};

// A sized record of a version no reader knows (one double inside), then the
// marker 4321, which a reader that passed over the record whole reads next.
inline void writeUnknownVersion(RecordStream& s, char kind, short version)
{
    const long at = FILEIO_GetDataPos(s.get(), kind);
    FILEIO_write_short(s.get(), kind, version);
    FILEIO_write_double(s.get(), kind, 1.5);
    FILEIO_SetDataSize(s.get(), kind, at);
    FILEIO_write_short(s.get(), kind, 4321);
    s.rewind();
}

// Curve -> edge -> curve: the edge of the curve converts back to a curve
// that `isBack` accepts, whose own edge runs over the same points.
inline void expectEdgeRoundTrip(EntData* curve, const std::function<bool(EntData*)>& isBack)
{
    EDGE* edge = nullptr;
    ASSERT_EQ(GEI_QOZToEdge(curve, &edge), 1);
    EntData* back = nullptr;
    ASSERT_EQ(GEI_ConvertEdge(edge, nullptr, 3, 2, &back), 1);
    std::unique_ptr<EntData> owned(back);
    EXPECT_TRUE(isBack(back));
    EDGE* again = nullptr;
    ASSERT_EQ(GEI_QOZToEdge(back, &again), 1);
    for (int i = 0; i <= 16; i++) {
        Pt3D a, b;
        EdgeEvalPoint(edge, i / 16.0, &a, nullptr);
        EdgeEvalPoint(again, i / 16.0, &b, nullptr);
        EXPECT_LT((a - b).length(), 1e-7);
    }
    Delete(edge);
    Delete(again);
}
