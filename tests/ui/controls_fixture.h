// The fixture of the control tests: a shown modeless dialog to build
// controls in, real clicks through the platform's event pump, and the
// dialog window's pixels.
#pragma once

#include "host/screen.h"
#include "platform/controls.h"
#include "ui/ui_fixture.h"

namespace kestro_test {

class ControlsTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        dialog = std::make_unique<TestDialog>(0, "Controls", "Controls", qozRect{100, 100, 499, 399});
    }
    void TearDown() override
    {
        dialog.reset();
        UiTest::TearDown();
    }

    template <class Control>
    Control* add(Control* control)
    {
        dialog->AddControl(control);
        return control;
    }
    // Showing the dialog selects its window, which posts an activate event:
    // the pump handles it, as it would on the desktop.
    void show()
    {
        ASSERT_EQ(dialog->Manage(), 1);
        drain();
    }
    void drain()
    {
        for (int n = 0; n < 10 && events().size() > 0; ++n)
            pumpOnce();
        ASSERT_EQ(events().size(), 0u);
    }
    // A press and a release at a point of the dialog.
    void click(qozPoint local)
    {
        // Apart in time from any earlier click, so that none is a double click.
        clock.advanceTicks(120);
        qozPoint p = onScreen(dialog->GetSysObj(), local);
        ASSERT_EQ(events().size(), 0u) << "an event left from earlier";
        events().post(event(host::kMouseDown, p.x, p.y, 0, 0));
        events().post(event(host::kMouseUp, p.x, p.y));
        drain();
    }
    // How many times the dialog saw an event of that reason.
    int seen(short reason) const
    {
        int n = 0;
        for (const Seen& s : dialog->trace)
            n += s.reason == reason;
        return n;
    }
    uint32_t pixel(const qozDialog& d, int x, int y) const
    {
        return SYS_GetDialogPort(d.GetSysObj())->port().pixel(x, y);
    }
    void setPixel(const qozDialog& d, int x, int y, host::RGB16 colour)
    {
        SYS_GetDialogPort(d.GetSysObj())->port().setPixel(x, y, colour);
    }

    std::unique_ptr<TestDialog> dialog;
};

} // namespace kestro_test
