// The object validation log over kernel objects on a real screen: a box, an
// open sheet, a clean line and a spline with a corner (run by hand):
//   validation_log_demo [--png file]
// --png writes the composed screen once the log is up and ends.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Pln.hxx>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "entities/core/entity.h"
#include "host/screen.h"
#include "kernel/occt_body.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "platform/screen_access.h"
#include "ui/dialog.h"
#include "ui/timers.h"
#include "ui/validation_log_dialog.h"

#include "support/demo_start.h"
#include "../kinked_spline.h"

namespace {

// Null means an interactive run: no timer is made and the log stays up until the user closes it.
const char* g_png = nullptr;
host::Screen* g_screen = nullptr;
bool g_written = false;
// The exit code of main; it becomes 1 when the picture cannot be written.
int g_status = 0;

// Ties a kernel body to the kind, id and name that the validation hooks report for it. The
// destructor makes the kernel layer forget the entity while its address is still valid.
struct DemoObject : EntData {
    DemoObject(EntType type, short kind, long id, const char* name, const TopoDS_Shape& shape)
        : kind(kind), id(id), name(name)
    {
        m_flags.type = type;
        GEI_AssignBody(this, KERNEL_MakeBody(shape), 0);
    }
    ~DemoObject() override { GEI_ForgetEntity(this); }
    short kind;
    long id;
    std::string name;
};
std::vector<std::unique_ptr<DemoObject>> g_objects;

// The cast is unchecked. It holds because the selection and findById hooks hand out entities from
// g_objects, which are DemoObjects.
DemoObject* demoObject(EntData* e) { return static_cast<DemoObject*>(e); }


// Once the log is up: draw the screen, write it and close the log.
void photograph(unsigned code)
{
    // Ignores other timer codes, and further firings once the picture has been taken.
    if (code != TIMER_FIRED || g_written)
        return;
    // The timer may fire before the log is up; returning with g_written still false lets a later
    // firing try again.
    qozDialog* log = DLGC_DialogOfHandle(SYS_TopModalDialog());
    if (!log)
        return;
    // The curves' lines at the end of the log in view.
    if (auto* validation = dynamic_cast<qozValidateObjLogDlgC*>(log))
        validation->SelectMsg(validation->MsgCount() - 1);
    // Pending dialog events go first and the screen is composed next, so the picture includes the
    // newly selected message.
    SYS_FlushDlgEvents(0);
    g_screen->present();
    // Set before the write, so a failed write is reported through g_status and not retried.
    g_written = true;
    g_status = g_screen->writePng(g_png) ? 0 : 1;
    log->Terminate(1);
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc)
            g_png = argv[++i];
    // A writable array, not a pointer to a literal, because mkdtemp replaces the X characters in
    // place.
    char home[] = "/tmp/validation_log_demo.XXXXXX";
    if (!mkdtemp(home)) {
        std::fprintf(stderr, "validation_log_demo: no temporary folder\n");
        return 1;
    }
    // Set before demo::start, so that whatever reads the variable from there on sees the temporary
    // folder.
    setenv("XDG_DATA_HOME", home, 1);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("validation_log_demo", screen, strings, 900, 560, "Validation log"))
        return 1;
    g_screen = &screen;
    // The kernel's numbered texts from the same strings file.
    KERNEL_Upcalls().string = [](short n) -> const char* {
        // Static storage keeps the returned pointer valid after the call. Asking for the same
        // number again rewrites that slot; numbers outside 0 to 63 and empty texts give null.
        static std::string text[64];
        if (n < 0 || n >= 64)
            return nullptr;
        text[n] = ISTR_Text(n);
        return text[n].empty() ? nullptr : text[n].c_str();
    };
    GEI_Init();

    g_objects.push_back(std::make_unique<DemoObject>(ENT_SOLID, VALOBJ_SOLID, 1, "Block",
                                                     BRepPrimAPI_MakeBox(10, 20, 5).Shape()));
    g_objects.push_back(std::make_unique<DemoObject>(ENT_SOLID, VALOBJ_SOLID, 2, "Open sheet",
                                                     BRepBuilderAPI_MakeFace(gp_Pln(), 0, 4, 0, 3).Face()));
    g_objects.push_back(std::make_unique<DemoObject>(
        ENT_KERNEL_CURVE, VALOBJ_CURVE, 3, "Edge line",
        BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(5, 0, 0)).Edge()).Wire()));
    g_objects.push_back(
        std::make_unique<DemoObject>(ENT_KERNEL_CURVE, VALOBJ_CURVE, 4, "Cornered spline", BRepBuilderAPI_MakeWire(kinkedSpline()).Wire()));
    // A reference to the shared hooks, so the assignments below take effect directly. The lambdas
    // read g_objects at call time and see its current contents.
    ValidationHooks& h = VALOBJ_Hooks();
    h.objectKind = [](EntData* e) { return demoObject(e)->kind; };
    h.objectId = [](EntData* e) { return demoObject(e)->id; };
    h.objectName = [](EntData* e) { return demoObject(e)->name; };
    h.selection = [] {
        std::vector<EntData*> out;
        for (auto& o : g_objects)
            out.push_back(o.get());
        return out;
    };
    h.findById = [](long id) -> EntData* {
        for (auto& o : g_objects)
            if (o->id == id)
                return o.get();
        return nullptr;
    };
    GEI_InstallValidationHooks();

    std::unique_ptr<qozTimer> timer;
    if (g_png) {
        timer = std::make_unique<qozTimer>(photograph, 30);
        timer->Enable(1);
    }
    {
        // The inner scope destroys the dialog before the timer, the objects and the screen it
        // works with are taken down.
        qozValidateObjLogDlgC log(0x8000009);
        log.Manage();
    }
    timer.reset();
    // Emptied here and not left to static destruction, so the destructors call GEI_ForgetEntity
    // while main is still running.
    g_objects.clear();
    SS = nullptr;
    // The screen is a local of main, so the platform must let go of it before it is destroyed on
    // return.
    platform::useScreen(nullptr);
    return g_status;
}
