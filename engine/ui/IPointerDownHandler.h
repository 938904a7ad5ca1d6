#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// A press of a pointer on the element.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

}  // namespace engine
