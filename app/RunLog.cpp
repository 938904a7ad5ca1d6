/*
 * Ties each distinct warning or error text to one counted entry: `_seen` maps the text to its
 * index in `_repeats`, which keeps the order of arrival.
 */
#include "RunLog.h"

#include <ostream>

RunLog::RunLog(std::ostream& out, std::ostream& err, bool quiet) : _out(out), _err(err), _quiet(quiet) {
    engine::Log::AddSink(this);
}

RunLog::~RunLog() { engine::Log::RemoveSink(this); }

void RunLog::Write(engine::LogLevel level, std::string_view text) {
    if (level == engine::LogLevel::Info) {
        if (!_quiet) _out << text << '\n';
        return;
    }
    // Matched by text alone, so a repeat at another level counts under the first one's level.
    if (const auto seen = _seen.find(text); seen != _seen.end()) {
        ++_repeats[seen->second].More;
        return;
    }
    _seen.emplace(std::string{text}, _repeats.size());
    _repeats.push_back({level, std::string{text}, 0});
    _err << engine::ToString(level) << ": " << text << '\n';
}

void RunLog::PrintRepeats() {
    for (Repeat& repeat : _repeats) {
        if (repeat.More > 0)
            _err << engine::ToString(repeat.Level) << ": (" << repeat.More
                 << (repeat.More == 1 ? " more time) " : " more times) ") << repeat.Text << '\n';
        // Cleared so that a second call reports only what came since.
        repeat.More = 0;
    }
}
