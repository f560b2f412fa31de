// The client of the external render service, to which the emulated edition
// hands its render jobs.
#pragma once

class EntData;
class qozRenderProps;
class qozRenderWorld;

class qozRenderApp {
public:
    // Job kinds; 5 asks for the shader catalogue, 7 for an edit of the
    // material of an entity's render properties.
    enum FuncType { kRenderToWindow = 0, kRenderToFile = 1, kShaderCatalogue = 5, kEditMaterial = 7 };
    // Runs one job; 0 on failure. No service runs on this machine yet, so
    // every job fails with a message.
    static short CallFunc(qozRenderWorld* world, FuncType type, unsigned a, unsigned b, unsigned c);
    // A job about an entity and its render properties (the material edit).
    static short CallFunc(qozRenderWorld* world, FuncType type, EntData* entity, qozRenderProps* props);
};
