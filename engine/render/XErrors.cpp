/*
 * Replaces the X library's two process-wide handlers and keeps what they catch in one
 * function-local static, which the handlers, plain callbacks without a context argument, reach
 * through Current. An error becomes text for Last; a lost connection calls the stored handler, if
 * one is set. Uninstall puts back the handlers that Install saved.
 */
#include "engine/render/XErrors.h"

#include <X11/Xlib.h>

namespace engine {
namespace {

struct Handlers {
    XErrorHandler PreviousError = nullptr;
    XIOErrorHandler PreviousConnectionError = nullptr;
    bool Installed = false;
    std::string Last;
    std::function<void(const std::string&)> ConnectionLost;
};

Handlers& Current() {
    static Handlers handlers;
    return handlers;
}

int KeepError(Display* display, XErrorEvent* event) {
    char text[256] = {};
    XGetErrorText(display, event->error_code, text, sizeof text);
    Current().Last = std::string{"X error "} + text + " (request " + std::to_string(event->request_code) + "." +
                     std::to_string(event->minor_code) + ")";
    // Xlib ignores the value; returning at all is what lets the process go on.
    return 0;
}

// The X library ends the process once this returns.
int LoseConnection(Display* display) {
    const std::string name = display ? DisplayString(display) : "";
    if (const auto& handler = Current().ConnectionLost)
        handler("the connection to the X display " + name + " was lost");
    return 0;
}

}  // namespace

void XErrors::Install() {
    Handlers& handlers = Current();
    // A second Install would save KeepError itself as the previous handler, and Uninstall could
    // then no longer bring back the real one.
    if (handlers.Installed) return;
    handlers.PreviousError = XSetErrorHandler(KeepError);
    handlers.PreviousConnectionError = XSetIOErrorHandler(LoseConnection);
    handlers.Installed = true;
    handlers.Last.clear();
}

void XErrors::Uninstall() {
    Handlers& handlers = Current();
    if (!handlers.Installed) return;
    XSetErrorHandler(handlers.PreviousError);
    XSetIOErrorHandler(handlers.PreviousConnectionError);
    handlers.Installed = false;
}

const std::string& XErrors::Last() { return Current().Last; }

void XErrors::SetConnectionLostHandler(std::function<void(const std::string&)> handler) {
    Current().ConnectionLost = std::move(handler);
}

}  // namespace engine
