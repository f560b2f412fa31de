// Inside the kernel bridge: the helper programs that run OCCT work the
// program must survive (the exact hidden lines, the STEP and IGES
// translators). Each lies beside the program (or the test), else in the
// build tree, and is started with an argument vector, never a shell; it
// talks over one socket that is its standard input and output. The client
// side starts, feeds, reads and ends it by its pid; the helper side reads
// and writes whole lines and byte runs on its standard streams.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace kernel {

// One helper program, started when asked and kept until it ends or is ended.
class HelperProcess {
public:
    // `program` is the file name beside the program; `variable` an
    // environment variable that names another path; `built` the path in the
    // build tree (may be null); `setting` a "NAME=value" the helper runs
    // with unless the program's own environment names NAME (may be null).
    HelperProcess(const char* program, const char* variable, const char* built, const char* setting = nullptr)
        : m_program(program), m_variable(variable), m_built(built), m_setting(setting)
    {
    }
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;
    ~HelperProcess() { Stop(); }

    // Where the helper is run from.
    std::string Path() const;
    // Starts the helper when none runs: false when it cannot be started.
    bool Start();
    // Ends the helper by its pid (SIGKILL) and reaps it; nothing when none runs.
    void Stop();
    // Whether the helper still runs; one that ended is reaped and forgotten
    // (its socket closed).
    bool Alive();
    // Forgets a helper that ended and was reaped elsewhere: no signal is sent.
    void Forget() { m_pid = 0; }
    // Sends the bytes whole; false when the helper takes them no more.
    bool Send(const std::string& bytes);
    // Appends what the helper sent so far without waiting; false once the
    // helper closed its end (what came before is appended).
    bool Receive(std::string& into);
    // Waits at most `ms` for the helper to send something.
    void Wait(int ms) const;
    // How the helper ended when Alive() last found it gone: its wait status,
    // -1 when unknown.
    int EndStatus() const { return m_status; }

    pid_t Pid() const { return m_pid; }
    int Fd() const { return m_fd; }
    long Starts() const { return m_starts; }

private:
    const char* m_program;
    const char* m_variable;
    const char* m_built;
    const char* m_setting;
    pid_t m_pid = 0;
    int m_fd = -1;
    long m_starts = 0;
    int m_status = -1;
};

// The helper's side, on its standard input (0) and output (1): a line of at
// most 256 characters without its newline, `n` bytes, and the whole text.
// False at the end of the input or on an error.
// HELPER_KeepOutput first moves the answers off the standard output, which
// then goes to the standard error: libraries that print there (OCCT's
// translators report to it) cannot break into an answer.
void HELPER_KeepOutput();
bool HELPER_ReadLine(std::string& line);
bool HELPER_ReadBytes(std::string& out, size_t n);
bool HELPER_Write(const std::string& text);
// The next job: its line "J LENGTH [FAULT]" and its LENGTH bytes (at most
// 16 GiB) into `bytes`, the fault a test of the owner asks for into
// `fault` (1 crashes the helper here and 2 hangs it; others are the
// helper's to act on). 1 for a job, 0 at the end of the input, -1 for a
// line or a length it cannot take.
int HELPER_ReadJob(std::string& bytes, int& fault);

// The fields of the messages between the bridge and its helpers: values
// as their bytes (both ends are the same build on the same machine), byte
// runs after their length. A get past the end is false.
namespace wire {

template <class T>
void put(std::string& out, const T& value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <class T>
bool get(const std::string& in, size_t& at, T& value)
{
    if (in.size() - at < sizeof value || at > in.size())
        return false;
    std::memcpy(&value, in.data() + at, sizeof value);
    at += sizeof value;
    return true;
}

inline void putBytes(std::string& out, const std::string& bytes)
{
    put(out, static_cast<uint64_t>(bytes.size()));
    out += bytes;
}

inline bool getBytes(const std::string& in, size_t& at, std::string& bytes)
{
    uint64_t n = 0;
    if (!get(in, at, n) || n > in.size() - at)
        return false;
    bytes.assign(in, at, n);
    at += n;
    return true;
}

}  // namespace wire

}  // namespace kernel
