/*
 * Translates SDL mouse and finger events into presses, moves and releases on the current
 * EventSystem. Handle sorts an event by type, the mouse or finger handler converts its position to
 * drawable pixels counted from the bottom-left, and TakenByAds then decides whether the game sees
 * it at all. The held button and the list of fingers record which pointers the game believes are
 * down, so ReleaseAll can end exactly those.
 */
#include "engine/render/PointerInput.h"

#include <algorithm>

#include <SDL2/SDL.h>

#include "engine/ads/MobileAds.h"
#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

// Room for the fingers of two hands before the list grows.
constexpr std::size_t FINGERS = 10;

// The middle of the pixel under a mouse position, whose y runs down from the top.
Vector2 MousePoint(int x, int y, Vector2 points, Vector2 pixels) {
    // For a window of 800x600 points with a drawable of 1600x1200 pixels the scale is 2, and the
    // mouse at (0, 0) becomes (1, 1199).
    const Vector2 scale = pixels / points;
    return {(static_cast<float>(x) + 0.5f) * scale.x, pixels.y - (static_cast<float>(y) + 0.5f) * scale.y};
}

// Touches come as fractions of the window, from its top-left corner.
Vector2 TouchPoint(float x, float y, Vector2 pixels) { return {x * pixels.x, (1.0f - y) * pixels.y}; }

}  // namespace

PointerInput::PointerInput() { _fingers.reserve(FINGERS); }

void PointerInput::Handle(const SDL_Event& event, Vector2 points, Vector2 pixels) {
    // A window without a size would make MousePoint divide by zero.
    if (!Engine::HasCurrent() || points.x <= 0.0f || points.y <= 0.0f) return;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: HandleMouse(event, points, pixels); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: HandleFinger(event, pixels); break;
        default: break;
    }
}

void PointerInput::HandleMouse(const SDL_Event& event, Vector2 points, Vector2 pixels) {
    // A touch screen's own mouse events repeat its fingers' events.
    const Uint32 which = event.type == SDL_MOUSEMOTION ? event.motion.which : event.button.which;
    if (which == SDL_TOUCH_MOUSEID) return;
    EventSystem& events = EventSystem::Current();
    if (event.type == SDL_MOUSEMOTION) {
        // Moves count only while the button is held, so hovering sends nothing.
        if (!_mouseDown) return;
        const Vector2 at = MousePoint(event.motion.x, event.motion.y, points, pixels);
        if (TakenByAds(false, at)) return;
        _mousePosition = at;
        events.PointerMove(_mousePosition, MOUSE_POINTER);
        return;
    }
    if (event.button.button != SDL_BUTTON_LEFT) return;
    const Vector2 at = MousePoint(event.button.x, event.button.y, points, pixels);
    const bool press = event.type == SDL_MOUSEBUTTONDOWN;
    // A release whose press never reached the game is dropped, as after a banner took the press or
    // ReleaseAll already ended it.
    if ((!press && !_mouseDown) || TakenByAds(press, at)) return;
    _mouseDown = press;
    _mousePosition = at;
    if (press)
        events.PointerDown(_mousePosition, MOUSE_POINTER);
    else
        events.PointerUp(_mousePosition, MOUSE_POINTER);
}

void PointerInput::HandleFinger(const SDL_Event& event, Vector2 pixels) {
    // A mouse's own touch events repeat its button's.
    if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
    EventSystem& events = EventSystem::Current();
    const Vector2 at = TouchPoint(event.tfinger.x, event.tfinger.y, pixels);
    // Asked before Find, because a shown ad empties _fingers through ReleaseAll and would leave a
    // pointer into the list dangling.
    if (TakenByAds(event.type == SDL_FINGERDOWN, at)) return;
    Finger* finger = Find(event.tfinger.fingerId);
    if (event.type == SDL_FINGERDOWN) {
        // A repeated touch of a finger still on record keeps its pointer number and only updates
        // its position.
        if (finger) {
            finger->Position = at;
        } else {
            _fingers.push_back({event.tfinger.fingerId, FreePointer(), at});
            finger = &_fingers.back();
        }
        events.PointerDown(at, finger->Pointer);
        return;
    }
    if (!finger) return;
    finger->Position = at;
    // Copied because the erase below invalidates `finger`. The finger leaves the list before
    // PointerUp is sent, so its number is already free by then.
    const int pointer = finger->Pointer;
    if (event.type == SDL_FINGERMOTION) {
        events.PointerMove(at, pointer);
        return;
    }
    _fingers.erase(_fingers.begin() + (finger - _fingers.data()));
    events.PointerUp(at, pointer);
}

// With no ad shown, only presses are offered to the ads, and moves and releases go on to the game.
// With one shown, the game's pointers are released first and the event counts as taken whatever
// Press answers.
bool PointerInput::TakenByAds(bool press, Vector2 at) {
    MobileAds& ads = MobileAds::Current();
    if (!ads.ShownAd()) return press && ads.Press(at);
    ReleaseAll();
    if (press) ads.Press(at);
    return true;
}

void PointerInput::ReleaseAll() {
    if (!Engine::HasCurrent()) return;
    EventSystem& events = EventSystem::Current();
    if (_mouseDown) events.PointerUp(_mousePosition, MOUSE_POINTER);
    _mouseDown = false;
    while (!_fingers.empty()) {
        // Copied and removed before its release is sent, so a nested call would not release the
        // same finger twice.
        const Finger finger = _fingers.back();
        _fingers.pop_back();
        events.PointerUp(finger.Position, finger.Pointer);
    }
}

// The result points into _fingers and holds only until a finger is added or removed.
PointerInput::Finger* PointerInput::Find(std::int64_t id) {
    const auto at = std::find_if(_fingers.begin(), _fingers.end(), [&](const Finger& f) { return f.Id == id; });
    return at == _fingers.end() ? nullptr : &*at;
}

// With fingers on pointers 0 and 2 this gives 1. The loop ends because n fingers can block at most
// n numbers.
int PointerInput::FreePointer() const {
    for (int pointer = 0;; ++pointer)
        if (std::none_of(_fingers.begin(), _fingers.end(), [&](const Finger& f) { return f.Pointer == pointer; }))
            return pointer;
}

}  // namespace engine
