/*
 * Ends tasks whose wait was cancelled or that let an exception out. The first cancellation at a
 * site resumes the task, and its wait throws WaitCancelled. If that reaches EndFireAndForget, the
 * site is marked, and from then on ResumeCancelled destroys fire-and-forget frames waiting there.
 */
#include "engine/async/Task.h"

#include <array>
#include <cstring>

#include "engine/log/Log.h"

namespace engine::detail {

// The sites met so far. A program has a few dozen; beyond the room, one site stands in for
// the rest and never learns, so that its cancellations are always thrown.
class CancelSites {
public:
    static CancelSite& Find(const SourcePlace& where) noexcept {
        static CancelSites sites;
        return sites.FindOrAdd(where);
    }

private:
    CancelSites() { _overflow._known = false; }

    CancelSite& FindOrAdd(const SourcePlace& where) noexcept {
        for (std::size_t i = 0; i < _count; ++i)
            if (Same(_sites[i], where)) return _sites[i];
        if (_count == _sites.size()) return _overflow;
        CancelSite& site = _sites[_count++];
        site._file = where.File;
        site._line = where.Line;
        site._column = where.Column;
        return site;
    }

    static bool Same(const CancelSite& site, const SourcePlace& where) {
        // The text is compared when the pointers differ, since one file name can be stored at
        // several addresses.
        return site._line == where.Line && site._column == where.Column &&
               (site._file == where.File || std::strcmp(site._file, where.File) == 0);
    }

    // A fixed array never moves its elements, so the site pointer inside a WaitCancelled stays
    // valid.
    std::array<CancelSite, 256> _sites{};
    std::size_t _count = 0;
    CancelSite _overflow;
};

CancelSite& CancelSite::At(const SourcePlace& where) noexcept { return CancelSites::Find(where); }

void CancelSite::Throw() { throw WaitCancelled{*this}; }

void ResumeCancelled(std::coroutine_handle<> task, bool fireAndForget, const SourcePlace& where) {
    if (fireAndForget && CancelSite::At(where).EndsTask())
        task.destroy();
    else
        task.resume();
}

void EndFireAndForget() noexcept {
    try {
        // Rethrows the exception being handled, so this must be called from within a handler, as
        // unhandled_exception is.
        throw;
    } catch (const WaitCancelled& cancelled) {
        cancelled.Site().SawEndTask();
    } catch (...) {
        ReportUnobserved(std::current_exception());
    }
}

void ReportUnobserved(std::exception_ptr error) noexcept {
    try {
        // The cancellation handler must stand before the one for std::exception, its base, or
        // cancellations would be logged as errors.
        std::rethrow_exception(error);
    } catch (const OperationCanceledException&) {
    } catch (const std::exception& e) {
        Log::Error(e.what());
    } catch (...) {
        Log::Error("Unknown exception in a task.");
    }
}

}  // namespace engine::detail
