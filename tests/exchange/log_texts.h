// The texts of the error log kept in memory, one a line, for the readers'
// tests that check what a read reported: the appender and the layout that
// writes nothing, handed to a Log::Target.
#pragma once

#include <ostream>
#include <string>

#include "base/log.h"

namespace log_texts {

class LogCapture : public Log::IAppender {
public:
    void SetThreshold(Log::Level::Value) override {}
    void Append(Log::ILayout&, const Log::Message& message) override { text += message.GetText() + "\n"; }
    std::string text;
};

class NoLayout : public Log::ILayout {
public:
    void Format(std::ostream&, const Log::Message&) override {}
};

}  // namespace log_texts
