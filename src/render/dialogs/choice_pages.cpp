// The enumeration, boolean and string pages of the material editor.
#include "render/dialogs/choice_pages.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "base/folder_listing.h"
#include "base/international_strings.h"
#include "render/dialogs/copy_file_to_folder.h"
#include "render/shader.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

// Provides three pages of the material editor that show one shader argument each, as a list of
// enumeration values, a pair of radio buttons or a list of strings. Activate reads the argument
// from the shader, fills the controls and sets the help text; a user's choice arrives in
// DispatchEvent, which calls CommitChange to write it back and tell the editor. The controls
// belong to the editor dialog and are looked up by id each time. Each CommitChange first checks
// the argument type, so it writes nothing for an argument of another kind.
constexpr unsigned kTrueText = 2855, kFalseText = 2856, kBoolHelp = 2857;
constexpr unsigned kImageArgName = 2863;
constexpr unsigned kImageHelp = 2877, kEnumHelp = 2879, kLightFileHelp = 2880, kOtherStringHelp = 2881;
constexpr unsigned kAddFileText = 5332;
constexpr short kTexturesFolder = 12;

constexpr qozRect kListRect = {kArgPageLeft, 56, kArgPageRight, 76};

// The cast is unchecked, so the id has to belong to a control of exactly the type asked for.
template <typename T> T* ctl(const qozDialog& d, unsigned id) { return static_cast<T*>(d.FindControl(id)); }

// The textures folder's pictures, sorted by name ignoring case; a name is
// offered when its real (last) extension is one of a picture.
std::vector<std::string> textureFiles()
{
    qozFolder folder(kTexturesFolder, "", "", 1, 31);
    folder.Sort(1);
    std::vector<std::string> names;
    for (long i = 0; i < folder.Qty(); ++i) {
        std::string name;
        if (folder.GetName(i, name) && COPYFILE_IsAcceptedPicture(name, 0)) names.push_back(name);
    }
    // The sort is stable, so names that differ only in case, such as "Oak.png" and "oak.png", keep
    // the order the folder gave them.
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    return names;
}

} // namespace

// ---- Enumeration page

std::string RMD_EnumHelpList(const std::vector<std::string>& names)
{
    // The limit counts the separators and the ending mark too. With 250 characters in the list and
    // a next piece of 10, room is 5 and "..." brings it to 253. With 253 characters, room is 2 and
    // "<" is added; with 254 or 255 the last character is overwritten by "<". Nothing after the
    // first piece that does not fit is tried, even if it is shorter.
    constexpr size_t kMax = 255;
    std::string list;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string piece = (i == 0 ? "" : ", ") + names[i];
        if (list.size() + piece.size() <= kMax) {
            list += piece;
            continue;
        }
        const size_t room = kMax - list.size();
        if (room > 3) list += "...";
        else if (room >= 2) list += "<";
        else if (!list.empty()) list.back() = '<';
        break;
    }
    return list;
}

EnumCtlPage::EnumCtlPage(qozRenderMaterialDlgC* dialog, unsigned userData) : ShArgCtlPage(dialog, userData)
{
    add(new qozDropDownControl(dialog, kList, 0, kListRect));
}

void EnumCtlPage::Activate(short show, short setFocus)
{
    ShArgCtlPage::Activate(show, setFocus);
    if (show == 0 || Shader() == nullptr || !readType({5})) return;
    qozShader& shader = *Shader();
    // Emptied before the range is read, so an argument without a range leaves no values of the
    // previous one for CommitChange to write.
    m_values.clear();
    auto* list = ctl<qozDropDownControl>(*m_editor, kList);
    unsigned count = 0;
    if (hasRange()) {
        // Called twice: with no buffer it returns the number of values, then it fills a vector of
        // that size.
        count = shader.GetArgRange(m_argName, 0, nullptr, 0);
        m_values.assign(count, 0u);
        if (count != 0) shader.GetArgRange(m_argName, 0, m_values.data(), count);
        m_editor->EnableControl(kList, 1);
    } else {
        m_editor->DisableControl(kList);
    }
    if (m_values.empty()) {
        m_editor->SetHelpText("<NIL domain error>");
        return;
    }
    list->Reset();
    std::vector<std::string> names;
    for (unsigned value : m_values) {
        char name[64] = "";
        shader.GetArgEnumItemStr(m_argName, value, 1, name, sizeof name);
        names.emplace_back(name);
    }
    m_editor->SetHelpText(RMD_EnumHelpList(names).c_str(), "");
    unsigned current = 0;
    const bool read = shader.GetEnum(m_argName, current) != 0;
    // Items go in the order of m_values, one per value, because CommitChange uses the item's
    // position as the index into that vector. Sorting the list or leaving out an item would write
    // the wrong value.
    for (unsigned i = 0; i < m_values.size(); ++i) {
        char name[256] = "";
        shader.GetArgEnumItemStr(m_argName, m_values[i], 1, name, sizeof name);
        list->AddItem(name);
    }
    const auto at = std::find(m_values.begin(), m_values.end(), current);
    // Nothing is selected when the argument can't be read or its value lies outside the range,
    // rather than showing a value the shader does not have.
    if (read && at != m_values.end()) list->SetCurItem(unsigned(at - m_values.begin()));
}

void EnumCtlPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id == kList && event.group == EVTGRP_LIST && event.reason == EVT_LIST_SELCHANGE) {
        CommitChange();
        event.handled = 1;
    }
}

void EnumCtlPage::CommitChange()
{
    if (Shader() == nullptr || m_argType != 5) return;
    unsigned item = QOZ_LIST_NONE;
    // The range check covers a list that still shows items while m_values is empty.
    if (!ctl<qozDropDownControl>(*m_editor, kList)->GetCurItem(&item) || item >= m_values.size()) return;
    unsigned current = 0;
    Shader()->GetEnum(m_argName, current);
    if (current == m_values[item]) return;
    if (Shader()->SetEnum(m_argName, m_values[item]) != 0) m_editor->NotifyArgChanged();
}

// ---- Boolean page

BoolCtlPage::BoolCtlPage(qozRenderMaterialDlgC* dialog, unsigned userData) : ShArgCtlPage(dialog, userData)
{
    add(new qozRadioBtnControl(dialog, kTrue, 0, ISTR_Text(kTrueText).c_str(),
                               {kArgPageLeft, 56, kArgPageRight, 72}));
    add(new qozRadioBtnControl(dialog, kFalse, 0, ISTR_Text(kFalseText).c_str(),
                               {kArgPageLeft, 76, kArgPageRight, 92}));
}

void BoolCtlPage::Activate(short show, short setFocus)
{
    ShArgCtlPage::Activate(show, setFocus);
    if (show == 0 || Shader() == nullptr || !readType({6})) return;
    m_editor->SetHelpText(ISTR_Text(kBoolHelp).c_str(), "");
    short value = 1;
    // An argument that can't be read is shown as true. That is display only; the shader gets a
    // value when the user presses a button.
    if (Shader()->GetBool(m_argName, value) == 0) value = 1;
    ctl<qozRadioBtnControl>(*m_editor, kTrue)->SetChecked(value != 0 ? 1 : 0);
    ctl<qozRadioBtnControl>(*m_editor, kFalse)->SetChecked(value != 0 ? 0 : 1);
}

void BoolCtlPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if ((id == kTrue || id == kFalse) && event.group == EVTGRP_RADIOBTN) {
        // The two buttons are one choice.
        ctl<qozRadioBtnControl>(*m_editor, kTrue)->SetChecked(id == kTrue ? 1 : 0);
        // Both buttons are set before CommitChange, which looks at the True button alone: a press
        // on False has to have cleared True by then.
        ctl<qozRadioBtnControl>(*m_editor, kFalse)->SetChecked(id == kTrue ? 0 : 1);
        CommitChange();
        event.handled = 1;
    }
}

void BoolCtlPage::CommitChange()
{
    if (Shader() == nullptr || m_argType != 6) return;
    const short checked = ctl<qozRadioBtnControl>(*m_editor, kTrue)->IsChecked() != 0 ? 1 : 0;
    short current = 0;
    // The write is skipped only if the current value could be read and already matches; an
    // unreadable one is written in either case. Comparing as booleans makes any nonzero value
    // count as true.
    if (Shader()->GetBool(m_argName, current) != 0 && (current != 0) == (checked != 0)) return;
    if (Shader()->SetBool(m_argName, checked) != 0) m_editor->NotifyArgChanged();
}

// ---- String page

StringCtlPage::StringCtlPage(qozRenderMaterialDlgC* dialog, unsigned userData) : ShArgCtlPage(dialog, userData)
{
    add(new qozDropDownControl(dialog, kList, 0, kListRect));
}

void StringCtlPage::Activate(short show, short setFocus)
{
    ShArgCtlPage::Activate(show, setFocus);
    if (show == 0 || Shader() == nullptr || !readType({10})) return;
    qozShader& shader = *Shader();
    // The fallback serves arguments without a sub-type of their own: one that carries the image
    // argument's name, in any case, is treated as an image file, any other as a plain string.
    const unsigned fallback = strcasecmp(m_argName, ISTR_Text(kImageArgName).c_str()) == 0 ? unsigned(kStrImageFile) : 0u;
    m_subType = fallback;
    shader.GetArgSubType(m_argName, m_subType, fallback, nullptr, 0);
    auto* list = ctl<qozDropDownControl>(*m_editor, kList);
    // Reset for every sub-type, so light files and other strings show an empty list instead of the
    // previous argument's items. For these CommitChange writes nothing.
    list->Reset();
    switch (m_subType) {
    case kStrImageFile: {
        for (const std::string& name : textureFiles()) list->AddItem(name.c_str());
        // Added after the sorted names so that it stays last; CommitChange recognises it by its
        // text, not by its position.
        list->AddItem(ISTR_Text(kAddFileText).c_str());
        m_editor->SetHelpText(ISTR_Text(kImageHelp).c_str());
        char value[256] = "";
        shader.GetArg(m_argName, value, sizeof value);
        // The argument holds a path while the list holds bare names, so "maps/oak.png" selects
        // "oak.png". A value without a slash is compared whole, and a file missing from the list
        // selects nothing.
        const char* slash = std::strrchr(value, '/');
        const char* fileName = slash != nullptr ? slash + 1 : value;
        if (fileName[0] == 0 || list->SetCurItem(fileName) == 0) list->SetCurItem(QOZ_LIST_NONE);
        return;
    }
    case kStrEnum: {
        // The number of texts isn't asked for; the first missing or empty one ends the list, so a
        // gap hides everything after it.
        for (unsigned i = 0;; ++i) {
            char text[256] = "";
            if (shader.GetArgEnumItemStr(m_argName, i, 0, text, sizeof text) == nullptr || text[0] == 0) break;
            list->AddItem(text);
        }
        m_editor->SetHelpText(ISTR_Text(kEnumHelp).c_str());
        char value[256] = "";
        shader.GetArg(m_argName, value, sizeof value);
        if (value[0] == 0 || list->SetCurItem(value) == 0) list->SetCurItem(QOZ_LIST_NONE);
        return;
    }
    case kStrLightFile: m_editor->SetHelpText(ISTR_Text(kLightFileHelp).c_str()); return;
    default: m_editor->SetHelpText(ISTR_Text(kOtherStringHelp).c_str()); return;
    }
}

void StringCtlPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id == kList && event.group == EVTGRP_LIST && event.reason == EVT_LIST_SELCHANGE) {
        CommitChange();
        event.handled = 1;
    }
}

void StringCtlPage::CommitChange()
{
    if (Shader() == nullptr || m_argType != 10) return;
    auto* list = ctl<qozDropDownControl>(*m_editor, kList);
    unsigned item = QOZ_LIST_NONE;
    char chosen[256] = "";
    const bool selected = list->GetCurItem(&item, chosen, 255) != 0 && item != QOZ_LIST_NONE;
    if (m_subType == kStrImageFile) {
        if (!selected) return;
        if (ISTR_Text(kAddFileText) == chosen) {
            char copied[256] = "";
            if (!CopyFileToFolder(copied, kTexturesFolder, 0)) return;
            // The list was filled before the copy, so it is rebuilt to include the new file. Only
            // if that file can then be selected does its name replace the "add file" text in
            // `chosen` and go on like an ordinary choice.
            Activate(1, 1);
            if (list->SetCurItem(copied) == 0) return;
            std::snprintf(chosen, sizeof chosen, "%s", copied);
        }
        qozFolder folder(kTexturesFolder, "", "", 1, 31);
        std::string path;
        // The name is turned into the full path before it is stored; a file that has gone since
        // the list was filled leaves the argument unchanged.
        if (!folder.GetFullName(std::string(chosen), path)) return;
        if (Shader()->SetArg(m_argName, path.c_str()) != 0) m_editor->NotifyArgChanged();
        return;
    }
    if (m_subType == kStrEnum) {
        if (!selected) return;
        if (Shader()->SetArg(m_argName, chosen) != 0) m_editor->NotifyArgChanged();
    }
}
