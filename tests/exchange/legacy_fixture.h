// The legacy drawing file tests' world: the file commands' world (shipped
// strings, a folder of the test's own) with the alerts answered and
// recorded, and helpers that assemble files byte by byte.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "document/file_commands_fixture.h"
#include "exchange/legacy_file.h"
#include "host/windows.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "platform/windows.h"
#include "ui/message_box.h"

namespace legacy_testing {

using Bytes = std::vector<unsigned char>;

// The alerts shown: text and title.
inline std::vector<std::pair<std::string, std::string>> gAlerts;

inline void answerAlert()
{
    qozDialog* box = DLGC_DialogOfHandle(SYS_TopModalDialog());
    auto* note = dynamic_cast<qozMessageBoxDlgC*>(box);
    if (note == nullptr || box->IsTerminated() != 0) return;
    char text[512] = {};
    box->GetControlText(qozMessageBoxDlgC::kTextId, text, sizeof text - 1);
    ControlClass* record = SYS_ControlRecord(box->GetSysObj());
    gAlerts.emplace_back(text, record && record->window ? record->window->title() : "");
    box->Terminate(1);
}

inline void appendLong(Bytes& b, int32_t v)
{
    unsigned char e[5];
    const int n = SARNIX_EncodeLong(v, e);
    b.insert(b.end(), e, e + n);
}

inline void appendReal(Bytes& b, double v)
{
    unsigned char e[9];
    const int n = SARNIX_EncodeReal(v, e);
    b.insert(b.end(), e, e + n);
}

inline void appendName(Bytes& b, const std::string& s)
{
    appendLong(b, int32_t(s.size()));
    b.insert(b.end(), s.begin(), s.end());
}

inline void appendWord(Bytes& b, uint32_t v)
{
    for (int i = 3; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
}

// A whole file: the header (magic's fourth byte, version), the stream, then
// the sections given by code, each at the offset the header names.
struct FileImage {
    uint8_t magic = 0xE0;
    uint32_t version = 5;
    Bytes stream;
    std::vector<std::pair<int, Bytes>> sections;
    // An offset for a section code that overrides where it lies.
    std::vector<std::pair<int, uint32_t>> offsets;

    Bytes assemble() const
    {
        Bytes out = {0x00, 0xAB, 0xCD, magic};
        appendWord(out, version);
        appendWord(out, 64);
        out.resize(64, 0);
        out.insert(out.end(), stream.begin(), stream.end());
        for (const auto& [code, bytes] : sections) {
            const uint32_t at = uint32_t(out.size());
            for (int i = 0; i < 4; ++i) out[8 + 4 * code + i] = uint8_t(at >> (8 * (3 - i)));
            out.insert(out.end(), bytes.begin(), bytes.end());
        }
        for (const auto& [code, at] : offsets)
            for (int i = 0; i < 4; ++i) out[8 + 4 * code + i] = uint8_t(at >> (8 * (3 - i)));
        return out;
    }
};

// A class table section naming the classes with their versions.
inline Bytes classSection(const std::vector<std::pair<std::string, int>>& classes, bool withVersions = true)
{
    Bytes b;
    appendLong(b, int32_t(classes.size()));
    for (const auto& [name, version] : classes) {
        appendName(b, name);
        if (withVersions) appendLong(b, version);
    }
    return b;
}

inline Bytes readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeAll(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline uint32_t wordAt(const Bytes& b, size_t at)
{
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

class LegacyFileTest : public filecmd_testing::FileCommandTest {
protected:
    void SetUp() override
    {
        FileCommandTest::SetUp();
        if (HasFatalFailure()) return;
        gAlerts.clear();
        SARNIX_SectionHooks() = SarnixSectionHooks{};
        SYS_SetTickHook(answerAlert);
        // The drawing the fixture opened leaves a new tool choice pending,
        // which would end a box at its first event, before the tick that
        // answers it.
        NewOption = 0;
        // The pump calls the hook once a tick: a tick of its own for this test.
        ::usleep(20000);
    }
    void TearDown() override
    {
        SYS_SetTickHook(nullptr);
        SARNIX_SectionHooks() = SarnixSectionHooks{};
        FileCommandTest::TearDown();
    }
    std::string pathOf(const std::string& name) const { return (folder / name).string(); }

    io_buf* openRead(const std::string& path)
    {
        io_buf* buf = nullptr;
        return ioOpen(&buf, path.c_str(), int(path.size()), 0x43) == 1 ? buf : nullptr;
    }
    io_buf* openWrite(const std::string& path)
    {
        io_buf* buf = nullptr;
        return ioOpen(&buf, path.c_str(), int(path.size()), kIoOpenWrite) == 1 ? buf : nullptr;
    }
    io_buf* openImage(const FileImage& image, const std::string& name = "image.srx")
    {
        writeAll(pathOf(name), image.assemble());
        return openRead(pathOf(name));
    }
};

}  // namespace legacy_testing
