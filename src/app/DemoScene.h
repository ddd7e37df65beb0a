#pragma once

namespace engine {
class Scene;
}

// A small scene showing what the engine draws: a camera, sprites (one built from parts), a mesh,
// a line, text and particles. The first scene until the game's own scenes exist.
constexpr const char* DEMO_SCENE = "Demo";
void BuildDemoScene(engine::Scene& scene);
