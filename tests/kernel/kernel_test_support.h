// Shared pieces of the kernel bridge's tests: OCCT solids wrapped as bodies,
// a program entity of a given type holding a body, and process state set up
// and put back around each test.
#pragma once

#include <BRepPrimAPI_MakeBox.hxx>
#include <gtest/gtest.h>

#include <memory>

#include "base/globals.h"
#include "entities/core/entity.h"
#include "kernel/occt_body.h"

// A program entity of the given type; its kernel slot is released with it.
struct TestEntity : EntData {
    explicit TestEntity(EntType type) { m_flags.type = type; }
    ~TestEntity() override { GEI_ForgetEntity(this); }
};

inline BODY* makeBoxBody(double dx = 10, double dy = 10, double dz = 10)
{
    return KERNEL_MakeBody(BRepPrimAPI_MakeBox(dx, dy, dz).Shape());
}

template <typename T>
std::vector<long> idsOf(const std::vector<T*>& list)
{
    std::vector<long> ids;
    for (T* e : list)
        ids.push_back(GEI_GetId(e));
    return ids;
}

inline std::vector<long> faceIds(ENTITY* body)
{
    std::vector<FACE*> faces;
    api_get_faces(body, faces);
    return idsOf(faces);
}

inline std::vector<long> edgeIds(ENTITY* body)
{
    std::vector<EDGE*> edges;
    api_get_edges(body, edges);
    return idsOf(edges);
}

// Fresh globals, id counter and upcalls for each test.
class KernelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedGlobals = globals;
        globals = new GlobalClass;
        m_savedUpcalls = KERNEL_Upcalls();
        KERNEL_Upcalls() = KernelUpcalls{};
        GEI_ResetACISId();
        GEI_SetShowErrorDialog(1);
        GEI_CleanUp();
        GEI_Init();
    }
    void TearDown() override
    {
        KERNEL_Upcalls() = m_savedUpcalls;
        delete globals;
        globals = m_savedGlobals;
    }

private:
    GlobalClass* m_savedGlobals = nullptr;
    KernelUpcalls m_savedUpcalls;
};
