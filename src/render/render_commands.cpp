// The render commands of the Render menu.
#include "render/render_commands.h"

#include <cstdint>
#include <vector>

#include "render/render_world.h"

short ren2_MenuRender(unsigned key, short, short)
{
    if (REN2_pRenderWorld == nullptr) return 0;
    qozRenderWorld& world = *REN2_pRenderWorld;
    world.ResetWorld();
    world._RenderMode = int32_t(key);
    std::vector<EntData*> objects;
    world._GenList(RenderProperties{}, objects, nullptr);
    for (EntData* object : objects)
        world.AddObject(object, nullptr, nullptr);
    return world.RenderToWin();
}
