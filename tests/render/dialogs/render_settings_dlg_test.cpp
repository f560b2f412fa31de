// The advanced render settings dialog, run modally with the user's actions
// scripted over a home of its own: which values OK accepts, the custom entry
// and the preset buttons, saving, renaming and deleting presets, the document
// switches, and presets that the render world's loader reads back whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "../library_testing.h"
#include "../render_testing.h"
#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/prefs.h"
#include "base/units.h"
#include "display/drawing_windows.h"
#include "platform/control_utilities.h"
#include "platform/controls.h"
#include "render/dialogs/render_settings_dlg.h"
#include "render/dialogs/save_preset_dlg.h"
#include "render/env_map.h"
#include "render/render_presets.h"
#include "render/render_utils.h"
#include "render/render_world.h"
#include "render/sun_settings.h"
#include "render/wireframe_settings.h"
#include "support/dialog_events.h"
#include "ui/list_controls.h"
#include "ui/message_box.h"
#include "ui/scripted_dialog_fixture.h"
#include "document_dialog_fixture.h"
#include "ui/standard_controls.h"

namespace fs = std::filesystem;

namespace {

using Dlg = qozRenSettingsDlgC;
using dialog_events::push;
using dialog_events::type;

unsigned id(RPK_Key key) { return RPK_Row(key).controlId; }

class RenderSettingsDialog : public kestro_test::DocumentDialogTest {
protected:
    void SetUp() override
    {
        ScriptedDialogTest::SetUp();
        SS = &library_testing::shippedStrings();
        modes = std::make_unique<render_testing::ShaderModes>(render_testing::Mode::Library);
        // The shipped factory settings, where the program finds them.
        fs::create_directories(home.file("install/Environ"));
        fs::copy_file(KESTRO_RESOURCES "/RenderFix.ini", home.file("install/Environ/RenderFix.ini"));
        FILE_ResetFolderState();
        presets = FILE_BuildIniFile(2, 32);
        custom = Dlg::CustomName();
        ASSERT_EQ(custom, "Custom");
        savedWorld = REN2_pRenderWorld;
        world = std::make_unique<qozRenderWorld>();
        REN2_pRenderWorld = world.get();
    }
    void TearDown() override
    {
        REN2_pRenderWorld = savedWorld;
        world.reset();
        closeDocument();
        IniFile::ForgetCopy(presets);
        modes.reset();
        ScriptedDialogTest::TearDown();
    }
    void writePresets(const std::string& text)
    {
        fs::create_directories(fs::path(presets).parent_path());
        std::ofstream(presets, std::ios::binary) << text;
        IniFile::ForgetCopy(presets);
    }
    std::string onDisk() const
    {
        std::ifstream in(presets, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string entry(const char* section, const char* key) const
    {
        IniFile::ForgetCopy(presets);
        const IniFile ini(presets, false);
        char text[128] = "";
        ini.GetStr(section, key, "<none>", text, sizeof text);
        return text;
    }
    bool hasSection(const char* section) const
    {
        IniFile::ForgetCopy(presets);
        const IniFile ini(presets, false);
        return ini.LookupSection(section);
    }
    static bool enabled(qozDialog& d, unsigned control)
    {
        return SYS_ControlRecord(d.FindControl(control)->GetSysObj())->control->enabled != 0;
    }
    static std::string shown(qozDialog& d, unsigned control)
    {
        char out[256] = "";
        if (auto* list = dynamic_cast<qozDropDownControl*>(d.FindControl(control)))
            list->GetCurItem(out, short(sizeof out));
        else
            d.GetControlText(control, out, sizeof out);
        return out;
    }
    static void choose(qozDialog& d, unsigned control, const std::string& item)
    {
        auto* list = dynamic_cast<qozDropDownControl*>(d.FindControl(control));
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->SetCurItem(item.c_str()), 0) << item;
        qozEventBaseList picked(EVT_LIST_SELCHANGE, list);
        d.SysDispatchEvent(&d, control, picked);
    }
    static void click(qozDialog& d, unsigned control)
    {
        qozControl* box = d.FindControl(control);
        auto* check = dynamic_cast<qozCheckBtnControl*>(box);
        ASSERT_NE(check, nullptr);
        SYS_SetCheckBtnState(box->GetSysObj(), check->IsChecked() != 0 ? 0 : 1);
        qozEventCheckBtn hit(EVT_CHECKBTN_HIT, box);
        d.SysDispatchEvent(&d, control, hit);
    }
    // The name dialog, when it comes up, takes `name` (OK) or is cancelled.
    void nameDialog(const std::string& name)
    {
        script([name](qozDialog& n) {
            if (name.empty()) {
                push(n, SYS_OID_CANCEL);
                return;
            }
            type(n, qozSavePresetDlgC::kNameField, name.c_str());
            push(n, SYS_OID_OK);
        });
    }
    // Runs the dialog on the preset; the steps end it.
    short run(Dlg& dialog, const std::string& preset, std::function<void(qozDialog&)> steps)
    {
        dialog.presetName = preset;
        script(std::move(steps));
        return dialog.Manage();
    }

    std::unique_ptr<render_testing::ShaderModes> modes;
    std::unique_ptr<qozRenderWorld> world;
    qozRenderWorld* savedWorld = nullptr;
    std::string presets, custom;
};

const char* kThree = "[Default]\nmax_ray_bounces=6\n[Mine]\nmax_ray_bounces=2\nuse_sunlight=TRUE\nx=1\n";

TEST_F(RenderSettingsDialog, OkIsEnabledOnlyForAcceptedValues)
{
    struct Case {
        RPK_Key key;
        const char* text;
        bool clipping, perspective, accepted;
    };
    const Case cases[] = {
        {RPK_SampleCutoff, "0", false, false, false},         {RPK_SampleCutoff, "1.5", false, false, false},
        {RPK_SampleCutoff, "1", false, false, true},          {RPK_OversamplingLevel, "0", false, false, false},
        {RPK_OversamplingLevel, "17", false, false, false},   {RPK_OversamplingLevel, "16", false, false, true},
        {RPK_MaxRayBounces, "0", false, false, false},        {RPK_MaxReflections, "0", false, false, false},
        {RPK_MaxRefractions, "0", false, false, false},       {RPK_MinRayContribution, "101", false, false, false},
        {RPK_MinRayContribution, "100", false, false, true},  {RPK_ClipNear, "0.5", true, false, true},
        {RPK_ClipNear, "0.5", true, true, false},             {RPK_ClipNear, "0.5", false, true, true},
        {RPK_ClipFar, "1", true, false, false},               {RPK_ClipFar, "1.5", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << RPK_Row(c.key).key << " " << c.text << " clip " << c.clipping
                                        << " perspective " << c.perspective);
        writePresets(c.clipping ? "[Custom]\nuse_clip=TRUE\nclip_near=1\n" : "");
        Dlg dialog(0, QOZ_DLG_MODAL);
        dialog.perspectiveView = [&] { return c.perspective; };
        bool before = false, after = false;
        run(dialog, "", [&](qozDialog& d) {
            before = enabled(d, SYS_OID_OK);
            type(d, id(c.key), c.text);
            after = enabled(d, SYS_OID_OK);
            push(d, SYS_OID_CANCEL);
        });
        EXPECT_TRUE(before);
        EXPECT_EQ(after, c.accepted);
    }
}

// The preset buttons follow the shown preset: "Default" allows nothing, the
// custom entry only saving; a change makes the custom entry current, shown
// when the file holds it, else the shown preset stays.
TEST_F(RenderSettingsDialog, TheCustomEntryAndThePresetButtons)
{
    struct Case {
        const char* file;
        const char* preset;
        const char* shownAfterEdit;
        bool save, rename;          // when opened
        bool saveAfter, renameAfter; // after the edit
    };
    const Case cases[] = {
        {"[Default]\n[Mine]\n[Custom]\n", "Default", "Custom", false, false, true, false},
        {"[Default]\n[Mine]\n[Custom]\n", "Mine", "Custom", true, true, true, false},
        // The custom entry is listed before its section is stored.
        {"[Default]\n[Mine]\n", "Mine", "Custom", true, true, true, false},
        {"[Default]\n[Mine]\n", "Default", "Custom", false, false, true, false},
        {"[Default]\n[Mine]\n[Custom]\n", "", "Custom", true, false, true, false},
        {"[Default]\n[Mine]\n", "", "Custom", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " on " << c.preset);
        writePresets(c.file);
        Dlg dialog(0, QOZ_DLG_MODAL);
        bool save = false, rename = false, remove = false, saveAfter = false, renameAfter = false;
        std::string current;
        run(dialog, c.preset, [&](qozDialog& d) {
            save = enabled(d, Dlg::kSavePreset);
            rename = enabled(d, Dlg::kRenamePreset);
            remove = enabled(d, Dlg::kDeletePreset);
            type(d, id(RPK_MaxRayBounces), "9");
            current = shown(d, Dlg::kPresetList);
            saveAfter = enabled(d, Dlg::kSavePreset);
            renameAfter = enabled(d, Dlg::kRenamePreset);
            push(d, SYS_OID_CANCEL);
        });
        EXPECT_EQ(save, c.save);
        EXPECT_EQ(rename, c.rename);
        EXPECT_EQ(remove, c.rename);
        EXPECT_EQ(dialog.presetName, custom) << "any change makes the custom entry current";
        EXPECT_EQ(current, c.shownAfterEdit);
        EXPECT_EQ(saveAfter, c.saveAfter);
        EXPECT_EQ(renameAfter, c.renameAfter);
    }
}

// At the first opening the user's presets are the shipped ones and no
// custom section is stored yet: the list offers them and the custom entry,
// and shows the custom entry as current, which cannot be renamed or deleted.
TEST_F(RenderSettingsDialog, TheFirstOpeningListsTheShippedPresetsAndShowsTheCustomEntry)
{
    fs::remove(presets);
    IniFile::ForgetCopy(presets);
    fs::copy_file(KESTRO_RESOURCES "/RenderPresets.ini", home.file("install/Environ/RenderPresets.ini"));
    FILE_ResetFolderState();
    ASSERT_EQ(FILE_BuildIniFile(2, 32), presets);
    world->_CurrentRenderPreset.clear();
    std::vector<std::string> listed;
    std::string current;
    bool rename = true, remove = true;
    script([&](qozDialog& d) {
        auto* list = dynamic_cast<qozDropDownControl*>(d.FindControl(Dlg::kPresetList));
        unsigned n = 0;
        list->GetItemCount(&n);
        for (unsigned i = 0; i < n; ++i) {
            char item[64] = "";
            SYS_GetDropDownItem(list->GetSysObj(), i, item, 1, nullptr);
            listed.emplace_back(item);
        }
        current = shown(d, Dlg::kPresetList);
        rename = enabled(d, Dlg::kRenamePreset);
        remove = enabled(d, Dlg::kDeletePreset);
        push(d, SYS_OID_CANCEL);
    });
    EXPECT_EQ(RENSETDLG_MenuAdvSettingsCB(0, 0), 1);
    EXPECT_EQ(listed, (std::vector<std::string>{"Custom", "Default", "Draft", "High Quality"}));
    EXPECT_EQ(current, "Custom");
    EXPECT_FALSE(rename);
    EXPECT_FALSE(remove);
}

TEST_F(RenderSettingsDialog, ChoosingAPresetKeepsTheCustomValuesForTheirReturn)
{
    writePresets(kThree);
    Dlg dialog(0, QOZ_DLG_MODAL);
    double named = 0, back = 0;
    run(dialog, "", [&](qozDialog& d) {
        type(d, id(RPK_MaxRayBounces), "9");
        choose(d, Dlg::kPresetList, "Mine");
        named = dialog.values[RPK_MaxRayBounces];
        choose(d, Dlg::kPresetList, custom);
        back = dialog.values[RPK_MaxRayBounces];
        push(d, SYS_OID_CANCEL);
    });
    EXPECT_EQ(named, 2);
    EXPECT_EQ(back, 9);
    EXPECT_EQ(entry("Custom", "max_ray_bounces"), "9");
}

TEST_F(RenderSettingsDialog, SavingAPresetWritesItAndMakesItCurrent)
{
    writePresets(kThree);
    Dlg dialog(0, QOZ_DLG_MODAL);
    std::string current;
    run(dialog, "", [&](qozDialog& d) {
        type(d, id(RPK_OversamplingLevel), "4");
        nameDialog("Studio");
        push(d, Dlg::kSavePreset);
        current = shown(d, Dlg::kPresetList);
        push(d, SYS_OID_CANCEL);
    });
    EXPECT_EQ(current, "Studio");
    EXPECT_EQ(dialog.presetName, "Studio");
    EXPECT_EQ(entry("Studio", "oversampling_level"), "4");
    EXPECT_EQ(entry("Studio", "use_clip"), "FALSE");
}

// A rename copies the section whole, keys of other readers included, and
// only after the name dialog's OK; Cancel leaves the file as it was.
TEST_F(RenderSettingsDialog, RenamingCopiesThePresetWholeAfterOk)
{
    for (const char* name : {"", "Yours"}) {
        SCOPED_TRACE(name);
        writePresets(kThree);
        const std::string before = onDisk();
        Dlg dialog(0, QOZ_DLG_MODAL);
        run(dialog, "Mine", [&](qozDialog& d) {
            nameDialog(name);
            push(d, Dlg::kRenamePreset);
            push(d, SYS_OID_CANCEL);
        });
        if (name[0] == '\0') {
            EXPECT_EQ(onDisk(), before);
            EXPECT_EQ(dialog.presetName, "Mine");
            continue;
        }
        EXPECT_FALSE(hasSection("Mine"));
        EXPECT_EQ(entry("Yours", "x"), "1");
        EXPECT_EQ(entry("Yours", "use_sunlight"), "TRUE");
        EXPECT_EQ(entry("Yours", "max_ray_bounces"), "2");
        EXPECT_EQ(dialog.presetName, "Yours");
    }
}

// Deleting a preset: the factory settings under the custom entry, and the
// document's switches as they were.
TEST_F(RenderSettingsDialog, DeletingAPresetLeavesTheDocumentSwitches)
{
    openDocument();
    RENU_GetSunLightRenderProperties(1)->on = 1;
    RENU_GetLwEnvMap(1)->on = 1;
    RENU_GetWireframeGeometryRenderProperties(1)->isOn = 1;
    writePresets(kThree);
    Dlg dialog(0, QOZ_DLG_MODAL);
    run(dialog, "Mine", [&](qozDialog& d) {
        push(d, Dlg::kDeletePreset);
        push(d, SYS_OID_CANCEL);
    });
    EXPECT_FALSE(hasSection("Mine"));
    EXPECT_EQ(dialog.presetName, custom);
    EXPECT_EQ(dialog.values[RPK_AllowShadows], 1) << "the shipped factory settings";
    EXPECT_EQ(RENU_GetSunLightRenderProperties(0)->on, 1);
    EXPECT_EQ(RENU_GetLwEnvMap(0)->on, 1);
    EXPECT_EQ(RENU_GetWireframeGeometryRenderProperties(0)->isOn, 1);
}

// The switches act on the document at once and stay after Cancel.
TEST_F(RenderSettingsDialog, TheDocumentSwitchesActAtOnce)
{
    qozWindowClass* window = openDocument();
    writePresets("");
    Dlg dialog(0, QOZ_DLG_MODAL);
    run(dialog, "", [&](qozDialog& d) {
        click(d, Dlg::kUseSunlight);
        click(d, Dlg::kUseWireframe);
        push(d, SYS_OID_CANCEL);
    });
    EXPECT_EQ(RENU_GetSunLightRenderProperties(0)->on, 1);
    EXPECT_EQ(RENU_GetWireframeGeometryRenderProperties(0)->isOn, 1);
    EXPECT_EQ(window->Changed, 1);
}

// Through the menu item: an empty preset name opens the custom entry; OK
// writes its section and hands the values and the name to the world.
TEST_F(RenderSettingsDialog, OkWithTheCustomEntryWritesItsSectionAndSetsTheWorld)
{
    writePresets("[Custom]\nmax_ray_bounces=9\n");
    world->_CurrentRenderPreset.clear();
    double opened = 0;
    script([&](qozDialog& d) {
        opened = dynamic_cast<Dlg&>(d).values[RPK_MaxRayBounces];
        type(d, id(RPK_OversamplingLevel), "7");
        push(d, SYS_OID_OK);
    });
    EXPECT_EQ(RENSETDLG_MenuAdvSettingsCB(0, 0), 1);
    EXPECT_EQ(opened, 9);
    EXPECT_EQ(world->_CurrentRenderPreset, custom);
    EXPECT_EQ(world->_Settings->oversampling_level, 7u);
    EXPECT_EQ(world->_Settings->max_ray_bounces, 9u);
    EXPECT_EQ(entry("Custom", "oversampling_level"), "7");
}

// The preset chosen and confirmed is the next run's: a world made after the
// program's restart starts on it with its values, until the presets lose it.
TEST_F(RenderSettingsDialog, AConfirmedPresetIsCurrentAfterARestartWithItsValues)
{
    writePresets(kThree);
    world->_CurrentRenderPreset.clear();
    script([&](qozDialog& d) {
        choose(d, Dlg::kPresetList, "Mine");
        push(d, SYS_OID_OK);
    });
    EXPECT_EQ(RENSETDLG_MenuAdvSettingsCB(0, 0), 1);
    EXPECT_EQ(world->_CurrentRenderPreset, "Mine");

    // The restart: every world gone, then the program's first one.
    REN2_pRenderWorld = nullptr;
    world.reset();
    IniFile::ForgetCopy(FILE_BuildIniFile(2, 7));
    world = std::make_unique<qozRenderWorld>();
    REN2_pRenderWorld = world.get();
    EXPECT_EQ(world->_CurrentRenderPreset, "Mine");
    EXPECT_EQ(world->_Settings->max_ray_bounces, 2u) << "the preset's values";

    // The dialog opens on it.
    std::string opened;
    script([&](qozDialog& d) {
        opened = shown(d, Dlg::kPresetList);
        push(d, SYS_OID_CANCEL);
    });
    EXPECT_EQ(RENSETDLG_MenuAdvSettingsCB(0, 0), 1);
    EXPECT_EQ(opened, "Mine");

    // A preset that is gone by the next start leaves the custom entry.
    writePresets("[Default]\nmax_ray_bounces=6\n[Custom]\nmax_ray_bounces=5\n");
    REN2_pRenderWorld = nullptr;
    world.reset();
    world = std::make_unique<qozRenderWorld>();
    REN2_pRenderWorld = world.get();
    EXPECT_EQ(world->_CurrentRenderPreset, "");
    EXPECT_EQ(world->_Settings->max_ray_bounces, 5u);
}

// Values keep their full precision: shown with the preferences' decimals,
// read back only after the user edits them. Clipping is kept in inches,
// whatever the length unit.
TEST_F(RenderSettingsDialog, ValuesKeepTheirPrecisionAndClippingItsInches)
{
    openDocument();
    prefs->unitGroup->DisplayDecimalDigits = 2;
    writePresets("[Mine]\nmax_ray_contribution=5.126\nsample_cutoff=0.126\nuse_clip=TRUE\nclip_near=1\nclip_far=40\n");
    for (short unit : {short(UNIT_Inch), short(UNIT_Millimeter)}) {
        SCOPED_TRACE(unit);
        prefs->unitGroup->UnitType = unit;
        Dlg dialog(0, QOZ_DLG_MODAL);
        std::string contribution, nearText;
        run(dialog, "Mine", [&](qozDialog& d) {
            contribution = shown(d, id(RPK_MinRayContribution));
            nearText = shown(d, id(RPK_ClipNear));
            push(d, SYS_OID_OK);
        });
        EXPECT_EQ(contribution, "5.13");
        EXPECT_DOUBLE_EQ(std::stod(nearText), unit == UNIT_Inch ? 1.0 : 25.4);
        EXPECT_DOUBLE_EQ(dialog.values[RPK_MinRayContribution], 5.126);
        EXPECT_DOUBLE_EQ(dialog.values[RPK_SampleCutoff], 0.126);
        EXPECT_DOUBLE_EQ(dialog.values[RPK_ClipNear], 1.0);
    }
    // A typed length is the unit's.
    Dlg dialog(0, QOZ_DLG_MODAL);
    run(dialog, "Mine", [&](qozDialog& d) {
        type(d, id(RPK_ClipNear), "50.8");
        push(d, SYS_OID_OK);
    });
    EXPECT_NEAR(dialog.values[RPK_ClipNear], 2.0, 1e-12);
    EXPECT_NEAR(std::stod(entry("Custom", "clip_near")), 2.0, 1e-12) << "inches";
}

TEST_F(RenderSettingsDialog, TheSliderAndTheCutoffFieldFollowEachOther)
{
    writePresets("");
    Dlg dialog(0, QOZ_DLG_MODAL);
    double slid = 0, fromField = 0;
    std::string field;
    run(dialog, "", [&](qozDialog& d) {
        auto* slider = dynamic_cast<qozSliderControl*>(d.FindControl(Dlg::kCutoffSlider));
        slider->SetValue(0.5);
        qozEvent moved(EVT_SLIDER_VALCHANGE, EVTGRP_SLIDER, slider);
        d.SysDispatchEvent(&d, Dlg::kCutoffSlider, moved);
        slid = dialog.values[RPK_SampleCutoff];
        field = shown(d, id(RPK_SampleCutoff));
        type(d, id(RPK_SampleCutoff), "0.25");
        slider->GetValue(fromField);
        push(d, SYS_OID_CANCEL);
    });
    EXPECT_DOUBLE_EQ(slid, 0.5);
    EXPECT_DOUBLE_EQ(std::stod(field), 0.5);
    EXPECT_DOUBLE_EQ(fromField, 0.25);
}

// A preset written here comes back whole through the render world's loader,
// the six values it used to miss among them, and one the loader reads in the
// older spellings reads the same here.
TEST_F(RenderSettingsDialog, PresetsComeBackWholeThroughTheWorldsLoader)
{
    writePresets("[Old]\nMaxRefl=7\nSampleCutoff=0.3\nTranspShadows=FALSE\nAutoClip=FALSE\nClipNear=2.5\nClipFar=40\n");
    Dlg dialog(0, QOZ_DLG_MODAL);
    RenderPreset& v = dialog.values;
    for (const RenderPresetKey& row : RPK_Keys) {
        if (row.type == RPK_Type::Flag) v[row.id] = 1.0 - row.defaultValue;
        else v[row.id] = row.defaultValue + 2;
    }
    v[RPK_SampleCutoff] = 0.35;
    v[RPK_TextureQuality] = 1;
    v.colour = RGB8{12, 1, 200};
    ASSERT_TRUE(dialog.WriteRenderPreset("Mine"));
    world->LoadPhotorealisticRenderPropertiesPreset("Mine");
    const RenderPreset loaded = RPK_FromWorld(*world);
    for (const RenderPresetKey& row : RPK_Keys)
        if (row.type != RPK_Type::Colour) EXPECT_DOUBLE_EQ(loaded[row.id], v[row.id]) << row.key;
    EXPECT_EQ(loaded.colour, v.colour);

    dialog.ApplyRenderPreset("Old");
    world->LoadPhotorealisticRenderPropertiesPreset("Old");
    const RenderPreset old = RPK_FromWorld(*world);
    for (RPK_Key key : {RPK_GlobalMaxReflections, RPK_SampleCutoff, RPK_TransparentShadows, RPK_UseClip, RPK_ClipNear,
                        RPK_ClipFar})
        EXPECT_DOUBLE_EQ(dialog.values[key], old[key]) << RPK_Row(key).key;
    EXPECT_EQ(dialog.values[RPK_UseClip], 1) << "AutoClip=FALSE: the clipping planes are on";
    EXPECT_EQ(dialog.values[RPK_GlobalMaxReflections], 7);
}

// The table's rows stand in their keys' order, and the shipped presets hold
// a "Default" the dialog accepts.
TEST_F(RenderSettingsDialog, TheKeyTableAndTheShippedDefault)
{
    for (unsigned i = 0; i < RPK_Count; ++i) EXPECT_EQ(RPK_Keys[i].id, i) << RPK_Keys[i].key;
    IniFile::ForgetCopy(KESTRO_RESOURCES "/RenderPresets.ini");
    const IniFile shipped(KESTRO_RESOURCES "/RenderPresets.ini", false);
    ASSERT_TRUE(shipped.LookupSection("Default"));
    RenderPreset preset = RPK_Defaults();
    RPK_Read(shipped, "Default", preset);
    EXPECT_TRUE(RPK_AllAccepted(preset, true));
}

}  // namespace
