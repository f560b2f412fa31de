// The bare program the start-up is measured against: SDL2 opens a window of
// the program's screen size, a surfaceless EGL context draws one frame into
// a frame buffer, the frame is read into the window and shown, and it quits.
#include <SDL.h>

#include <cstdio>

#include "display/gl/egl_offscreen.h"

int main()
{
    constexpr int kWidth = 1440, kHeight = 900;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, 0);
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    if (!window || !gl_testing::makeSurfacelessContext(display, context) ||
        !gl_testing::makeFrameBuffer(kWidth, kHeight)) {
        std::fprintf(stderr, "no window or no OpenGL context\n");
        return 1;
    }
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || SDL_LockSurface(surface) != 0) {
        std::fprintf(stderr, "no window surface\n");
        return 1;
    }
    glReadPixels(0, 0, kWidth, kHeight, GL_BGRA, GL_UNSIGNED_BYTE, surface->pixels);
    SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(window);
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    eglTerminate(display);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
