#include "engine/presentation/ShapeRenderer.h"

#include "engine/core/SceneAssembler.h"
#include "engine/presentation/ColorField.h"
#include "engine/resources/VectorField.h"

namespace engine {
namespace {

ShapeRenderer::Shape ReadShape(const AssetReader& fields) {
    const auto name = fields.Required<std::string>("shape");
    if (name == "Box") return ShapeRenderer::Shape::Box;
    if (name == "Capsule") return ShapeRenderer::Shape::Capsule;
    if (name == "Sphere") return ShapeRenderer::Shape::Sphere;
    if (name == "Plane") return ShapeRenderer::Shape::Plane;
    fields.Fail("shape", "must be Box, Capsule, Sphere or Plane, not '" + name + "'");
}

}  // namespace

void ShapeRenderer::ReadEditorData(const ComponentReader& reader) {
    const AssetReader& fields = reader.Fields();
    _shape = ReadShape(fields);
    _size = ReadVector3(fields, "size", _size);
    if (_size.x < 0.0f || _size.y < 0.0f || _size.z < 0.0f) fields.Fail("size", "must not be negative");
    _center = ReadVector3(fields, "center", _center);
    _color = ReadColor(fields, "color", _color);
    reader.Value("tile", _tile);
    if (_tile < 0.0f) fields.Fail("tile", "must not be negative");
}

}  // namespace engine
