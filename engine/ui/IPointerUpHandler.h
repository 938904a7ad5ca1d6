#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// The release of a pointer that pressed on the element, wherever it is released.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

}  // namespace engine
