/*
 * Turns JSON descriptions into game objects in two passes. The first creates objects, components
 * and children depth first, while references and checks are only queued; the second runs that
 * queue front to back, so a path may name an object described later. One assembler serves one
 * scene file or one tree, and its list of roots is where paths start. The queue holds raw pointers
 * to what was built, so it is run before the building call returns.
 */
#include "engine/core/SceneAssembler.h"

#include <algorithm>
#include <filesystem>

#include "engine/math/Math.h"
#include "engine/resources/VectorField.h"

namespace engine {

// Shares the queue with the references, so a check sees the links queued before it; those queued
// after it are not resolved yet.
void ComponentReader::Check(std::function<void()> check) const { _assembler._wires.push_back(std::move(check)); }
namespace {


Transform* Child(Transform& from, const std::string& name) {
    // Direct children only; among equal names the first in child order wins.
    for (Transform* child : from.Children())
        if (child->GetGameObject().Name() == name) return child;
    return nullptr;
}

// Empty parts are dropped: "/A//B/" gives A and B, while "" and "/" give no parts.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto slash = path.find('/', start);
        const auto end = slash == std::string::npos ? path.size() : slash;
        if (end > start) parts.push_back(path.substr(start, end - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

}  // namespace

void ComponentReader::LinkObject(const std::string& path, GameObject*& target, const std::string& key) const {
    const ArenaScope reading{nullptr};
    // Copied because the reader behind _fields is gone by the time the queue runs.
    const AssetReader fields = _fields;
    GameObject* from = &_object;
    SceneAssembler* assembler = &_assembler;
    // The target is held by reference, so it must stay at its address until the queue has run.
    _assembler._wires.push_back([=, &target] { target = &assembler->Resolve(fields, key, path, *from); });
}

std::unordered_map<std::string, SceneAssembler::Factory>& SceneAssembler::Factories() {
    static std::unordered_map<std::string, Factory> factories;
    return factories;
}

void SceneAssembler::AssembleScene(Scene& scene, const std::string& file) {
    AssembleScene(scene, ReadJsonFile(file), file);
}

void SceneAssembler::AssembleScene(Scene& scene, const Json& json, const std::string& file) {
    const AssetReader reader{json, file};
    SceneAssembler assembler{scene, file};
    try {
        // A root is listed only after its Build returned; one that fails inside Build has already
        // destroyed itself, so Discard does not meet it again.
        for (const AssetReader& object : reader.Array("objects"))
            assembler._roots.push_back(&assembler.Build(object, nullptr));
        assembler.Finish();
    } catch (...) {
        assembler.Discard();
        throw;
    }
}

std::vector<const Template*> SceneAssembler::RegisterTemplates(const std::string& folder) {
    std::vector<const Template*> registered;
    if (!std::filesystem::is_directory(folder)) return registered;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".json") files.push_back(entry.path().string());
    // Directory order is unspecified. Sorting fixes which file wins when two share a name: the
    // later one replaces the recipe, and the result then holds the same pointer twice.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        auto json = std::make_shared<const Json>(ReadJsonFile(file));
        const std::string name = AssetReader{*json, file}.Required<std::string>("name");
        // The recipe shares ownership of the parsed JSON, so instances are built from it without
        // reading the file again.
        registered.push_back(&TemplateLibrary::Add({name, [json, file](Scene& scene, Transform* parent) -> GameObject& {
                                                        return BuildTree(scene, *json, file, parent);
                                                    }}));
    }
    return registered;
}

GameObject& SceneAssembler::BuildTree(Scene& scene, const Json& json, const std::string& file, Transform* parent) {
    SceneAssembler assembler{scene, file};
    assembler._isTree = true;
    GameObject& root = assembler.Build(AssetReader{json, file}, parent);
    // Must come before Finish, since Resolve starts from the first root.
    assembler._roots.push_back(&root);
    try {
        assembler.Finish();
    } catch (...) {
        assembler.Discard();
        throw;
    }
    return root;
}

// The object is removed again when any part of it fails: its components would run half-wired.
GameObject& SceneAssembler::Build(const AssetReader& reader, Transform* parent) {
    const ArenaScope reading{nullptr};
    const auto name = reader.Required<std::string>("name");
    GameObject& object = [&]() -> GameObject& {
        // The arena is in force for the creation alone; reading goes back to the heap after it.
        const ArenaScope building{_arena};
        return _scene.CreateGameObject(name, parent);
    }();
    try {
        Fill(reader, object);
    } catch (...) {
        // A failing child destroys itself first, then the exception passes through each parent's
        // Build, which does the same. Wires already queued for them never run.
        _scene.Destroy(object);
        throw;
    }
    return object;
}

void SceneAssembler::Fill(const AssetReader& reader, GameObject& object) {
    object.SetLayer(reader.Optional<int>("layer", 0));
    Transform& transform = object.GetTransform();
    transform.SetLocalPosition(ReadVector3(reader, "position", Vectors::Zero));
    const Vector3 euler = ReadVector3(reader, "rotation", Vectors::Zero);
    transform.SetLocalRotation(Math::Euler(euler.x, euler.y, euler.z));
    transform.SetLocalScale(ReadVector3(reader, "scale", Vectors::One));
    AddComponents(reader, object);
    // Children come after the components, so a component reading its data finds none of them yet.
    for (const AssetReader& child : reader.Array("children", false)) Build(child, &transform);
    object.SetActive(reader.Optional<bool>("active", true));
}

void SceneAssembler::AddComponents(const AssetReader& reader, GameObject& object) {
    for (const AssetReader& component : reader.Array("components", false)) {
        const auto type = component.Required<std::string>("type");
        auto factory = Factories().find(type);
        if (factory == Factories().end()) component.Fail("type", "names an unknown component type '" + type + "'");
        const ComponentReader fields{component, *this, object};
        const ArenaScope building{_arena};
        factory->second(fields);
    }
}

GameObject& SceneAssembler::Resolve(const AssetReader& fields, const std::string& key, const std::string& path,
                                    GameObject& from) {
    if (path == ".") return from;
    const std::vector<std::string> parts = Split(path);
    Transform* at = nullptr;
    std::size_t first = 0;
    if (_isTree) {
        at = &_roots.front()->GetTransform();  // "/" is the tree's root, "A/B" lies below it
    } else {
        if (parts.empty()) fields.Fail(key, "has an empty object path");
        for (GameObject* root : _roots)
            if (!at && root->Name() == parts.front()) at = &root->GetTransform();
        // In a scene, "A/B" spends A on choosing the root and the walk starts at B; in a tree, A
        // is itself looked up below the root.
        first = 1;
    }
    for (std::size_t i = first; at && i < parts.size(); ++i) at = Child(*at, parts[i]);
    if (!at) fields.Fail(key, "names no object '" + path + "'");
    return at->GetGameObject();
}

void SceneAssembler::Finish() {
    // Wiring can grow a component's own list, as LinkArray does, so the arena is set again here.
    const ArenaScope building{_arena};
    for (std::size_t i = 0; i < _wires.size(); ++i) _wires[i]();
}

void SceneAssembler::Discard() {
    for (GameObject* root : _roots) _scene.Destroy(*root);
}

}  // namespace engine
