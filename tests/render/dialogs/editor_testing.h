// The fixture of the material editor's tests: the framework's in-memory
// screen and manual clock with scripted answers for modal runs, the
// shipped strings and shaders, and the user's actions as the platform
// reports them to the editor.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "../library_testing.h"
#include "../render_testing.h"
#include "entities/core/colour_table.h"
#include "platform/control_utilities.h"
#include "platform/controls.h"
#include "render/dialogs/render_material_dlg.h"
#include "render/dialogs/shader_arg_pages.h"
#include "render/render_material.h"
#include "render/role_shaders.h"
#include "render/shader.h"
#include "ui/dialog_answerer.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace editor_testing {

using RMD = qozRenderMaterialDlgC;

// A value of an argument as text, read by its type, so that two shaders
// can be compared argument by argument.
inline std::string argValue(const qozShader& shader, const char* name)
{
    // The type is asked first because it decides which getter can read the value. A name the
    // shader does not know gives a marker text instead of a failure.
    unsigned type = 0;
    if (!shader.GetArgType(name, type)) return "<no type>";
    std::ostringstream out;
    // The type leads the text, so equal values of different types do not compare equal: a 1 of
    // type 1 gives "1:1", a 1 of type 2 gives "2:1".
    out << type << ":";
    switch (type) {
    case 1: { int v = 0; shader.GetArg(name, v); out << v; break; }
    case 2: { unsigned v = 0; shader.GetArg(name, v); out << v; break; }
    case 33: { short v = 0; shader.GetArg(name, v); out << v; break; }
    case 34: { unsigned short v = 0; shader.GetArg(name, v); out << v; break; }
    case 3:
    // The stream keeps its default six significant digits, so 0.1234567 is written as 0.123457 and
    // smaller differences do not show in a comparison.
    case 4: { double v = 0; shader.GetArg(name, v); out << v; break; }
    case 5: { unsigned v = 0; shader.GetEnum(name, v); out << v; break; }
    case 6: { short v = 0; shader.GetBool(name, v); out << v; break; }
    case 7: { RGBFloat c{}; shader.GetArg(name, c); out << c.red << "," << c.green << "," << c.blue; break; }
    case 8: { Pt3D p; shader.GetVector(name, p); out << p.x << "," << p.y << "," << p.z; break; }
    case 9: { Pt3D p; shader.GetPt3D(name, p); out << p.x << "," << p.y << "," << p.z; break; }
    case 10: { char text[256] = ""; shader.GetArg(name, text, sizeof text); out << text; break; }
    case 44: { Pt3D a, b; shader.GetArg(name, a, b); out << a.x << "," << a.y << "," << a.z << "/" << b.x << "," << b.y << "," << b.z; break; }
    // The value of any other type is not read: it appears as its number and a question mark, so
    // two such arguments differ only by type.
    default: out << "?"; break;
    }
    return out.str();
}

// Every argument of a shader with its value, after its type name.
inline std::vector<std::string> shaderValues(const qozShader* shader)
{
    std::vector<std::string> values;
    // A missing shader gives one entry of its own, so it differs from a shader that has no
    // arguments, which gives its type name alone.
    if (shader == nullptr) return {"<none>"};
    char type[64] = "";
    shader->GetTypeName(type, sizeof type);
    values.push_back(type);
    // FirstArg and NextArg are called through a non-const pointer; the shader is only walked
    // through here, not set.
    auto* s = const_cast<qozShader*>(shader);
    char name[64] = "";
    // The caller holds the position of the walk. Both calls take the same cursor and overwrite
    // name, so the value must be read before the next step.
    unsigned cursor = 0;
    for (short more = s->FirstArg(name, sizeof name, &cursor); more != 0; more = s->NextArg(name, sizeof name, &cursor))
        values.push_back(std::string(name) + "=" + argValue(*shader, name));
    return values;
}

// A material as plain lines, so that two of them can be compared with one == and a failure prints
// the argument that differs.
inline std::vector<std::string> materialValues(const qozRenderMaterial& m)
{
    std::vector<std::string> values;
    for (unsigned id = 1; id <= 5; ++id)
        for (const std::string& v : shaderValues(m.GetShader(id))) values.push_back(std::to_string(id) + " " + v);
    values.push_back("use object colour " + std::to_string(m.UseEntityColor()));
    return values;
}

// Tests build the dialog themselves and call init() before anything else; the helpers then change
// a control and send the matching event, in that order.
class EditorTest : public kestro_test::DialogAnswerTest {
protected:
    void SetUp() override
    {
        DialogAnswerTest::SetUp();
        // Only points at the shared strings; the fixture does not own them.
        SS = &library_testing::shippedStrings();
        modes = std::make_unique<render_testing::ShaderModes>(render_testing::Mode::Library);
        // A table of the shipped colours of its own: the dialogs add to it.
        delete rgbTable;
        // The table stays in the global after the test, and the next SetUp deletes it before
        // making another. Colours added by one test are thus gone in the next.
        rgbTable = new RGBTableClass;
    }
    void TearDown() override
    {
        // Released before the base is torn down, the reverse of the order in SetUp.
        modes.reset();
        DialogAnswerTest::TearDown();
    }

    // A number without a string gives an empty text, not a null pointer.
    static std::string text(unsigned n)
    {
        const char* t = SS->Str(n);
        return t != nullptr ? t : "";
    }
    static void init(RMD& d)
    {
        qozEvent event(EVT_DLG_INIT, EVTGRP_DIALOG, nullptr);
        d.SysDispatchEvent(&d, RMD::kDialogId, event);
    }
    static void select(RMD& d, unsigned id, unsigned item)
    {
        auto* list = static_cast<qozBaseListControl*>(d.FindControl(id));
        // A failed ASSERT leaves only this helper: the test is marked as failed but goes on with
        // the list unchanged.
        ASSERT_NE(list, nullptr) << "no list " << id;
        list->SetCurItem(item);
        qozEventBaseList change(EVT_LIST_SELCHANGE, list);
        d.SysDispatchEvent(&d, id, change);
    }
    static void select(RMD& d, unsigned id, const std::string& item)
    {
        auto* list = static_cast<qozBaseListControl*>(d.FindControl(id));
        ASSERT_NE(list, nullptr) << "no list " << id;
        // Unlike the choice by index, a choice by text must succeed before the event is sent, so a
        // misspelt entry is reported with its name.
        ASSERT_NE(list->SetCurItem(item.c_str()), 0) << "no item " << item << " in " << id;
        qozEventBaseList change(EVT_LIST_SELCHANGE, list);
        d.SysDispatchEvent(&d, id, change);
    }
    // Text typed into a field, as the platform reports it.
    static void type(RMD& d, unsigned id, const std::string& typed)
    {
        qozControl* field = d.FindControl(id);
        ASSERT_NE(field, nullptr) << "no control " << id;
        SYS_SetText(field->GetSysObj(), typed.c_str());
        // Cleared between setting the text and sending the event. Fields that are no qozUserObj
        // fail the cast and skip this.
        if (auto* u = dynamic_cast<qozUserObj*>(field)) u->ClrAPISetText();
        qozEventEdit change(EVT_EDIT_TEXTCHANGE, field);
        d.SysDispatchEvent(&d, id, change);
    }
    // Text in a field that has not told the dialog yet.
    static void typeSilently(RMD& d, unsigned id, const std::string& typed)
    {
        SYS_SetText(d.FindControl(id)->GetSysObj(), typed.c_str());
        if (auto* u = dynamic_cast<qozUserObj*>(d.FindControl(id))) u->ClrAPISetText();
    }
    static void push(RMD& d, unsigned id)
    {
        qozEventPushBtn hit(EVT_PUSHBTN_HIT, d.FindControl(id));
        d.SysDispatchEvent(&d, id, hit);
    }
    // Sends the event alone and does not move the slider; a test that needs another value must set
    // it beforehand. The reason is the event code to report.
    static void slide(RMD& d, unsigned id, short reason)
    {
        qozEventSlider event(reason, d.FindControl(id));
        d.SysDispatchEvent(&d, id, event);
    }
    static bool enabled(RMD& d, unsigned id)
    {
        const ControlClass* rec = SYS_ControlRecord(d.FindControl(id)->GetSysObj());
        return rec != nullptr && rec->control != nullptr && rec->control->enabled;
    }
    // Handles the two kinds of list, each with its own way to read an entry; any other control
    // gives an empty result.
    static std::vector<std::string> items(RMD& d, unsigned id)
    {
        std::vector<std::string> out;
        if (auto* dd = dynamic_cast<qozDropDownControl*>(d.FindControl(id))) {
            unsigned n = 0;
            dd->GetItemCount(&n);
            for (unsigned i = 0; i < n; ++i) {
                char t[256] = "";
                SYS_GetDropDownItem(dd->GetSysObj(), i, t, 1, nullptr);
                out.emplace_back(t);
            }
        } else if (auto* l = dynamic_cast<qozListControl*>(d.FindControl(id))) {
            unsigned n = 0;
            l->GetItemCount(&n);
            for (unsigned i = 0; i < n; ++i) {
                char t[256] = "";
                l->GetItem(i, t, sizeof t);
                out.emplace_back(t);
            }
        }
        return out;
    }
    static std::string current(RMD& d, unsigned id)
    {
        auto* list = static_cast<qozBaseListControl*>(d.FindControl(id));
        char t[256] = "";
        unsigned item = QOZ_LIST_NONE;
        // A failed call and a successful one that reports no item both count as nothing chosen.
        if (!list->GetCurItem(&item, t, sizeof t) || item == QOZ_LIST_NONE) return "<none>";
        return t;
    }
    static std::string fieldText(RMD& d, unsigned id)
    {
        char t[512] = "";
        d.GetControlText(id, t, short(sizeof t));
        return t;
    }
    static std::string help(RMD& d) { return fieldText(d, RMD::kHelpLine); }
    // Chooses a role, a type and an argument by name.
    static void choose(RMD& d, unsigned classId, const char* type, const char* argument)
    {
        char name[64] = "";
        select(d, RMD::kClassList, std::string(qozShader::GetClassIdName(classId, name, sizeof name)));
        if (type != nullptr) select(d, RMD::kTypesList, std::string(type));
        if (argument != nullptr) select(d, RMD::kArgsList, std::string(argument));
    }

    // Held by pointer so that it lives from SetUp to TearDown rather than as long as the fixture
    // object.
    std::unique_ptr<render_testing::ShaderModes> modes;
};

} // namespace editor_testing
