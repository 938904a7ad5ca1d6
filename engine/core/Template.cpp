#include "engine/core/Template.h"

#include "engine/core/Engine.h"
#include "engine/memory/Arena.h"

#include <memory>
#include <vector>

namespace engine {
namespace {
std::vector<std::unique_ptr<Template>>& Library() {
    static std::vector<std::unique_ptr<Template>> library;
    return library;
}
}  // namespace

const Template& TemplateLibrary::Add(Template recipe) {
    for (auto& existing : Library())
        if (existing->Name == recipe.Name) {
            *existing = std::move(recipe);
            return *existing;
        }
    Library().push_back(std::make_unique<Template>(std::move(recipe)));
    return *Library().back();
}

const Template* TemplateLibrary::Find(const std::string& name) {
    for (auto& existing : Library())
        if (existing->Name == name) return existing.get();
    return nullptr;
}

void TemplateLibrary::Clear() { Library().clear(); }

GameObject& Instantiate(const Template& recipe, Transform* parent) {
    Scene& scene = parent ? parent->GetScene() : Engine::Current().GetScene();
    // The objects built hold the arena from here on; the last of them to go returns it.
    Arena* arena = Arena::Create();
    const InstanceScope creating{arena};
    scene.BeginBatch();
    GameObject* root = nullptr;
    try {
        const ArenaScope building{arena};
        root = &recipe.Build(scene, parent);
    } catch (...) {
        scene.EndBatch(nullptr);
        // The error on its way out may carry text from the arena.
        if (arena) arena->Abandon();
        throw;
    }
    scene.EndBatch(root);
    if (arena) arena->Release();
    return *root;
}

}  // namespace engine
