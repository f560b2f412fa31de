// The bare OpenGL program the drawing benchmarks measure the window against:
// its own surfaceless context and frame buffer, vertex buffers filled once,
// fixed lighting state, and the context that was current before given back
// after every use, so that the window's own context is left as it was.
#pragma once

#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <vector>

#include "display/gl/egl_offscreen.h"

class BenchBareGL {
public:
    BenchBareGL(int width, int height) : m_width(width), m_height(height)
    {
        takeOver();
        if (!gl_testing::makeSurfacelessContext(m_display, m_context) || !gl_testing::makeFrameBuffer(width, height))
            return;
        m_genBuffers = gl_testing::proc<PFNGLGENBUFFERSPROC>("glGenBuffers");
        m_bindBuffer = gl_testing::proc<PFNGLBINDBUFFERPROC>("glBindBuffer");
        m_bufferData = gl_testing::proc<PFNGLBUFFERDATAPROC>("glBufferData");
        glViewport(0, 0, width, height);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHT0);
        glEnable(GL_COLOR_MATERIAL);
        m_pixels.resize(size_t(width) * size_t(height) * 4);
        m_ready = true;
    }
    ~BenchBareGL()
    {
        if (m_context == EGL_NO_CONTEXT) return;
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(m_display, m_context);
        giveBack();
    }
    BenchBareGL(const BenchBareGL&) = delete;
    BenchBareGL& operator=(const BenchBareGL&) = delete;

protected:
    // A vertex buffer holding the floats (the program's context current).
    GLuint upload(const std::vector<float>& values)
    {
        GLuint buffer = 0;
        m_genBuffers(1, &buffer);
        m_bindBuffer(GL_ARRAY_BUFFER, buffer);
        m_bufferData(GL_ARRAY_BUFFER, GLsizeiptr(values.size() * sizeof(float)), values.data(), GL_STATIC_DRAW);
        m_bindBuffer(GL_ARRAY_BUFFER, 0);
        return buffer;
    }
    void bind(GLuint buffer) { m_bindBuffer(GL_ARRAY_BUFFER, buffer); }
    // The context current now is the one given back after: the window's
    // own module binds its context when it draws and keeps a note of it,
    // so the context current at construction may be long gone by a frame,
    // and making that one current again would leave the window drawing into
    // no context at all.
    void makeCurrent()
    {
        takeOver();
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context);
    }
    void giveBack()
    {
        if (m_other != EGL_NO_CONTEXT) eglMakeCurrent(m_otherDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, m_other);
        else if (m_display != EGL_NO_DISPLAY) eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    // A white frame with `count` lit grey triangles from a vertex and a
    // normal buffer drawn in one call; the vertex array is left enabled.
    void drawLitTriangles(GLuint vertices, GLuint normals, GLsizei count)
    {
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_LIGHTING);
        glColor3ub(170, 170, 190);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        bind(vertices);
        glVertexPointer(3, GL_FLOAT, 0, nullptr);
        bind(normals);
        glNormalPointer(GL_FLOAT, 0, nullptr);
        glDrawArrays(GL_TRIANGLES, 0, count);
        glDisableClientState(GL_NORMAL_ARRAY);
    }
    // Reads the lower left w x h pixels back, as a window's frame is.
    void readBack(int w, int h) { glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, m_pixels.data()); }
    // A frame's end: the vertex array off and no buffer bound, the whole
    // frame read back and the earlier context given back.
    void endFrame()
    {
        glDisableClientState(GL_VERTEX_ARRAY);
        bind(0);
        readBack(m_width, m_height);
        giveBack();
    }

    bool m_ready = false;
    int m_width, m_height;

private:
    void takeOver()
    {
        m_otherDisplay = eglGetCurrentDisplay();
        m_other = eglGetCurrentContext();
    }

    EGLDisplay m_display = EGL_NO_DISPLAY, m_otherDisplay = EGL_NO_DISPLAY;
    EGLContext m_context = EGL_NO_CONTEXT, m_other = EGL_NO_CONTEXT;
    PFNGLGENBUFFERSPROC m_genBuffers = nullptr;
    PFNGLBINDBUFFERPROC m_bindBuffer = nullptr;
    PFNGLBUFFERDATAPROC m_bufferData = nullptr;
    std::vector<uint8_t> m_pixels;
};
