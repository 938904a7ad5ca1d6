#pragma once

#include "engine/core/Component.h"

namespace engine {

// The root of a screen of UI elements.
class Canvas final : public Component {
public:
    float ScaleFactor() const { return _scaleFactor; }
    void ReadEditorData(const class ComponentReader& reader);

private:
    float _scaleFactor = 1.0f;
};

}  // namespace engine
