#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/TypeName.h"
#include "engine/resources/AssetReader.h"
#include "engine/resources/Resources.h"

namespace engine {

class SceneAssembler;

// The editor data of one component: its values, assets and references to other objects.
// References name an object by its path from the tree's root ("." is the object itself,
// "A/B" a descendant); they are wired once the whole tree is built.
class ComponentReader {
public:
    ComponentReader(const AssetReader& fields, SceneAssembler& assembler, GameObject& object)
        : _fields(fields), _assembler(assembler), _object(object) {}

    const AssetReader& Fields() const { return _fields; }
    // A reader of a nested object of these fields, for the same component.
    ComponentReader Nested(const AssetReader& fields) const { return ComponentReader{fields, _assembler, _object}; }
    GameObject& Object() const { return _object; }

    template <typename T>
    void Value(const std::string& key, T& target) const {
        _fields.Read(key, target);
    }
    // The same for a number that must lie within `range`.
    template <typename T>
    void Value(const std::string& key, T& target, const ValueRange<T>& range) const {
        _fields.Read(key, target, range);
    }

    // Runs `check` once the references are wired, for what can be judged only with them.
    void Check(std::function<void()> check) const;

    // An asset by resource path; required unless `optional`.
    template <typename T>
    void Asset(const std::string& key, T*& target, bool optional = false) const {
        if (!_fields.Has(key)) {
            if (!optional) _fields.Fail(key, "is missing");
            return;
        }
        const auto path = _fields.Required<std::string>(key);
        {
            // Loaded assets are kept for the whole run.
            const ArenaScope shared{nullptr};
            target = Resources::Load<T>(path);
        }
        if (!target) _fields.Fail(key, "names no " + std::string{T::ASSET_TYPE} + " asset at '" + path + "'");
    }

    // A component of type T on the object at the path.
    template <typename T>
    void Link(const std::string& key, T*& target, bool optional = false) const;

    // The object at the path.
    void LinkObject(const std::string& path, GameObject*& target, const std::string& key) const;

    // Components of type T on the objects of an array of paths.
    template <typename T>
    void LinkArray(const std::string& key, std::vector<T*>& targets) const;

private:
    const AssetReader& _fields;
    SceneAssembler& _assembler;
    GameObject& _object;
};

// Builds object trees from their JSON description: names, layers, active flags, placement,
// components with their editor data, children. Component types are registered by name.
class SceneAssembler {
public:
    using Factory = std::function<void(const ComponentReader&)>;

    template <typename T>
    static void RegisterComponent(const std::string& typeName) {
        Factories()[typeName] = [](const ComponentReader& reader) {
            T& component = reader.Object().AddComponent<T>();
            if constexpr (requires { component.ReadEditorData(reader); }) component.ReadEditorData(reader);
        };
    }

    // Assembles a scene file: its objects at the root, in the file's order. Nothing runs yet.
    // A failure removes what was built, so that no half-built object is left to run.
    static void AssembleScene(Scene& scene, const std::string& file);
    static void AssembleScene(Scene& scene, const Json& json, const std::string& file);

    // Registers every template file of a folder under the "name" of its root object, and
    // returns them in the order registered.
    static std::vector<const Template*> RegisterTemplates(const std::string& folder);

    // Builds one tree under `parent` and wires its references inside the tree. A failure
    // removes the tree.
    static GameObject& BuildTree(Scene& scene, const Json& json, const std::string& file, Transform* parent);

private:
    friend class ComponentReader;
    using Wire = std::function<void()>;

    SceneAssembler(Scene& scene, std::string file) : _scene(scene), _file(std::move(file)), _arena(Arena::Current()) {}
    static std::unordered_map<std::string, Factory>& Factories();

    GameObject& Build(const AssetReader& reader, Transform* parent);
    void Fill(const AssetReader& reader, GameObject& object);
    void AddComponents(const AssetReader& reader, GameObject& object);
    GameObject& Resolve(const AssetReader& fields, const std::string& key, const std::string& path, GameObject& from);
    void Finish();
    void Discard();

    Scene& _scene;
    std::string _file;
    // The arena of the instance being built, if any: what is built goes there, while the
    // temporaries of reading stay on the heap and leave no holes between the instance's parts.
    Arena* _arena;
    std::vector<GameObject*> _roots;
    std::vector<Wire> _wires;
    bool _isTree = false;
};

template <typename T>
void ComponentReader::Link(const std::string& key, T*& target, bool optional) const {
    if (!_fields.Has(key)) {
        if (!optional) _fields.Fail(key, "is missing");
        return;
    }
    const ArenaScope reading{nullptr};
    const auto path = _fields.Required<std::string>(key);
    const AssetReader fields = _fields;
    GameObject* from = &_object;
    SceneAssembler* assembler = &_assembler;
    _assembler._wires.push_back([=, &target] {
        GameObject& object = assembler->Resolve(fields, key, path, *from);
        target = object.GetComponent<T>();
        if (!target) fields.Fail(key, "object '" + path + "' has no " + SimpleTypeName<T>() + " component");
    });
}

template <typename T>
void ComponentReader::LinkArray(const std::string& key, std::vector<T*>& targets) const {
    const ArenaScope reading{nullptr};
    const auto paths = _fields.Required<Json>(key);
    if (!paths.is_array()) _fields.Fail(key, "must be an array of object paths");
    const AssetReader fields = _fields;
    GameObject* from = &_object;
    SceneAssembler* assembler = &_assembler;
    _assembler._wires.push_back([=, &targets] {
        targets.clear();
        for (const auto& item : paths) {
            if (!item.is_string()) fields.Fail(key, "must be an array of object paths");
            GameObject& object = assembler->Resolve(fields, key, item.get<std::string>(), *from);
            T* component = object.GetComponent<T>();
            if (!component)
                fields.Fail(key,
                            "object '" + item.get<std::string>() + "' has no " + SimpleTypeName<T>() + " component");
            targets.push_back(component);
        }
    });
}

}  // namespace engine
