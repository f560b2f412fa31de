// The fixture of the annotation's tests: a home and an installation folder
// of the test's own holding the shipped "plotter.txt" and "fonts", fresh
// globals with the text style of new texts, the font table, a current port
// for font metrics, and the entity hooks, the view and the list put back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "annotation/text.h"
#include "annotation/text_outlines.h"
#include "annotation/text_style.h"
#include "base/app_folders.h"
#include "base/file_system.h"
#include "base/globals.h"
#include "display/view.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_stream.h"
#include "entities/curves/curve_install.h"
#include "host/port.h"
#include "kernel/kernel.h"
#include "platform/draw_hooks.h"
#include "platform/fonts.h"
#include "support/temp_home.h"

class AnnotationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FILE_ResetFolderState();
        m_oldApp = SYS_QueryInstallFolder(nullptr, 0);
        std::filesystem::create_directories(m_home.file("app/Environ"));
        for (const char* name : {"plotter.txt", "fonts"})
            std::filesystem::copy_file(std::string(KESTRO_RESOURCES) + "/" + name, m_home.file(std::string("app/Environ/") + name));
        SYS_SetAppPath(m_home.file("app"));
        m_savedGlobals = globals;
        m_globals = std::make_unique<GlobalClass>();
        globals = m_globals.get();
        SYS_InitFonts();
        globals->textDefaults = TextData{0, SYS_GetTrueTypeFont(), 0, 0.25f, 0.0f};
        port = host::Port::create(400, 400);
        DRAW_SetCurrentPort(port.get());
        m_hooks = ENT_Hooks();
        m_view = curview;
        curview = nullptr;
        m_list = thelist;
        thelist = &list;
        // Curves from outlines build kernel curves.
        GEI_CleanUp();
        GEI_Init();
        CURVE_InstallHooks();
        TEXT_ForgetFontAnswers();
        TEXT_LoadStickFont();
        TEXT_InstallKind();
    }
    void TearDown() override
    {
        list.FreeList(1);
        thelist = m_list;
        curview = m_view;
        ENT_Hooks() = m_hooks;
        ENT_RegisterKind(ENT_TEXT, nullptr);
        TEXT_CleanUp();
        TEXT_ForgetFontAnswers();
        DRAW_SetCurrentPort(nullptr);
        globals = m_savedGlobals;
        SYS_SetAppPath(m_oldApp);
        FILE_ResetFolderState();
    }
    std::string file(const std::string& name) const { return m_home.file(name); }
    // A stick-font plane text at the origin.
    static std::unique_ptr<TextClass> stickText(const char* s, double height)
    {
        auto t = std::make_unique<TextClass>(Pt3D(0, 0, 0));
        t->SetTextType(TEXT_StickFont);
        t->SetKind(TEXT_KindPlane);
        t->SetHeight(height, 1);
        t->SetText(s);
        t->Regen();
        return t;
    }

    std::unique_ptr<host::Port> port;
    EntListClass list;

private:
    testing_support::TempHome m_home;
    std::string m_oldApp;
    GlobalClass* m_savedGlobals = nullptr;
    std::unique_ptr<GlobalClass> m_globals;
    EntHooks m_hooks;
    ViewClass* m_view = nullptr;
    EntListClass* m_list = nullptr;
};
