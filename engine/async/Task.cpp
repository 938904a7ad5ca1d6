/*
 * Connects tasks to the running engine's scheduler and clock, and logs errors that no waiter will
 * receive.
 */
#include "engine/async/Task.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace engine::detail {

// Rethrows the error to sort it by type, so it must not be null.
void ReportUnobserved(std::exception_ptr error) noexcept {
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceledException&) {
    } catch (const std::exception& e) {
        Log::Error(e.what());
    } catch (...) {
        Log::Error("Unknown exception in a task.");
    }
}

Scheduler& CurrentScheduler() { return Engine::Current().GetScheduler(); }

double CurrentGameTime() { return Engine::Current().GetClock().GameTime(); }

}  // namespace engine::detail
