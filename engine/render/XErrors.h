#pragma once

#include <functional>
#include <string>

namespace engine {

// Stands between the X display library and the process, which by default ends the process on
// any X error and on a broken connection. Installed, an X error is kept as the reason for the
// failure it causes instead, and a broken connection goes to a handler of the caller's.
class XErrors {
public:
    XErrors() = delete;

    // Before the window library opens the display, so that its own handlers pass errors on to
    // these. Uninstall brings back the ones that were there.
    static void Install();
    static void Uninstall();

    // The last X error since Install, in words; empty when there was none.
    static const std::string& Last();

    // See Window::SetConnectionLostHandler.
    static void SetConnectionLostHandler(std::function<void(const std::string& reason)> handler);
};

}  // namespace engine
