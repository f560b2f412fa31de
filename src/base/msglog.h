// The message log functions, through which code everywhere reports errors,
// warnings, information and traces with their source file and line, and the
// feature log: a text file of notes for the user that one operation at a
// time fills (reading a kernel file, importing a drawing).
#pragma once

#include <fstream>
#include <string>

// `file` may be null and `line` -1; a null text is dropped.
void MSGLOG_AddErrorMsg(const char* text, const char* file, int line);
void MSGLOG_AddWarningMsg(const char* text, const char* file, int line);
void MSGLOG_AddInfoMsg(const char* text, const char* file, int line);
void MSGLOG_AddTrace(const char* category, const char* text, const char* file, int line);
void MSGLOG_AddDebugMsg(const char* text, const char* file, int line);
void MSGLOG_Assert(bool failed, const char* file, int line);
// Debugging aid: appends the text and a line end to "stdout.txt".
void Step(char* text);

bool LOGGER_StartLog(const std::string& path);
bool LOGGER_AddMessage(const std::string& text);
bool LOGGER_HasLogMessages();
bool LOGGER_EndLog();
void LOGGER_CheckAndClose(const std::string& path, const std::string& question, const std::string& title);

class Logger {
public:
    explicit Logger(const std::string& path);
    bool AddMessage(const std::string& text);
    bool IsOpen() const { return m_stream.is_open(); }
    bool HasMessages() const { return m_hasMessages; }

private:
    std::ofstream m_stream;
    bool m_hasMessages = false;
};

// Keeps a feature log open for the life of the function that owns it, and
// asks at its end whether to show the notes, when there are any.
class LogHelper {
public:
    LogHelper(const char* fileName, const std::string& question, const std::string& title);
    ~LogHelper();
    LogHelper(const LogHelper&) = delete;
    LogHelper& operator=(const LogHelper&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    std::string m_question;
    std::string m_title;
};
