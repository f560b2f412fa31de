// Reads arbitrary bytes as a document's entities and link section, in the
// text or the binary form, then works the groups that were read: expanding,
// extents, colour, weight, drawing, picking, face lists, copying and
// deleting, and writes the document back. Input: a form byte, then the
// stream's content.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "base/fileio.h"
#include "base/math/matrix4.h"
#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_stream.h"
#include "entities/core/face_list.h"
#include "entities/core/group.h"
#include "entities/core/link_storage.h"
#include "entities/core/links.h"

namespace {

using fuzz_support::sink;

void setUp()
{
    fuzz_support::startOnce(
        [] { ENT_RegisterKind(ENT_POINT, [] { return static_cast<EntData*>(new fuzz_support::FuzzEntity(ENT_POINT)); }); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    setUp();
    return fuzz_support::readEntities(data, size, [](std::FILE* file, char kind, EntListClass& list) {
        if (!LINK_ReadLinks(file, kind, nullptr, 1, 10.0)) return;
        std::vector<GroupClass*> groups;
        for (EntListElement* el = list.GetFirst(); el != nullptr; el = el->Next())
            if (auto* g = dynamic_cast<GroupClass*>(el->Data())) groups.push_back(g);
        Matrix4 step;
        step.translate(1, 2, 3);
        for (GroupClass* g : groups) {
            qozList members, owners;
            GROUP_Expand(g, &members, 1, &owners);
            g->Regen();
            g->Color(RGB8{1, 2, 3});
            g->SetLineWeight(2.0f);
            g->Draw(1);
            g->Modify(2, step, nullptr);
            std::unique_ptr<FaceListClass> faces(g->GetFaceList());
            if (EntData* copy = g->Copy(step)) list.Insert(copy);
        }
        GROUP_UpdateSelectFlags(0, 1);
        for (EntListElement* el = list.GetFirst(); el != nullptr; el = el->Next())
            el->Data()->m_flags.scratchMark = static_cast<int16_t>(LINK_CountLinks(el->Data()));
        ENTLIST_WriteEntities(sink(), kind, list, 9);
        LINK_WriteLinks(1, sink(), kind, 2);
        for (size_t i = 0; i < groups.size(); i += 2)
            groups[i]->RemoveLinks(0, 0);
    });
}
