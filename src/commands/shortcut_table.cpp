// The factory shortcut table: one command for every item of every tool
// palette, then the fixed menu commands of the shipped table
// "resources/shortcuts/factory_shortcuts.txt", with their factory keys.
#include "commands/keyboard.h"

#include "base/edition.h"
#include "base/file_system.h"
#include "base/international_strings.h"
#include "commands/palette.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct FixedCommand {
    unsigned category = 0;
    short menuId = 0;
    short item = 0;
    std::string internalName;
    unsigned command = 0;
    char key = 0;
    unsigned help = 0;
    std::string condition;
    // A palette item reached through its parent item: the sub-palette's
    // item that the command makes current (-1: a menu command).
    short subItem = -1;
};

std::string gTablePath;
std::vector<FixedCommand> gFixed;
bool gFixedRead = false;

std::string defaultTablePath()
{
    return std::string(SYS_QueryInstallFolder(nullptr, 0)) + "resources/shortcuts/factory_shortcuts.txt";
}

unsigned number(const std::string& field)
{
    try {
        return field.empty() ? 0u : static_cast<unsigned>(std::stoul(field));
    } catch (...) {
        return 0u;
    }
}

// Lines of "category|menu|item|internal name|command|key|help|condition",
// and for a palette item without a picture a ninth field, its item in the
// sub-palette of `item`;
// "#" starts a comment. A line without a category, a menu or a name is skipped.
void readFixed()
{
    gFixed.clear();
    gFixedRead = true;
    std::ifstream in(gTablePath.empty() ? defaultTablePath() : gTablePath);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> f;
        std::stringstream ss(line);
        for (std::string field; std::getline(ss, field, '|');)
            f.push_back(field);
        f.resize(9);
        FixedCommand c;
        c.category = number(f[0]);
        c.menuId = static_cast<short>(number(f[1]));
        c.item = static_cast<short>(number(f[2]));
        c.internalName = f[3];
        c.command = number(f[4]);
        c.key = KB_NameToChar(f[5].c_str());
        c.help = number(f[6]);
        c.condition = f[7];
        if (!f[8].empty())
            c.subItem = static_cast<short>(number(f[8]));
        if (c.category == 0 || c.menuId == 0 || c.internalName.empty())
            continue;
        gFixed.push_back(std::move(c));
    }
}

bool present(const FixedCommand& c)
{
    if (c.condition == "assembly")
        return rtiMgr.HasAssembly() != 0;
    if (c.condition == "fyrn")
        return rtiMgr.HasFyrnPak() != 0;
    return true;
}

void addPaletteCommands()
{
    for (PopUpClass* p : _poparray) {
        if (p == nullptr)
            continue;
        const short childItem = p->ParentId == -1 ? 0 : POPUP_FindChildItem(p->ParentId, p->MenuId);
        for (short i = 0; i < p->GetNumItems(); ++i) {
            const std::string name = p->NameStr + p->GetItemStr(i);
            const std::string internal = p->InternalNameStr + p->GetItemStrInternal(i);
            const bool top = p->ParentId == -1;
            KB_SetCommand(top ? p->MenuId : p->ParentId, top ? i : childItem, top ? -1 : i,
                          p->SetsNewOption ? 1 : 0, 0, name.c_str(), internal.c_str(), p->GetHelpStr(i), true);
        }
    }
}

void addFixedCommands()
{
    if (!gFixedRead)
        readFixed();
    for (const FixedCommand& c : gFixed) {
        if (!present(c))
            continue;
        const std::string name = ISTR_Text(c.category) + ":" + ISTR_Text(c.command);
        const std::string help = c.help != 0 ? ISTR_Text(c.help) : std::string();
        if (c.subItem >= 0)
            KB_SetCommand(c.menuId, c.item, c.subItem, 1, c.key, name.c_str(), c.internalName.c_str(), help.c_str(),
                          true);
        else
            KB_SetCommand(c.menuId, c.item, 0, 0, c.key, name.c_str(), c.internalName.c_str(), help.c_str(), true);
    }
}

} // namespace

void KB_SetFactoryTableFile(const char* path)
{
    gTablePath = path != nullptr ? path : "";
    gFixedRead = false;
}

void KB_FactorySettings(short rebuild)
{
    if (kb == nullptr)
        return;
    if (rebuild != 0)
        kb->Clear();
    addPaletteCommands();
    addFixedCommands();
    kb->Sort();
}
