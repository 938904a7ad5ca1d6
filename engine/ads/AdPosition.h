#pragma once

namespace engine {

// Where a banner view sits on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

}  // namespace engine
