// The render service client.
#include "render/render_service.h"

#include "base/msglog.h"

short qozRenderApp::CallFunc(qozRenderWorld*, FuncType, unsigned, unsigned, unsigned)
{
    MSGLOG_AddErrorMsg("no render service runs", "photorender/renderapp", -1);
    return 0;
}

short qozRenderApp::CallFunc(qozRenderWorld*, FuncType, EntData*, qozRenderProps*)
{
    MSGLOG_AddErrorMsg("no render service runs", "photorender/renderapp", -1);
    return 0;
}
