#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

union SDL_Event;

namespace engine {

// Turns the window's mouse and touch events into the UI event system's pointer presses, moves
// and releases, at screen points in pixels from the bottom-left corner, so that every input
// reaches the game through its own UI elements. The mouse's left button is pointer -1; each
// finger is the lowest pointer from 0 up that no other finger holds, from its touch to its
// release, so an element pressed by one finger follows that finger alone. The ad service's
// views lie over the game, as a phone's do: a banner takes the presses on it, and a shown
// full-screen ad takes every pointer, the game letting go of those it held.
class PointerInput {
public:
    static constexpr int MOUSE_POINTER = -1;

    PointerInput();

    // Hands the event on when it is a press, move or release of the left button or of a finger.
    // `points` is the window's size in the mouse's coordinates, `pixels` its drawable's.
    void Handle(const SDL_Event& event, Vector2 points, Vector2 pixels);
    // Releases every pointer still down where it was last, as when the window loses them.
    void ReleaseAll();

private:
    struct Finger {
        std::int64_t Id = 0;
        int Pointer = 0;
        Vector2 Position{0.0f};
    };

    void HandleMouse(const SDL_Event& event, Vector2 points, Vector2 pixels);
    void HandleFinger(const SDL_Event& event, Vector2 pixels);
    // Whether an ad takes the pointer's press, move or release at that point.
    bool TakenByAds(bool press, Vector2 at);
    Finger* Find(std::int64_t id);
    int FreePointer() const;

    bool _mouseDown = false;
    Vector2 _mousePosition{0.0f};
    std::vector<Finger> _fingers;
};

}  // namespace engine
