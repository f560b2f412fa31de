// The desktop clipboard's picture forms, by MIME type ("image/png",
// "application/pdf"). On an X11 screen they are offered to and taken from
// other programs through the CLIPBOARD selection; anywhere else (headless,
// Wayland, a build without X11) they stay within the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace host {

class PictureClipboard {
public:
    using Form = std::pair<std::string, std::vector<uint8_t>>;

    // x11: talk to the X server named by DISPLAY when the build has X11;
    // without it, or when no server answers, the forms stay within the program.
    explicit PictureClipboard(bool x11);
    ~PictureClipboard();
    PictureClipboard(const PictureClipboard&) = delete;
    PictureClipboard& operator=(const PictureClipboard&) = delete;

    // The program's clipboard: on X11 when SDL's screen runs on X11.
    static PictureClipboard& instance();

    // Empties the clipboard and offers the forms; false when the X server
    // would not give us the selection (the forms are then kept here only).
    bool put(std::vector<Form> forms);
    // Offers forms of the types without making them: `make` runs once, when
    // another program or get() first asks for the bytes of one. A form it
    // does not make is then absent.
    using FormMaker = std::function<std::vector<Form>()>;
    bool putDeferred(std::vector<std::string> types, FormMaker make);
    // A number that changes whenever the content changes hands: every put,
    // clear, and the loss of the selection to another program. Equal
    // numbers mean the content of that put is still here.
    uint64_t contentSerial();
    void clear();
    bool has(const std::string& type);
    // The bytes of a form; empty when it is absent, when another program
    // does not answer within half a second, or when it is larger than maxBytes.
    std::vector<uint8_t> get(const std::string& type, size_t maxBytes);
    bool onX11() const;

    // Answers other programs' requests for our forms; the event queue calls
    // it on every pump.
    void serve();

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

// Serves every clipboard of the process (see PictureClipboard::serve).
void serveClipboards();

} // namespace host
