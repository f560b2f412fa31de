// Legacy drawings written from the document and read back through the
// legacy reader: every entity kind as its records, the count of records
// against what follows it, the Bezier form of splines, volumes of NURBS
// faces with their trimming regions, draft mode's flat drawing of the
// current drawing view, and the document left as it was.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "annotation/hatch.h"
#include "annotation/text.h"
#include "base/globals.h"
#include "base/math/nurbs_surface_record.h"
#include "base/qoz_list.h"
#include "dimensions/angular_dimension.h"
#include "dimensions/dimension.h"
#include "dimensions/gdt_frame.h"
#include "dimensions/linear_dimension.h"
#include "dimensions/radial_dimension.h"
#include "display/entity_facets.h"
#include "display/view.h"
#include "drawing/auxview.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/curves/bspline.h"
#include "entities/curves/circle.h"
#include "entities/curves/conic.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/line.h"
#include "entities/curves/polygon.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_install.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/mesh.h"
#include "entities/surfaces/surface_install.h"
#include "exchange/entity_creation.h"
#include "document/file_types.h"
#include "entities/core/layers.h"
#include "exchange/entity_queries.h"
#include "exchange/exchange_install.h"
#include "exchange/native_filters.h"
#include "exchange/import_export_dialog.h"
#include "exchange/legacy_surfaces.h"
#include "exchange/legacy_write.h"
#include "kernel/bodies/test_bodies.h"
#include "legacy_read_fixture.h"
#include "support/log_capture.h"

using namespace legacy_testing;

namespace {

// What one record of a written file says, as the record reader fills it.
struct Seen {
    // One struct serves every class of record. seeRecord fills only the fields that belong to the
    // record's class and leaves the rest at these defaults, so check classId before trusting a
    // field. linearCode starts at -1 because 0 is a real code, the one expected of a vertical
    // dimension.
    unsigned short classId = 0;
    // 0 for a record that stands in the drawing's own sequence, 1 for a member of a group or a
    // face of a volume, 2 or more for what hangs below a face.
    int depth = 0;
    int16_t arrows = 0;
    uint8_t arrowType = 0;
    float arrowSize = 0;
    uint8_t radialKind = 0;
    int16_t linearCode = -1;
    uint8_t tolerance = 0;
    int32_t count = 0;
    int32_t iso[2] = {};
    uint8_t flags = 0;
    int32_t volumeValues[2] = {};
    double radiusError = 0;  // a NURBS record: the largest |distance - 1| of its surface's samples
    // A spline record's B-spline form.
    int order = 0;
    // One array per coordinate, all indexed alike, so that deBoor can be run on x, y and z in turn
    // with the same knots.
    std::vector<double> knots, x, y, z;
};

// The file's object stream read record by record.
struct Stream {
    std::string title;
    // The number the file states ahead of its records. It stays -1 when the file could not be
    // opened, so that case can't pass for an empty drawing, whose count is 0.
    int32_t count = -1;
    std::vector<Seen> records;  // every record read, nested ones too
    std::vector<std::pair<unsigned short, int>> members;  // volume members and NURBS regions: owner, flags
    int32_t sheets = -1;
    bool sheetRead = false;
    // Nested records are left out because the file's count covers only the outermost ones: a group
    // of four lines adds 1 to the count and five entries to the records.
    size_t top() const
    {
        size_t n = 0;
        for (const Seen& s : records) n += s.depth == 0 ? 1 : 0;
        return n;
    }
    // A negative depth matches records at any level, while 0 or 1 tells lines written on their own
    // from lines inside a group.
    size_t ofClass(unsigned short c, int depth = -1) const
    {
        size_t n = 0;
        for (const Seen& s : records) n += s.classId == c && (depth < 0 || s.depth == depth) ? 1 : 0;
        return n;
    }
    // The pointer aims into the records vector, so it is good only as long as this Stream lives
    // and gets no further records. A class that does not occur gives null, which callers check
    // before they read a field.
    const Seen* first(unsigned short c) const
    {
        for (const Seen& s : records)
            if (s.classId == c) return &s;
        return nullptr;
    }
};

// A point of a B-spline by de Boor's algorithm, and of a Bezier segment by
// de Casteljau's.
double deBoor(int p, const std::vector<double>& t, std::vector<double> c, double u)
{
    // k becomes the knot span that holds u. It starts at p and moves up while u has reached the
    // next knot, but stops at the last span so that u at the curve's end still has a span with
    // length. For p = 3 and knots 0,0,0,0,0.5,1,1,1,1, u = 0.5 moves k from 3 to 4. There 4 + 2 is
    // no longer below 9 - 3, so u = 1 stays in span 4 as well.
    size_t k = size_t(p);
    while (k + 2 < t.size() - size_t(p) && u >= t[k + 1]) ++k;
    // Only the p + 1 control values c[k-p] to c[k] act on span k. The caller must pass t.size() -
    // p - 1 values, or this range runs past the end of c.
    std::vector<double> d(c.begin() + long(k) - p, c.begin() + long(k) + 1);
    // Each round blends neighbours, and j runs downwards so that d[j-1] still holds the value of
    // the round before. With c = (0, 1, 2, 3, 4) and the knots above at u = 0.5, d starts as 1, 2,
    // 3, 4. Round one leaves 1.5, 2.5, 3 in d[1] to d[3], round two 2, 2.5 in d[2] and d[3], and
    // round three 2 in d[3], the answer.
    for (int r = 1; r <= p; ++r)
        for (int j = p; j >= r; --j) {
            const size_t i = k + size_t(j) - size_t(p);
            // The divisor spans at least from t[k] to t[k+1], since i is at most k and the upper
            // index is k + j + 1 - r with j not below r. Repeated knots are therefore harmless as
            // long as span k itself has a length.
            const double a = (u - t[i]) / (t[i + size_t(p) + 1 - size_t(r)] - t[i]);
            d[size_t(j)] = (1 - a) * d[size_t(j) - 1] + a * d[size_t(j)];
        }
    return d[size_t(p)];
}

// Works on a copy of the control values, as each round overwrites them. It needs at least one
// value, and s runs from 0 at the first to 1 at the last.
double deCasteljau(std::vector<double> b, double s)
{
    // Every round leaves one value fewer. Here i runs upwards, because b[i+1] must still be the
    // value of the round before when b[i] is replaced.
    for (size_t n = b.size(); n > 1; --n)
        for (size_t i = 0; i + 1 < n; ++i) b[i] = (1 - s) * b[i] + s * b[i + 1];
    return b[0];
}

// The record hooks are handed no target of their own, so they reach the Stream being filled
// through this pointer. It has to be set before a record is read with the hooks installed, since
// seeRecord and seeMember use it unchecked.
Stream* gStream = nullptr;

// The class id alone says what the untyped pointer refers to, so each case must cast to the struct
// of exactly that class. Classes without a case, such as circles and texts, are still entered with
// their id and depth, which is all that counting them takes.
void seeRecord(unsigned short classId, void* record, int depth)
{
    Seen s;
    s.classId = classId;
    s.depth = depth;
    switch (classId) {
    case kClassLine: {
        auto& r = *static_cast<line*>(record);
        s.arrows = r.arrows;
        s.arrowType = r.arrowType;
        s.arrowSize = r.arrowSize;
        break;
    }
    case kClassRadialDim: {
        auto& r = *static_cast<rdimen*>(record);
        s.radialKind = r.kind;
        s.tolerance = r.dim.tolKind;
        break;
    }
    case kClassLinearDim: {
        auto& r = *static_cast<ldimen*>(record);
        s.linearCode = r.word;
        s.tolerance = r.dim.tolKind;
        break;
    }
    case kClassClump: s.count = static_cast<clump*>(record)->count; break;
    // A spline comes as two linked records: the outer one is the Bezier form, and next holds the
    // B-spline form with the curve's own knots. Only the latter is kept. Without it order stays 0,
    // and tests take an order below 2 as having no curve to evaluate.
    case kClassSpline: {
        auto& r = *static_cast<vspline*>(record);
        if (const vspline* b = r.next.get()) {
            s.order = b->order;
            s.knots = b->knots, s.x = b->x, s.y = b->y, s.z = b->z;
        }
        break;
    }
    case kClassNurbSurf: {
        auto& r = *static_cast<nurbSurf*>(record);
        s.iso[0] = r.iso[0];
        s.iso[1] = r.iso[1];
        s.flags = r.flags;
        // The two counts belong to the surface's two directions, so their product is the size of
        // its control net: 3 by 3 gives 9.
        s.count = r.counts[0] * r.counts[1];
        // Turns the record into a surface and samples it at 25 parameter pairs from 0 to 1 in
        // steps of a quarter. The distance is taken from the origin against 1, so the result means
        // something only for a patch of the unit sphere; for the face of a box it is just a
        // number. The surface belongs to this scope and goes with it.
        if (std::unique_ptr<ASurfClass> surface{SARNIX_SurfaceOfRecord(r)}) {
            for (int i = 0; i <= 4; ++i)
                for (int j = 0; j <= 4; ++j) {
                    Pt3D p, n;
                    if (GEI_SurfaceEvalPtNormal(surface.get(), i / 4.0, j / 4.0, &p, &n, 1) == 0) continue;
                    s.radiusError = std::max(s.radiusError, std::fabs(p.length() - 1.0));
                }
        }
        break;
    }
    case kClassVolume: {
        auto& r = *static_cast<volume*>(record);
        s.volumeValues[0] = r.values[0];
        s.volumeValues[1] = r.values[1];
        break;
    }
    default: break;
    }
    gStream->records.push_back(s);
}

void seeMember(unsigned short owner, int flags, int) { gStream->members.emplace_back(owner, flags); }

// A test adds entities, calls write(), and then looks at the file in two ways: stream() examines
// the raw records and converts nothing, readBack() runs the real reader on an emptied document.
// stream() comes first where both are used, and values needed from the originals are mostly taken
// before readBack(), which marks those entities deleted.
class LegacyWriteTest : public LegacyReadTest {
protected:
    void SetUp() override
    {
        LegacyReadTest::SetUp();
        // A fatal assertion in the base class ends only that function, not this one. Without the
        // check the setup would go on with a document that may not exist.
        if (HasFatalFailure()) return;
        // The surfaces and solids chain their facet slots to those they
        // find: the slots of before come back at the end.
        facetsSaved = RND_FacetHooks();
        // Both lists have to be taken before a test installs the exchange hooks, because TearDown
        // tells the types added since then by their absence here.
        readersBefore = FILE_ReaderTypes();
        writersBefore = FILE_WriterTypes();
        SURF_InstallHooks();
        SOLIDS_InstallHooks();
        // A test starts without a current drawing view, so one left over from elsewhere can't
        // steer what is written. Draft tests set their own through lookFrom().
        savedView = curDrawView;
        curDrawView = nullptr;
        // The writer's state outlives a single write, so it is reset here to keep one test's
        // settings out of the next.
        SARNIX_WriteState() = SarnixWriteState{};
    }
    void TearDown() override
    {
        // The current view may point at this fixture's own member, which dies with the fixture, so
        // the global has to be turned back before that.
        curDrawView = savedView;
        gStream = nullptr;
        // What an install of the program's hooks registered goes again.
        auto known = [](const std::vector<short>& types, short t) {
            return std::find(types.begin(), types.end(), t) != types.end();
        };
        // Registering null takes the place of removal. Types that were known at SetUp are passed
        // over, so only what was added during the test is undone.
        for (short type : FILE_ReaderTypes())
            if (!known(readersBefore, type)) FILE_RegisterTypeReader(type, nullptr);
        for (short type : FILE_WriterTypes())
            if (!known(writersBefore, type)) FILE_RegisterTypeWriter(type, nullptr);
        EXCH_SarnixHooks() = SarnixHooks{};
        RND_FacetHooks() = facetsSaved;
        LegacyReadTest::TearDown();
    }

    // Gives back the pointer in its own type, so that an entity can be created, put into the
    // document and set up in one expression. Entities are written only once they are in this list;
    // making one is not enough.
    template <class T>
    T* add(T* e)
    {
        thelist->Insert(e);
        return e;
    }
    // Deletion is only a mark: the objects are not freed here, and live() no longer reports them.
    // Loops over cases call this first so that each case writes its own entities alone.
    static void clear()
    {
        for (EntData* e : live()) e->m_flags.deleted = 1;
    }
    // Option 2 writes everything and option 3 the selection; a draft other than 0 asks for the
    // flat drawing. Calls that leave the name out share one file, so the later write replaces the
    // earlier. A failed write is reported here, yet the path still comes back.
    std::string write(short option = 2, short draft = 0, const std::string& name = "drawing.srx")
    {
        const std::string path = pathOf(name);
        EXPECT_EQ(SARNIX_Write(FileNameSpec(path), option, nullptr, draft), 1);
        return path;
    }
    // The document's live entities after the file was read into an empty
    // document.
    std::vector<EntData*> readBack(const std::string& path)
    {
        // Emptying first means that whatever is live afterwards came from the file, so tests can
        // compare counts exactly.
        clear();
        EXPECT_EQ(read(path), 1);
        return live();
    }
    // The file's stream as the record reader sees it, converting nothing.
    Stream stream(const std::string& path)
    {
        // Walks the file field by field in the order it is laid out: version, title, leading
        // objects, preamble, record count, records, sheets. There are no markers to search for, so
        // a field read too many or too few would shift everything after it.
        Stream s;
        gStream = &s;
        SARNIX_RecordHooks() = SarnixRecordHooks{seeRecord, seeMember};
        io_buf* buf = openRead(path);
        // EXPECT with an early return does the work of ASSERT here, because GoogleTest's fatal
        // assertions can be used only in functions that return void.
        EXPECT_NE(buf, nullptr);
        if (buf == nullptr) return s;
        const unsigned v = ioVersion(buf, kClassFile, 12);
        char* title = nullptr;
        srTitleIO2(&title, buf);
        s.title = title != nullptr ? title : "";
        std::free(title);
        int stop = 0;
        // Files of a version above 13 carry two objects ahead of the drawing. They have to be read
        // to get past them, and they go through the same hooks as the drawing's records.
        for (int i = 0; i < 2 && v > 13; ++i) objRead(buf, &stop);
        // Drops whatever the leading objects reported, as the file's count does not include them
        // and top() would otherwise come out too high.
        s.records.clear();
        int16_t words[4];
        int32_t value = 0, raw = 0, views = 0, models = 0, flag = 0;
        // Four 16-bit words and then four 32-bit values. The pointers must match the format string
        // in number, order and width, since the compiler can't check them against it.
        ioFormat(buf, "4s i i i i", words, &raw, &views, &value, &models);
        EXPECT_EQ(models, 1);
        char* model = nullptr;
        srTitleIO2(&model, buf);
        std::free(model);
        ioFormat(buf, "i", &flag);
        // The model title, the flag and this list are read only to move on to the record count
        // that follows.
        srWPIOList(buf, 0);
        ioFormat(buf, "i", &s.count);
        // The loop trusts the stated count but ends early when the reader asks to stop. The number
        // of records seen can then be smaller than the count, which expectWhole() reports.
        for (int32_t i = 0; i < s.count && stop == 0; ++i) objRead(buf, &stop);
        ioFormat(buf, "i", &s.sheets);
        int kind = 0;
        // Finding the sheet under its right name shows that the records ended exactly where the
        // count said. One record too many or too few would make this read start in the middle of
        // something else.
        std::unique_ptr<srSheet> sheet(srReadSheet(buf, &kind, 1));
        s.sheetRead = sheet != nullptr && sheet->name == "Sheet 1";
        ioClose(buf);
        // The hooks and the pointer are taken back before returning, because the Stream they fill
        // is a local of this function. A later readBack() would otherwise report its records into
        // it.
        SARNIX_RecordHooks() = SarnixRecordHooks{};
        gStream = nullptr;
        return s;
    }
    // Every record counted and followed by the one sheet and the end.
    static void expectWhole(const Stream& s)
    {
        EXPECT_EQ(size_t(s.count), s.top());
        EXPECT_EQ(s.sheets, 1);
        EXPECT_TRUE(s.sheetRead);
    }
    // Keeps the document's order, which lets tests match the entity at index i with the i-th one
    // they wrote.
    static std::vector<EntData*> ofKind(const std::vector<EntData*>& all, int type)
    {
        std::vector<EntData*> out;
        for (EntData* e : all)
            if (e->m_flags.type == type) out.push_back(e);
        return out;
    }
    // Inside the fixture this name hides the legacy record struct called line, which seeRecord
    // uses outside the class. The entity it returns is not in the document yet; add() puts it
    // there.
    static LineClass* line(Pt3D a, Pt3D b)
    {
        LineClass* l = nullptr;
        EXPECT_EQ(kx_Line(a, b, &l), 0);
        return l;
    }
    // The sub kind, axes, points and text all have to be in place before Regen, which builds the
    // dimension from them. Changes made later, such as a tolerance type, come on top of an already
    // built dimension.
    template <class D>
    D* dimension(D* d, unsigned char kind, const std::vector<Pt3D>& points)
    {
        add(d);
        d->m_flags.SetSubType(kind);
        d->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        d->AssignPts(points.data(), long(points.size()));
        d->SetText("#");
        d->Regen();
        return d;
    }
    // A view looking from the eye at the origin, for draft mode.
    void lookFrom(const Pt3D& eye, const Pt3D& up)
    {
        // The square window over square limits of -10 to 10 gives both directions the same scale.
        // The depth limits of 1000 either way leave room for the small models used here at any
        // depth they have. The view is a member, so the global pointer stays good for the whole
        // test.
        view.MakeView(eye, Pt3D(0, 0, 0), up);
        view.SetWinLimits(0, 0, 500, 500);
        view.SetViewLimits(-10, -10, -1000, 10, 10, 1000, 0);
        curDrawView = &view;
    }
    // The parameter runs from 0 to 1 over the whole curve, whatever its own knots are. Note the
    // opposite conventions: this call answers nonzero for success, while kx_Line and kx_PolyLine
    // answer 0.
    static Pt3D at(EntData* curve, double t)
    {
        Pt3D p, tangent;
        EXPECT_NE(GEI_CurveEvalPoint(curve, t, &p, &tangent), 0);
        return p;
    }

    // The global state found before the test, held for TearDown to put back.
    ViewClass* savedView = nullptr;
    ViewClass view;
    FacetDrawHooks facetsSaved;
    std::vector<short> readersBefore, writersBefore;
};

// ---- The driver

TEST_F(LegacyWriteTest, AnEmptyDocumentAndAnEmptySelectionGiveThePreambleNoRecordsAndTheSheet)
{
    const Stream empty = stream(write(2, 0, "empty.srx"));
    EXPECT_EQ(empty.count, 0);
    expectWhole(empty);
    add(line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    // The line is in the document but not selected, so writing the selection must give the same
    // empty drawing as writing an empty document.
    const Stream unselected = stream(write(3, 0, "unselected.srx"));
    EXPECT_EQ(unselected.count, 0);
    expectWhole(unselected);
}

// Each case writes one marked line beside one ordinary line. A count of 1 shows that the mark
// keeps a line out and that the other one still goes through, which a count of 0 would not.
TEST_F(LegacyWriteTest, HiddenEntitiesAndThoseOfDrawingViewsAreNeverWrittenAtTheTop)
{
    struct Case {
        const char* name;
        short option;
        void (*mark)(EntData*);
    };
    const Case cases[] = {
        {"hidden, everything", 2, [](EntData* e) { e->m_flags.shown = 0; }},
        {"hidden and selected", 3, [](EntData* e) { e->m_flags.shown = 0, e->m_flags.selected = 1; }},
        {"a drawing view's", 2, [](EntData* e) { e->m_flags.owningViewId = 7; }},
        {"a drawing view's, selected", 3, [](EntData* e) { e->m_flags.owningViewId = 7, e->m_flags.selected = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        c.mark(add(line(Pt3D(0, 0, 0), Pt3D(1, 0, 0))));
        LineClass* shown = add(line(Pt3D(0, 1, 0), Pt3D(1, 1, 0)));
        // The ordinary line is selected in every case because the cases with option 3 would leave
        // it out otherwise. With option 2 the selection makes no difference.
        shown->m_flags.selected = 1;
        const Stream s = stream(write(c.option));
        EXPECT_EQ(s.count, 1);
        expectWhole(s);
    }
}

TEST_F(LegacyWriteTest, TheTitleIsTheFileNameAlone)
{
    add(line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    const Stream s = stream(write(2, 0, "plan 7.srx"));
    EXPECT_EQ(s.title, "plan 7.srx");
    EXPECT_EQ(s.title.find('/'), std::string::npos);
}

TEST_F(LegacyWriteTest, AWriteThatCannotOpenOrFinishItsFileAnswersZero)
{
    add(line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    // Here the file can't even be created, as its folder is missing. The device below opens
    // without trouble, so there the failure shows up only once data is written out, which for a
    // short file may be as late as the flush at closing.
    EXPECT_EQ(SARNIX_Write(FileNameSpec(pathOf("no such folder/drawing.srx")), 2, nullptr, 0), 0);
    // Every byte written to this device fails.
    EXPECT_EQ(SARNIX_Write(FileNameSpec("/dev/full"), 2, nullptr, 0), 0);
}

// The export writes to a temporary file first and may replace the target only after success. The
// old content of three bytes is therefore still there when the write fails, where a writer working
// on the target directly would have cut it short.
TEST_F(LegacyWriteTest, AFailedExportLeavesTheOldFileAsItWas)
{
    add(line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    // This writer disregards the name it is given and fails on the full device, so the export sees
    // a write that was started and then reported 0.
    EXCH_SarnixHooks().write = [](FileNameSpec&, short, qozFileFilterC&, short) -> short {
        return SARNIX_Write(FileNameSpec("/dev/full"), 2, nullptr, 0);
    };
    const std::string target = pathOf("old.qk6");
    writeAll(target, Bytes{'o', 'l', 'd'});
    qozSRXFilterC filter(nullptr, 0, nullptr, "*.SRX, *.QK6");
    EXPECT_EQ(EXCH_ExportThroughTemporary(filter, target, nullptr), 0);
    EXPECT_EQ(readAll(target), (Bytes{'o', 'l', 'd'}));
    EXCH_SarnixHooks() = SarnixHooks{};
}

TEST_F(LegacyWriteTest, ExportingTwiceLeavesTheDocumentAsItWas)
{
    add(line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    // An angular dimension is the useful case because it is written as separate pieces, and making
    // those pieces must leave nothing behind in the document.
    dimension(new AngularDimen(&gDimenData), 83,
              {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 2, 0), Pt3D(1.5, 1.5, 0)});
    std::vector<int32_t> ids;
    // Walks the raw list rather than live(), so that even a leftover entity marked deleted would
    // change the ids compared below.
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) ids.push_back(el->Data()->m_flags.id);
    // Adding entities may itself have marked the document as changed, so the mark is cleared here.
    // What is seen after the writes then comes from the writes alone. The test also runs where
    // there are no globals.
    if (globals != nullptr) globals->docChanged = 0;
    const Stream first = stream(write(2, 0, "first.srx"));
    const Stream second = stream(write(2, 0, "second.srx"));
    std::vector<int32_t> after;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        after.push_back(el->Data()->m_flags.id);
        EXPECT_EQ(el->Data()->m_flags.deleted, 0);
    }
    EXPECT_EQ(after, ids);
    if (globals != nullptr) {
        EXPECT_EQ(globals->docChanged, 0);
    }
    // The angular dimension went out as its pieces, each time the same.
    EXPECT_GT(first.count, 1);
    EXPECT_EQ(first.count, second.count);
    EXPECT_EQ(first.ofClass(kClassAngularDim), 0u);
    expectWhole(first);
}

// The count stands in the file ahead of the records, so the number an entity is said to need and
// the number it really writes have to agree. Each case checks sr_ObjCount and the file's own count
// against the same expected value, including entities that give nothing.
TEST_F(LegacyWriteTest, EachEntityCountsTheRecordsItWrites)
{
    struct Case {
        const char* name;
        std::function<EntData*()> make;
        long records;
    };
    const Pt3D five[5] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0), Pt3D(0, 2, 0)};
    const Case cases[] = {
        {"a line", [] { return line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)); }, 1},
        {"a polyline, as one group", [&] {
             // Five points make four segments, but they are nested in a single group record, so
             // the entity counts as 1.
             LineClass* l = nullptr;
             kx_PolyLine(five, 5, &l);
             return l;
         }, 1},
        {"a hatch with nothing to explode", [] { return new HatchClass; }, 0},
        {"a hidden line", [] {
             LineClass* l = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
             l->m_flags.shown = 0;
             return l;
         }, 0},
        {"a triangle facet", [] {
             // A facet is written as its edges without a group around them, so a triangle counts
             // as 3 and not as 1.
             const Pt3D tri[3] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)};
             return new MeshClass(tri, 3);
         }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        EntData* e = add(c.make());
        EXPECT_EQ(sr_ObjCount(e), c.records);
        EXPECT_EQ(stream(write()).count, int32_t(c.records));
    }
}

TEST_F(LegacyWriteTest, EntitiesKeepTheirLayersByTheWrittenTable)
{
    const uint16_t walls = layerlist->AddLayerUser("Walls", 0, 0);
    const uint16_t doors = layerlist->AddLayerUser("Doors", 0, 0);
    // The first line goes on the layer that was added second. If layers were handed out in the
    // order of the lines or matched by position, the two names checked below would come back
    // swapped.
    add(line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)))->SetLayerId(doors);
    add(line(Pt3D(0, 1, 0), Pt3D(1, 1, 0)))->SetLayerId(walls);
    const std::string path = write();
    const auto lines = ofKind(readBack(path), ENT_LINE);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_STREQ(layerlist->GetName(lines[0]->LayerId()), "Doors");
    EXPECT_STREQ(layerlist->GetName(lines[1]->LayerId()), "Walls");
}

TEST_F(LegacyWriteTest, TheDraftFilterAndTheTypeWriterWriteTheFlatDrawing)
{
    // Registers the exchange module's readers and writers, which the type writer looked up further
    // down depends on. TearDown takes them away again.
    EXCHANGE_InstallHooks();
    lookFrom(Pt3D(0, 0, 100), Pt3D(0, 1, 0));
    auto* text = add(new TextClass(Pt3D(1, 1, 0), "Note"));
    text->Regen();
    add(line(Pt3D(2, 2, 0), Pt3D(2, 2, 5)));  // seen end on
    add(line(Pt3D(0, 0, 3), Pt3D(1, 0, 3)));
    qozDraftFilterC filter(nullptr, "draft");
    EXPECT_FALSE(filter.ReaderExists());
    EXPECT_TRUE(filter.WriterExists());
    FileNameSpec spec(pathOf("draft.qk6"));
    ASSERT_EQ(filter.Export(spec), 1);
    const Stream drafted = stream(pathOf("draft.qk6"));
    expectWhole(drafted);
    // Two of the three entities are left: the line from (2, 2, 0) to (2, 2, 5) runs along the
    // direction of view and shrinks to a point. The line at height 3 keeps its length and stays.
    EXPECT_EQ(drafted.count, 2);
    EXPECT_EQ(drafted.ofClass(kClassText), 1u);
    EXPECT_EQ(drafted.ofClass(kClassLine), 1u);
    // The document writer's type 16 is the same flat drawing.
    const FileTypeWriter writer = FILE_TypeWriter(qozDraftFilterC::kFileType);
    ASSERT_NE(writer, nullptr);
    ASSERT_EQ(writer(FileNameSpec(pathOf("typed.qk6")), 2), 1);
    EXPECT_EQ(stream(pathOf("typed.qk6")).count, 2);
    // The legacy drawing filter writes the entities as they are.
    qozSRXFilterC legacy(nullptr, 0, nullptr, "legacy");
    FileNameSpec whole(pathOf("whole.qk6"));
    ASSERT_EQ(legacy.Export(whole), 1);
    // All three entities this time, as this filter does not project and the line along z is an
    // ordinary line again.
    EXPECT_EQ(stream(pathOf("whole.qk6")).count, 3);
}

TEST_F(LegacyWriteTest, ADrawingViewIsWrittenAsItsPiecesAndItsChildNeverByItself)
{
    // A drawing view at scale 2 looking down on the model line
    // (0,0,5)-(10,0,5), framed on a sheet.
    ViewClass sheet;
    sheet.MakeView(Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    sheet.SetWinLimits(0, 0, 1000, 1000);
    sheet.UpdateExtents(Pt3D(0, 0, -1000), Pt3D(1000, 1000, 1000));
    Pt3D corners[2] = {Pt3D(100, 700, 0), Pt3D(500, 300, 0)};
    // This local hides the fixture's member of the same name. lookFrom() further down still sets
    // the member, which is a plain view and not this drawing view entity.
    auto* view = add(new AuxViewClass(&sheet, corners, 0));
    view->Scale(2.0);
    view->m_flags.SetSubType(AUXVIEW_Standard);
    view->view->MakeView(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    AUXVIEW_UpdateWindowFrame(view);
    auto* child = add(line(Pt3D(0, 0, 5), Pt3D(10, 0, 5)));
    // The owning id keeps the line from being written at the top, and the link makes it a child of
    // the drawing view, so it can reach the file only as part of that view.
    child->m_flags.owningViewId = view->m_flags.id;
    LINK_AddPCLink(view, child, LINK_AUXVIEW_CHILD, 0, 1);
    lookFrom(Pt3D(0, 0, 100), Pt3D(0, 1, 0));
    const std::string path = write();
    const Stream s = stream(path);
    expectWhole(s);
    // The drawing view is the only entity written at the top, so its own count must equal the
    // file's. A child written by itself as well would make the file's count one higher.
    EXPECT_EQ(sr_ObjCount(view), long(s.count));
    const auto lines = ofKind(readBack(path), ENT_LINE);
    bool scaled = false;
    for (EntData* l : lines) {
        // The model line is 10 long and the view's scale is 2, so its piece must be 20 long. The
        // view may give other lines too, which is why one match among them all is enough.
        const double length = (l->GetPts(1) - l->GetPts(0)).length();
        EXPECT_FALSE(near(l->GetPts(0), Pt3D(0, 0, 5)) && near(l->GetPts(1), Pt3D(10, 0, 5))) << "the child itself";
        scaled = scaled || std::fabs(length - 20) <= 1e-6;
    }
    EXPECT_TRUE(scaled) << "the child's piece at the view's scale";
}

// ---- Entities as records, read back

TEST_F(LegacyWriteTest, LinesPolylinesAndSegmentPairs)
{
    // Sub kind 1 joins each point to the next, so n points give n - 1 lines. Sub kind 2 takes the
    // points two by two, so six points give three separate lines. More than one line goes into a
    // group, while a single one is written bare.
    struct Case {
        const char* name;
        std::vector<Pt3D> points;
        unsigned char subKind;
        size_t groups, lines;
    };
    const Case cases[] = {
        {"a line", {Pt3D(1, 2, 3), Pt3D(4, 6, 3)}, 1, 0, 1},
        {"a polyline of five points", {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0), Pt3D(0, 2, 1)}, 1, 1, 4},
        {"segment pairs of six points",
         {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 1, 0), Pt3D(0, 2, 0), Pt3D(1, 2, 0)}, 2, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        LineClass* made = nullptr;
        ASSERT_EQ(kx_PolyLine(c.points.data(), long(c.points.size()), &made), 0);
        made->m_flags.subType = c.subKind;
        add(made);
        const std::string path = write();
        const Stream s = stream(path);
        expectWhole(s);
        EXPECT_EQ(s.ofClass(kClassClump, 0), c.groups);
        EXPECT_EQ(s.ofClass(kClassLine), c.lines);
        if (c.groups == 1) {
            EXPECT_EQ(s.first(kClassClump)->count, int32_t(c.lines));
        }
        const auto back = readBack(path);
        const auto lines = ofKind(back, ENT_LINE);
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_EQ(ofKind(back, ENT_GROUP).size(), c.groups);
        // Line i starts at point i in a chain and at point 2i in pairs. For i = 2 that means
        // points 2 and 3 in the chain, but 4 and 5 in the pairs.
        const long step = c.subKind == 2 ? 2 : 1;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_TRUE(near(lines[i]->GetPts(0), c.points[i * size_t(step)]));
            EXPECT_TRUE(near(lines[i]->GetPts(1), c.points[i * size_t(step) + 1]));
        }
    }
}

TEST_F(LegacyWriteTest, ArrowheadsOfKindSevenAtBothEnds)
{
    LineClass* l = add(line(Pt3D(0, 0, 0), Pt3D(5, 0, 0)));
    kxLineFont& pen = l->m_flags.pen;
    pen.SetArrowStart(7);
    pen.SetArrowEnd(7);
    pen.ShowArrowStart(1);
    pen.ShowArrowEnd(1);
    pen.SetArrowLength(2);
    const std::string path = write();
    const Stream s = stream(path);
    const Seen* r = s.first(kClassLine);
    ASSERT_NE(r, nullptr);
    // The record has its own numbering and units: kind 7 is stored as 6 and a length of 2 as 4.5.
    // Reading has to undo both, which the checks at the end confirm with 7 and 2 again. One arrow
    // type serves both ends, with a bit for each end that shows its arrow.
    EXPECT_EQ(r->arrowType, 6);
    EXPECT_NE(r->arrows & kArrowAtStart, 0);
    EXPECT_NE(r->arrows & kArrowAtEnd, 0);
    EXPECT_FLOAT_EQ(r->arrowSize, 4.5f);
    const auto lines = ofKind(readBack(path), ENT_LINE);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->m_flags.pen.GetArrowStart(), 7);
    EXPECT_EQ(lines[0]->m_flags.pen.QryShowArrowEnd(), 1);
    EXPECT_FLOAT_EQ(lines[0]->m_flags.pen.GetArrowLength(), 2.0f);
}

// The sub kind, not the geometry, picks the record: 3 and 8 become three-point records, 2 and 9
// centre records, and 10 a tangent record. All cases share the circle of radius 2 about (1, 1),
// and the mid point of kind 8 lies on it at 45 degrees, sqrt(2) from the centre in x and in y.
TEST_F(LegacyWriteTest, CirclesAndArcsBySubKind)
{
    const Pt3D c(1, 1, 0);
    struct Case {
        const char* name;
        unsigned char kind;
        Pt3D mid, centre, start, end;
        unsigned short recordClass;
        bool full;
    };
    const Case cases[] = {
        {"three-point full circle", 3, Pt3D(1, 3, 0), c, Pt3D(3, 1, 0), Pt3D(-1, 1, 0), kClassArc3Pt, true},
        {"arc through three points", 8, Pt3D(1 + std::sqrt(2.0), 1 + std::sqrt(2.0), 0), c, Pt3D(3, 1, 0),
         Pt3D(1, 3, 0), kClassArc3Pt, false},
        {"centre circle", 2, Pt3D(0, 0, 0), c, Pt3D(3, 1, 0), Pt3D(3, 1, 0), kClassArcCtr, true},
        {"centre arc", 9, Pt3D(0, 0, 0), c, Pt3D(3, 1, 0), Pt3D(1, 3, 0), kClassArcCtr, false},
        {"tangent arc", 10, Pt3D(3, 2, 0), c, Pt3D(3, 1, 0), Pt3D(1, 3, 0), kClassArcTan, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        clear();
        auto* made = add(new CircleClass(k.kind, k.mid, k.centre, k.start, k.end, Pt3D(0, 0, 1)));
        made->Regen();
        // Taken from the regenerated original before the file is written, so the comparison is
        // with what the document really held and not with the constructor's arguments.
        const Pt3D centre = made->Center(), start = made->StartPt(), end = made->EndPt();
        const double radius = made->Radius(), sweep = made->Angle();
        const std::string path = write();
        const Stream s = stream(path);
        expectWhole(s);
        EXPECT_EQ(s.ofClass(k.recordClass), 1u);
        const auto circles = ofKind(readBack(path), ENT_CIRCLE);
        ASSERT_EQ(circles.size(), 1u);
        auto* back = static_cast<CircleClass*>(circles[0]);
        EXPECT_TRUE(near(back->Center(), centre));
        EXPECT_NEAR(back->Radius(), radius, 1e-9);
        EXPECT_NEAR(back->Angle(), sweep, 1e-6);
        // Where a full circle begins is not part of its shape, so only arcs are held to their end
        // points.
        if (!k.full) {
            EXPECT_TRUE(near(back->StartPt(), start));
            EXPECT_TRUE(near(back->EndPt(), end));
        }
    }
    clear();
    auto* plain = add(new CircleClass(Pt3D(0, 0, 0), 1.0));
    // A circle whose sub kind is 0 matches none of the record classes and leaves no record at all.
    plain->m_flags.subType = 0;
    EXPECT_EQ(stream(write()).count, 0);
}

TEST_F(LegacyWriteTest, EllipsesSplinesAndTexts)
{
    // The minor radius is given as a ratio of the major one, so 3.0 and 0.5 must come back as 3.0
    // and 1.5. A full ellipse in the xy plane has a record of its own, unlike the tilted arc
    // tested further down.
    auto* ellipse = add(new EllipseClass(Pt3D(1, 2, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), 3.0, 0.5, 0.0, 360.0, 2));
    const std::vector<Pt3D> control = {Pt3D(0, 0, 0), Pt3D(1, 2, 0), Pt3D(3, 2, 0), Pt3D(4, 0, 0), Pt3D(6, 1, 0)};
    auto* spline = add(new BSplClass(control.data(), long(control.size()), BSPL_VECTOR));
    spline->Regen();
    auto* text = add(new TextClass(Pt3D(2, 3, 0), "Plan A"));
    text->Regen();
    std::vector<Pt3D> onSpline;
    // The points are compared at equal parameters after reading, so the spline must keep its pace
    // along the curve as well as its shape.
    for (int i = 0; i <= 8; ++i) onSpline.push_back(at(spline, i / 8.0));
    const std::string path = write();
    const Stream s = stream(path);
    expectWhole(s);
    EXPECT_EQ(s.ofClass(kClassEllipse), 1u);
    EXPECT_EQ(s.ofClass(kClassSpline), 1u);
    EXPECT_EQ(s.ofClass(kClassText), 1u);
    const auto back = readBack(path);
    const auto ellipses = ofKind(back, ENT_ELLIPSE);
    ASSERT_EQ(ellipses.size(), 1u);
    auto* e = static_cast<EllipseClass*>(ellipses[0]);
    EXPECT_TRUE(near(e->Center(), ellipse->Center()));
    EXPECT_NEAR(e->MajorRadius(), 3.0, 1e-9);
    EXPECT_NEAR(e->MinorRadius(), 1.5, 1e-9);
    const auto splines = ofKind(back, ENT_BSPLINE);
    ASSERT_EQ(splines.size(), 1u);
    for (int i = 0; i <= 8; ++i) EXPECT_TRUE(near(at(splines[0], i / 8.0), onSpline[size_t(i)])) << i;
    const auto texts = ofKind(back, ENT_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    auto* t = static_cast<TextClass*>(texts[0]);
    EXPECT_STREQ(t->GetText(), "Plan A");
    EXPECT_TRUE(near(t->GetPts(0), Pt3D(2, 3, 0)));
    double h0 = 0, h1 = 0;
    EXPECT_NEAR(t->GetHeight(&h1, 1), text->GetHeight(&h0, 1), 1e-6);
}

// Neither curve goes into an ellipse record; both are written as a spline fitted to them. Only
// closeness can be asked of such a fit, so the ends are held to 1e-6 and the points between to
// 1e-3.
TEST_F(LegacyWriteTest, ConicsAndTiltedEllipticalArcsAsSplinesAlongTheirCurves)
{
    struct Case {
        const char* name;
        std::function<EntData*()> make;
    };
    const Case cases[] = {
        {"a conic", [] {
             const Pt3D points[3] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(2, 3, 0)};
             return static_cast<EntData*>(CONIC_Create3Pt(points, 0.7));
         }},
        {"an elliptical arc in a tilted plane", [] {
             const Pt3D n = Pt3D(0, 1, 1) * (1 / std::sqrt(2.0));
             return static_cast<EntData*>(new EllipseClass(Pt3D(1, 2, 0), Pt3D(1, 0, 0), n, 3.0, 0.5, 20.0, 160.0, 2));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        EntData* curve = c.make();
        ASSERT_NE(curve, nullptr);
        add(curve)->Regen();
        std::vector<Pt3D> on;
        for (int i = 0; i <= 8; ++i) on.push_back(at(curve, i / 8.0));
        const std::string path = write();
        const Stream s = stream(path);
        expectWhole(s);
        EXPECT_EQ(s.ofClass(kClassSpline), 1u);
        EXPECT_EQ(s.ofClass(kClassEllipse), 0u);
        // The record's B-spline form runs from the curve's start to its end
        // through every point of it, within the fit's tolerance.
        const Seen* r = s.first(kClassSpline);
        ASSERT_NE(r, nullptr);
        ASSERT_GE(r->order, 2);
        auto onRecord = [&](double u) {
            const int p = r->order - 1;
            return Pt3D(deBoor(p, r->knots, r->x, u), deBoor(p, r->knots, r->y, u), deBoor(p, r->knots, r->z, u));
        };
        EXPECT_TRUE(near(onRecord(0), on.front(), 1e-6));
        EXPECT_TRUE(near(onRecord(1), on.back(), 1e-6));
        for (const Pt3D& p : on) {
            // The nearest of 200 samples, then narrowed down around it.
            auto gap = [&](double u) { return (onRecord(std::clamp(u, 0.0, 1.0)) - p).length(); };
            int k = 0;
            // The coarse search comes first so that the narrowing starts beside the overall
            // nearest place and not in some other dip of the distance.
            for (int i = 1; i <= 200; ++i)
                if (gap(i / 200.0) < gap(k / 200.0)) k = i;
            double lo = (k - 1) / 200.0, hi = (k + 1) / 200.0;
            // Each step drops the third of the bracket next to the worse of two inner points.
            // Sixty steps shrink the bracket from 0.01 to below 1e-12, far finer than the
            // tolerance checked.
            for (int step = 0; step < 60; ++step) {
                const double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
                if (gap(a) < gap(b)) hi = b;
                else lo = a;
            }
            EXPECT_LE(gap((lo + hi) / 2), 1e-3);
        }
        EXPECT_EQ(readBack(path).size(), 1u);
    }
}

// Kinds 77 and 78 become linear records and kind 94 a radial one, while kind 76 and the feature
// frame leave nothing in the file. The code column is shared: it is compared with the flag byte
// for the radial record and with the word for the linear ones.
TEST_F(LegacyWriteTest, DimensionsByKind)
{
    struct Case {
        const char* name;
        unsigned char kind;
        unsigned short recordClass;  // 0: none
        int16_t code;                // linear code or radial flag byte
        unsigned char readKind;      // 0: nothing read
    };
    const Case cases[] = {
        {"radial of kind 94", 94, kClassRadialDim, 2, 94},
        {"vertical", 78, kClassLinearDim, 0, 78},
        {"horizontal", 77, kClassLinearDim, 1, 77},
        {"linear of kind 76", 76, 0, 0, 0},
        {"a feature frame", 104, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        const std::vector<Pt3D> points = {Pt3D(0, 0, 0), Pt3D(2, 3, 0), Pt3D(1, 4, 0)};
        // The object's class has to suit the kind: 92 to 95 are radial, 104 is a feature frame,
        // and the remaining kinds here are linear.
        if (c.kind >= 92 && c.kind <= 95) dimension(new RadialDimen(&gDimenData), c.kind, points);
        else if (c.kind == 104) dimension(new GDTDim(&gDimenData), c.kind, points);
        else dimension(new HVPDim(&gDimenData), c.kind, points);
        const std::string path = write();
        const Stream s = stream(path);
        expectWhole(s);
        if (c.recordClass == 0) {
            EXPECT_EQ(s.count, 0);
            continue;
        }
        ASSERT_EQ(s.ofClass(c.recordClass), 1u);
        const Seen* r = s.first(c.recordClass);
        EXPECT_EQ(c.recordClass == kClassRadialDim ? int16_t(r->radialKind) : r->linearCode, c.code);
        const auto dims = ofKind(readBack(path), ENT_DIMENSION);
        ASSERT_EQ(dims.size(), 1u);
        EXPECT_EQ(static_cast<DimenClass*>(dims[0])->Kind(), c.readKind);
        for (long i = 0; i < 2; ++i) EXPECT_TRUE(near(dims[0]->GetPts(i), points[size_t(i)]));
    }
}

TEST_F(LegacyWriteTest, ToleranceTypesAsTheirCodes)
{
    struct Case {
        short type;
        uint8_t code;
        short readType;
    };
    // The record has fewer codes than there are types, so the trip is not always lossless. Types
    // 13 and 2 are stored as 2 and 1 and come back unchanged, but type 9 is stored as 0, which
    // reads back as type 1.
    for (const Case& c : {Case{13, 2, 13}, Case{9, 0, 1}, Case{2, 1, 2}}) {
        SCOPED_TRACE(c.type);
        clear();
        auto* d = dimension(new HVPDim(&gDimenData), 77, {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(1, 1, 0)});
        d->ToleranceType(c.type);
        const std::string path = write();
        const Stream s = stream(path);
        ASSERT_NE(s.first(kClassLinearDim), nullptr);
        EXPECT_EQ(s.first(kClassLinearDim)->tolerance, c.code);
        const auto dims = ofKind(readBack(path), ENT_DIMENSION);
        ASSERT_EQ(dims.size(), 1u);
        EXPECT_EQ(static_cast<DimenClass*>(dims[0])->ToleranceType(), c.readType);
    }
}

TEST_F(LegacyWriteTest, GroupsWithoutTheirDeletedMembersAndHatchesAsGroups)
{
    auto* group = add(new GroupClass);
    LineClass* members[3] = {line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), line(Pt3D(0, 1, 0), Pt3D(1, 1, 0)),
                             line(Pt3D(0, 2, 0), Pt3D(1, 2, 0))};
    for (LineClass* m : members) {
        add(m);
        // Once linked, the three lines belong to the group. The file must then show one record at
        // the top and the lines at depth 1, not four records side by side.
        LINK_AddPCLink(m, group, LINK_GROUP, 0, 1);
        m->SetOwnerKind(2);
    }
    // Marked deleted only after it was linked, so the group still refers to it. The writer has to
    // leave it out of both the members and the stated count, since a count of 3 over two lines
    // would throw the reader off.
    members[1]->m_flags.deleted = 1;
    group->Regen();
    const std::string path = write();
    const Stream s = stream(path);
    expectWhole(s);
    EXPECT_EQ(s.count, 1);
    ASSERT_NE(s.first(kClassClump), nullptr);
    EXPECT_EQ(s.first(kClassClump)->count, 2);
    EXPECT_EQ(s.ofClass(kClassLine, 1), 2u);
    const auto back = readBack(path);
    EXPECT_EQ(ofKind(back, ENT_GROUP).size(), 1u);
    EXPECT_EQ(ofKind(back, ENT_LINE).size(), 2u);

    clear();
    auto* hatch = add(new HatchClass);
    const Pt3D segments[4] = {Pt3D(0, 3, 0), Pt3D(1, 3, 0), Pt3D(0, 4, 0), Pt3D(1, 4, 0)};
    // Four points describe two hatch lines. The test does not fix how many lines the group holds,
    // only that there are some and that the group's count matches them.
    hatch->AssignPts(segments, 4);
    const Stream hatched = stream(write(2, 0, "hatch.srx"));
    expectWhole(hatched);
    EXPECT_EQ(hatched.ofClass(kClassClump, 0), 1u);
    EXPECT_EQ(size_t(hatched.first(kClassClump)->count), hatched.ofClass(kClassLine, 1));
    EXPECT_GT(hatched.ofClass(kClassLine, 1), 0u);

    clear();
    add(new HatchClass);
    const Stream unexploded = stream(write(2, 0, "empty hatch.srx"));
    expectWhole(unexploded);
    EXPECT_EQ(unexploded.count, 0);
}

// Facets and polygons have no record of their own and are written as loose lines at the top,
// without a group. A line count of 0 in the table does not mean that nothing is expected, but that
// the number follows from the polygon's display points.
TEST_F(LegacyWriteTest, MeshFacetsAndPolygonOutlinesAsLines)
{
    const Pt3D tri[3] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)};
    const Pt3D quad[4] = {Pt3D(0, 0, 1), Pt3D(1, 0, 1), Pt3D(1, 1, 1), Pt3D(0, 1, 1)};
    struct Case {
        const char* name;
        std::function<void()> make;
        size_t lines;
    };
    const std::vector<Pt3D> five = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(3, 1, 0), Pt3D(1, 2, 0), Pt3D(-1, 1, 0)};
    const Case cases[] = {
        {"a triangle facet", [&] { add(new MeshClass(tri, 3)); }, 3},
        {"a quadrilateral facet", [&] { add(new MeshClass(quad, 4)); }, 4},
        {"a polygon",
         [&] {
             PolyClass* p = nullptr;
             ASSERT_EQ(kx_ArbPoly(five.data(), long(five.size()), &p), 0);
             add(p)->Regen();
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        c.make();
        EntData* made = live().back();
        // An outline through n display points has n - 1 segments. The number is read before
        // writing, while the polygon is still live.
        const size_t expected = c.lines != 0 ? c.lines : size_t(made->NumDisplayPts() - 1);
        if (c.lines == 0) {
            EXPECT_GE(made->NumDisplayPts(), 5);
        }
        const std::string path = write();
        const Stream s = stream(path);
        expectWhole(s);
        EXPECT_EQ(s.ofClass(kClassLine, 0), expected);
        EXPECT_EQ(ofKind(readBack(path), ENT_LINE).size(), expected);
    }
}

// ---- Free-form geometry

TEST_F(LegacyWriteTest, TheBezierFormOfClampedSplines)
{
    // A Bezier form shares the point where two segments meet, so it has segments times degree plus
    // 1 points: 2 * 3 + 1 = 7 for the two cubics and 2 * 2 + 1 = 5 for the quadratic.
    struct Case {
        const char* name;
        int degree;
        std::vector<double> knots;
        int32_t points, segments;
        std::vector<double> breaks;
    };
    const Case cases[] = {
        {"one cubic segment", 3, {0, 0, 0, 0, 1, 1, 1, 1}, 4, 1, {0, 1}},
        {"two cubic segments", 3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}, 7, 2, {0, 0.5, 1}},
        {"a quadratic on 2 to 6", 2, {2, 2, 2, 4, 6, 6, 6}, 5, 2, {0, 0.5, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The number of control points follows from the knots: nine knots of degree 3 leave 9 - 3
        // - 1 = 5.
        const size_t n = c.knots.size() - size_t(c.degree) - 1;
        std::vector<double> x(n), y(n), z(n, 0.0);
        for (size_t i = 0; i < n; ++i) x[i] = double(i), y[i] = double(i * i % 3);
        vspline bezier;
        ASSERT_TRUE(SARNIX_SplineRecords(c.degree, false, x, y, z, {}, c.knots, &bezier));
        EXPECT_EQ(bezier.count, c.points);
        EXPECT_EQ(bezier.segments, c.segments);
        // Bit 2 marks the Bezier form and bit 4 is set on both forms, so the linked B-spline
        // record carries 4 alone. A rational spline adds bit 1 to each of them.
        EXPECT_EQ(bezier.flags, 2 | 4);
        ASSERT_EQ(bezier.knots.size(), size_t(c.points + c.degree + 1));
        // The Bezier record's knot array begins with the breakpoints, each once, scaled to run
        // from 0 to 1. For knots on 2 to 6 the inner knot 4 becomes (4 - 2) / (6 - 2) = 0.5.
        for (size_t k = 0; k < c.breaks.size(); ++k) EXPECT_DOUBLE_EQ(bezier.knots[k], c.breaks[k]);
        ASSERT_TRUE(bezier.next);
        EXPECT_EQ(bezier.next->flags, 4);
        EXPECT_EQ(bezier.next->count, int32_t(n));
        // The curve's ends stay the ends of the Bezier polygon.
        EXPECT_DOUBLE_EQ(bezier.x.front(), x.front());
        EXPECT_DOUBLE_EQ(bezier.x.back(), x.back());
    }
    // The quadratic's B-spline form runs from 0 to 1.
    vspline q;
    ASSERT_TRUE(SARNIX_SplineRecords(2, false, {0, 1, 2, 3}, {0, 1, 0, 1}, {0, 0, 0, 0}, {}, {2, 2, 2, 4, 6, 6, 6}, &q));
    EXPECT_EQ(q.next->knots, (std::vector<double>{0, 0, 0, 0.5, 1, 1, 1}));
    // The cubic of two segments meets its junction where the curve is at
    // its interior knot: the de Boor point of (0, 1, 2, 3, 4) at 0.5.
    vspline two;
    ASSERT_TRUE(SARNIX_SplineRecords(3, false, {0, 1, 2, 3, 4}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {},
                                     {0, 0, 0, 0, 0.5, 1, 1, 1, 1}, &two));
    // Index 3 is the last point of the first segment and the first point of the second. A Bezier
    // segment passes through its end points, so this value lies on the curve itself.
    EXPECT_NEAR(two.x[3], 2.0, 1e-12);
}

TEST_F(LegacyWriteTest, AnUnclampedSplineIsClampedAndFollowsItsCurve)
{
    // A uniform cubic whose curve runs over [3, 4] of its knots.
    const std::vector<double> knots = {0, 1, 2, 3, 4, 5, 6, 7}, x = {0, 1, 3, 2}, y = {0, 2, 1, 3};
    vspline b;
    ASSERT_TRUE(SARNIX_SplineRecords(3, false, x, y, {0, 0, 0, 0}, {}, knots, &b));
    const std::vector<double>& t = b.next->knots;
    // A cubic has four knots more than control points. With all of them 0 or 1 at the ends, the
    // curve starts and finishes exactly on its outer control points.
    ASSERT_EQ(t.size(), size_t(b.next->count + 4));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(t[size_t(i)], 0.0);
        EXPECT_EQ(t[t.size() - 1 - size_t(i)], 1.0);
    }
    ASSERT_EQ(b.count, 4);
    for (int i = 0; i <= 8; ++i) {
        const double s = i / 8.0;
        // The new parameter s from 0 to 1 stands for 3 + s in the original knots. Both forms of
        // the record, Bezier and B-spline, have to give the original's point there.
        EXPECT_NEAR(deCasteljau(b.x, s), deBoor(3, knots, x, 3 + s), 1e-12) << s;
        EXPECT_NEAR(deCasteljau(b.y, s), deBoor(3, knots, y, 3 + s), 1e-12) << s;
        EXPECT_NEAR(deBoor(3, t, b.next->x, s), deBoor(3, knots, x, 3 + s), 1e-12) << s;
    }
}

TEST_F(LegacyWriteTest, TheBezierSegmentsFollowTheCurve)
{
    // A cubic of five points with an interior knot at 0.3: the two
    // segments cover [0, 0.3] and [0.3, 1].
    const std::vector<double> knots = {0, 0, 0, 0, 0.3, 1, 1, 1, 1}, x = {0, 1, 4, 2, 5};
    vspline b;
    ASSERT_TRUE(SARNIX_SplineRecords(3, false, x, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {}, knots, &b));
    ASSERT_EQ(b.count, 7);
    // The segments share point 3, so the seven points split into 0 to 3 and 3 to 6.
    const std::vector<double> first(b.x.begin(), b.x.begin() + 4), second(b.x.begin() + 3, b.x.end());
    for (int i = 0; i <= 8; ++i) {
        const double s = i / 8.0;
        EXPECT_NEAR(deCasteljau(first, s), deBoor(3, knots, x, 0.3 * s), 1e-12) << s;
        EXPECT_NEAR(deCasteljau(second, s), deBoor(3, knots, x, 0.3 + 0.7 * s), 1e-12) << s;
    }
}

TEST_F(LegacyWriteTest, RationalSplinesHoldWeightedPointsBlendedLikeTheCoordinates)
{
    vspline b;
    ASSERT_TRUE(SARNIX_SplineRecords(2, true, {0, 1, 2, 3}, {0, 0, 0, 0}, {0, 0, 0, 0}, {1, 2, 4, 1},
                                     {0, 0, 0, 0.5, 1, 1, 1}, &b));
    // The same bits as for plain splines, with 1 added for the weights in both records.
    EXPECT_EQ(b.flags, 1 | 2 | 4);
    EXPECT_EQ(b.next->flags, 1 | 4);
    // The B-spline form: x times w.
    EXPECT_EQ(b.next->x, (std::vector<double>{0, 2, 8, 3}));
    EXPECT_EQ(b.next->weights, (std::vector<double>{1, 2, 4, 1}));
    // 0.5 inserted once: the new point halfway between the second and third.
    EXPECT_EQ(b.weights, (std::vector<double>{1, 2, 3, 4, 1}));
    // The coordinates are already multiplied by their weights, so both blend in the same way: (2 +
    // 8) / 2 = 5 for x and (2 + 4) / 2 = 3 for the weight. The real position is 5 / 3, which
    // blending the plain values 1 and 2 to 1.5 would miss.
    EXPECT_EQ(b.x, (std::vector<double>{0, 2, 5, 8, 3}));
}

// Non-rational curves read back as the B-spline their record holds, with
// its degree and knots, not as a curve through its control points.
TEST_F(LegacyWriteTest, NonRationalSplineRecordsReadBackOnTheirWrittenCurves)
{
    struct Case {
        const char* name;
        std::function<EntData*()> make;
    };
    const Case cases[] = {
        {"a conic",
         [] {
             const Pt3D points[3] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(2, 3, 0)};
             return static_cast<EntData*>(CONIC_Create3Pt(points, 0.7));
         }},
        {"an elliptical arc in a tilted plane",
         [] {
             const Pt3D n = Pt3D(0, 1, 1) * (1 / std::sqrt(2.0));
             return static_cast<EntData*>(
                 new EllipseClass(Pt3D(1, 2, 0), Pt3D(1, 0, 0), n, 3.0, 0.5, 20.0, 160.0, 2));
         }},
        {"a clamped cubic of uneven knots",
         [] {
             const std::vector<Pt3D> control = {Pt3D(0, 0, 0), Pt3D(1, 3, 0),  Pt3D(2, -1, 1),
                                                Pt3D(4, 2, 0), Pt3D(5, 0, -1), Pt3D(7, 1, 0)};
             return static_cast<EntData*>(new BSplClass(3, control, {}, {0, 0, 0, 0, 0.15, 0.8, 1, 1, 1, 1}));
         }},
        {"a clamped quadratic of five points",
         [] {
             const std::vector<Pt3D> control = {Pt3D(0, 0, 0), Pt3D(1, 2, 0), Pt3D(3, 2, 1), Pt3D(4, 0, 0),
                                                Pt3D(6, 1, 0)};
             return static_cast<EntData*>(new BSplClass(2, control, {}, {0, 0, 0, 0.1, 0.7, 1, 1, 1}));
         }},
        {"a clamped quartic",
         [] {
             const std::vector<Pt3D> control = {Pt3D(0, 0, 0), Pt3D(1, 2, 0), Pt3D(3, 2, 2),
                                                Pt3D(4, 0, 0), Pt3D(6, 1, 0), Pt3D(7, -1, 0)};
             return static_cast<EntData*>(new BSplClass(4, control, {}, {0, 0, 0, 0, 0, 0.4, 1, 1, 1, 1, 1}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        EntData* curve = c.make();
        ASSERT_NE(curve, nullptr);
        ASSERT_NE(add(curve)->Regen(), 0);
        const std::string path = write();
        const Stream s = stream(path);
        const Seen* r = s.first(kClassSpline);
        ASSERT_NE(r, nullptr);
        ASSERT_GE(r->order, 2);
        // What is read back is compared with the written record and not with the original curve.
        // The conic and the arc are only approximated on writing, and that error must not be
        // blamed on the reader.
        auto onRecord = [&](double u) {
            const int p = r->order - 1;
            return Pt3D(deBoor(p, r->knots, r->x, u), deBoor(p, r->knots, r->y, u),
                        deBoor(p, r->knots, r->z, u));
        };
        // The capture has to be in place before the file is read. Any message that mentions a
        // spline counts as a failure, even when a curve came back.
        testing_support::LogCapture log;
        const auto back = readBack(path);
        EXPECT_FALSE(log.contains("spline")) << log.all();
        ASSERT_EQ(back.size(), 1u);
        for (int i = 0; i <= 40; ++i) {
            const double u = i / 40.0;
            // Both are taken at the same parameter, so a curve of the right shape but with
            // different knots would fail here too.
            EXPECT_TRUE(near(at(back[0], u), onRecord(u), 1e-6)) << u;
        }
    }
}

TEST_F(LegacyWriteTest, ARationalQuarterCircleReadsBackOnItsCircle)
{
    // The middle weight is the cosine of half the quarter turn. Without it the curve's middle
    // would be (0.75, 0.75), about 1.06 from the origin instead of 1, so a lost weight shows
    // clearly.
    const double w = std::sqrt(0.5);
    auto* arc = add(new BSplClass(2, {Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)}, {1, w, 1}, {0, 0, 0, 1, 1, 1}));
    ASSERT_NE(arc->Regen(), 0);
    // Makes sure that the original lies on the circle, so that a miss after reading comes from the
    // file and not from the setup.
    for (int i = 0; i <= 4; ++i) ASSERT_NEAR(at(arc, i / 4.0).length(), 1.0, 1e-12);
    const std::string path = write();
    const Stream s = stream(path);
    expectWhole(s);
    ASSERT_EQ(s.ofClass(kClassSpline), 1u);
    const auto back = readBack(path);
    ASSERT_EQ(back.size(), 1u);
    for (int i = 0; i <= 16; ++i) {
        const Pt3D p = at(back[0], i / 16.0);
        EXPECT_NEAR(p.length(), 1.0, 1e-9) << i;
        EXPECT_NEAR(p.z, 0.0, 1e-9);
    }
    EXPECT_TRUE(near(at(back[0], 0), Pt3D(1, 0, 0)));
    EXPECT_TRUE(near(at(back[0], 1), Pt3D(0, 1, 0)));
}

// A rational quadratic of several segments: the Bezier form's breakpoints
// give its knots, each inner one twice.
TEST_F(LegacyWriteTest, RationalCirclesOfSeveralArcsReadBackOnTheirCircle)
{
    const double w = std::sqrt(0.5);
    struct Case {
        const char* name;
        std::vector<Pt3D> points;
        std::vector<double> weights, knots;
    };
    // Four arcs of 60 degrees: their middle points at 1 / cos 30 degrees.
    std::vector<Pt3D> sixties;
    std::vector<double> sixtyWeights;
    const double c30 = std::sqrt(3.0) / 2, deg = std::numbers::pi / 180;
    for (int k = 0; k <= 8; ++k) {
        // Even points lie on the circle. Odd ones lie where the tangents of their neighbours meet,
        // at 1 / cos 30 degrees, about 1.1547, and carry the weight cos 30 degrees, about 0.866.
        // Nine points of degree 2 need the twelve knots given below.
        const double r = k % 2 == 0 ? 1.0 : 1 / c30;
        sixties.push_back(Pt3D(r * std::cos(30 * k * deg), r * std::sin(30 * k * deg), 0));
        sixtyWeights.push_back(k % 2 == 0 ? 1.0 : c30);
    }
    const Case cases[] = {
        {"four arcs of 60 degrees", sixties, sixtyWeights, {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1}},
        {"three quarters of unequal parameter length",
         {Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0), Pt3D(-1, 1, 0), Pt3D(-1, 0, 0), Pt3D(-1, -1, 0),
          Pt3D(0, -1, 0)},
         {1, w, 1, w, 1, w, 1},
         {0, 0, 0, 0.2, 0.2, 0.7, 0.7, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        auto* arc = add(new BSplClass(2, c.points, c.weights, c.knots));
        ASSERT_NE(arc->Regen(), 0);
        const std::string path = write();
        const auto back = readBack(path);
        ASSERT_EQ(back.size(), 1u);
        for (int i = 0; i <= 32; ++i) {
            // These checks are about shape alone: the radius, the plane and the two ends. The
            // parameters at which the arcs meet are not compared.
            const Pt3D p = at(back[0], i / 32.0);
            EXPECT_NEAR(p.length(), 1.0, 1e-9) << i;
            EXPECT_NEAR(p.z, 0.0, 1e-9);
        }
        EXPECT_TRUE(near(at(back[0], 0), c.points.front()));
        EXPECT_TRUE(near(at(back[0], 1), c.points.back()));
    }
}

TEST_F(LegacyWriteTest, ARationalSpherePatchReadsBackOnItsSphere)
{
    // A patch of the unit sphere between latitudes 0 and 45 degrees and
    // longitudes 0 and 90: a quarter turn of a 45-degree arc.
    const double h = std::numbers::pi / 8, a = std::cos(h);
    // The middle point of the profile is where the tangents at its two ends meet, (1, tan 22.5
    // degrees), and its weight is the cosine of half the 45-degree arc.
    const double profile[3][2] = {{1, 0}, {1, std::tan(h)}, {std::cos(2 * h), std::sin(2 * h)}};
    const double profileWeights[3] = {1, a, 1};
    const double turnWeights[3] = {1, std::sqrt(0.5), 1};
    std::vector<Pt3D> points;
    std::vector<double> weights;
    for (int i = 0; i < 3; ++i) {
        const double r = profile[i][0], z = profile[i][1];
        const Pt3D row[3] = {Pt3D(r, 0, z), Pt3D(r, r, z), Pt3D(0, r, z)};
        for (int j = 0; j < 3; ++j) {
            points.push_back(row[j]);
            // A surface of revolution takes the product of the two curves' weights. The middle
            // point of the net has cos 22.5 degrees times sqrt(0.5), about 0.653.
            weights.push_back(profileWeights[i] * turnWeights[j]);
        }
    }
    std::vector<double> knots = {0, 0, 0, 1, 1, 1}, vKnots = knots;
    long uCount = 3, vCount = 3, uKnotCount = 6, vKnotCount = 6;
    ASurfClass* patch = SURFU_GetNewSurface(ASURF_PLAIN);
    ASSERT_NE(patch, nullptr);
    ASSERT_NE(GEI_ControlPtsToSurf(2, 1, &uCount, &uKnotCount, knots.data(), 2, 1, &vCount, &vKnotCount,
                                   vKnots.data(), points.data(), weights.data(), patch, 0),
              0);
    patch->m_flags.subType = ASURF_PLAIN;
    patch->Regen();
    add(patch);
    // Checks the patch itself first; the test of the written record means nothing unless its
    // source is a sphere.
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j) {
            Pt3D p, n;
            ASSERT_NE(GEI_SurfaceEvalPtNormal(patch, i / 4.0, j / 4.0, &p, &n, 1), 0);
            ASSERT_NEAR(p.length(), 1.0, 1e-9) << i << " " << j;
        }
    const Stream s = stream(write());
    expectWhole(s);
    ASSERT_EQ(s.ofClass(kClassVolume), 1u);
    ASSERT_EQ(s.ofClass(kClassNurbSurf), 1u);
    const Seen* face = s.first(kClassNurbSurf);
    // Bit 1 marks a rational surface. Without weights the record could not lie on the sphere
    // exactly. The distance was measured while stream() went over the record, so this test does
    // not pass through readBack().
    EXPECT_EQ(face->flags & 1, 1);
    EXPECT_GT(face->count, 0);
    EXPECT_LE(face->radiusError, 1e-6);
}

TEST_F(LegacyWriteTest, SolidsAsVolumesOfTheirFacesWithinTheirBox)
{
    struct Case {
        const char* name;
        BODY* (*body)();
        Pt3D lo, hi;
    };
    const Case cases[] = {
        {"a box", [] { return test_bodies::box(1, 2, 3); }, Pt3D(0, 0, 0), Pt3D(1, 2, 3)},
        {"a drilled box", [] { return test_bodies::drilledBox(); }, Pt3D(0, 0, 0), Pt3D(40, 20, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        EntData* solid = KERNEL_EntityMakers().newSolid();
        GEI_AssignBody(solid, c.body(), 0);
        solid->Regen();
        add(solid);
        qozList faces;
        ASSERT_NE(GEI_GetSplineFaces(solid, &faces), 0);
        // The count has to be taken before the next call, which disposes of the face objects this
        // query made.
        const size_t faceCount = size_t(faces.Count());
        KERNEL_DeleteFaceOwners(&faces);
        const std::string path = write();
        const Stream s = stream(path);
        expectWhole(s);
        EXPECT_EQ(s.count, 1);
        EXPECT_EQ(s.ofClass(kClassVolume, 0), 1u);
        EXPECT_EQ(s.ofClass(kClassNurbSurf, 1), faceCount);
        const auto back = readBack(path);
        ASSERT_FALSE(back.empty());
        // Starts as an inside-out box, so the first extents replace both corners and later ones
        // widen them.
        Pt3D lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
        size_t surfaces = 0;
        for (EntData* e : back) {
            // The faces may come back as separate surfaces or joined into a solid. Both count,
            // because this test asks only that together they fill the original box.
            if (e->m_flags.type != ENT_FREEFORM_SURFACE && e->m_flags.type != ENT_SOLID) continue;
            ++surfaces;
            GEI_GetExtents(e, 0, &lo, &hi);
        }
        EXPECT_GT(surfaces, 0u);
        EXPECT_TRUE(near(lo, c.lo, 1e-6)) << lo.x << " " << lo.y << " " << lo.z;
        EXPECT_TRUE(near(hi, c.hi, 1e-6)) << hi.x << " " << hi.y << " " << hi.z;
    }
}

TEST_F(LegacyWriteTest, IsoCountsAndTrimmingRegions)
{
    auto* solid = static_cast<SolidClass*>(KERNEL_EntityMakers().newSolid());
    GEI_AssignBody(solid, test_bodies::drilledBox(), 0);
    solid->Regen();
    // An iso count of 0 is written to the volume as 4, while 7 is written as it is. The face's own
    // record holds different numbers for the same settings, 3 and 9.
    solid->data.isoU = 0;
    solid->data.isoV = 7;
    add(solid);
    const Stream s = stream(write());
    const Seen* v = s.first(kClassVolume);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->volumeValues[0], 4);
    EXPECT_EQ(v->volumeValues[1], 7);
    const Seen* face = s.first(kClassNurbSurf);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->iso[0], 3);
    EXPECT_EQ(face->iso[1], 9);
    // Regions per trimmed face: a face of one loop has two, the top and
    // bottom with the hole's loop three.
    std::vector<int> regionsPerFace;
    // Members come in file order: a volume member with flags 0 starts a new trimmed face, and each
    // NURBS member after it is one region of that face. The sequence volume, region, region,
    // volume, region, region, region gives 2 and 3.
    for (const auto& [owner, flags] : s.members) {
        if (owner == kClassVolume && flags == 0) regionsPerFace.push_back(0);
        else if (owner == kClassNurbSurf && !regionsPerFace.empty()) ++regionsPerFace.back();
    }
    int two = 0, three = 0;
    for (int r : regionsPerFace) two += r == 2 ? 1 : 0, three += r == 3 ? 1 : 0;
    EXPECT_EQ(three, 2);
    // The four sides of the box have one loop each and make up the minimum. The wall of the hole
    // may add more, so the number is not fixed.
    EXPECT_GE(two, 4);
    // The regions' curves lie in the unit square of the parameter space.
    size_t regionCurves = 0;
    for (const Seen& r : s.records) {
        // Region curves lie below a face, which itself lies below the volume, hence depth 2 or
        // more. Splines that came without a B-spline form have order 0 and can't be evaluated, so
        // they are passed over.
        if (r.classId != kClassSpline || r.depth < 2 || r.order < 2) continue;
        ++regionCurves;
        for (int i = 0; i <= 10; ++i) {
            const double u = deBoor(r.order - 1, r.knots, r.x, i / 10.0), v = deBoor(r.order - 1, r.knots, r.y, i / 10.0);
            EXPECT_GE(u, -1e-9);
            EXPECT_LE(u, 1 + 1e-9);
            EXPECT_GE(v, -1e-9);
            EXPECT_LE(v, 1 + 1e-9);
        }
    }
    EXPECT_GT(regionCurves, 0u);
}

// ---- Draft mode

TEST_F(LegacyWriteTest, DraftFlattensABoxIntoItsFrontView)
{
    EntData* solid = KERNEL_EntityMakers().newSolid();
    GEI_AssignBody(solid, test_bodies::box(1, 2, 3), 0);
    solid->Regen();
    add(solid);
    // Looking along y with z upwards, the view's x is the model's x and its y is the model's z.
    // The box of 1 by 2 by 3 therefore shows as 1 wide and 3 high, and its depth of 2 disappears.
    lookFrom(Pt3D(0, -100, 0), Pt3D(0, 0, 1));
    const std::string path = write(2, 1);
    const Stream s = stream(path);
    expectWhole(s);
    EXPECT_EQ(s.ofClass(kClassVolume), 0u);
    const auto lines = ofKind(readBack(path), ENT_LINE);
    // Four edges are the least that can outline the front. Edges behind them may be written as
    // well, so only the overall extent is compared.
    ASSERT_GE(lines.size(), 4u);
    // Every edge lies flat in the view, within the box's 1 by 3 outline.
    Pt3D lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
    for (EntData* l : lines)
        for (long i = 0; i < 2; ++i) {
            const Pt3D p = l->GetPts(i);
            EXPECT_NEAR(p.z, 0.0, 1e-9);
            lo = Pt3D(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
            hi = Pt3D(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
        }
    EXPECT_NEAR(hi.x - lo.x, 1.0, 1e-9);
    EXPECT_NEAR(hi.y - lo.y, 3.0, 1e-9);
}

TEST_F(LegacyWriteTest, DraftWritesTextsThatFaceTheViewerAndLeavesOutCurvesSeenEndOn)
{
    lookFrom(Pt3D(0, 0, 100), Pt3D(0, 1, 0));
    struct Case {
        const char* name;
        double tilt;  // radians about y
        int32_t records;
    };
    // A tilt of sqrt(2e-12) leaves the normal's dot product with the view
    // direction 1e-12 from -1.
    const Case cases[] = {
        {"facing", 0, 1},
        {"facing within 1e-12", std::sqrt(2e-12), 1},
        {"turned by a degree", std::numbers::pi / 180, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        auto* text = add(new TextClass(Pt3D(1, 1, 0), "Note"));
        // A text of this kind carries its own plane. The normal and the x axis are turned together
        // and stay perpendicular: sin * cos - cos * sin = 0. At one degree the dot product with
        // the view direction is about 1.5e-4 away from -1, well outside what counts as facing.
        text->SetKind(TEXT_KindPlane);
        text->Info().normal = Pt3D(std::sin(c.tilt), 0, std::cos(c.tilt));
        text->Info().xAxis = Pt3D(std::cos(c.tilt), 0, -std::sin(c.tilt));
        text->Regen();
        const Stream s = stream(write(2, 1));
        expectWhole(s);
        EXPECT_EQ(s.count, c.records);
        EXPECT_EQ(s.ofClass(kClassText), size_t(c.records));
    }
    clear();
    add(line(Pt3D(2, 2, 0), Pt3D(2, 2, 5)));
    add(line(Pt3D(0, 0, 3), Pt3D(1, 0, 3)));
    const std::string path = write(2, 1);
    const Stream s = stream(path);
    expectWhole(s);
    EXPECT_EQ(s.count, 1);
    const auto back = readBack(path);
    // The line seen end on must vanish altogether and not turn into a point entity.
    EXPECT_TRUE(ofKind(back, ENT_POINT).empty());
    ASSERT_EQ(ofKind(back, ENT_LINE).size(), 1u);
}

}  // namespace

// ---- Curved solids

// A solid's measures: its volume and its faces' areas, smallest first.
struct Measures {
    double volume = 0;
    std::vector<double> areas;
};

Measures measuresOf(EntData* solid)
{
    Measures m;
    // An entity without a body gives zero volume and no areas, so the caller sees a difference
    // instead of a crash.
    ENTITY* body = GEI_GetEntity(solid);
    if (body == nullptr || body->Kind() != KernelKind::Body) return m;
    ACISCalcVolume(static_cast<BODY*>(body), &m.volume);
    std::vector<FACE*> faces;
    api_get_faces(body, faces);
    for (FACE* f : faces) {
        double area = 0;
        GEI_GetSurfaceArea(f, &area);
        m.areas.push_back(area);
    }
    // The order of the faces can change between the original and the solid read back. Sorting lets
    // the areas be compared pair by pair without knowing which face is which.
    std::sort(m.areas.begin(), m.areas.end());
    return m;
}

// A cylinder, a filleted block and a drilled L-bracket written as a legacy
// drawing and read again, through File > Import (the filter's options) and
// through File > Open (no filter): either way one valid closed solid of the
// original's volume with every face of it, of the original's areas.
TEST_F(LegacyWriteTest, CurvedSolidsComeBackAsValidClosedSolidsWithEveryFace)
{
    struct Case {
        const char* name;
        BODY* (*body)();
    } cases[] = {
        {"a cylinder", [] { return test_bodies::cylinder(); }},
        {"a filleted block", [] { return test_bodies::filletedBox(); }},
        {"a drilled L-bracket", [] { return test_bodies::lBracket(); }},
    };
    for (const Case& c : cases) {
        // Both ways of reading must give the same result, so each shape is built, written and read
        // afresh for either one.
        for (const bool import : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (import ? " imported" : " opened"));
            clear();
            EntData* solid = KERNEL_EntityMakers().newSolid();
            GEI_AssignBody(solid, c.body(), 0);
            solid->Regen();
            add(solid);
            // Measured while the original is still a live entity, ahead of the clear() that
            // empties the document for reading.
            const Measures original = measuresOf(solid);
            const std::string path = write();
            clear();
            qozSRXFilterC filter(nullptr, 0, nullptr, "legacy");
            ASSERT_EQ(read(path, import ? &filter : nullptr), 1);
            const std::vector<EntData*> solids = ofType(ENT_SOLID);
            // When the faces were not joined into one solid, the message tells how many came back
            // as loose surfaces.
            ASSERT_EQ(solids.size(), 1u) << ofType(ENT_FREEFORM_SURFACE).size() << " faces apart";
            ENTITY* body = GEI_GetEntity(solids[0]);
            ASSERT_NE(body, nullptr);
            EXPECT_NE(GEI_CheckEntity(body), 0) << "the solid is valid";
            EXPECT_NE(GEI_ClosedBody(static_cast<BODY*>(body), 0), 0) << "the solid is closed";
            const Measures back = measuresOf(solids[0]);
            // The tolerance is relative, as the volumes and areas of the three shapes may differ
            // widely in size.
            EXPECT_NEAR(back.volume, original.volume, 1e-6 * original.volume);
            // A fatal check, because the loop below uses the same index for both lists.
            ASSERT_EQ(back.areas.size(), original.areas.size());
            for (size_t i = 0; i < back.areas.size(); ++i)
                EXPECT_NEAR(back.areas[i], original.areas[i], 1e-6 * original.areas[i]) << "face " << i;
        }
    }
}
