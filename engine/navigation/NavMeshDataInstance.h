#pragma once

namespace engine {

// The handle of one data object's place in the navigation world.
class NavMeshDataInstance {
public:
    NavMeshDataInstance() = default;
    explicit NavMeshDataInstance(int id) : _id(id) {}

    int Id() const { return _id; }
    bool Valid() const;
    // Takes the data out of the world; a removed instance stays invalid.
    void Remove();

private:
    int _id = 0;
};

}  // namespace engine
