// The Folders page and the copy of the render libraries.
#include "preferences/prefs_folders_page.h"

#include <cstdlib>
#include <climits>

#include "base/app_folders.h"
#include "base/edition.h"
#include "base/file_system.h"
#include "base/international_strings.h"
#include "platform/launching.h"
#include "ui/dialog.h"
#include "ui/edit_controls.h"
#include "ui/file_dialog.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

// Shows the install, all-users and user folders, lets the user choose the network or a custom
// folder as the shared location, and copies the render libraries from one location to another. The
// controls hold the state being edited: RevertSettings loads them from the group, synch reads them
// into the members and settles which are enabled, and SaveSettings stores the members in the
// group. The copy button runs synch, checks source and target, saves, and only then copies. Every
// way out of that sequence enables the button again.
constexpr unsigned kInstallText = 5557, kNetworkText = 5558, kCustomText = 5559, kAllUsersText = 5560,
                   kUserText = 5561, kFromText = 5563, kLibrariesText = 5564, kToText = 5565, kNowText = 5566,
                   kReplaceText = 5567, kBrowseText = 6361;
constexpr unsigned kNoSource = 5570, kNoTarget = 5571, kOneCopied = 5572, kManyCopied = 5573, kNoneCopied = 5574,
                   kSameFolder = 5575, kCopiedTitle = 2985, kNoneCopiedTitle = 6362;
// The longest folder text synch reads; its buffer is one larger for the closing null.
constexpr short kTextMax = 511;

// The real path of a folder text, or the text itself when it names nothing:
// one folder spelt two ways, or reached through a link, compares equal.
std::string canonical(const std::string& folder)
{
    if (folder.empty()) return folder;
    char resolved[PATH_MAX];
    // realpath resolves links and drops a closing slash, so "/data/lib/" and "/data/lib" compare
    // equal. It fails for a folder that does not exist, and the text is then compared as it
    // stands.
    if (::realpath(folder.c_str(), resolved) == nullptr) return folder;
    return resolved;
}

}  // namespace

// Makes the controls, fills the two lists, loads the group's values and last writes the system's
// folders into their fields. The order of these stages matters, as the later ones use what the
// earlier ones made.
qozPathesPrefsPage::qozPathesPrefsPage(qozPathesPrefsGroup& group, qozDialog& parent, qozListPgMgrControl& pages)
    : qozPrefsCtlPage(group, 0), pathesGroup(group), dialog(parent)
{
    pages.AddItem(this);
    auto text = [&](unsigned id, unsigned string, const qozRect& r) {
        place(dialog, pages, new qozTextControl(&dialog, id, 0, ISTR_Text(string).c_str(), r));
    };
    auto edit = [&](unsigned id, unsigned string, const qozRect& r) {
        place(dialog, pages, new qozEditControl(&dialog, id, 0, ISTR_Text(string).c_str(), r));
    };
    auto button = [&](unsigned id, const std::string& label, const qozRect& r) {
        place(dialog, pages, new qozPushBtnControl(&dialog, id, 0, label.c_str(), r));
    };
    // The folders' fields end where their Open buttons begin, at the page's right.
    qozRect area;
    pages.GetCtlPageRect(area, 0);
    // The columns are counted back from the right edge: a page area 236 wide gives right 234,
    // open0 190 and field 186.
    const short right = short(area.right - area.left - 2), open0 = short(right - 44), field = short(open0 - 4);
    // The copy's frame comes first: a control is placed in the last frame
    // that holds it, and the folders' rows lie above this one.
    place(dialog, pages, new qozGroupControl(&dialog, SYS_OID_DONTCARE, 0, "", {4, 214, right, 300}));
    text(1500, kInstallText, {4, 5, field, 20});
    edit(kInstallId, kInstallText, {4, 20, field, 40});
    button(kOpenInstallId, "Open", {open0, 19, right, 41});
    // No radio button set joins this button to the custom one; DispatchEvent and synch keep the
    // two from being checked together.
    network = new qozRadioBtnControl(&dialog, kNetworkId, 0, ISTR_Text(kNetworkText).c_str(), {4, 45, field, 60});
    place(dialog, pages, network);
    // The system's network folder: this platform has none; kept out of sight.
    edit(kNetworkFolderId, kNetworkText, {604, 62, 790, 82});
    customChoice = new qozRadioBtnControl(&dialog, kCustomId, 0, ISTR_Text(kCustomText).c_str(), {4, 67, 120, 82});
    place(dialog, pages, customChoice);
    button(kBrowseId, ISTR_Text(kBrowseText), {short(field - 90), 85, field, 102});
    edit(kCustomFolderId, kCustomText, {4, 109, field, 129});
    button(kOpenCustomId, "Open", {open0, 108, right, 130});
    text(1506, kAllUsersText, {4, 134, field, 149});
    edit(kAllUsersId, kAllUsersText, {4, 149, field, 169});
    button(kOpenAllUsersId, "Open", {open0, 148, right, 170});
    text(1508, kUserText, {4, 174, field, 189});
    edit(kUserId, kUserText, {4, 189, field, 209});
    button(kOpenUserId, "Open", {open0, 188, right, 210});
    text(1510, kFromText, {4, 225, 36, 245});
    first = new qozDropDownControl(&dialog, kFirstId, 0, {38, 225, 133, 245});
    place(dialog, pages, first);
    text(1511, kLibrariesText, {137, 225, short(right - 2), 245});
    text(1512, kToText, {4, 250, 36, 270});
    second = new qozDropDownControl(&dialog, kSecondId, 0, {38, 250, 133, 270});
    place(dialog, pages, second);
    button(kNowId, ISTR_Text(kNowText), {137, 250, short(right - 6), 270});
    replace = new qozCheckBtnControl(&dialog, kReplaceId, 0, ISTR_Text(kReplaceText).c_str(), {10, 273, short(right - 6), 293});
    place(dialog, pages, replace);
    // The order is part of the logic: evtPB_Now takes index 0 here as the user's folder and index
    // 0 of the second list as the all-users folder. Change the items and those tests together.
    first->AddItem("User");
    first->AddItem("All Users");
    second->AddItem("All Users");
    second->AddItem("Network");
    // Needs the list items added above, since it selects entries by index.
    RevertSettings();
    dialog.SetControlText(kNetworkFolderId, SYS_GetNetworkDirectory());
    dialog.SetControlText(kAllUsersId, SYS_GetAllUsersDirectory());
    dialog.SetControlText(kUserId, SYS_GetCurrentUserDirectory());
    dialog.SetControlText(kInstallId, SYS_QueryInstallFolder(nullptr, 0));
    // RevertSettings has already run synch, but before the folder fields were filled. This second
    // run brings their texts into install, networkFolder, allUsers and user.
    synch();
}

// Sets the members and then the controls from the group. All controls must be set before synch,
// which overwrites the members with what the controls show.
void qozPathesPrefsPage::RevertSettings()
{
    custom = pathesGroup.customPath;
    networkIsChecked = pathesGroup.networkIsChecked;
    customIsChecked = pathesGroup.customIsChecked;
    replaceIsChecked = pathesGroup.replaceIsChecked;
    firstIndex = pathesGroup.firstIndex;
    secondIndex = pathesGroup.secondIndex;
    network->SetChecked(networkIsChecked ? 1 : 0);
    customChoice->SetChecked(customIsChecked ? 1 : 0);
    replace->SetChecked(replaceIsChecked ? 1 : 0);
    dialog.SetControlText(kCustomFolderId, custom.c_str());
    first->SetCurItem(unsigned(firstIndex));
    second->SetCurItem(unsigned(secondIndex));
    synch();
}

// Reads every control into its member, so the other methods can rely on the members after calling
// it. At most one of the two shared choices stays checked; neither being checked is allowed.
void qozPathesPrefsPage::synch()
{
    // Everything that depends on the choice is switched off first, and the custom folder's
    // controls come back only if that choice is checked. The other folder fields are for display
    // and stay disabled.
    for (unsigned id : {kInstallId, kNetworkFolderId, kCustomFolderId, kAllUsersId, kUserId, kBrowseId, kOpenCustomId})
        dialog.DisableControl(id);
    for (unsigned id : {kOpenInstallId, kOpenAllUsersId, kOpenUserId}) dialog.EnableControl(id);
    customIsChecked = customChoice->IsChecked() == 1;
    networkIsChecked = network->IsChecked() == 1;
    replaceIsChecked = replace->IsChecked() == 1;
    if (customIsChecked) {
        dialog.EnableControl(kCustomFolderId);
        dialog.EnableControl(kBrowseId);
        dialog.EnableControl(kOpenCustomId);
    }
    // The custom choice wins when both are checked.
    if (customIsChecked) {
        network->SetChecked(0);
        networkIsChecked = false;
    } else {
        customChoice->SetChecked(0);
    }
    char text[kTextMax + 1] = "";
    auto read = [&](unsigned id, std::string& into) {
        // Emptied before each read, so a read that yields nothing gives an empty folder and not
        // the previous field's text.
        text[0] = 0;
        dialog.GetControlText(id, text, short(sizeof text));
        into = text;
    };
    read(kInstallId, install);
    read(kNetworkFolderId, networkFolder);
    read(kCustomFolderId, custom);
    read(kAllUsersId, allUsers);
    read(kUserId, user);
    if (!custom.empty() && custom.back() != '/') {
        // Keeps the member and the field alike: "/srv/lib" becomes "/srv/lib/" in both. An empty
        // text gets no slash, which would turn it into the root folder.
        custom += '/';
        dialog.SetControlText(kCustomFolderId, custom.c_str());
    }
    unsigned index = 0;
    // With nothing selected the index keeps its earlier value.
    if (first->GetCurItem(&index)) firstIndex = int32_t(index);
    if (second->GetCurItem(&index)) secondIndex = int32_t(index);
}

void qozPathesPrefsPage::SaveSettings()
{
    // Picks up text typed into the custom field since the last event, before the members go to the
    // group.
    synch();
    pathesGroup.customPath = custom;
    pathesGroup.networkIsChecked = networkIsChecked;
    pathesGroup.customIsChecked = customIsChecked;
    pathesGroup.replaceIsChecked = replaceIsChecked;
    pathesGroup.firstIndex = firstIndex;
    pathesGroup.secondIndex = secondIndex;
    qozPrefsCtlPage::SaveSettings();
}

void qozPathesPrefsPage::open(const std::string& folder)
{
    // The desktop's opener, started with the folder as one argument.
    if (!folder.empty()) SYS_OpenFolder(folder.c_str());
}

// The chosen folder goes into the field, and synch takes it from there into custom with its
// closing slash.
void qozPathesPrefsPage::evtPB_Browse()
{
    dialog.SetControlText(kCustomFolderId, SYS_OpenDirDialog().c_str());
    synch();
}

void qozPathesPrefsPage::Activate(short active, short /*setFocus*/)
{
    qozPrefsCtlPage::Activate(active, 0);
    // Decides again which controls are enabled, each time the page is shown.
    if (active != 0) synch();
}

void qozPathesPrefsPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (event.group == EVTGRP_DIALOG) {
        if (event.reason == EVT_DLG_DRAW) event.SetHandled();
        return;
    }
    // The push buttons act only on an actual hit; the radio buttons and lists below respond
    // without this test.
    const bool pushed = event.group == EVTGRP_PUSHBTN && event.reason == EVT_PUSHBTN_HIT;
    switch (id) {
    case kNetworkId:
        // The other button has to be cleared before synch runs: with both checked synch favours
        // the custom choice, and picking the network would be undone.
        customChoice->SetChecked(0);
        network->SetChecked(1);
        synch();
        event.SetHandled();
        break;
    case kCustomId:
        network->SetChecked(0);
        customChoice->SetChecked(1);
        synch();
        event.SetHandled();
        break;
    case kFirstId:
    case kSecondId:
        synch();
        event.SetHandled();
        break;
    case kBrowseId:
        if (pushed) evtPB_Browse();
        break;
    case kOpenInstallId:
        if (pushed) open(SYS_QueryInstallFolder(nullptr, 0));
        break;
    case kOpenCustomId:
        if (pushed) open(custom);
        break;
    case kOpenAllUsersId:
        if (pushed) open(SYS_GetAllUsersDirectory());
        break;
    case kOpenUserId:
        if (pushed) open(SYS_GetCurrentUserDirectory());
        break;
    case kNowId:
        if (pushed) evtPB_Now(event);
        break;
    default: break;
    }
}

// Shows the reason, frees the copy button and puts the page back to the group's values, dropping
// choices not yet saved. evtPB_Now calls it only before its own SaveSettings.
void qozPathesPrefsPage::refuse(unsigned text)
{
    dialog.ShowMsgBox(1, ISTR_Text(text).c_str(), "Error");
    dialog.EnableControl(kNowId);
    RevertSettings();
}

// Turns the two list choices into a source and a target, each as a path for the checks and as a
// location number for the copy. With index 1 in both lists and the custom choice checked, it
// copies from allUsers to custom, that is from kAllUsersLocation to kSharedLocation.
void qozPathesPrefsPage::evtPB_Now(qozEvent& event)
{
    // Stays disabled while the copy runs, so it cannot be started a second time.
    dialog.DisableControl(kNowId);
    synch();
    event.SetHandled();
    const std::string source = firstIndex == 0 ? user : allUsers;
    const int from = firstIndex == 0 ? kUserLocation : kAllUsersLocation;
    const std::string target = secondIndex == 0 ? allUsers : networkIsChecked ? networkFolder : custom;
    const int to = secondIndex == 0 ? kAllUsersLocation : kSharedLocation;
    // The first refusal stops the copy with its one message.
    if (source.empty()) return refuse(kNoSource);
    if (target.empty() || !SYS_FolderExists(target.c_str())) return refuse(kNoTarget);
    // Both lists offer All Users, so source and target can be the same folder; a custom folder may
    // also lead to the source by another spelling or a link.
    if (canonical(source) == canonical(target)) return refuse(kSameFolder);
    // The group and the file hold the choice, and the shared location follows it.
    SaveSettings();
    copyLibraries(from, to);
}

// Copies each render library folder in turn and stops at the first that fails.
void qozPathesPrefsPage::copyLibraries(int from, int to)
{
    // One count for all folders: each PATHES_CopyFolder call gets the same variable, and the
    // message at the end reports its total.
    long count = 0;
    for (const RenderLibraryFolder& folder : kRenderLibraryFolders)
        if (!PATHES_CopyFolder(folder.folderId, folder.subPath, from, to, replaceIsChecked, count)) {
            // The copy has shown why; what it copied stays.
            dialog.EnableControl(kNowId);
            return;
        }
    if (count == 0) {
        dialog.ShowMsgBox(1, ISTR_Text(kNoneCopied).c_str(), ISTR_Text(kNoneCopiedTitle).c_str());
    } else {
        // The number stands before the text, and exactly 1 selects the singular wording.
        const std::string text = std::to_string(count) + " " + ISTR_Text(count == 1 ? kOneCopied : kManyCopied);
        dialog.ShowMsgBox(1, text.c_str(), ISTR_Text(kCopiedTitle).c_str());
    }
    dialog.EnableControl(kNowId);
}
