// A test fixture that makes the off-screen context current for each test,
// with the 3-D layer ready (the library present, a 3-D pass open, the
// context probe installed) and one pixel a unit over the frame; it checks
// that no GL error was left, puts the context's state back as it found it
// and releases everything afterwards. Tests skip where there is no
// surfaceless EGL.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/globals.h"
#include "display/gl/egl_offscreen.h"
#include "display/gl/layer_state.h"
#include "display/gl_drawing.h"
#include "support/require.h"

namespace gl_testing {

class GLFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OffscreenContext& c = OffscreenContext::get();
        if (!c.ok) KESTRO_SKIP_UNLESS_REQUIRED("no surfaceless EGL context here");
        ASSERT_TRUE(eglMakeCurrent(c.display, EGL_NO_SURFACE, EGL_NO_SURFACE, c.context));
        // The one context serves every test: what a test changes (lights,
        // materials, textures, enables, arrays) is put back in TearDown, so
        // that each test starts from the state the context was made with.
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        globals = new GlobalClass;
        globals->gl3DAvailable = 1;
        globals->in3DDraw = 1;
        resetDrawingLayerState();
        SYS_3DSetContextProbe(contextCurrent, procAddress);
        pixelProjection();
    }
    // Whether the derived SetUp should go on.
    bool ready() const { return !IsSkipped() && !HasFatalFailure(); }
    // Pixels of the frame with some red.
    static int litPixels()
    {
        std::vector<uint8_t> px(kSize * kSize * 4);
        // What the layer holds back (its line batch) is drawn first, as at a frame's end.
        SYS_3DReady();
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        int n = 0;
        for (size_t i = 0; i < px.size(); i += 4) n += px[i] > 0 ? 1 : 0;
        return n;
    }
    void TearDown() override
    {
        OffscreenContext& c = OffscreenContext::get();
        if (!c.ok) return;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        glPopClientAttrib();
        glPopAttrib();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "attribute groups pushed or popped unevenly";
        eglMakeCurrent(c.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        SYS_3DSetContextProbe(nullptr);
        resetDrawingLayerState();
        delete globals;
        globals = nullptr;
    }
};

} // namespace gl_testing
