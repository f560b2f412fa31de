// The legacy drawing reader: files written with the container's own
// routines (and a few assembled by hand) read into the document, which is
// then checked entity by entity: the layer table and the models' layers,
// millimetre drawings, the options, the file-kind test, symbols and
// instances, and what each record kind becomes.
#include "exchange/legacy_read.h"

#include "entities/curves/bspline.h"
#include "legacy_read_fixture.h"

using namespace legacy_testing;

namespace {

// ---- Table sections

TEST_F(LegacyReadTest, LayerTableRecordsBecomeLayersAndTheirEntitiesLandOnThem)
{
    // The third record makes no layer, but it keeps its place in the numbering: the entity with
    // index 2 lands on the layer made before it, and index 3 still means Notes.
    gLayers = {{"Walls", 0, 1}, {"construction lines", 0x01030000u, 1}, {".tem scratch", 0, 1}, {"Notes", 0, 1}};
    const std::string path = writeFile("layers.srx", {{"Model 1",
                                                       {lineRecord({0, 0, 0}, {1, 0, 0}, header(1, 0)),
                                                        lineRecord({0, 1, 0}, {1, 1, 0}, header(1, 1)),
                                                        lineRecord({0, 2, 0}, {1, 2, 0}, header(1, 2)),
                                                        lineRecord({0, 3, 0}, {1, 3, 0}, header(1, 3))}}});
    ASSERT_EQ(read(path), 1);
    const uint16_t walls = layerNamed("Walls"), construction = layerNamed("Construction lines"),
                   notes = layerNamed("Notes");
    ASSERT_NE(walls, LAYER_None);
    ASSERT_NE(construction, LAYER_None);
    ASSERT_NE(notes, LAYER_None);
    EXPECT_EQ(layerNamed(".tem scratch"), LAYER_None);
    EXPECT_EQ(layerNamed("construction lines"), LAYER_None) << "capitalised";
    // The hidden flag is honoured by File > Open (no filter).
    EXPECT_FALSE(layerlist->IsVisible(construction));
    const std::vector<EntData*> lines = ofType(ENT_LINE);
    // The loop below indexes four lines, so a wrong count has to end the test here.
    ASSERT_EQ(lines.size(), 4u);
    const uint16_t expected[4] = {walls, construction, construction, notes};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i]->LayerId(), expected[i]) << i;
        EXPECT_TRUE(near(lines[i]->GetPts(0), Pt3D(0, double(i), 0)));
        EXPECT_TRUE(near(lines[i]->GetPts(1), Pt3D(1, double(i), 0)));
    }
}

TEST_F(LegacyReadTest, ALayerCountBeyondTheSectionIsRefusedWithoutTheAllocation)
{
    Bytes layers;
    // The section claims 0x7FFFFFFF layers but holds a single name, so the count has to be checked
    // against the bytes that are there before room is made for it.
    appendLong(layers, 0x7FFFFFFF);
    appendName(layers, "Huge");
    FileImage image;
    image.sections = {{1, classSection({{"file", 12}})}, {2, layers}};
    writeAll(pathOf("huge.srx"), image.assemble());
    // Counting before and after shows that no layer at all was added, under this name or another.
    // What the read answers is left unchecked.
    const size_t before = layerlist->FindAll(LAYER_TypeUser, 1, LAYER_None).size();
    read(pathOf("huge.srx"));
    EXPECT_EQ(layerlist->FindAll(LAYER_TypeUser, 1, LAYER_None).size(), before);
    EXPECT_EQ(layerNamed("Huge"), LAYER_None);
}

TEST_F(LegacyReadTest, SymbolRecordsAreNumberedFromTheEndAndReferencesOutsideTheTableNameNothing)
{
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The folder part of each name is dropped: "lib/First" is defined as "First" and
    // "dir/sub/Third" as "Third".
    gSymbols = {{"lib/First", {lineRecord({0, 0, 0}, {1, 0, 0})}, {}},
                {"Second", {lineRecord({0, 0, 0}, {2, 0, 0})}, {}},
                {"dir/sub/Third", {lineRecord({0, 0, 0}, {3, 0, 0})}, {}}};
    const std::string path =
        writeFile("symbols.srx", {{"Model 1",
                                   {instanceRecord("x", 2, identity), instanceRecord("x", 1, identity),
                                    instanceRecord("x", 0, identity), instanceRecord("x", -1, identity),
                                    instanceRecord("x", 3, identity)}}});
    ASSERT_EQ(read(path), 1);
    std::vector<std::string> definitions, instances;
    // Definitions and instances share one entity type, so they are told apart by their flags. An
    // instance is listed under its definition's name when it has one, otherwise under its own.
    for (EntData* e : ofType(ENT_SYMBOL)) {
        auto* s = static_cast<SymbolClass*>(e);
        const SymbolClass* named = s->IsInstance() && SYMBOL_DefinitionOf(s) != nullptr ? SYMBOL_DefinitionOf(s) : s;
        (s->IsDefinition() ? definitions : instances).push_back(named->SymbolName());
    }
    EXPECT_EQ(definitions, (std::vector<std::string>{"First", "Second", "Third"}));
    // Numbers 2, 1, 0 name the first, second and third records; -1 and the
    // count name none and take the counter's names.
    EXPECT_EQ(instances, (std::vector<std::string>{"First", "Second", "Third", "Symbol_1", "Symbol_2"}));
}

TEST_F(LegacyReadTest, TwoSymbolRecordsOfOneNameGiveOneDefinition)
{
    // Both names shorten to "Bolt" and the first record wins. One line in the document means the
    // first definition's member, since the second record has two.
    gSymbols = {{"a/Bolt", {lineRecord({0, 0, 0}, {1, 0, 0})}, {}},
                {"b/Bolt", {lineRecord({0, 0, 0}, {5, 0, 0}), lineRecord({0, 0, 0}, {0, 5, 0})}, {}}};
    ASSERT_EQ(read(writeFile("twice.srx", {{"Model 1", {}}})), 1);
    ASSERT_EQ(ofType(ENT_SYMBOL).size(), 1u);
    EXPECT_EQ(ofType(ENT_LINE).size(), 1u) << "the second record's members are dropped";
}

TEST_F(LegacyReadTest, InstancesLandWhereTheirMatricesPutThem)
{
    const double c = std::cos(std::numbers::pi / 6), s = std::sin(std::numbers::pi / 6);
    // The matrices are stored by rows with the shift in the fourth column: a turn of 30 degrees
    // with x and y doubled, moved by (5, -1), and a mirror in x moved by (3, 4).
    const double rotated[16] = {2 * c, -2 * s, 0, 5, 2 * s, 2 * c, 0, -1, 0, 0, 1, 0, 0, 0, 0, 1};
    const double mirrored[16] = {-1, 0, 0, 3, 0, 1, 0, 4, 0, 0, 1, 0, 0, 0, 0, 1};
    gSymbols = {{"Mark", {lineRecord({1, 0, 0}, {3, 2, 0.5})}, {1, 0, 0}}};
    ASSERT_EQ(read(writeFile("inst.srx", {{"Model 1", {instanceRecord("Mark", 0, rotated),
                                                        instanceRecord("Mark", 0, mirrored)}}})),
              1);
    std::vector<SymbolClass*> instances;
    for (EntData* e : ofType(ENT_SYMBOL))
        if (static_cast<SymbolClass*>(e)->IsInstance()) instances.push_back(static_cast<SymbolClass*>(e));
    ASSERT_EQ(instances.size(), 2u);
    // The matrix acts on a member's offset from the symbol's origin.
    auto apply = [](const double* m, Pt3D p) {
        // This multiplies the file's rows by a column vector, while the document's transform below
        // is applied as member * t. Comparing placed points avoids comparing two matrix layouts.
        return Pt3D(m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
                    m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]);
    };
    const double* matrices[2] = {rotated, mirrored};
    for (int k = 0; k < 2; ++k) {
        const Matrix4& t = instances[size_t(k)]->Info().transform;
        // The first member point is the symbol's origin, so it must land on the shift itself. The
        // second has offset (2, 2, 0.5), which the mirror places at (-2 + 3, 2 + 4, 0.5) = (1, 6,
        // 0.5).
        for (Pt3D member : {Pt3D(1, 0, 0), Pt3D(3, 2, 0.5)}) {
            const Pt3D got = member * t;
            const Pt3D want = apply(matrices[k], member - Pt3D(1, 0, 0));
            EXPECT_TRUE(near(got, want)) << k << ": " << got.x << " " << got.y << " " << got.z << " want " << want.x << " "
                                         << want.y << " " << want.z;
        }
    }
}

TEST_F(LegacyReadTest, EachReadNumbersItsUnnamedInstancesFromOne)
{
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // A null name with a number outside the table leaves the reader nothing to call the instance
    // by, so it takes a name from its counter.
    const std::string path = writeFile("unnamed.srx", {{"Model 1", {instanceRecord("", -1, identity, false),
                                                                     instanceRecord("", -1, identity, false)}}});
    for (int run = 0; run < 2; ++run) {
        // Both runs read into the same document, so the entities from this index on are the ones
        // this run added. The second run gets the same names although the first run's instances
        // are still there.
        const size_t before = live().size();
        ASSERT_EQ(read(path), 1);
        std::vector<std::string> names;
        const std::vector<EntData*> all = live();
        for (size_t i = before; i < all.size(); ++i)
            if (all[i]->m_flags.type == ENT_SYMBOL) names.push_back(static_cast<SymbolClass*>(all[i])->SymbolName());
        EXPECT_EQ(names, (std::vector<std::string>{"Symbol_1", "Symbol_2"})) << "read " << run;
    }
}

TEST_F(LegacyReadTest, AMillimetreDocumentWritesItsPenWidthsInInches)
{
    std::unique_ptr<UserPrefs> own;
    usePrefs(own);
    ASSERT_NE(prefs->unitGroup, nullptr);
    // The unit belongs to preferences that may be shared with the rest of the program, so it is
    // kept here and put back once the file is written.
    const int16_t unit = prefs->unitGroup->UnitType;
    prefs->unitGroup->UnitType = UNIT_Millimeter;
    SarnixSectionHooks& s = SARNIX_SectionHooks();
    // All hooks are cleared before the one for document variables is set, so no other section hook
    // takes part in this file.
    s = SarnixSectionHooks{};
    s.documentVariables = docVarIO;
    io_buf* w = openWrite(pathOf("pens.srx"));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(ioClose(w), 1);
    prefs->unitGroup->UnitType = unit;
    // The preferences made for this test die with `own` at the end of the scope, so the global
    // must stop pointing at them.
    if (own != nullptr) prefs = nullptr;
    const Bytes b = readAll(pathOf("pens.srx"));
    // The header's word for section 4 lies at 8 + 4 * 4 = 24. Any section has to start beyond the
    // 64-byte head.
    const uint32_t at = wordAt(b, 8 + 4 * 4);
    ASSERT_GT(at, 64u);
    // The block frame, its name, the count 8, then the first width.
    size_t p = at;
    int32_t v = 0;
    // Encoded numbers vary in length, so p moves on by the bytes each decode used. The first two
    // values are the frame and are overwritten, and the third stays in v as the length of the
    // name.
    p += size_t(SARNIX_DecodeLong(&b[p], b.size() - p, &v));
    p += size_t(SARNIX_DecodeLong(&b[p], b.size() - p, &v));
    p += size_t(SARNIX_DecodeLong(&b[p], b.size() - p, &v));
    ASSERT_EQ(std::string(b.begin() + long(p), b.begin() + long(p) + v), "$PENWEIGHTS");
    p += size_t(v);
    p += size_t(SARNIX_DecodeLong(&b[p], b.size() - p, &v));
    EXPECT_EQ(v, 8);
    double first = 0;
    SARNIX_DecodeReal(&b[p], b.size() - p, &first);
    // The first pen is 0.18 mm wide and is stored as 0.18 / 25.4, about 0.0071 inches, even though
    // the document is in millimetres.
    EXPECT_DOUBLE_EQ(first, 0.18 / 25.4);
}

TEST_F(LegacyReadTest, ADocumentWhoseLayersBeginWithOtherKindsKeepsEveryEntityOnItsLayer)
{
    // The sketch and symbol layers come first so that a user layer's id in the document differs
    // from its index in the file. Writing ids as they stand would put the lines on the wrong
    // layers.
    layerlist->AddLayerSketch("sketch first", 0, 0);
    layerlist->AddLayerSymbol("symbols first", 0, 0);
    const uint16_t a = layerlist->AddLayerUser("Alpha", 0, 0), b = layerlist->AddLayerUser("Beta", 0, 0);
    ASSERT_NE(a, LAYER_None);
    ASSERT_NE(b, LAYER_None);
    // Written with the document's own layer table; the headers take their
    // index from the writer's map.
    SARNIX_InstallReader();
    // Three table hooks are cleared and the layer table's is left as installed, since that table
    // is what the headers' indexes refer to.
    SARNIX_SectionHooks().symbolTable = nullptr;
    SARNIX_SectionHooks().documentVariables = nullptr;
    SARNIX_SectionHooks().viewDefinitions = nullptr;
    const std::string path = pathOf("round.srx");
    io_buf* w = openWrite(path);
    ASSERT_NE(w, nullptr);
    ioVersion(w, kClassFile, 12);
    char* title = const_cast<char*>("d");
    srTitleIO2(&title, w);
    int16_t words[4] = {};
    ioFormat(w, "4s", words);
    int32_t zero = 0, one = 1, two = 2;
    ioFormat(w, "i i i", &zero, &zero, &one);
    char* model = const_cast<char*>("Model 1");
    srTitleIO2(&model, w);
    ioFormat(w, "i", &zero);
    srWPIOList(w, 1);
    // This count has to agree with the two line records that follow it, and a zero comes after
    // them.
    ioFormat(w, "i", &two);
    // The index is asked of the open buffer, because the map from layer ids to file indexes
    // belongs to the file being written.
    lineRecord({0, 0, 0}, {1, 0, 0}, header(1, SARNIX_FileLayerIndex(w, a)))(w);
    lineRecord({0, 1, 0}, {1, 1, 0}, header(1, SARNIX_FileLayerIndex(w, b)))(w);
    ioFormat(w, "i", &zero);
    ASSERT_EQ(ioClose(w), 1);
    SARNIX_InstallReader();
    // Read into a document where the layers are named again.
    const size_t before = live().size();
    ASSERT_EQ(read(path), 1);
    const std::vector<EntData*> all = live();
    // Alpha and Beta are still in the document, so the read finds them by name and the two new
    // lines carry the same layer ids as before.
    ASSERT_EQ(all.size(), before + 2);
    EXPECT_EQ(all[before]->LayerId(), a);
    EXPECT_EQ(all[before + 1]->LayerId(), b);
}

TEST_F(LegacyReadTest, BeyondTwoHundredFiftyFiveLayersTheRestWriteOnTheFirstWithOneLogLine)
{
    std::vector<uint16_t> ids;
    // The 257 layers join any the document already has, so the list surely runs past the last
    // index a file can name.
    for (int i = 0; i < 257; ++i) ids.push_back(layerlist->AddLayerUser(("L" + std::to_string(i)).c_str(), 0, 0));
    SARNIX_InstallReader();
    io_buf* w = openWrite(pathOf("many.srx"));
    ASSERT_NE(w, nullptr);
    const std::vector<uint16_t> users = layerlist->FindAll(LAYER_TypeUser, 1, LAYER_None);
    ASSERT_GT(users.size(), 256u);
    EXPECT_EQ(SARNIX_FileLayerIndex(w, users[0]), 0);
    // Positions 0 to 254 keep an index of their own. Positions 255 and 256 both fall back to 0,
    // and the two of them together leave a single log line.
    EXPECT_EQ(SARNIX_FileLayerIndex(w, users[254]), 254);
    EXPECT_EQ(SARNIX_FileLayerIndex(w, users[255]), 0);
    EXPECT_EQ(SARNIX_FileLayerIndex(w, users[256]), 0);
    ASSERT_EQ(ioClose(w), 1);
    EXPECT_EQ(occurrences(capture->text, "More than 255 layers"), 1) << capture->text;
}

// ---- Titles, views, work planes

TEST_F(LegacyReadTest, TitlesAreFixedFieldsBeforeVersionTenAndCountedFromIt)
{
    // Seventy characters are more than the fixed field of 64 holds, so the two formats give
    // different results for the same title.
    const std::string seventy(70, 't');
    for (int version : {9, 10}) {
        SARNIX_SectionHooks() = SarnixSectionHooks{};
        const std::string path = pathOf("title" + std::to_string(version) + ".srx");
        io_buf* w = openWrite(path);
        ASSERT_NE(w, nullptr);
        // The version has to be set before the title is written, because the title's layout
        // depends on it.
        ioVersion(w, kClassFile, unsigned(version));
        char* t = const_cast<char*>(seventy.c_str());
        const long start = ioTell(w);
        srTitleIO2(&t, w);
        const long used = ioTell(w) - start;
        ASSERT_EQ(ioClose(w), 1);
        // The fixed field takes 64 bytes whatever the title. The counted form takes 70 characters
        // and 2 bytes of count.
        EXPECT_EQ(used, version == 9 ? 64 : 72) << version;
        io_buf* r = openRead(path);
        ASSERT_NE(r, nullptr);
        char* back = nullptr;
        // The same routine reads and writes, following the buffer's direction. On reading it makes
        // a heap string that the caller frees.
        srTitleIO2(&back, r);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(std::string(back), version == 9 ? seventy.substr(0, 64) : seventy) << version;
        std::free(back);
        ioClose(r);
    }
}

TEST_F(LegacyReadTest, NamedViewsOtherThanTheStandardOnesBecomeViewsAndWorkPlanesAreSkipped)
{
    // "Front" is a standard view's name and adds nothing, while "Front1" is not, so exactly one
    // view is added.
    writeAll(pathOf("views.srx"), viewsFile({"Front", "Front1"}));
    // The view list may not exist before the first view is read, so a null list counts as empty.
    const size_t before = viewlist != nullptr ? viewlist->Count() : 0;
    read(pathOf("views.srx"));
    ASSERT_NE(viewlist, nullptr);
    EXPECT_EQ(viewlist->Count(), before + 1);
    // The written work plane of every model is read past.
    ASSERT_EQ(read(writeFile("wp.srx", {{"Model 1", {lineRecord({0, 0, 0}, {1, 0, 0})}}})), 1);
    EXPECT_EQ(ofType(ENT_LINE).size(), 1u);
}

TEST_F(LegacyReadTest, TheWrittenSheetReadsBackFieldForFieldAndEachFileNumbersItsViewsFromOne)
{
    // Two files are written in one run because the view numbers must restart: the second file's
    // view is again "View 1".
    for (int file = 0; file < 2; ++file) {
        SARNIX_SectionHooks() = SarnixSectionHooks{};
        const std::string path = pathOf("sheet" + std::to_string(file) + ".srx");
        io_buf* w = openWrite(path);
        ASSERT_NE(w, nullptr);
        ioVersion(w, kClassFile, 14);
        srWriteSheet(w);
        ASSERT_EQ(ioClose(w), 1);
        io_buf* r = openRead(path);
        ASSERT_NE(r, nullptr);
        // The sheet is read here without the driver, so the test has to set the version that
        // srReadSheet goes by.
        r->curVersion = int(ioVersion(r, kClassFile, 12));
        int kind = 0;
        // The sheet belongs to the caller and is used after the buffer is closed, so it holds its
        // own copies of what it read.
        std::unique_ptr<srSheet> sheet(srReadSheet(r, &kind, 0));
        ioClose(r);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(kind, 1);
        EXPECT_EQ(sheet->name, "Sheet 1");
        EXPECT_EQ(sheet->second, 45);
        EXPECT_EQ(sheet->fourth, 480);
        ASSERT_EQ(sheet->views.size(), 1u);
        const srView& v = sheet->views[0];
        EXPECT_EQ(v.name, "View 1") << "file " << file;
        EXPECT_EQ(v.window[0], -6.421875);
        EXPECT_EQ(v.filter, 1);
        EXPECT_EQ(v.extent[2], 3);
        EXPECT_EQ(v.matrices[0][11], -3);
        EXPECT_EQ(sheet->toWindow[3], 640.5);
        EXPECT_EQ(sheet->fromWindow[7], 4.744791666666667);
        EXPECT_EQ(sheet->page[3], -5.5);
        EXPECT_EQ(sheet->tail[0], 1);
        EXPECT_EQ(sheet->tail[2], 0);
    }
}

TEST_F(LegacyReadTest, ASheetCountingMoreThan99999ViewsReadsNone)
{
    SARNIX_SectionHooks() = SarnixSectionHooks{};
    io_buf* w = openWrite(pathOf("big.srx"));
    ASSERT_NE(w, nullptr);
    ioVersion(w, kClassFile, 12);
    char* name = const_cast<char*>("S");
    srTitleIO2(&name, w);
    unsigned char kind = 2;
    int16_t words[4] = {1, 2, 3, 4};
    // One more than the largest count accepted. No view data is written, so the reader has to
    // carry on directly after the count.
    int32_t views = 100000;
    ioFormat(w, "cssss i", &kind, &words[0], &words[1], &words[2], &words[3], &views);
    double corner[3] = {7, 8, 9};
    int32_t values[2] = {10, 11};
    ioFormat(w, "3d ll", corner, &values[0], &values[1]);
    ASSERT_EQ(ioClose(w), 1);
    io_buf* r = openRead(pathOf("big.srx"));
    ASSERT_NE(r, nullptr);
    // The version is set by hand again, to one in which the corner and the two values come after
    // the views.
    r->curVersion = 2;
    int k = 0;
    std::unique_ptr<srSheet> sheet(srReadSheet(r, &k, 0));
    ioClose(r);
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->views.empty());
    // The last corner value and the last number come out right only if the refused count consumed
    // nothing beyond itself.
    EXPECT_EQ(sheet->corner[2], 9);
    EXPECT_EQ(sheet->values[1], 11);
}

// ---- Driver

TEST_F(LegacyReadTest, TwoModelsGoOnALayerEachTheFirstVisible)
{
    // With two models the layers are named after the models, even though the file has a layer
    // table too.
    gLayers = {{"Ignored", 0, 1}};
    ASSERT_EQ(read(writeFile("two.srx", {{"Plan", {lineRecord({0, 0, 0}, {1, 0, 0})}},
                                         {"Elevation", {lineRecord({0, 1, 0}, {1, 1, 0})}}})),
              1);
    const uint16_t plan = layerNamed("Plan"), elevation = layerNamed("Elevation");
    ASSERT_NE(plan, LAYER_None);
    ASSERT_NE(elevation, LAYER_None);
    EXPECT_TRUE(layerlist->IsVisible(plan));
    EXPECT_FALSE(layerlist->IsVisible(elevation));
    const std::vector<EntData*> lines = ofType(ENT_LINE);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->LayerId(), plan);
    EXPECT_EQ(lines[1]->LayerId(), elevation);
}

TEST_F(LegacyReadTest, AMillimetreLineComesInInches)
{
    // The last argument marks the file as millimetres by changing the fourth byte of its head to
    // 0xE1. The coordinates are stored as given, so 25.4 has to come in as 1.
    ASSERT_EQ(read(writeFile("mm.srx", {{"Model 1", {lineRecord({0, 0, 0}, {25.4, 0, 0})}}}, true)), 1);
    const std::vector<EntData*> lines = ofType(ENT_LINE);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(near(lines[0]->GetPts(0), Pt3D(0, 0, 0)));
    EXPECT_TRUE(near(lines[0]->GetPts(1), Pt3D(1, 0, 0)));
}

TEST_F(LegacyReadTest, WithoutCreateLayersEntitiesStayOnTheCurrentLayerAndTheFileLayersGoAgain)
{
    // This layer is as empty after the read as the file's own layer is. It shows that the clean-up
    // goes by which layers the read made, not by which ones are empty.
    const uint16_t empty = layerlist->AddLayerUser("Empty before", 0, 0);
    ASSERT_NE(empty, LAYER_None);
    const uint16_t work = layerlist->GetWork();
    gLayers = {{"FromFile", 0x02000000u, 1}};
    // Passing a filter makes this an import, where a null filter stands for File > Open.
    qozSRXFilterC filter(nullptr, 0, nullptr, "legacy");
    filter.createLayers = 0;
    ASSERT_EQ(read(writeFile("nolayers.srx", {{"Model 1", {lineRecord({0, 0, 0}, {1, 0, 0})}}}), &filter), 1);
    EXPECT_EQ(layerNamed("FromFile"), LAYER_None);
    EXPECT_NE(layerNamed("Empty before"), LAYER_None) << "a layer empty before the read is kept";
    EXPECT_EQ(layerlist->GetWork(), work) << "an import never changes the work layer";
    const std::vector<EntData*> lines = ofType(ENT_LINE);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->LayerId(), work);
}

TEST_F(LegacyReadTest, TheFileKindTestGivesEveryStatusAndOneVersionLimit)
{
    struct Case {
        Bytes bytes;
        short status;
    };
    Bytes good = FileImage{}.assemble();
    Bytes tooNew = good;
    // Byte 7 is the low byte of the version word, so the version goes from 5 to 7.
    tooNew[7] = 7;
    Bytes notLegacy = good;
    notLegacy[1] = 0;
    // Status 0 is a legacy drawing, 2 a file too short for the head, 3 a wrong magic number and 4
    // a version too new. Status 1, a file that is not there, is checked after the loop.
    const std::vector<Case> cases = {{good, 0}, {Bytes(10, 0), 2}, {notLegacy, 3}, {tooNew, 4}};
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string path = pathOf("kind" + std::to_string(i) + ".srx");
        writeAll(path, cases[i].bytes);
        // The -1 is no valid status, so a call that leaves it untouched fails the check.
        short status = -1;
        EXPECT_EQ(SARNIX_IsS3DFile(path.c_str(), &status), cases[i].status == 0 ? 1 : 0) << i;
        EXPECT_EQ(status, cases[i].status) << i;
    }
    short status = -1;
    EXPECT_EQ(SARNIX_IsS3DFile(pathOf("missing.srx").c_str(), &status), 0);
    EXPECT_EQ(status, 1);
    // A named pipe is no drawing and is not opened: reading its header would
    // wait for a writer.
    const std::string pipe = pathOf("pipe.srx");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(SARNIX_IsS3DFile(pipe.c_str(), &status), 0);
    EXPECT_EQ(status, 3);
    // File > Open refuses the version-7 file with the version alert.
    gAlerts.clear();
    // The three answers are -1 for a legacy file that is refused, 1 for one that can be read and 0
    // for some other kind. The numbers in the names are indexes into the cases above.
    EXPECT_EQ(SARNIX_OpenedKind(FileNameSpec(pathOf("kind3.srx"))), -1);
    ASSERT_EQ(gAlerts.size(), 1u);
    EXPECT_EQ(SARNIX_OpenedKind(FileNameSpec(pathOf("kind0.srx"))), 1);
    EXPECT_EQ(SARNIX_OpenedKind(FileNameSpec(pathOf("kind2.srx"))), 0);
}

// File > Open and the command line open legacy drawings by their header:
// one of a version too new shows the version alert and opens no window.
TEST_F(LegacyReadTest, TheOpenerReadsLegacyDrawingsAndRefusesOneTooNewWithoutANewWindow)
{
    // The reader registered for type 16 is shared by the whole program, so it is kept here and
    // registered again at the end.
    const FileTypeReader before = FILE_TypeReader(16);
    FILE_RegisterTypeReader(16, [](FileNameSpec& spec, short) { return SARNIX_Read(spec, nullptr); });
    FILECMD_Hooks().legacyDrawing = SARNIX_OpenedKind;
    writeFile("open.srx", {{"Model 1", {lineRecord({0, 0, 0}, {2, 1, 0})}}});
    Bytes tooNew = readAll(pathOf("open.srx"));
    tooNew[7] = 7;
    writeAll(pathOf("new.srx"), tooNew);
    auto drawings = [] {
        int n = 0;
        // Empty slots and windows of other kinds are passed over, so only a new drawing window
        // would change the number.
        for (short i = 0; i < gWinCount; ++i)
            if (gWindows[i] != nullptr && gWindows[i]->Kind == kDrawingWindowKind) ++n;
        return n;
    };
    const int open = drawings();
    gAlerts.clear();
    // The refused file goes first: the check that there are no lines would mean nothing once the
    // good file is open.
    EXPECT_EQ(FILE_LoadCmdLineFile(folder.string(), "new.srx", 0), 0);
    EXPECT_EQ(gAlerts.size(), 1u);
    EXPECT_EQ(drawings(), open) << "no empty drawing for a file that was not read";
    EXPECT_TRUE(ofType(ENT_LINE).empty());
    EXPECT_EQ(FILE_LoadCmdLineFile(folder.string(), "open.srx", 0), 1);
    ASSERT_NE(thelist, nullptr);
    const std::vector<EntData*> lines = ofType(ENT_LINE);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(near(lines[0]->GetPts(1), Pt3D(2, 1, 0)));
    FILE_RegisterTypeReader(16, before);
}

TEST_F(LegacyReadTest, AMissingFileReadsNothingAndALongNameIsRefusedWithAnAlert)
{
    EXPECT_EQ(read(pathOf("missing.srx")), 0);
    gAlerts.clear();
    // The name alone has 101 characters before its folder is added. Like the missing file it
    // answers 0, but it must also raise exactly one alert.
    EXPECT_EQ(read(pathOf(std::string(101, 'n'))), 0);
    EXPECT_EQ(gAlerts.size(), 1u);
}

// ---- Conversion

TEST_F(LegacyReadTest, LineRecordsBecomePointsConstructionLinesAndColouredLines)
{
    // The settings home has to exist before the patterns are loaded, because loading copies the
    // shipped file into the settings folder.
    testing_support::SettingsHome home;
    loadShippedPatterns();
    // The third argument is the style, whose low five bits choose the pattern: 1 is dotted and 8
    // is dash dot, while 12 has no counterpart and comes in solid with a log line.
    const gobject dotted = header(1, 0, 1), dashDot = header(1, 0, 8), stitch = header(1, 0, 12);
    ASSERT_EQ(read(writeFile("lines.srx", {{"Model 1",
                                            {lineRecord({1, 1, 0}, {1 + 5e-7, 1 + 5e-7, 5e-7}),
                                             lineRecord({0, 0, 0}, {1, 0, 0}, header(6, 0)),
                                             lineRecord({0, 0, 0}, {2, 0, 0}, header(7, 0)),
                                             lineRecord({0, 0, 0}, {3, 0, 0}, header(200, 0)),
                                             lineRecord({0, 0, 0}, {4, 0, 0}, header(64, 0)),
                                             lineRecord({0, 0, 0}, {5, 0, 0}, dotted),
                                             lineRecord({0, 0, 0}, {6, 0, 0}, dashDot),
                                             lineRecord({0, 0, 0}, {7, 0, 0}, stitch),
                                             lineRecord({0, 0, 0}, {8, 0, 0}, header(1, 0), int16_t(6 | kArrowAtStart), 0.45f),
                                             lineRecord({0, 0, 0}, {9, 0, 0}, header(1, 0), int16_t(6 | kArrowAtEnd), 0.45f)}}})),
              1);
    const std::vector<EntData*> all = live();
    // Each record gives one entity in file order, so the index below is the record's place in the
    // list. The first line is under 1e-6 long and becomes a point.
    ASSERT_EQ(all.size(), 10u);
    EXPECT_EQ(all[0]->m_flags.type, ENT_POINT);
    EXPECT_TRUE(near(all[0]->GetPts(0), Pt3D(1, 1, 0)));
    EXPECT_EQ(all[1]->m_flags.type, ENT_LINE);
    // Colour 6 makes the line a construction line.
    EXPECT_EQ(all[1]->m_flags.subType, 3) << "a construction line";
    EXPECT_EQ(all[2]->m_flags.subType != 3, true);
    // Colour 7 reads as white, and the two numbers beyond the small palette, 200 and 64, read as
    // black.
    EXPECT_EQ(all[2]->Color(), (RGB8{255, 255, 255}));
    EXPECT_EQ(all[3]->Color(), (RGB8{0, 0, 0}));
    EXPECT_EQ(all[4]->Color(), (RGB8{0, 0, 0}));
    EXPECT_EQ(pattern(all[5]), "Dotted");
    EXPECT_EQ(pattern(all[6]), "Dash dot");
    EXPECT_EQ(all[7]->m_flags.pen.GetLineStyle(), 0) << "no pattern: solid";
    EXPECT_EQ(occurrences(capture->text, "CUTTING and STITCH"), 1) << capture->text;
    // The pattern names have all been looked up by now. What follows reads only values kept in the
    // pens.
    LFM_CleanUp();
    EXPECT_FLOAT_EQ(all[2]->m_flags.pen.GetWidth(), -0.002f);
    for (int k : {8, 9}) {
        const kxLineFont& pen = all[size_t(k)]->m_flags.pen;
        // The record's arrow kind 6 reads as 7, and the flag beside it in the same word decides
        // which end shows it.
        EXPECT_EQ(k == 8 ? pen.GetArrowStart() : pen.GetArrowEnd(), 7) << k;
        EXPECT_EQ(k == 8 ? pen.QryShowArrowStart() : pen.QryShowArrowEnd(), 1) << k;
        EXPECT_NEAR(pen.GetArrowLength(), 0.2, 1e-6);
        EXPECT_NEAR(pen.GetArrowWidth(), 0.2, 1e-6);
    }
}

TEST_F(LegacyReadTest, AGroupOfVersionThreeTransformsItsMembers)
{
    Writer group = [](io_buf* buf) {
        clump r;
        r.hdr = header(1, 0);
        r.count = 1;
        // Three rows of four with the shift last: everything doubled, then moved by 1 in x. The
        // point (1, 1, 0) goes to (3, 2, 0) and (2, 3, 0) goes to (5, 6, 0).
        const double t[12] = {2, 0, 0, 1, 0, 2, 0, 0, 0, 0, 2, 0};
        std::memcpy(r.transform, t, sizeof t);
        r.writeMember = [](io_buf* b, int) { lineRecord({1, 1, 0}, {2, 3, 0})(b); };
        SARNIX_WriteRecord(buf, kClassClump, &r, clumpIO);
    };
    ASSERT_EQ(read(writeFile("group.srx", {{"Model 1", {group}}})), 1);
    const std::vector<EntData*> lines = ofType(ENT_LINE);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(near(lines[0]->GetPts(0), Pt3D(3, 2, 0)));
    EXPECT_TRUE(near(lines[0]->GetPts(1), Pt3D(5, 6, 0)));
    EXPECT_EQ(ofType(ENT_GROUP).size(), 1u);
}

// A hatch's outlines are read after the hatch itself: they stay ordinary
// lines and never join the group that follows.
TEST_F(LegacyReadTest, AHatchsOutlinesStayOrdinaryLinesBeforeAGroup)
{
    Writer hatch = [](io_buf* buf) {
        // The record is built by hand between ioPushBufA and ioWriteBufA. The outline's own record
        // is written inside that pair, directly after the count of boundaries that announces it.
        ioPushBufA(buf, unsigned(ioFindClass(buf, kClassHatch, 1)));
        ioVersion(buf, kClassHatch, 3);
        gobject h = header(1, 0);
        gobjectIO(&h, buf);
        long double spacing = 0.1L;
        double six[6] = {};
        int32_t noStyle = -1, boundaries = 1;
        ioFormat(buf, "x 6d l i", &spacing, six, &noStyle, &boundaries);
        lineRecord({0, 0, 0}, {1, 0, 0})(buf);
        ioWriteBufA(buf, 1);
    };
    Writer group = [](io_buf* buf) {
        clump r;
        r.hdr = header(1, 0);
        r.count = 1;
        r.writeMember = [](io_buf* b, int) { lineRecord({0, 5, 0}, {1, 5, 0})(b); };
        SARNIX_WriteRecord(buf, kClassClump, &r, clumpIO);
    };
    ASSERT_EQ(read(writeFile("hatch.srx", {{"Model 1", {hatch, group}}})), 1);
    const std::vector<EntData*> lines = ofType(ENT_LINE);
    // The hatch gives no line itself, so the two lines are its outline and the group's member, in
    // file order.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->m_flags.ownerKind, 0) << "the outline is no member";
    EXPECT_EQ(lines[1]->m_flags.ownerKind, 1) << "the group's own member";
}

TEST_F(LegacyReadTest, SplinesWithoutFlagsGiveALineOrACurveAndOneFlagIsSkipped)
{
    auto spline = [](std::vector<Pt3D> pts, int16_t order, int16_t flags) -> Writer {
        return [=](io_buf* buf) {
            vspline r;
            r.hdr = header(1, 0);
            r.order = order;
            r.count = int32_t(pts.size());
            r.room = r.count;
            r.flags = flags;
            for (const Pt3D& p : pts) {
                r.x.push_back(p.x);
                r.y.push_back(p.y);
                r.z.push_back(p.z);
            }
            // Weights go with flag 1 only. The third spline sets that flag without flag 2, which
            // is the combination that is skipped and logged.
            if (flags & 1) r.weights.assign(pts.size(), 1.0);
            // The knots number points plus order. They are all zero here, so no usable knot vector
            // comes from the file and the points alone have to give the shape.
            r.knots.assign(pts.size() + size_t(order), 0);
            SARNIX_WriteRecord(buf, kClassSpline, &r, splineIO);
        };
    };
    ASSERT_EQ(read(writeFile("splines.srx", {{"Model 1",
                                              {spline({{0, 0, 0}, {1, 1, 0}}, 2, 0),
                                               spline({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 4, 0),
                                               spline({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}}, 4, 1)}}})),
              1);
    const std::vector<EntData*> all = live();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->m_flags.type, ENT_LINE);
    EXPECT_TRUE(near(all[0]->GetPts(1), Pt3D(1, 1, 0)));
    EXPECT_EQ(all[1]->m_flags.type, ENT_BSPLINE);
    EXPECT_EQ(all[1]->m_flags.subType, 1);
    EXPECT_EQ(occurrences(capture->text, "only one of its two form flags"), 1) << capture->text;
}

// Non-rational records by their form: the B-spline form with its own
// knots, the Bezier form with its breakpoints, and the refusals that are
// logged.
TEST_F(LegacyReadTest, NonRationalSplinesAreTheBSplinesOfTheirDegreeKnotsAndPoints)
{
    // A Bezier form of s segments needs s * (order - 1) + 1 points. Five points fit two quadratic
    // segments or one quartic, and seven fit two cubic ones.
    const std::vector<Pt3D> five = {{0, 0, 0}, {1, 2, 0}, {2, -1, 1}, {4, 1, 0}, {5, 0, 0}};
    const std::vector<Pt3D> seven = {{0, 0, 0},  {1, 2, 0},  {2, 2, 0}, {3, 0, 1},
                                     {4, -2, 0}, {6, -1, 0}, {7, 0, 0}};
    struct Case {
        const char* name;
        std::vector<Pt3D> points;
        int16_t order, flags, segments;
        std::vector<double> knots;         // as the record holds them
        std::vector<double> expectedKnots; // of the curve read; empty: nothing is read
        const char* logged;                // a refusal's message, or null
    };
    // Flag 2 marks the Bezier form, whose knot array begins with segments + 1 breakpoints. On
    // reading, the end ones are repeated order times and the inner ones order - 1 times: {0, 0.3,
    // 1} for a quadratic becomes {0, 0, 0, 0.3, 0.3, 1, 1, 1}. Falling knots are replaced by even
    // ones in the B-spline form, but falling breakpoints refuse the Bezier form.
    const Case cases[] = {
        {"a cubic of uneven knots",
         five,
         4,
         0,
         4,
         {0, 0, 0, 0, 0.2, 1, 1, 1, 1},
         {0, 0, 0, 0, 0.2, 1, 1, 1, 1},
         nullptr},
        {"a quartic", five, 5, 4, 4, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1}, nullptr},
        {"a quadratic", five, 3, 0, 4, {0, 0, 0, 0.3, 0.6, 1, 1, 1}, {0, 0, 0, 0.3, 0.6, 1, 1, 1}, nullptr},
        {"a Bezier form of two quadratic segments",
         five,
         3,
         2,
         2,
         {0, 0.3, 1, 1, 1, 1, 1, 1},
         {0, 0, 0, 0.3, 0.3, 1, 1, 1},
         nullptr},
        {"a cubic whose knots fall: a curve of its points",
         five,
         4,
         0,
         4,
         {0, 0, 0, 0, 0.8, 0.2, 1, 1, 1},
         {0, 0, 0, 0, 0.5, 1, 1, 1, 1},
         nullptr},
        {"a Bezier form of two cubic segments",
         seven,
         4,
         2 | 4,
         2,
         {0, 0.25, 1, 1, 1, 1, 1, 1, 1, 1, 1},
         {0, 0, 0, 0, 0.25, 0.25, 0.25, 1, 1, 1, 1},
         nullptr},
        {"a Bezier form of one quartic segment",
         five,
         5,
         2,
         1,
         {0, 2, 2, 2, 2, 2, 2, 2, 2, 2},
         {0, 0, 0, 0, 0, 1, 1, 1, 1, 1},
         nullptr},
        {"a Bezier form whose points miss its segments",
         five,
         4,
         2,
         2,
         {0, 0.5, 1, 1, 1, 1, 1, 1, 1},
         {},
         "Legacy Bezier spline"},
        {"a Bezier form whose breakpoints fall",
         seven,
         4,
         2,
         2,
         {0, 0.75, 0.5, 1, 1, 1, 1, 1, 1, 1, 1},
         {},
         "Legacy Bezier spline"},
        {"a Bezier form of no segment",
         five,
         4,
         2,
         0,
         {0, 1, 1, 1, 1, 1, 1, 1, 1},
         {},
         "Legacy Bezier spline"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Entities of earlier cases are marked deleted so that live() lists only what this case's
        // read makes. The log is emptied for the same reason.
        for (EntData* e : live())
            e->m_flags.deleted = 1;
        capture->text.clear();
        Writer record = [&c](io_buf* buf) {
            vspline r;
            r.hdr = header(1, 0);
            r.order = c.order;
            r.count = r.room = int32_t(c.points.size());
            r.segments = c.segments;
            r.flags = c.flags;
            for (const Pt3D& p : c.points) {
                r.x.push_back(p.x);
                r.y.push_back(p.y);
                r.z.push_back(p.z);
            }
            r.knots = c.knots;
            SARNIX_WriteRecord(buf, kClassSpline, &r, splineIO);
        };
        ASSERT_EQ(read(writeFile("spline.srx", {{"Model 1", {record}}})), 1);
        const std::vector<EntData*> all = live();
        // A refusal must be logged once under its own message. A case that gives a curve must
        // leave no line that mentions a spline.
        if (c.logged != nullptr)
            EXPECT_EQ(occurrences(capture->text, c.logged), 1) << capture->text;
        else
            EXPECT_EQ(occurrences(capture->text, "spline"), 0) << capture->text;
        if (c.expectedKnots.empty()) {
            EXPECT_TRUE(all.empty());
            continue;
        }
        ASSERT_EQ(all.size(), 1u);
        // The reference curve is built directly from the degree, which is order - 1, with no
        // weights and the expected knots.
        BSplClass expected(short(c.order - 1), c.points, {}, c.expectedKnots);
        ASSERT_NE(expected.Regen(), 0);
        // Both knot vectors run from 0 to 1, so 21 even steps cover the curves with both ends
        // included. Comparing points catches a wrong knot that comparing the control points alone
        // would miss.
        for (int i = 0; i <= 20; ++i) {
            Pt3D p, q, tangent;
            ASSERT_TRUE(GEI_CurveEvalPoint(static_cast<CurveClass*>(all[0]), i / 20.0, &p, &tangent));
            ASSERT_TRUE(GEI_CurveEvalPoint(&expected, i / 20.0, &q, &tangent));
            EXPECT_TRUE(near(p, q, 1e-9)) << i;
        }
    }
}

// A rational quadratic with both flags: the file's points carry their
// weights, and the curve is the kernel's of the full control data.
TEST_F(LegacyReadTest, ARationalQuadraticSplineBecomesAKernelCurveOfItsControlData)
{
    // The middle control point is (1, 1) with weight w, stored already multiplied as (w, w). With
    // end weights of 1 this is an exact quarter of the unit circle.
    const double w = std::sqrt(0.5);
    Writer quarter = [w](io_buf* buf) {
        vspline r;
        r.hdr = header(1, 0);
        r.order = 3;
        r.count = r.room = 3;
        r.flags = 3;
        r.x = {1, w, 0};
        r.y = {0, w, 1};
        r.z = {0, 0, 0};
        r.weights = {1, w, 1};
        r.knots = {0, 0, 0, 1, 1, 1};
        SARNIX_WriteRecord(buf, kClassSpline, &r, splineIO);
    };
    ASSERT_EQ(read(writeFile("quarter.srx", {{"Model 1", {quarter}}})), 1);
    const std::vector<EntData*> all = live();
    ASSERT_EQ(all.size(), 1u);
    auto* curve = dynamic_cast<CurveClass*>(all[0]);
    ASSERT_NE(curve, nullptr) << int(all[0]->m_flags.type);
    for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        Pt3D p, tangent;
        // Distance 1 from the origin holds at every parameter only if the weights were used.
        // Taking (w, w) as a plain point would pull the middle of the curve inwards.
        ASSERT_TRUE(GEI_CurveEvalPoint(curve, t, &p, &tangent));
        EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-9) << t;
    }
}

TEST_F(LegacyReadTest, AChainGivesALinePerSegmentAndHeaderFlagsLockAndShowPoints)
{
    Writer chainRecord = [](io_buf* buf) {
        ioPushBufA(buf, unsigned(ioFindClass(buf, kClassChain, 1)));
        // The upper three bits of the style are the pen number, so 5 << 5 is pen 5, which reads as
        // the width -0.032 checked below. Colour 2 reads as yellow.
        gobject h = header(2, 0, 5 << 5);
        gobjectIO(&h, buf);
        int32_t n = 3;
        double points[9] = {0, 0, 0, 1, 0, 0, 1, 2, 0};
        // The count is in points, but the descriptor counts reals, so three points are written as
        // 9 values.
        ioFormat(buf, "i *d", &n, 9, points);
        ioWriteBufA(buf, 1);
    };
    gobject flagged = header(1, 0);
    flagged.flags = kObjLocked | kObjPointsShown;
    ASSERT_EQ(read(writeFile("chain.srx", {{"Model 1", {chainRecord, lineRecord({0, 0, 0}, {0, 3, 0}, flagged)}}})), 1);
    const std::vector<EntData*> lines = ofType(ENT_LINE);
    // Three points give two segments, and the third line is the flagged one. Its flags must not
    // show on the lines of the chain.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(near(lines[0]->GetPts(0), Pt3D(0, 0, 0)));
    EXPECT_TRUE(near(lines[0]->GetPts(1), Pt3D(1, 0, 0)));
    EXPECT_TRUE(near(lines[1]->GetPts(0), Pt3D(1, 0, 0)));
    EXPECT_TRUE(near(lines[1]->GetPts(1), Pt3D(1, 2, 0)));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(lines[size_t(i)]->Color(), (RGB8{255, 255, 0})) << i;
        EXPECT_FLOAT_EQ(lines[size_t(i)]->m_flags.pen.GetWidth(), -0.032f) << i;
    }
    short locked = 0, shown = 0;
    kx_Lock(lines[2], &locked);
    kx_ShowPoints(lines[2], &shown);
    EXPECT_EQ(locked, 1);
    EXPECT_EQ(shown, 1);
    kx_Lock(lines[0], &locked);
    EXPECT_EQ(locked, 0);
}

// The writer's header from an entity: the inverse of the reading above.
TEST_F(LegacyReadTest, AnEntitysAttributesMapBackToTheRecordHeader)
{
    testing_support::SettingsHome home;
    loadShippedPatterns();
    LineClass* l = nullptr;
    ASSERT_EQ(kx_Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0), &l), 0);
    // The line is owned by the test, so it is freed when the scope ends, even if a check fails.
    std::unique_ptr<EntData> owned(l);
    kx_ltypeEntity(l, "Dash dot");
    kx_ltwidthEntity(l, -0.016);
    kx_colorEntity(l, RGB8{255, 0, 0});
    kx_Lock(l, short(1));
    gobject h;
    sr_SetEntityAttributes(l, &h, nullptr);
    // The style packs the pattern in its low five bits and the pen above them: dash dot with the
    // width 0.016 gives 8 and 3, that is 3 << 5 | 8 = 104.
    EXPECT_EQ(h.style & 0x1F, 8);
    EXPECT_EQ(h.style >> 5, 3);
    EXPECT_EQ(h.colour, 1);
    EXPECT_EQ(h.flags, kObjLocked);
    kx_colorEntity(l, RGB8{255, 0, 255});
    // The same header is filled again, so the new colour and pen have to replace the old bits and
    // not be added to them.
    kx_ltwidthEntity(l, -0.3);
    sr_SetEntityAttributes(l, &h, nullptr);
    EXPECT_EQ(h.colour, 6);
    EXPECT_EQ(h.style >> 5, 7) << "the widest pen is the nearest";
    LFM_CleanUp();
}

// A width between the format's pens takes the nearest of them, in the
// drawing's unit, and reads back as that pen's width.
TEST_F(LegacyReadTest, AnEntitysPenWidthTakesTheNearestPen)
{
    std::unique_ptr<UserPrefs> own;
    usePrefs(own);
    ASSERT_NE(prefs->unitGroup, nullptr);
    const int16_t unit = prefs->unitGroup->UnitType;
    struct Case {
        float width;
        bool millimetres;
        unsigned pen;
    };
    // Pairs of cases lie on either side of a midpoint between two pens, as -0.0034 and -0.0036 do
    // around 0.0035, or 0.59 and 0.61 mm around 0.6. Zero and positive widths take pen 0, and
    // widths beyond the widest pen take pen 7.
    const Case cases[] = {
        {-0.002f, false, 0}, {-0.0034f, false, 0}, {-0.0036f, false, 1}, {-0.012f, false, 2},
        {-0.017f, false, 3}, {-0.021f, false, 4}, {-0.03f, false, 5},    {-0.044f, false, 6},
        {-0.046f, false, 7}, {-0.3f, false, 7},   {-1e-5f, false, 0},    {1.0f, false, 0},
        {0.0f, false, 0},    {-0.3f / 25.4f, true, 2}, {-0.59f / 25.4f, true, 3}, {-0.61f / 25.4f, true, 4},
        {-1.19f / 25.4f, true, 5}, {-5.0f / 25.4f, true, 7}, {-0.01f / 25.4f, true, 0}, {3.0f, true, 0},
    };
    LineClass* l = nullptr;
    ASSERT_EQ(kx_Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0), &l), 0);
    std::unique_ptr<EntData> owned(l);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << (c.millimetres ? " mm" : " in"));
        // The unit decides which set of pens is compared. The entity's width stays in inches
        // either way, which is why the millimetre cases are divided by 25.4.
        prefs->unitGroup->UnitType = c.millimetres ? UNIT_Millimeter : UNIT_Inch;
        kx_ltwidthEntity(l, c.width);
        gobject h;
        sr_SetEntityAttributes(l, &h, nullptr);
        EXPECT_EQ(unsigned(h.style >> 5), c.pen);
        // Turning a pen into its width and back must give the same pen, in inches here and in
        // millimetres on the next line.
        EXPECT_EQ(SARNIX_PenOfWidth(SARNIX_PenWidth(c.pen), false), c.pen) << "each pen is its own nearest";
        EXPECT_EQ(SARNIX_PenOfWidth(SARNIX_PenWidthMM(c.pen) / 25.4, true), c.pen);
    }
    prefs->unitGroup->UnitType = unit;
    // The global is cleared only if it points at the preferences made for this test, which are
    // about to be destroyed.
    if (own != nullptr) prefs = nullptr;
}

// Damaged copies of a file of every converted kind: each read ends, and
// whatever it made reaches the document whole.
TEST_F(LegacyReadTest, DamagedFilesReadWithoutFault)
{
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    gLayers = {{"A", 0, 1}, {"B", 0x01020000u, 1}};
    gSymbols = {{"Mark", {lineRecord({0, 0, 0}, {1, 0, 0})}, {}}};
    Writer group = [](io_buf* buf) {
        clump r;
        r.hdr = header(1, 1);
        r.count = 2;
        const double t[12] = {2, 0, 0, 1, 0, 2, 0, 0, 0, 0, 2, 0};
        std::memcpy(r.transform, t, sizeof t);
        // The members take their place from their index, so the group's two lines differ, and they
        // lie on the second layer like the group itself.
        r.writeMember = [](io_buf* b, int i) { lineRecord({0, double(i), 0}, {1, double(i), 0}, header(3, 1))(b); };
        SARNIX_WriteRecord(buf, kClassClump, &r, clumpIO);
    };
    const std::string path = writeFile("whole.srx", {{"One", {lineRecord({0, 0, 0}, {1, 1, 0}), group,
                                                              instanceRecord("Mark", 0, identity)}},
                                                     {"Two", {lineRecord({0, 0, 0}, {0, 1, 0}, header(6, 0))}}});
    // The seed fixes the whole sequence, so a failing copy number can be made again by making the
    // copies from 0 up to it. Every seventh copy is also cut short, 43 of the 300.
    DamagedCopies copies(readAll(path), 12345, 7);
    for (int copy = 0; copy < 300; ++copy) {
        writeAll(pathOf("damaged.srx"), copies.make(copy));
        const size_t before = live().size();
        // The answer is ignored, since a damaged copy may be read in part or refused. What counts
        // is that the call returns and that entities from earlier reads are still there.
        read(pathOf("damaged.srx"));
        ASSERT_GE(live().size(), before) << copy;
    }
}

// A spline record of two pieces whose first gives nothing: the second is
// converted under the first's header.
TEST_F(LegacyReadTest, ASplineThatGivesNothingFallsBackToItsSecondPiece)
{
    Writer twoPieces = [](io_buf* buf) {
        auto piece = [](std::vector<Pt3D> pts, uint8_t colour) {
            auto s = std::make_unique<vspline>();
            s->hdr = header(colour, 0);
            s->order = 4;
            s->count = s->room = int32_t(pts.size());
            s->flags = 0;
            for (const Pt3D& p : pts) {
                s->x.push_back(p.x);
                s->y.push_back(p.y);
                s->z.push_back(p.z);
            }
            s->knots.assign(pts.size() + 4, 0);
            return s;
        };
        // Two points are too few for a piece of order 4 in this record, so nothing comes of it.
        // The second piece has four points and gives the curve.
        std::unique_ptr<vspline> first = piece({{0, 0, 0}, {1, 0, 0}}, 1);
        first->next = piece({{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}}, 3);
        // The first piece owns the second through `next`. The writer is given a bare pointer, and
        // both pieces are freed when the callback ends.
        SARNIX_WriteRecord(buf, kClassSpline, first.get(), splineIO);
    };
    ASSERT_EQ(read(writeFile("pieces.srx", {{"Model 1", {twoPieces}}})), 1);
    const std::vector<EntData*> all = live();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->m_flags.type, ENT_BSPLINE);
    EXPECT_EQ(all[0]->m_flags.subType, 3);
    // The pieces have colours 1 and 3, so red, which is colour 1, shows whose header was used.
    EXPECT_EQ(all[0]->Color(), (RGB8{255, 0, 0})) << "the first piece's header";
}

TEST_F(LegacyReadTest, KnotVectorsAreBroughtToEndAtOneExactly)
{
    std::vector<double> knots = {0, 0, 0, 0, 5, 10, 10, 10, 10};
    // The values are scaled by the last knot, so 5 out of 10 becomes 0.5. The last knot is then
    // compared as exactly 1.0, because a curve evaluated at its end must not fall just outside its
    // knots.
    NormalizeKnots(knots.data(), int(knots.size()));
    EXPECT_EQ(knots, (std::vector<double>{0, 0, 0, 0, 0.5, 1, 1, 1, 1}));
    EXPECT_EQ(knots.back(), 1.0);
}

TEST_F(LegacyReadTest, FullCircleArcsAndNearlyRightEllipsesTakeTheirKinds)
{
    auto arcRecord = [](unsigned short classId) -> Writer {
        return [=](io_buf* buf) {
            arc r;
            r.hdr = header(1, 0);
            // Start and end are the same point, which stands for a full circle and not for an
            // empty arc.
            const double c[3] = {0, 0, 0}, s[3] = {1, 0, 0}, e[3] = {1, 0, 0}, q[3] = {0, 1, 0}, f[3] = {-1, 0, 0};
            std::memcpy(r.centre, c, sizeof c);
            std::memcpy(r.start, s, sizeof s);
            std::memcpy(r.end, e, sizeof e);
            std::memcpy(r.third, q, sizeof q);
            // The two record classes differ in what this field holds, and each gives a circle of
            // its own subtype: 2 for the plain arc and 3 for the three-point one.
            std::memcpy(r.fifth, classId == kClassArc3Pt ? q : f, sizeof f);
            r.flags = kArcClockwise;
            SARNIX_WriteRecord(buf, classId, &r, classId == kClassArc ? arcIO : arc3PtIO);
        };
    };
    Writer skewed = [](io_buf* buf) {
        ellipse r;
        r.hdr = header(1, 0);
        const double a = 89.99 * std::numbers::pi / 180;
        // The columns are the first axis, the second axis and the centre. The second axis stands
        // at 89.99 degrees to the first, which is too far from a right angle for the perpendicular
        // kinds.
        const double m[9] = {2, std::cos(a), 0, 0, std::sin(a), 0, 0, 0, 0};
        std::memcpy(r.matrix, m, sizeof m);
        r.angles[1] = 2 * std::numbers::pi;
        SARNIX_WriteRecord(buf, kClassEllipse, &r, ellipseIO);
    };
    auto right = [](int16_t centred) -> Writer {
        return [=](io_buf* buf) {
            ellipse r;
            r.hdr = header(1, 0);
            // The axes are (2, 0) and (0, 1) around the centre (5, 5). Built from corners, the
            // first point is (5 - 2, 5 - 1) = (3, 4), and built from the centre it is (5, 5).
            const double m[9] = {2, 0, 5, 0, 1, 5, 0, 0, 0};
            std::memcpy(r.matrix, m, sizeof m);
            r.angles[1] = std::numbers::pi;
            r.flags = centred;
            SARNIX_WriteRecord(buf, kClassEllipse, &r, ellipseIO);
        };
    };
    Writer collapsed = [](io_buf* buf) {
        arc r;
        r.hdr = header(1, 0);
        // Centre, start and end coincide at (4, 0, 0), so the radius is zero whatever the third
        // point says.
        r.centre[0] = r.start[0] = r.end[0] = 4;
        r.third[1] = 1;
        SARNIX_WriteRecord(buf, kClassArc, &r, arcIO);
    };
    ASSERT_EQ(read(writeFile("arcs.srx", {{"Model 1", {arcRecord(kClassArc), arcRecord(kClassArc3Pt), skewed, right(0),
                                                       right(1), collapsed}}})),
              1);
    const std::vector<EntData*> circles = ofType(ENT_CIRCLE);
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_EQ(circles[0]->m_flags.subType, 2);
    EXPECT_EQ(circles[1]->m_flags.subType, 3);
    const std::vector<EntData*> ellipses = ofType(ENT_ELLIPSE);
    ASSERT_EQ(ellipses.size(), 3u);
    EXPECT_EQ(ellipses[0]->m_flags.subType, 4);
    // Perpendicular axes: from two corners, or from the centre when bit 0
    // of the options is set.
    EXPECT_EQ(ellipses[1]->m_flags.subType, 1);
    EXPECT_EQ(ellipses[2]->m_flags.subType, 6);
    EXPECT_TRUE(near(ellipses[1]->GetPts(0), Pt3D(3, 4, 0)));
    EXPECT_TRUE(near(ellipses[2]->GetPts(0), Pt3D(5, 5, 0)));
    // An arc of no radius is a point at its centre.
    const std::vector<EntData*> points = ofType(ENT_POINT);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_TRUE(near(points[0]->GetPts(0), Pt3D(4, 0, 0)));
}

}  // namespace

// A legacy drawing cut 25 bytes short: the read is refused with an alert on
// screen that says the file is damaged, and nothing reaches the document.
// The same when the drawing holds a volume too: the cut then ends in a table
// at the end of the file (the one that names each record's kind), and the
// records it describes cannot be read.
TEST_F(LegacyReadTest, ADrawingCutShortIsRefusedWithAnAlertAndAddsNothing)
{
    const struct {
        const char* name;
        bool volume;
    } cases[] = {{"cut.srx", false}, {"cutvolume.srx", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Writer> records = {lineRecord({0, 0, 0}, {1, 0, 0}), lineRecord({0, 1, 0}, {1, 1, 0})};
        // The volume is written last in the model and changes what the lost 25 bytes belong to,
        // while the two lines before it stay the same in both cases.
        if (c.volume) records.push_back(volumeRecord(unitCube()));
        const std::string path = writeFile(c.name, {{"Model 1", records}});
        Bytes b = readAll(path);
        // The file must be longer than its 64-byte head and the cut together, so that the head
        // survives and the damage lies behind it.
        ASSERT_GT(b.size(), size_t(25 + 64));
        b.resize(b.size() - 25);
        writeAll(path, b);
        // The count is taken again for each case, so the second one is measured against the
        // document as the first one left it.
        const size_t before = live().size();
        gAlerts.clear();
        EXPECT_EQ(read(path), 0);
        EXPECT_EQ(live().size(), before) << "entities came in";
        // The check below looks at the first alert, so the test has to stop here if there is none.
        // Exactly one is allowed, so the same damage is not reported twice.
        ASSERT_EQ(gAlerts.size(), 1u) << "no alert said the file is damaged";
        EXPECT_NE(gAlerts[0].first.find(std::string(c.name) + " is damaged"), std::string::npos) << gAlerts[0].first;
    }
}
