// Shared by the entity model's tests: one fixture that resets the entity
// model's process-wide state, small entity kinds, a capture of the message
// log, and streams that write and read back the file forms.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/fileio.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/log.h"
#include "entities/core/entity.h"
#include "entities/core/entity_flags.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/core/pen_styles.h"
#include "entities/core/test_stream.h"
#include "support/settings_home.h"
#include "ui/dialog.h"

namespace entity_testing {

// A plain entity of a chosen type.
class TestEntity : public EntData {
public:
    explicit TestEntity(EntType type = ENT_POINT, unsigned char subType = 0)
    {
        m_flags.SetType(type);
        m_flags.SetSubType(subType);
    }
};

// A curve with one value of its own after the name, running straight from
// its first defining point to its second.
class TestCurve : public EntData, public CurveRecordExtras {
public:
    explicit TestCurve(EntType type = ENT_LINE) { m_flags.SetType(type); }
    CurveRecordExtras* CurveExtras() override { return this; }
    short CalcOnePoint(short, double t, Pt3D* point, Pt3D*) override
    {
        if (GetNumDefPts() < 2) return 0;
        const Pt3D a = GetPts(0), d = GetPts(1) - GetPts(0);
        *point = a + Pt3D(d.x * t, d.y * t, d.z * t);
        return 1;
    }
    short WriteOtherCurve(FileStream file, char kind, short) override
    {
        FILEIO_write_short(file, kind, curveValue);
        return 1;
    }
    short ReadOtherCurve(FileStream file, char kind) override
    {
        curveValue = FILEIO_read_short(file, kind);
        return 1;
    }
    short curveValue = 0;
};

// Keeps every message that reaches the log.
class LogCapture : public Log::IAppender {
public:
    explicit LogCapture(std::vector<std::string>* lines) : m_lines(lines) {}
    void SetThreshold(Log::Level::Value) override {}
    void Append(Log::ILayout&, const Log::Message& message) override { m_lines->push_back(message.GetText()); }

private:
    std::vector<std::string>* m_lines;
};

// A strings table whose entry id holds "#id", except where given.
inline InternationalString* makeStrings(unsigned int count = 7000)
{
    std::vector<std::string> texts(count);
    for (unsigned int i = 0; i < count; ++i) texts[i] = "#" + std::to_string(i + 1);
    return new InternationalString(texts);
}

class EntityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetEntityState();
        m_target = new Log::Target(new LogCapture(&m_logged), new Log::LogLayout);
        Log::LogManager::GetInstance().AddTarget(m_target);
        m_logged.clear();
    }
    void TearDown() override
    {
        Log::LogManager::GetInstance().RemoveTarget(m_target);
        resetEntityState();
    }

    static void resetEntityState()
    {
        CleanUpStyleManager();
        ENT_ResetState();
        ENT_Hooks() = EntHooks{};
        DLGC_Hooks().promptMessage = nullptr;
        ENTU_ResetCurId();
        thelist = nullptr;
        viewlist = nullptr;
        layerlist = nullptr;
        delete globals;
        globals = nullptr;
        delete SS;
        SS = nullptr;
    }

    bool loggedContains(const std::string& text) const
    {
        for (const std::string& line : m_logged)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    // No test reads or writes the user's own settings files: they are
    // looked for in a fresh home of the test's own.
    testing_support::SettingsHome m_settingsHome;
    std::vector<std::string> m_logged;
    Log::Target* m_target = nullptr;
};

}  // namespace entity_testing
