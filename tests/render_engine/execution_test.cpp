// Executing renders: render styles and execute codes drawn into the
// current driver or a screen buffer, over the view's sub-image, with
// progress reports and an interrupt that stops the rows; the post-process
// pass, refinement objects and appended primitive lists.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render_engine/render_engine.h"

using namespace engine;

namespace {

// The macro must expand to a string literal, because the two parts are joined by the compiler.
const std::string kRegistry = KESTRO_RESOURCES "/PhotoRender/ShaderRegistry.ini";

// What the two callbacks have seen since the last reset. A test may give stopAtPoll to make the
// interrupt answer once at that poll, counted from 1.
struct Calls {
    std::vector<double> percents;
    int starts = 0, ends = 0, polls = 0;
    int stopAtPoll = -1; // the poll that answers 64; -1 never
};
// The callbacks are plain functions with no fixture to reach, so they share this one object with
// the tests. Whoever needs fresh counts assigns a new Calls to it.
Calls& calls()
{
    static Calls c;
    return c;
}

// Splits a report number into its parts: the upper 16 bits name the module and bits 1 to 7 the
// event. For example 0x1A0004 is module 0x1A with event 2, a start; event 8 is an end and event 4
// carries a percentage.
void onProgress(uint32_t report, const Value& value)
{
    const uint32_t event = (report >> 1) & 0x7F;
    EXPECT_EQ(report >> 16, 0x1Au) << "the execution module reports";
    if (event == 2) ++calls().starts;
    if (event == 8) ++calls().ends;
    if (event == 4 && value.type == kDFloat) calls().percents.push_back(value.df);
}

// Counts first and compares afterwards, so the first poll is number 1. Only the one matching poll
// answers kInterrupted and later ones answer 0 again; the render has to stop on that single
// answer.
uint32_t onInterrupt()
{
    ++calls().polls;
    return calls().polls == calls().stopAtPoll ? kInterrupted : 0;
}

// Sets up an 8 by 6 view drawn by the memory driver into a picture of the same size, with both
// callbacks recording. TearDown undoes this in the library, which outlives the fixture, and checks
// that no test left a screen buffer or refinement object alive.
class Execution : public testing::Test {
  protected:
    void SetUp() override
    {
        setRegistryPath(kRegistry);
        // The library may already be running for other tests in the process. Only a fixture that
        // started it may end it.
        ownsSystem = !systemRunning();
        if (ownsSystem) initialise();
        calls() = Calls{};
        // The cast hides the real signature from the compiler. The parameters and result of both
        // functions must match what the library calls for that callback, as a call through a
        // different type is undefined.
        callbackSet(kProgressCallback, reinterpret_cast<Callback>(&onProgress));
        callbackSet(kInterruptCallback, reinterpret_cast<Callback>(&onInterrupt));
        const double eye[3] = {0, -10, 0}, to[3] = {0, 0, 0}, up[3] = {0, 0, 1};
        ASSERT_EQ(viewSetPinhole(0, eye, to, up, kPerspectiveCamera, 45.0), kOk);
        // The same size as the target, so view and picture pixels correspond one to one.
        ASSERT_EQ(viewSetResolution(0, 8, 6, 1.0), kOk);
        target = imageCreate(8, 6);
        ASSERT_NE(target, nullptr);
        memory = driverFind("lidrvimg");
        ASSERT_EQ(driverSet(memory), kOk);
        ASSERT_EQ(driverSetControl(memory, kDriverImage, Value::ofPointer(target)), kOk);
        shaders = liveShaderCount();
    }
    void TearDown() override
    {
        // The driver lets go of the target before the picture is destroyed.
        driverSetControl(memory, kDriverImage, Value::ofPointer(nullptr));
        imageDestroy(target);
        callbackSet(kProgressCallback, nullptr);
        callbackSet(kInterruptCallback, nullptr);
        backgroundSet(nullptr);
        viewReset(0);
        // Counted before terminate, while the library is still running.
        EXPECT_EQ(liveScreenBufferCount(), 0);
        EXPECT_EQ(liveRefinementObjectCount(), 0);
        if (ownsSystem) terminate();
    }

    // Creates a background, gives it the named arguments and makes it current. A failed ASSERT
    // here leaves only this helper, not the test that called it.
    void setBackground(const char* prototype, std::vector<std::pair<const char*, Value>> args)
    {
        Shader* background = shaderCreate(kBackgroundClass, prototype);
        ASSERT_NE(background, nullptr);
        for (const auto& [name, value] : args)
            ASSERT_EQ(shaderSetArg(background, name, value), kOk) << name;
        ASSERT_EQ(backgroundSet(background), kOk);
        shaderDestroy(background); // the library keeps its reference
    }
    // Reads three bytes per pixel, so it suits 24-bit pictures only.
    static std::vector<int> pixel(const Image* image, int x, int y)
    {
        const uint8_t* p = imageData(image) + y * imageBytesPerRow(image) + x * 3;
        return {p[0], p[1], p[2]};
    }
    // Runs a render style of the prototype and answers its status.
    Status runStyle(const char* prototype)
    {
        Shader* style = shaderCreate(kInterfaceClass, prototype);
        // An ASSERT cannot be used, since it needs a function returning void. On failure the null
        // style goes on to renderStyleExecute, which refuses it with kBadArgument.
        EXPECT_NE(style, nullptr) << prototype;
        const Status s = renderStyleExecute(style);
        shaderDestroy(style);
        return s;
    }

    bool ownsSystem = false;
    Image* target = nullptr;
    Driver* memory = nullptr;
    int shaders = 0;
};

TEST_F(Execution, EveryStyleThatRendersFillsTheViewWithTheBackgroundAndTheOverlayDrawsNothingOver)
{
    // On a scale of 255 these parts become 0.2 * 255 = 51, 0.4 * 255 = 102 and 0.6 * 255 = 153.
    setBackground("plain", {{"colour", Value::ofColour(0.2f, 0.4f, 0.6f)}});
    struct Case {
        const char* style;
        bool fills;
        bool shadows;
    };
    const Case cases[] = {
        {"photorealistic", true, true},   {"IIR", true, true},
        {"simple shaded", true, false},   {"sketch", true, false},
        {"lines and shadow", true, true}, {"vector", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // The sevens mark pixels nobody drew. The "vector" style must succeed and still leave
        // them, while the others replace them. Refilling each round keeps one style's picture from
        // passing for the next one's.
        std::fill(imageData(target), imageData(target) + imageBytesPerRow(target) * 6, uint8_t(7));
        ASSERT_EQ(runStyle(c.style), kOk);
        const std::vector<int> expected =
            c.fills ? std::vector<int>{51, 102, 153} : std::vector<int>{7, 7, 7};
        // Opposite corners, so a render that stops short of the last row or column is noticed.
        EXPECT_EQ(pixel(target, 0, 0), expected);
        EXPECT_EQ(pixel(target, 7, 5), expected);
        ExecutionInfo info;
        ASSERT_EQ(executionEnquire(info), kOk);
        EXPECT_EQ(info.style, c.style);
        EXPECT_EQ(info.shadows, c.shadows);
        EXPECT_EQ(info.width, 8u);
        EXPECT_EQ(info.height, 6u);
    }
    // The preview code renders without a style and without shadows.
    ASSERT_EQ(execute(kExecutePreview), kOk);
    ExecutionInfo info;
    ASSERT_EQ(executionEnquire(info), kOk);
    EXPECT_EQ(info.code, kExecutePreview);
    EXPECT_EQ(info.style, "");
    EXPECT_FALSE(info.shadows);
    EXPECT_EQ(pixel(target, 3, 3), (std::vector<int>{51, 102, 153}));
}

TEST_F(Execution, BackgroundsShowTheirColoursRowByRowAndOnlyTheSubImageIsDrawn)
{
    setBackground("graduated", {{"top colour", Value::ofColour(1.0f, 0.0f, 0.0f)},
                                {"bottom colour", Value::ofColour(0.0f, 0.0f, 1.0f)}});
    // First and last column, then first and last row, with the last ones included: columns 2 to 5
    // and rows 1 to 3. Pixel (5, 3) is the far corner and is still drawn.
    const uint32_t bounds[4] = {2, 5, 1, 3};
    ASSERT_EQ(viewSetSubImage(0, bounds), kOk);
    ASSERT_EQ(runStyle("photorealistic"), kOk);
    struct Case {
        int x, y;
        std::vector<int> rgb;
    };
    // The colour follows the row's place in the whole view, not in the sub-image, or row 1 would
    // be pure red. Row 3 is three fifths down: red 0.4 * 255 = 102, blue 0.6 * 255 = 153. The
    // zeros are the target's content from before the render.
    const Case cases[] = {
        {2, 1, {204, 0, 51}},                     // row 1 of 0..5: a fifth of the way down
        {5, 3, {102, 0, 153}}, {1, 2, {0, 0, 0}}, // left of the sub-image: untouched
        {6, 2, {0, 0, 0}},     {3, 0, {0, 0, 0}}, // above it
        {3, 4, {0, 0, 0}},                        // below it
    };
    for (const Case& c : cases)
        EXPECT_EQ(pixel(target, c.x, c.y), c.rgb) << c.x << "," << c.y;
    ExecutionInfo info;
    ASSERT_EQ(executionEnquire(info), kOk);
    EXPECT_TRUE(info.subImage);
    ASSERT_FALSE(calls().percents.empty());
    // Equal neighbours are allowed, but progress may not go back, and it ends at 100 even though
    // only part of the view is drawn.
    EXPECT_TRUE(std::is_sorted(calls().percents.begin(), calls().percents.end()));
    EXPECT_DOUBLE_EQ(calls().percents.back(), 100.0);

    // A ray cube shows its primary shader behind the scene.
    ASSERT_EQ(viewSetSubImage(0, nullptr), kOk);
    Shader* cube = shaderCreate(kBackgroundClass, "ray cube");
    Shader* plain = shaderCreate(kBackgroundClass, "plain");
    ASSERT_EQ(shaderSetArg(plain, "colour", Value::ofColour(0.0f, 1.0f, 0.0f)), kOk);
    ASSERT_EQ(shaderSetArg(cube, "primary shader", Value::ofShader(plain)), kOk);
    ASSERT_EQ(backgroundSet(cube), kOk);
    shaderDestroy(cube);
    ASSERT_EQ(runStyle("photorealistic"), kOk);
    EXPECT_EQ(pixel(target, 0, 5), (std::vector<int>{0, 255, 0}));
}

// Stops a render at a chosen poll and checks which rows were drawn, along with the reports of
// start, progress and end.
TEST_F(Execution, TheInterruptStopsTheRowsAndTheFinishedOnesStay)
{
    setBackground("plain", {{"colour", Value::ofColour(1.0f, 1.0f, 1.0f)}});
    struct Case {
        int stopAt;
        Status result;
        int whiteRows;
    };
    // A render this small asks the interrupt before it starts and before each row.
    const Case cases[] = {{-1, kOk, 6}, {1, kInterrupted, 0}, {4, kInterrupted, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stopAt);
        std::fill(imageData(target), imageData(target) + imageBytesPerRow(target) * 6, uint8_t(0));
        // The reset also puts stopAtPoll back to -1, so the case's own value has to be set after
        // it.
        calls() = Calls{};
        calls().stopAtPoll = c.stopAt;
        EXPECT_EQ(runStyle("simple shaded"), c.result);
        // One column is enough, since rows are drawn whole or not at all.
        for (int y = 0; y < 6; ++y)
            EXPECT_EQ(pixel(target, 4, y)[0], y < c.whiteRows ? 255 : 0) << "row " << y;
        EXPECT_EQ(calls().starts, 1);
        EXPECT_EQ(calls().ends, 1) << "the render reports its end however it ends";
        EXPECT_EQ(calls().percents.empty(), c.whiteRows == 0) << "no progress without a row";
    }
}

// While a screen buffer is set, renders go to it and the driver's picture stays as it was until
// the buffer is displayed. The test also runs the post-process pass on that buffer.
TEST_F(Execution, AScreenBufferTakesTheRenderUntilItIsDisplayed)
{
    setBackground("plain", {{"colour", Value::ofColour(0.0f, 0.0f, 1.0f)}});
    ScreenBuffer* buffer = screenBufferCreate();
    ASSERT_NE(buffer, nullptr);
    struct Refusal {
        uint32_t id;
        Value value;
        Status status;
    };
    // Each row has its own cause and status: an id the buffer does not know, a known id with a
    // float where a whole number belongs, and a width of zero.
    const Refusal refusals[] = {
        {0x450003, Value::ofUInt32(8), kUnknownId},
        {kScreenBufferWidth, Value::ofSFloat(8.0f), kBadType},
        {kScreenBufferWidth, Value::ofUInt32(0), kBadArgument},
    };
    for (const Refusal& r : refusals)
        EXPECT_EQ(screenBufferSetControl(buffer, r.id, r.value), r.status);
    EXPECT_EQ(screenBufferAllocateData(buffer, 15), kBadArgument) << "no size yet";
    ASSERT_EQ(screenBufferSetControl(buffer, kScreenBufferWidth, Value::ofUInt32(8)), kOk);
    ASSERT_EQ(screenBufferSetControl(buffer, kScreenBufferHeight, Value::ofUInt32(6)), kOk);
    // Set while it has a size but no pixels. The render must be refused, not sent to the driver
    // instead.
    ASSERT_EQ(screenBufferSet(buffer), kOk);
    EXPECT_EQ(runStyle("photorealistic"), kBadArgument) << "a buffer without pixels takes no render";
    ASSERT_EQ(screenBufferAllocateData(buffer, 15), kOk);
    ASSERT_EQ(runStyle("photorealistic"), kOk);
    EXPECT_EQ(pixel(target, 2, 2), (std::vector<int>{0, 0, 0})) << "the driver's picture waits";
    EXPECT_EQ(pixel(screenBufferImage(buffer), 2, 2), (std::vector<int>{0, 0, 255}));

    // The post-process pass works on the buffer with a list of post-process
    // shaders only.
    ShaderList* list = shaderListCreate();
    Shader* seed = shaderCreate(kPostProcessClass, "ffaa seed");
    Shader* propagator = shaderCreate(kPostProcessClass, "ffaa propagator");
    shaderListAppend(list, seed);
    shaderListAppend(list, propagator);
    // The buffer is ready at this point, so the missing list is the only cause of the refusal.
    EXPECT_EQ(execute(kExecutePostProcess), kBadArgument) << "no post-process list";
    ASSERT_EQ(postprocessListSet(list), kOk);
    EXPECT_EQ(execute(kExecutePostProcess), kOk);
    ExecutionInfo info;
    ASSERT_EQ(executionEnquire(info), kOk);
    EXPECT_EQ(info.code, kExecutePostProcess);
    EXPECT_EQ(info.postProcessShaders, 2u);
    // Appended after the list was set. The next run already refuses it, so the library works on
    // the list itself and sees later changes to it.
    Shader* light = shaderCreate(kLightClass, "ambient");
    shaderListAppend(list, light);
    EXPECT_EQ(execute(kExecutePostProcess), kBadType);
    EXPECT_EQ(execute(0x123456), kUnknownId);
    // The list is taken out of use before it is destroyed.
    postprocessListSet(nullptr);
    shaderListDestroy(list);
    for (Shader* s : {seed, propagator, light})
        shaderDestroy(s);

    // Only now does the blue reach the driver's target, whose same pixel was still black above.
    ASSERT_EQ(screenBufferDisplay(buffer), kOk);
    EXPECT_EQ(pixel(target, 2, 2), (std::vector<int>{0, 0, 255}));
    ASSERT_EQ(screenBufferDestroy(buffer), kOk);
    EXPECT_EQ(screenBufferGet(), nullptr) << "a destroyed buffer is no longer set";
    EXPECT_EQ(execute(kExecutePostProcess), kBadArgument) << "no buffer";
}

// A pass is counted when the "IIR" style runs while an object is set.
TEST_F(Execution, RefinementObjectsRefineOnlyUnderTheRefinementStyleWhileCurrent)
{
    RefinementObject* first = refinementObjectCreate();
    RefinementObject* second = refinementObjectCreate();
    ASSERT_EQ(refinementObjectSet(first), kOk);
    ASSERT_EQ(runStyle("IIR"), kOk);
    ASSERT_EQ(runStyle("IIR"), kOk);
    // Runs with the first object still current but under another style, so its count must stay at
    // the 2 from the runs before.
    ASSERT_EQ(runStyle("photorealistic"), kOk);
    EXPECT_EQ(refinementObjectPasses(first), 2u);
    EXPECT_EQ(refinementObjectPasses(second), 0u);
    // Destroying the current object also unsets it. The old handle is then refused, as is
    // destroying the second object twice.
    ASSERT_EQ(refinementObjectDestroy(first), kOk);
    EXPECT_EQ(refinementObjectGet(), nullptr);
    EXPECT_EQ(refinementObjectSet(first), kBadArgument) << "a destroyed object";
    ASSERT_EQ(runStyle("IIR"), kOk) << "refines nothing without a current object";
    EXPECT_EQ(refinementObjectPasses(second), 0u);
    EXPECT_EQ(refinementObjectDestroy(second), kOk);
    EXPECT_EQ(refinementObjectDestroy(second), kBadArgument);
}

TEST_F(Execution, StylesAreInterfaceShadersOfALibraryThatRuns)
{
    // A valid shader of the wrong class, to show that the class is checked and not just the
    // handle.
    Shader* colour = shaderCreate(kColourClass, "plain");
    EXPECT_EQ(renderStyleExecute(colour), kBadArgument);
    EXPECT_EQ(renderStyleExecute(nullptr), kBadArgument);
    shaderDestroy(colour);
    // A render style copied keeps rendering as the original.
    Shader* style = shaderCreate(kInterfaceClass, "photorealistic");
    Shader* copy = shaderCopy(style);
    EXPECT_EQ(renderStyleExecute(copy), kOk);
    shaderDestroy(copy);
    shaderDestroy(style);
}

// Joins two lists of primitives, either of which may be null or empty, and checks the order of the
// result and what becomes of the lists given.
TEST_F(Execution, AppendedPrimitiveListsHoldBothInOrderAndTheGivenListsGo)
{
    const double c[3] = {0, 0, 0};
    Primitive* p[3] = {primitiveCreateSphere(c, 1.0), primitiveCreateSphere(c, 2.0),
                       primitiveCreateSphere(c, 3.0)};
    struct Case {
        // A count of -1 passes no list at all, while 0 passes a real list with nothing in it. The
        // two are separate cases for the append.
        const char* what;
        int firstCount, secondCount; // -1: null list
    };
    const Case cases[] = {
        {"both", 1, 2}, {"no first", -1, 3}, {"no second", 2, -1}, {"an empty first", 0, 3}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        PrimitiveReference* first =
            k.firstCount < 0 ? nullptr : primitiveReferenceCreate(p, uint32_t(k.firstCount));
        // The second list begins in p where the first one ends, so the joined list must equal the
        // start of p. For "both" the first holds p[0] and the second p[1] and p[2], 3 in total;
        // for "no second" the total is 2.
        const int from = std::max(k.firstCount, 0);
        PrimitiveReference* second =
            k.secondCount < 0 ? nullptr : primitiveReferenceCreate(p + from, uint32_t(k.secondCount));
        PrimitiveReference* joined = primitiveReferenceAppend(first, second);
        ASSERT_NE(joined, nullptr);
        const int total = from + std::max(k.secondCount, 0);
        ASSERT_EQ(primitiveReferenceCount(joined), uint32_t(total));
        for (int i = 0; i < total; ++i)
            EXPECT_EQ(primitiveReferenceGet(joined, uint32_t(i)), p[i]);
        // The result may be one of the given lists itself, so that one is left out. Any other must
        // be gone, which shows as a count of 0 for its old handle.
        for (PrimitiveReference* given : {first, second}) {
            if (given != nullptr && given != joined) {
                EXPECT_EQ(primitiveReferenceCount(given), 0u) << "destroyed";
            }
        }
        // The primitives themselves must survive this, because the next case builds its lists from
        // the same ones. They are destroyed once, after the loop.
        primitiveReferenceDestroy(joined, 0);
    }
    EXPECT_EQ(primitiveReferenceAppend(nullptr, nullptr), nullptr);
    for (Primitive* q : p)
        primitiveDestroy(q);
}

} // namespace
