#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "scenes/InScene.h"

namespace engine {
class GameObject;
class Scene;
class Transform;
namespace ui {
class Button;
class Canvas;
}
}  // namespace engine
class ArmTarget;
class Book;
class ComicCam;
class Prefab;

// The comic scene's controller: shows the book through the comic camera (the level's camera is
// off meanwhile) and, when the closing page is reached, dives into its picture and backs out to
// the level. The skip button (also escape and the pad's B) leaves at once.
class InSceneComic : public InScene {
 public:
  static constexpr int CANVAS_SORTING_ORDER = 20;
  static constexpr float CAMERA_DEPTH = 5;

  static inline engine::Event<InSceneComic*> OnSetVisible;
  static inline engine::Event<> OnSetInvisible;
  static inline InSceneComic* instance = nullptr;

  engine::Ref<ComicCam> comicCam;
  engine::Ref<ArmTarget> robotArmTarget;  // the arm that brings the magnifier in before the dive
  engine::Ref<engine::GameObject> cutsceneStuff;
  engine::Ref<engine::GameObject> zoomInTransform;  // where the camera dives in
  engine::Ref<Book> book;
  engine::Ref<engine::ui::Canvas> backButtonCanvas;
  engine::Ref<engine::ui::Button> skipButton;
  float timeToLoadGame = 1.4f;  // unscaled seconds of the dive before the cover

  engine::SequenceHandle SetVisibility(bool setVisible) override;
  void ExitComic();
  // Leaves without the dive.
  void SkipComic();
  bool isExiting() const { return _isExiting; }

  static const Prefab& PagePrefab();
  static const Prefab& PageToNextPrefab();
  static void Build(engine::Scene& scene);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Sequence ExitComicCr(bool dive);
  engine::Sequence OpenCr();
  bool IsOnTop() const;

  bool _isExiting = false;
  bool _mainCameraWasOn = false;
};
