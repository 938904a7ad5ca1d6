#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// Each move of a pointer that pressed on the element, until its release.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

}  // namespace engine
