// The message log functions and the feature log.
#include "base/msglog.h"

#include <cstdio>
#include <memory>
#include <string>

#include "base/app_folders.h"
#include "base/log.h"
#include "base/path_names.h"
#include "base/upcalls.h"

namespace {

using SendFn = void (*)(const std::string&);
using ContextSendFn = void (Log::Context::*)(const std::string&);

// Logs through a context named after the source of the report: the category,
// the file's last path component and "line N", those that are given, joined
// by "/". Without file and line the message goes out with whatever contexts
// are open.
void report(const char* category, const char* text, const char* file, int line, SendFn free,
            ContextSendFn scoped)
{
    if (!text) return;
    if (!file && line == -1) {
        free(text);
        return;
    }
    std::string name;
    auto append = [&name](const std::string& part) {
        if (!name.empty()) name += '/';
        name += part;
    };
    if (category) append(category);
    if (file) append(Path::Name(file));
    if (line != -1) append("line " + std::to_string(line));
    Log::Context context(name);
    (context.*scoped)(text);
}

// The one open feature log, or null.
std::unique_ptr<Logger> g_featureLog;

}  // namespace

void MSGLOG_AddErrorMsg(const char* text, const char* file, int line)
{
    report(nullptr, text, file, line, Log::Error, &Log::Context::Error);
}

void MSGLOG_AddWarningMsg(const char* text, const char* file, int line)
{
    report(nullptr, text, file, line, Log::Warning, &Log::Context::Warning);
}

void MSGLOG_AddInfoMsg(const char* text, const char* file, int line)
{
    report(nullptr, text, file, line, Log::Info, &Log::Context::Info);
}

void MSGLOG_AddTrace(const char* category, const char* text, const char* file, int line)
{
    // Traces come often (every undo step) and most logs do not keep them:
    // the source's name is put together only for a log that does.
    if (!Log::LogManager::GetInstance().Takes(Log::Level::Trace)) return;
    // Without file and line the category is not shown either.
    report(category, text, file, line, Log::Trace, &Log::Context::Trace);
}

void MSGLOG_AddDebugMsg(const char*, const char*, int) {}

void MSGLOG_Assert(bool failed, const char* file, int line)
{
    if (failed) MSGLOG_AddErrorMsg("Assertion failed", file, line);
}

void Step(char* text)
{
    if (!text) return;
    if (std::FILE* out = std::fopen("stdout.txt", "a")) {
        std::fprintf(out, "%s\n", text);
        std::fclose(out);
    }
}

// ---- feature log

Logger::Logger(const std::string& path) : m_stream(path, std::ios::out | std::ios::trunc) {}

bool Logger::AddMessage(const std::string& text)
{
    m_stream << text;
    m_stream.flush();
    if (!m_stream) m_stream.clear();  // a full disk drops the note, not the log
    m_hasMessages = true;
    return true;
}

bool LOGGER_StartLog(const std::string& path)
{
    if (g_featureLog) {
        MSGLOG_AddErrorMsg("Cannot start a log file. Use LOGGER_EndLog() to close previous log file.",
                           "base/msglog", 329);
        return false;
    }
    auto log = std::make_unique<Logger>(path);
    if (!log->IsOpen()) {
        const std::string text = "File: " + path + "Cannot be opened for writing. Canceling logging...";
        MSGLOG_AddErrorMsg(text.c_str(), "base/msglog", 339);
        return false;
    }
    g_featureLog = std::move(log);
    return true;
}

bool LOGGER_AddMessage(const std::string& text)
{
    return g_featureLog ? g_featureLog->AddMessage(text) : false;
}

bool LOGGER_HasLogMessages() { return g_featureLog && g_featureLog->HasMessages(); }

bool LOGGER_EndLog()
{
    if (!g_featureLog) return false;
    g_featureLog.reset();
    return true;
}

void LOGGER_CheckAndClose(const std::string& path, const std::string& question, const std::string& title)
{
    if (!g_featureLog) return;
    const bool hadMessages = g_featureLog->HasMessages();
    LOGGER_EndLog();
    if (!hadMessages) return;
    const BaseUpcalls& up = BASE_Upcalls();
    if (up.messageBox && up.messageBox(question.c_str(), title.c_str(), 4) == 1 && up.displayDataFile)
        up.displayDataFile(path.c_str());
}

LogHelper::LogHelper(const char* fileName, const std::string& question, const std::string& title)
    : m_path(FILE_BuildTempFile(fileName ? fileName : "")), m_question(question), m_title(title)
{
    LOGGER_StartLog(m_path);
}

LogHelper::~LogHelper() { LOGGER_CheckAndClose(m_path, m_question, m_title); }
