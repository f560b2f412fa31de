// The link section of documents: written after the entity records, each
// record naming its partner by entity id, read back and resolved to
// entities; and the repairs made after reading or editing: one-sided links,
// groups without members, features whose parents are gone, and dissolving
// links in an edition without associativity.
#pragma once

#include "base/fileio.h"
#include "base/math/pt3d.h"

#include <cstdint>
#include <vector>

class EntData;
struct SmartStruct;

// The byte size of a transform's memory image in a link's data block, and
// the padded variant some files hold.
inline constexpr short LINK_MatrixImageSize = 220;
inline constexpr short LINK_PaddedMatrixImageSize = 224;

class Matrix4;
// A transform's memory image (LINK_MatrixImageSize bytes) and back.
void LINK_MatrixToImage(const Matrix4& m, unsigned char* image);
Matrix4 LINK_ImageToMatrix(const unsigned char* image);

// Every record of every entity of the document list (only selected ones
// when `all` is 0). The writer has stored each entity's link count in its
// flags' work field. Flavours 0 and 1 write data blocks as bytes.
void LINK_WriteLinks(unsigned char all, FileStream file, char mode, short flavour);
// Reads the records of the entities after `after` (all when null), their
// counts taken from the work fields read with the entities, resolves the
// partners by id among them, shifts the ids of an inserted file above the
// document's, then validates. 1 when read; 0 on a damaged section, with an
// error logged and every entity's links as they were.
// The records of a link section as a check read them, one chain an entity,
// with the entities they are for and where the section starts and ends in
// the stream: a read of the same section for the same entities at the same
// place takes them instead of reading the section again. Whatever is not
// taken is freed with it.
struct LINK_SectionRead {
    std::vector<EntData*> entities;
    std::vector<SmartStruct*> chains;
    long start = -1;
    long end = -1;
    // Whether any chain holds a record (a document of plain geometry has
    // none, and its read then needs no chain an entity).
    bool anyRecords = false;
    // What the read of the entities told, for the reader to set after the
    // check: that none may need a repair (LINK_MayNeedRepair) and each holds
    // its id as its file id, and the largest of their ids. A section of
    // such entities without records is then taken without a walk over them.
    bool plainOnly = false;
    int32_t largestId = INT32_MIN;
    LINK_SectionRead() = default;
    LINK_SectionRead(const LINK_SectionRead&) = delete;
    LINK_SectionRead& operator=(const LINK_SectionRead&) = delete;
    ~LINK_SectionRead() { Clear(); }
    void Clear();
};
// Whether the repairs that follow a read's links may change or must look
// at the entity: one with links, a group, an owned entity, a solid, a
// surface, render properties or an entity of a drawing view. Any other has
// no links and never gains one there, and no repair changes or asks about
// it.
bool LINK_MayNeedRepair(const EntData& e);
// With `checked`, the records come from it when it holds this section's for
// the entities after `after`; it holds nothing afterwards either way.
short LINK_ReadLinks(FileStream file, char mode, EntData* after, short masterVersion, double fileVersion,
                     LINK_SectionRead* checked = nullptr);
// Reads and checks the records of the link section as LINK_ReadLinks would
// for the entities `read` (in their order); the entities stay as they are.
// The records go into `keep` when given (for a later LINK_ReadLinks), else
// they are freed. 1 when the section is sound; 0 as LINK_ReadLinks.
// `announced` false tells that no entity of `read` announces a record: the
// section is then empty, and the entities are not walked to learn it.
short LINK_CheckLinks(FileStream file, char mode, const std::vector<EntData*>& read, short masterVersion,
                      LINK_SectionRead* keep = nullptr, bool announced = true);
Pt3D byteSwapPt3D(Pt3D p);
void LINK_ValidateLinks(EntData* after, double fileVersion);
void LINK_UpdateNoParents(EntData* after, short useUndo);
void LINK_RemoveFileLinks();
// Writes every entity of the document list and its link records, readably,
// to the environment file "Link.Map" followed by `suffix` (none with a "/"),
// ending with the id counter. For debugging; nothing calls it.
void LINK_DUMPMap(const char* suffix);
