#pragma once
// Faceted meshes of the pickups, built once per template. Every face is flat (its own
// vertices and normal), so the facets catch the light one by one. Vertex colours tint the
// material's colour.
#include <memory>
#include <vector>

#include "engine/gfx/mesh.hpp"

namespace pickup_shapes {

// A cut gem one unit tall and one unit wide, centred on the origin: a flat table on top,
// a sloped crown down to the girdle, a pointed pavilion below. Facets alternate between
// the two colours; the table takes `facet`.
std::shared_ptr<const eng::Mesh> gem(eng::Color body, eng::Color facet);

// A square pyramid: base one unit square at y = 0, apex at (0, 1, 0).
std::shared_ptr<const eng::Mesh> pyramid();

// The convex outline (x, y) pushed `depth` along z, centred on z = 0.
std::shared_ptr<const eng::Mesh> prism(const std::vector<eng::Vec2>& outline, float depth);

}  // namespace pickup_shapes
