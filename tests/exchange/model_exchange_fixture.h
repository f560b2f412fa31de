// The exchange tests that build models: the exchange tests' world with the
// curve, surface, solid and exchange hooks installed, the kernel's alerts
// recorded instead of shown, and solids and curves put into the document.
#pragma once

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "display/entity_facets.h"
#include "entities/core/entity_list.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/solid_install.h"
#include "entities/surfaces/surface_install.h"
#include "exchange/exchange_install.h"
#include "exchange_fixture.h"
#include "kernel/kernel.h"

namespace exchange_testing {

class ModelExchangeTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        if (HasFatalFailure()) return;
        makersSaved = KERNEL_EntityMakers();
        upcallsSaved = KERNEL_Upcalls();
        // The surfaces and solids chain their facet slots to those they
        // find: without the slots of before, the next test's installs
        // would chain each to the other.
        facetsSaved = RND_FacetHooks();
        CURVE_InstallHooks();
        SURF_InstallHooks();
        SOLIDS_InstallHooks();
        EXCHANGE_InstallHooks();
        kernelAlerts().clear();
        KERNEL_Upcalls().alert = [](short, const char* text, const char*) -> short {
            kernelAlerts().push_back(text != nullptr ? text : "");
            return 1;
        };
        GEI_SetShowErrorDialog(1);
    }
    void TearDown() override
    {
        KERNEL_EntityMakers() = makersSaved;
        KERNEL_Upcalls() = upcallsSaved;
        RND_FacetHooks() = facetsSaved;
        ExchangeTest::TearDown();
    }
    // The texts of the kernel's alerts since the test began.
    static std::vector<std::string>& kernelAlerts()
    {
        static std::vector<std::string> alerts;
        return alerts;
    }
    // A solid entity over the body (in the colour), regenerated and in the
    // document.
    EntData* solid(BODY* body) { return solidOf(body, nullptr); }
    EntData* solid(BODY* body, RGB8 colour) { return solidOf(body, &colour); }
    // A made entity in the colour, in the document.
    template <class T>
    T* insert(T* made, RGB8 colour)
    {
        made->Color(colour);
        thelist->Insert(made);
        return made;
    }

    // The undeleted entities of the type (ENT_NONE: the curves of every
    // type), in the document's order.
    std::vector<EntData*> live(EntType type) const
    {
        std::vector<EntData*> out;
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
            EntData* e = el->Data();
            if (e->m_flags.deleted != 0) continue;
            if (type == ENT_NONE ? static_cast<int>(e->ClassType()) == 1 : e->m_flags.type == type) out.push_back(e);
        }
        return out;
    }
    // Every entity of the document's list, deleted ones too.
    long liveCount() const
    {
        long n = 0;
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) ++n;
        return n;
    }
    // Each file written with its bytes and read with `read`: refused (0),
    // the document's entities as they were (`before` of them) and one alert
    // that names the file.
    template <class Read>
    void expectRefused(const std::vector<std::pair<std::string, std::string>>& files, long before, Read read)
    {
        for (const auto& [name, bytes] : files) {
            std::ofstream(pathOf(name), std::ios::binary) << bytes;
            kernelAlerts().clear();
            EXPECT_EQ(read(name), 0) << name;
            EXPECT_EQ(liveCount(), before) << name;
            ASSERT_EQ(kernelAlerts().size(), 1u) << name;
            EXPECT_NE(kernelAlerts()[0].find(pathOf(name)), std::string::npos) << kernelAlerts()[0];
        }
    }
    // The volume a solid encloses (0 when it cannot be measured).
    static double volume(EntData* e)
    {
        double v = 0;
        GEI_ClosedVolume(e, &v);
        return v;
    }

    KernelEntityMakers makersSaved;
    KernelUpcalls upcallsSaved;
    FacetDrawHooks facetsSaved;

private:
    EntData* solidOf(BODY* body, const RGB8* colour)
    {
        EntData* s = KERNEL_EntityMakers().newSolid();
        GEI_AssignBody(s, body, 0);
        if (colour != nullptr) s->Color(*colour);
        s->Regen();
        thelist->Insert(s);
        return s;
    }
};

}  // namespace exchange_testing
