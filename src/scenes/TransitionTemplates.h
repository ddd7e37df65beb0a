#pragma once

namespace engine {
class Transform;
}
class Hole;
class LoadingEmojisController;
class Prefab;
class TransitionCanvas;

// The overlays of the game with their tuning values: the transition canvas of the root scene (with
// its zoom effect and loading ring), the level scene's iris and its loading emojis.
class TransitionTemplates {
 public:
  // Canvas sorting orders: the overlay over every screen, the emojis over the iris.
  static constexpr int TRANSITION_SORTING_ORDER = 1000;
  static constexpr int LOADING_EMOJIS_SORTING_ORDER = 900;

  static constexpr float TRANSITION_IN_TIME = 0.3f;
  static constexpr float TRANSITION_OUT_TIME = 0.35f;
  static constexpr const char* OUTSIDE_COLOR_KEY = "transitionOutside";
  static constexpr const char* BLOB_COLOR_1_KEY = "transitionBlob1";
  static constexpr const char* BLOB_COLOR_2_KEY = "transitionBlob2";

  static constexpr float BLOB_SIZE = 200;  // canvas units across at scale 1
  static constexpr float BLOB_END_SCALE = 24;
  static constexpr float ZOOM_FULL_TIME = 0.55f;
  static constexpr float WAIT_AFTER_LAST_BLOB = 0.08f;

  static constexpr float HOLE_OPEN_SCALE = 56;  // world units across: past the corners of the view
  static constexpr float HOLE_CLOSED_SCALE = 0;
  static constexpr float HOLE_TIME = 0.9f;

  // Built inactive and then woken, so the canvas starts hidden.
  static TransitionCanvas* BuildTransitionCanvas(engine::Transform* parent = nullptr);
  static const Prefab& ZoomBlobPrefab();
  static const Prefab& ZoomLinePrefab();
  static Hole* BuildHole(engine::Transform* parent = nullptr);
  static LoadingEmojisController* BuildLoadingEmojis(engine::Transform* parent = nullptr);
};
