#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

// A named recipe that builds an object tree (a prefab).
struct Template {
    std::string Name;
    std::function<GameObject&(Scene& scene, Transform* parent)> Build;
};

// The templates by name, as the scene's assembly made them; they live for the whole run.
class TemplateLibrary {
public:
    static const Template& Add(Template recipe);
    static const Template* Find(const std::string& name);
    static void Clear();
};

// Builds a new tree under `parent` (at the root when none) and creates and enables its
// active components at once.
GameObject& Instantiate(const Template& recipe, Transform* parent = nullptr);

// The component of type T on a new instance's root object.
template <typename T>
T& Instantiate(const Template& recipe, Transform* parent) {
    GameObject& root = Instantiate(recipe, parent);
    T* component = root.GetComponent<T>();
    if (!component) throw std::logic_error("Template " + recipe.Name + " has no component of the requested type.");
    return *component;
}

}  // namespace engine
