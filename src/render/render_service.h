// The client of the external render service, to which the emulated edition
// hands its render jobs.
#pragma once

class qozRenderWorld;

class qozRenderApp {
public:
    // Job kinds; 5 asks for the shader catalogue.
    enum FuncType { kRenderToWindow = 0, kRenderToFile = 1, kShaderCatalogue = 5 };
    // Runs one job; 0 on failure. No service runs on this machine yet, so
    // every job fails with a message.
    static short CallFunc(qozRenderWorld* world, FuncType type, unsigned a, unsigned b, unsigned c);
};
