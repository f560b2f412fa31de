// The 3D mouse manager and its libspnav source.
#include "platform/space_mouse.h"

#include <spnav.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/msglog.h"
#include "base/optional_library.h"
#include "base/upcalls.h"
#include "host/clock.h"
#include "platform/input.h"

// Turns messages from a SpaceMouseSource into motions of the drawing view. SPACEMOUSE_Poll drains
// the waiting messages through the manager's Poll into ProcessEvent, which logs buttons and passes
// axes on to MotionEvent; that scales them into a SpaceMouseMove and calls the manipulateView hook
// before it returns. Poll delivers nothing until StartSpaceMouse has opened a source, and
// StopSpaceMouse ends delivery. The hooks and the libspnav entry points are shared by the whole
// process, while signs, sensitivities and the rate limiter belong to the manager.
SpaceMouseManager* mySpaceMouseManager = nullptr;

namespace {

// Our connection's client id (libspnav serves one client per connection).
constexpr int kClientId = 1;
constexpr double kFixedTurnDegrees = 5;
// Rotation vectors shorter than this count as no turn, which also keeps ArbitraryAxisToMatrix from
// dividing by a zero length.
constexpr double kNoTurn = 1e-4;
// A tick is a sixtieth of a second, about 16667 microseconds.
constexpr double kMicrosecondsPerTick = 1e6 / 60;

SpaceMouseHooks hooks;

// libspnav, opened when the device is first wanted.
struct Spnav {
    // These stay null until spnavLibrary resolves them through the addresses in its table, so
    // SpnavSource calls them only after a successful load.
    decltype(&::spnav_open) open = nullptr;
    decltype(&::spnav_close) close = nullptr;
    decltype(&::spnav_poll_event) pollEvent = nullptr;
};
Spnav spnav;
base::OptionalLibrary spnavLibrary("The 3D mouse is not available", {"libspnav.so.0"},
                                   {{"spnav_open", reinterpret_cast<void**>(&spnav.open)},
                                    {"spnav_close", reinterpret_cast<void**>(&spnav.close)},
                                    {"spnav_poll_event", reinterpret_cast<void**>(&spnav.pollEvent)}});

void note(const char* text)
{
    if (BASE_Upcalls().messageBox)
        BASE_Upcalls().messageBox(text, "SpaceMouse", 1);
    else
        std::fprintf(stderr, "%s\n", text);
}

// Translates libspnav events into SpaceMouseMessage. The connected flag guards the library calls,
// so close can be repeated and poll before open just reports nothing.
class SpnavSource : public SpaceMouseSource {
public:
    ~SpnavSource() override { close(); }
    bool open() override
    {
        // An open connection is reused; spnav_open reports failure as -1.
        if (!connected && spnavLibrary.load())
            connected = spnav.open() != -1;
        return connected;
    }
    void close() override
    {
        if (connected)
            spnav.close();
        connected = false;
    }
    bool poll(SpaceMouseMessage& message) override
    {
        if (!connected)
            return false;
        spnav_event event;
        // Events that make no message, such as a button numbered 16 or higher, are skipped here
        // instead of ending the poll. While connected, false therefore means that the queue is
        // empty.
        for (;;) {
            const int type = spnav.pollEvent(&event);
            if (type == 0)
                return false;
            message = SpaceMouseMessage{};
            message.clientId = kClientId;
            if (type == SPNAV_EVENT_MOTION) {
                const int values[6] = {event.motion.x,  event.motion.y,  event.motion.z,
                                       event.motion.rx, event.motion.ry, event.motion.rz};
                message.command = kSpaceMouseAxes;
                // A plain cast would wrap a large deflection into the opposite direction: 40000
                // would become -25536, while the clamp gives 32767.
                for (int i = 0; i < 6; ++i)
                    message.axes[i] = static_cast<int16_t>(std::clamp(values[i], -32768, 32767));
                return true;
            }
            if (type == SPNAV_EVENT_BUTTON && event.button.bnum >= 0 && event.button.bnum < 16) {
                const auto bit = static_cast<uint16_t>(1u << event.button.bnum);
                // The mask gathers all held buttons across events. With button 0 already down,
                // pressing button 2 makes pressed 5, so value is 5 while buttons is 4, the new one
                // alone.
                pressed = event.button.press ? uint16_t(pressed | bit) : uint16_t(pressed & ~bit);
                message.command = kSpaceMouseButtons;
                message.value = pressed;
                message.buttons = event.button.press ? bit : pressed;
                return true;
            }
        }
    }

private:
    bool connected = false;
    uint16_t pressed = 0;
};

} // namespace

const std::string& SPACEMOUSE_MissingLibraryText() { return spnavLibrary.missingText(); }

std::unique_ptr<SpaceMouseSource> SPACEMOUSE_DeviceSource() { return std::make_unique<SpnavSource>(); }

SpaceMouseHooks& SPACEMOUSE_Hooks() { return hooks; }

SpaceMouseManager::SpaceMouseManager() = default;

SpaceMouseManager::~SpaceMouseManager() { StopSpaceMouse(); }

void SpaceMouseManager::SetSource(std::unique_ptr<SpaceMouseSource> replacement)
{
    // The old source has to be closed before it is replaced. The manager is then unregistered and
    // needs StartSpaceMouse again; a null replacement makes that call create the device source.
    StopSpaceMouse();
    source = std::move(replacement);
}

namespace {

// A preference switch and its sign: +1 inverted, -1 not.
void setInvert(bool& flag, float& sign, bool on)
{
    flag = on;
    sign = on ? 1.0f : -1.0f;
}

} // namespace

void SpaceMouseManager::EnableInvertRotation(bool on) { setInvert(invertRotation, rotationSign, on); }
void SpaceMouseManager::EnableInvertZoom(bool on) { setInvert(invertZoom, zoomSign, on); }
void SpaceMouseManager::EnableInvertXPan(bool on) { setInvert(invertXPan, xPanSign, on); }
void SpaceMouseManager::EnableInvertYPan(bool on) { setInvert(invertYPan, yPanSign, on); }

void SpaceMouseManager::StartSpaceMouse()
{
    // Set even when the open below fails. From here on ProcessEvent compares client ids, whereas a
    // manager that was never started takes messages with any id.
    started = true;
    if (!source)
        source = SPACEMOUSE_DeviceSource();
    // A second start while connected neither reopens the source nor shows a note.
    if (!registered) {
        registered = source->open();
        clientId = registered ? kClientId : 0;
        if (!registered)
            note(SPACEMOUSE_MissingLibraryText().empty() ? "Cannot initialized spacemouse"
                                                         : SPACEMOUSE_MissingLibraryText().c_str());
    }
    registeredCopy = registered;
}

bool SpaceMouseManager::NoteUnavailable(const char* why)
{
    if (notedUnavailable)
        return false;
    // Latched for the manager's lifetime: stopping and starting again does not bring the message
    // back.
    notedUnavailable = true;
    const std::string text = std::string("The 3D mouse is not available: ") + (why != nullptr ? why : "") + ".";
    MSGLOG_AddInfoMsg(text.c_str(), __FILE__, __LINE__);
    return true;
}

void SpaceMouseManager::StopSpaceMouse()
{
    // The source object is kept after closing, so a later StartSpaceMouse reopens the same one.
    if (registered && source)
        source->close();
    registered = false;
    clientId = 0;
}

void SpaceMouseManager::Poll()
{
    if (!registered || !source)
        return;
    SpaceMouseMessage message;
    // The registered flag is tested again for each message because the view hook, run inside
    // ProcessEvent, could stop the manager.
    while (registered && source->poll(message))
        ProcessEvent(message);
}

void SpaceMouseManager::ProcessEvent(const SpaceMouseMessage& message)
{
    if (started && message.clientId != clientId)
        return;
    if (message.command == kSpaceMouseButtons) {
        ButtonEvent(message.buttons, message.value != 0);
        return;
    }
    if (message.command != kSpaceMouseAxes)
        return;
    const bool atRest = std::all_of(std::begin(message.axes), std::end(message.axes), [](int16_t a) { return a == 0; });
    // The first all-zero message after a movement still goes on to MotionEvent; only the repeats
    // that follow are dropped.
    if (atRest && wasZero)
        return;
    wasZero = atRest;
    MotionEvent(message.axes);
}

void SpaceMouseManager::ButtonEvent(uint16_t buttons, bool pressed)
{
    char text[64];
    std::snprintf(text, sizeof text, pressed ? "SpaceMouse button pressed <%x>" : "SpaceMouse button released <%x>",
                  buttons);
    MSGLOG_AddDebugMsg(text, __FILE__, __LINE__);
}

// Builds an axis-angle rotation: the vector's direction is the axis and its length times scale the
// angle. For (0, 0, pi/2) and scale 1, c is 0 and s and t are 1, so the upper rows become (0, -1,
// 0), (1, 0, 0) and (0, 0, 1).
Matrix4 SpaceMouseManager::ArbitraryAxisToMatrix(const double axis[3], double scale)
{
    Matrix4 m;
    const double a = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    if (a < kNoTurn)
        return m;
    const double theta = a * scale;
    const double x = axis[0] / a, y = axis[1] / a, z = axis[2] / a;
    const double c = std::cos(theta), s = std::sin(theta), t = 1 - c;
    const double rows[3][3] = {{x * x * t + c, x * y * t - s * z, x * z * t + s * y},
                               {x * y * t + s * z, y * y * t + c, y * z * t - s * x},
                               {x * z * t - s * y, y * z * t + s * x, z * z * t + c}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m.m[i][j] = rows[i][j];
    m.Type(MAT_TYPE_GENERAL);
    return m;
}

bool SpaceMouseManager::FixedAxisRotationKeyDown(int& axis) const
{
    const short keys[3] = {'x', 'y', 'z'};
    // With several keys held, x wins over y and y over z. The axis argument is left untouched when
    // none is held.
    for (int i = 0; i < 3; ++i) {
        if (SYS_KeyStillDown(keys[i])) {
            axis = i;
            return true;
        }
    }
    return false;
}

void SpaceMouseManager::MotionEvent(const int16_t axes[6])
{
    // With a stride of 3, two motions are dropped and the third is handled. Dropped values are not
    // added to the next one.
    if (++iii < nnn)
        return;
    iii = 0;
    for (int i = 0; i < 3; ++i)
        lastMotion[i] = static_cast<float>(axes[i] * 0.5);
    // Rotations end up in radians: a raw 200 becomes 100, then 1, then 0.5 at the default
    // sensitivity.
    for (int i = 3; i < 6; ++i)
        lastMotion[i] = static_cast<float>(axes[i] * 0.5 * 0.01) * orbitSensitivity;
    SpaceMouseMove move;
    std::copy(std::begin(lastMotion), std::end(lastMotion), move.motion);
    const double turn[3] = {lastMotion[3], lastMotion[4], lastMotion[5] * rotationSign};
    // The same length and threshold as in ArbitraryAxisToMatrix at scale 1, so turns is false
    // exactly when rotation is left as the identity.
    move.turns = std::sqrt(turn[0] * turn[0] + turn[1] * turn[1] + turn[2] * turn[2]) >= kNoTurn;
    move.rotation = ArbitraryAxisToMatrix(turn, 1);
    // No deflection gives 1. With the default sign and sensitivity, a raw 80 becomes 40, and (-20
    // + 100) / 100 gives 0.8.
    move.zoom = (zoomSign * lastMotion[2] * zoomSensitivity + 100) / 100;
    // With the defaults, a raw 120 becomes 60, and -60 / 30 * 0.5 * 0.5 pans by -0.5, half the
    // view.
    move.panX = xPanSign * lastMotion[0] / 30 * panSensitivity * 0.5;
    move.panY = yPanSign * lastMotion[1] / 30 * panSensitivity * 0.5;
    int axis = -1;
    if (FixedAxisRotationKeyDown(axis)) {
        move.fixedAxis = axis;
        // Only the sign of one device axis counts here, not its size. Model y follows rz, and
        // model z follows ry with the sign reversed; a zero deflection takes the same branch as a
        // positive one.
        if (axis == 0)
            move.fixedDegrees = lastMotion[3] < 0 ? -kFixedTurnDegrees : kFixedTurnDegrees;
        else if (axis == 1)
            move.fixedDegrees = lastMotion[5] < 0 ? -kFixedTurnDegrees : kFixedTurnDegrees;
        else
            move.fixedDegrees = lastMotion[4] < 0 ? kFixedTurnDegrees : -kFixedTurnDegrees;
    }
    ++motions;
    const double start = host::clock().microseconds();
    manipulating = true;
    if (hooks.manipulateView)
        hooks.manipulateView(move);
    manipulating = false;
    // Slow views take one motion of several: the stride follows the average
    // time a motion took, in ticks.
    const double took = (host::clock().microseconds() - start) / kMicrosecondsPerTick;
    // The first motion seeds the average, so it does not have to climb from zero; later ones weigh
    // a fifth each.
    averageTicks = motions == 1 ? took : 0.8 * averageTicks + 0.2 * took;
    // An average of 5 ticks gives 4.5, cut to a stride of 4. A view that takes under a tick keeps
    // a stride of 1, where no motion is dropped.
    nnn = static_cast<int>(0.7 * averageTicks + 1);
}

void SPACEMOUSE_Poll()
{
    if (mySpaceMouseManager && mySpaceMouseManager->IsSpaceMouseInitialized())
        mySpaceMouseManager->Poll();
}
