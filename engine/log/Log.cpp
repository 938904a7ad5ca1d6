/*
 * Passes each log line to a process-wide list of sinks, in the order they were added. A console
 * sink prints lines, while a capture sink stores them and adds and removes itself with its own
 * lifetime. The list holds plain pointers, so a sink must be removed before it is destroyed.
 */
#include "engine/log/Log.h"

#include <algorithm>
#include <cstdio>

#include "engine/memory/Arena.h"

namespace engine {
namespace {

// The list is built on first use, so it is ready even for sinks added during static
// initialisation.
std::vector<LogSink*>& Sinks() {
    static std::vector<LogSink*> sinks;
    return sinks;
}

}  // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    // Sinks keep lines beyond any instance that is being built.
    const ArenaScope shared{nullptr};
    for (LogSink* sink : Sinks()) sink->Write(level, text);
}

void Log::AddSink(LogSink* sink) {
    const ArenaScope shared{nullptr};
    Sinks().push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
    auto& sinks = Sinks();
    // Drops each occurrence of the sink; one that was never added changes nothing.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void ConsoleSink::Write(LogLevel level, std::string_view text) {
    if (level == LogLevel::Info) {
        if (_infoLines) std::fprintf(stdout, "%.*s\n", static_cast<int>(text.size()), text.data());
        return;
    }
    // The text needs an explicit length because a view may lack a terminator; the level names are
    // string literals, so theirs is present.
    std::fprintf(stderr, "[%s] %.*s\n", ToString(level).data(), static_cast<int>(text.size()), text.data());
}

LogCapture::LogCapture() { Log::AddSink(this); }
LogCapture::~LogCapture() { Log::RemoveSink(this); }

void LogCapture::Write(LogLevel level, std::string_view text) { _entries.push_back({level, std::string{text}}); }

std::vector<std::string> LogCapture::Lines() const {
    std::vector<std::string> lines;
    for (const auto& e : _entries) lines.push_back(e.Text);
    return lines;
}

std::vector<std::string> LogCapture::Lines(LogLevel level) const {
    std::vector<std::string> lines;
    for (const auto& e : _entries)
        if (e.Level == level) lines.push_back(e.Text);
    return lines;
}

bool LogCapture::Contains(std::string_view text) const {
    // Matches a whole line, not part of one: with only "ab" stored, asking for "a" gives false.
    return std::any_of(_entries.begin(), _entries.end(), [&](const LogEntry& e) { return e.Text == text; });
}

}  // namespace engine
