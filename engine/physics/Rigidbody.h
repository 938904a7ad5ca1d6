#pragma once

#include "engine/core/Component.h"

namespace engine {

class ComponentReader;

// A body's physical settings as authored. No simulation runs: objects move by their transforms.
class Rigidbody final : public Component {
public:
    bool IsKinematic() const { return _isKinematic; }

    // "isKinematic".
    void ReadEditorData(const ComponentReader& reader);

private:
    bool _isKinematic = false;
};

}  // namespace engine
