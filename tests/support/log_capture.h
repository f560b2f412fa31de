// Collects what is logged while the object lives, as "Level:contexts/:text"
// lines without the time stamp, so that tests can check messages and the
// contexts they were logged under.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "base/log.h"

namespace testing_support {

class LogCapture {
public:
    LogCapture()
    {
        m_target = new Log::Target(new Appender(m_lines), new Log::LogLayout);
        Log::LogManager::GetInstance().AddTarget(m_target);
        m_lines.clear();  // the session-start line
    }
    ~LogCapture() { Log::LogManager::GetInstance().RemoveTarget(m_target); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }
    std::string all() const
    {
        std::string text;
        for (const std::string& line : m_lines) text += line + "\n";
        return text;
    }
    bool contains(const std::string& part) const { return all().find(part) != std::string::npos; }
    void clear() { m_lines.clear(); }

private:
    class Appender : public Log::IAppender {
    public:
        explicit Appender(std::vector<std::string>& lines) : m_lines(lines) {}
        void SetThreshold(Log::Level::Value) override {}
        void Append(Log::ILayout&, const Log::Message& message) override
        {
            std::ostringstream line;
            line << Log::Level::ToString(message.GetLevel()) << ":";
            if (const Log::Context* context = Log::Context::GetCurrentContext()) line << *context << ":";
            line << message.GetText();
            m_lines.push_back(line.str());
        }

    private:
        std::vector<std::string>& m_lines;
    };

    std::vector<std::string> m_lines;
    Log::Target* m_target = nullptr;
};

}  // namespace testing_support
