// The six-axis 3D mouse. Device messages come from a source (libspnav and
// its daemon in the program, a scripted feed in tests), polled at every
// event fetch. Each motion zooms, pans and orbits the current drawing view,
// or, while X, Y or Z is held, turns it by 5 degrees about that model axis;
// the view itself is turned by the application through a hook.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/math/matrix4.h"

// One device message: command 2 buttons (value 0 all released), 3 axes.
struct SpaceMouseMessage {
    uint16_t clientId = 0;
    uint16_t command = 0;
    int32_t value = 0;
    uint16_t buttons = 0;
    int16_t axes[6] = {0, 0, 0, 0, 0, 0}; // tx, ty, tz, rx, ry, rz
};
constexpr uint16_t kSpaceMouseButtons = 2;
constexpr uint16_t kSpaceMouseAxes = 3;

// Where device messages come from.
class SpaceMouseSource {
public:
    virtual ~SpaceMouseSource() = default;
    // Connects to the device; false when it is not there.
    virtual bool open() = 0;
    virtual void close() = 0;
    // The next waiting message; false when none waits.
    virtual bool poll(SpaceMouseMessage& message) = 0;
};
// The device through libspnav (the spacenavd daemon).
std::unique_ptr<SpaceMouseSource> SPACEMOUSE_DeviceSource();
// Why the device source has no libspnav ("" while it has, or before the
// source first opened); StartSpaceMouse's note says it.
const std::string& SPACEMOUSE_MissingLibraryText();

// One processed motion, as the view applies it.
struct SpaceMouseMove {
    // Orbit: the turn in view coordinates (about the centre the view takes
    // from the trackball's model origin).
    Matrix4 rotation;
    bool turns = false;
    // Zoom factor about the view's centre (1 none) and pans as fractions of
    // the view's width and height.
    double zoom = 1;
    double panX = 0;
    double panY = 0;
    // A held X, Y or Z key: the model axis (0, 1, 2) and the turn in
    // degrees; axis -1 when none is held.
    int fixedAxis = -1;
    double fixedDegrees = 0;
    // The six scaled axis values.
    double motion[6] = {0, 0, 0, 0, 0, 0};
};

// The application's view: applies a motion to the current drawing view;
// false when there is none (or it could not be prepared).
struct SpaceMouseHooks {
    bool (*manipulateView)(const SpaceMouseMove& move) = nullptr;
};
SpaceMouseHooks& SPACEMOUSE_Hooks();

class SpaceMouseManager {
public:
    SpaceMouseManager();
    virtual ~SpaceMouseManager();
    SpaceMouseManager(const SpaceMouseManager&) = delete;
    SpaceMouseManager& operator=(const SpaceMouseManager&) = delete;

    // Uses a source other than the device (tests); before Start.
    void SetSource(std::unique_ptr<SpaceMouseSource> source);
    // Connects; without the device a note says so and nothing is delivered.
    void StartSpaceMouse();
    void StopSpaceMouse();
    // Reads every waiting message (the event pump calls it).
    void Poll();
    // Logs once for this manager that the device is not available and why
    // (its daemon is not running), without a message box: a user without
    // the device is not asked to act. True when it logged now.
    bool NoteUnavailable(const char* why);

    void EnableSpaceMouse(bool on) { enabled = on; }
    bool IsEnabled() const { return enabled; }
    bool IsSpaceMouseInitialized() const { return registered; }
    void EnableInvertRotation(bool on);
    void EnableInvertZoom(bool on);
    void EnableInvertXPan(bool on);
    void EnableInvertYPan(bool on);
    void SetOrbitalSensitivity(double value) { orbitSensitivity = value; }
    void SetPanSensitivity(double value) { panSensitivity = value; }
    void SetZoomSensitivity(double value) { zoomSensitivity = value; }

    bool CanFlash() const { return true; }
    int DeviceType() const { return clientId; }
    int ButtonCount() const { return 255; }
    int DegreesOfFreedom() const { return 1; }

    // The message handler: buttons are logged, axes become motions (a rest
    // after a rest is dropped).
    void ProcessEvent(const SpaceMouseMessage& message);
    void ButtonEvent(uint16_t buttons, bool pressed);
    void MotionEvent(const int16_t axes[6]);
    // The rotation of an axis vector scaled to radians; identity below 1e-4.
    static Matrix4 ArbitraryAxisToMatrix(const double axis[3], double scale);
    // The held fixed-axis key ('x', 'y', 'z'): its axis, false for none.
    bool FixedAxisRotationKeyDown(int& axis) const;

    // Motions handed to the view since the start; the rate limiter's stride.
    long Motions() const { return motions; }
    int Stride() const { return nnn; }
    const double* LastMotion() const { return lastMotion; }

private:
    std::unique_ptr<SpaceMouseSource> source;
    bool enabled = false;
    bool invertRotation = false, invertZoom = false, invertXPan = false, invertYPan = false;
    bool registeredCopy = false;
    bool registered = false;
    bool manipulating = false;
    float rotationSign = -1, zoomSign = -1, xPanSign = -1, yPanSign = -1;
    double orbitSensitivity = 0.5, panSensitivity = 0.5, zoomSensitivity = 0.5;
    double lastMotion[6] = {0, 0, 0, 0, 0, 0};
    int clientId = 0;
    bool started = false;
    int iii = 0;
    int nnn = 1;
    bool wasZero = false;
    double averageTicks = 0;
    long motions = 0;
    bool notedUnavailable = false;
};

// The program's one manager (null until the application makes it).
extern SpaceMouseManager* mySpaceMouseManager;
// Polls the program's manager when it is started.
void SPACEMOUSE_Poll();
