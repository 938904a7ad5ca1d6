#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"

// Writes the game's log lines where a run prints: information to `out` (unless quiet),
// warnings and errors to `err` with their level. A warning or error that comes again is
// counted instead of printed again (a full disk fails every save of a run alike), and
// PrintRepeats sums the counts up at the end. Registered with the log while it lives.
class RunLog final : public engine::LogSink {
public:
    RunLog(std::ostream& out, std::ostream& err, bool quiet);
    ~RunLog() override;
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

    void Write(engine::LogLevel level, std::string_view text) override;
    // The lines that came more than once, in the order they first came, with how often more.
    void PrintRepeats();

private:
    struct Repeat {
        engine::LogLevel Level;
        std::string Text;
        long long More;
    };

    std::ostream& _out;
    std::ostream& _err;
    bool _quiet;
    std::map<std::string, std::size_t, std::less<>> _seen;  // looked up without a copy of the line
    std::vector<Repeat> _repeats;
};
