// The helper programs of the kernel bridge: started beside the program with
// an argument vector over a socket pair, read without waiting, ended by pid.
#include "kernel/helper_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// Runs a helper program as a child process and carries bytes to and from it over one socket pair.
// On the owner's side, Start finds the program and spawns it with the socket as its standard input
// and output, Send blocks until its bytes are taken, and Receive drains what has come without
// blocking. Alive and Stop reap the child and share the pid, the descriptor and the last wait
// status. The HELPER_ functions are the child's end: HELPER_KeepOutput must run before anything
// prints, and HELPER_ReadJob reads a header line, then exactly the bytes it announces.
extern char** environ;

namespace kernel {

std::string HelperProcess::Path() const
{
    if (const char* path = m_variable != nullptr ? getenv(m_variable) : nullptr; path != nullptr && *path != 0)
        return path;
    char self[4096];
    // readlink adds no terminator, so one byte is held back for the zero written below.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        self[n] = 0;
        std::string dir(self);
        // Keeps the slash: "/opt/app/main" leaves "/opt/app/".
        dir.erase(dir.rfind('/') + 1);
        const std::string beside = dir + m_program;
        if (access(beside.c_str(), X_OK) == 0)
            return beside;
    }
    return m_built != nullptr ? m_built : m_program;
}

void HelperProcess::Stop()
{
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        // A signal during the wait does not cut it short: the helper is
        // reaped, never left a zombie.
        int status = 0;
        pid_t got = 0;
        while ((got = waitpid(m_pid, &status, 0)) < 0 && errno == EINTR) {
        }
        if (got == m_pid)
            m_status = status;
    }
    if (m_fd >= 0)
        close(m_fd);
    // Cleared so that a second Stop, or the destructor, cannot signal a pid the system has since
    // given to another process.
    m_pid = 0;
    m_fd = -1;
}

bool HelperProcess::Alive()
{
    if (m_pid <= 0)
        return false;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_status = status;
        // The child is already reaped here, so with the pid at zero Stop only closes the socket.
        m_pid = 0;
        Stop();
        return false;
    }
    return true;
}

bool HelperProcess::Start()
{
    if (Alive())
        return true;
    // After Forget the pid is gone but the old socket is still open; this closes it before m_fd is
    // overwritten.
    Stop();
    int fds[2];
    // Close-on-exec keeps the owner's end out of the helper, which would otherwise never see the
    // end of its input; the copies dup2 makes on 0 and 1 stay open across the exec.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    const std::string path = Path();
    char* argv[] = {const_cast<char*>(m_program), nullptr};
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; e++)
        env.push_back(*e);
    if (m_setting != nullptr) {
        // "MMGT_OPT=2" gives the name "MMGT_OPT"; a variable set to an empty value still counts as
        // set.
        const std::string name(m_setting, std::strcspn(m_setting, "="));
        if (getenv(name.c_str()) == nullptr) env.push_back(const_cast<char*>(m_setting));
    }
    env.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, path.c_str(), &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    // While the owner held this end too, Receive would never see the helper close its side.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return false;
    }
    m_pid = pid;
    m_fd = fds[0];
    m_status = -1;
    m_starts++;
    return true;
}

bool HelperProcess::Send(const std::string& bytes)
{
    const char* data = bytes.data();
    size_t n = bytes.size();
    while (n > 0) {
        // A helper that has gone gives an error here instead of a SIGPIPE that would end the
        // owner.
        const ssize_t k = send(m_fd, data, n, MSG_NOSIGNAL);
        if (k < 0 && errno == EINTR)
            continue;
        if (k <= 0)
            return false;
        data += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

bool HelperProcess::Receive(std::string& into)
{
    if (m_fd < 0)
        return false;
    char buffer[65536];
    for (;;) {
        // Only this call is non-blocking; the socket itself stays blocking, which Send relies on.
        const ssize_t n = recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            into.append(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n == 0)
            return false;
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
}

void HelperProcess::Wait(int ms) const
{
    if (m_fd < 0)
        return;
    // A hang-up or a signal also ends the poll, so a return does not mean that data came.
    pollfd p{m_fd, POLLIN, 0};
    ::poll(&p, 1, ms);
}

namespace {
int g_answers = 1;  // where the helper's answers go
}  // namespace

void HELPER_KeepOutput()
{
    const int kept = fcntl(1, F_DUPFD_CLOEXEC, 3);
    if (kept < 0)
        return;
    g_answers = kept;
    dup2(2, 1);
}

bool HELPER_ReadBytes(std::string& out, size_t n)
{
    out.resize(n);
    size_t at = 0;
    while (at < n) {
        const ssize_t k = read(0, out.data() + at, n - at);
        if (k < 0 && errno == EINTR)
            continue;
        if (k <= 0)
            return false;
        at += static_cast<size_t>(k);
    }
    return true;
}

bool HELPER_ReadLine(std::string& line)
{
    line.clear();
    char c;
    for (;;) {
        // Read byte by byte, because anything taken beyond the newline would be lost to the
        // HELPER_ReadBytes that follows.
        const ssize_t k = read(0, &c, 1);
        if (k < 0 && errno == EINTR)
            continue;
        if (k <= 0)
            return false;
        if (c == '\n')
            return true;
        if (line.size() > 256)
            return false;
        line += c;
    }
}

int HELPER_ReadJob(std::string& bytes, int& fault)
{
    std::string line;
    if (!HELPER_ReadLine(line))
        return 0;
    unsigned long long length = 0;
    fault = 0;
    // The fault is optional: "J 12" matches one field and leaves it 0. The length is checked
    // before HELPER_ReadBytes allocates that much.
    if (std::sscanf(line.c_str(), "J %llu %d", &length, &fault) < 1 || length > (1ull << 34))
        return -1;
    if (!HELPER_ReadBytes(bytes, static_cast<size_t>(length)))
        return -1;
    if (fault == 1)
        std::abort();  // the crash a test asks for
    if (fault == 2)
        for (;;)
            pause();  // the hang a test asks for
    return 1;
}

bool HELPER_Write(const std::string& text)
{
    const char* p = text.data();
    size_t n = text.size();
    while (n > 0) {
        const ssize_t k = write(g_answers, p, n);
        if (k < 0 && errno == EINTR)
            continue;
        if (k <= 0)
            return false;
        p += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

}  // namespace kernel
