#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

std::string_view ToString(LogLevel level);

struct LogEntry {
    LogLevel Level;
    std::string Text;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

// The engine's log: plain text lines at three levels, fanned out to the registered sinks.
class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);
};

// Prints every line to stderr (warnings and errors) or stdout (information).
class ConsoleSink final : public LogSink {
public:
    explicit ConsoleSink(bool infoLines = true) : _infoLines(infoLines) {}
    void Write(LogLevel level, std::string_view text) override;

private:
    bool _infoLines;
};

// Keeps every line written while it lives; tests read it.
class LogCapture final : public LogSink {
public:
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view text) override;

    const std::vector<LogEntry>& Entries() const { return _entries; }
    std::vector<std::string> Lines() const;
    std::vector<std::string> Lines(LogLevel level) const;
    bool Contains(std::string_view text) const;
    void Clear() { _entries.clear(); }

private:
    std::vector<LogEntry> _entries;
};

}  // namespace engine
