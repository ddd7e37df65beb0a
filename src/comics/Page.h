#pragma once
#include <vector>

#include "comics/ComicStripSO.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Mesh.h"

namespace engine {
class MeshRenderer;
}
// What the book allows: no turning, turning, turning with the prompt playing.
enum class BookState { inactive = 0, flippable = 1, flipMeNow = 2 };

// One page of a comic: a front and a back mesh that bend while the book turns the page. The
// meshes are authored in the page's own plane (x and z from -5 to 5, y out of the page); Page
// rewrites their vertices every frame the page is within its update window and shows them with x
// mirrored (the spine is at x = 5, on the left of the screen) and y towards the camera.
class Page : public engine::Behaviour {
 public:
  enum class State { offView = 0, inView = 1, flippable = 2, flipMeNow = 3 };
  enum class TransitionStyle { book = 0, calendar = 1, comicStrip = 2 };

  static constexpr float PLANE_HALF = 5;  // the authored page spans -5..5 on x and z
  static constexpr int COLUMNS = 16, ROWS = 6;
  static constexpr float OUT_OF_VIEW_DELAY = 0.1f;  // unscaled seconds before a page leaves

  float transition = 0;  // book transition minus this page's index
  bool isFrontPage = false;
  BookState initialBookState{};
  float timerToFlip = 3;
  TransitionStyle transitionStyle = TransitionStyle::comicStrip;
  float updateWindowMin = -1.2f;
  float updateWindowMax = 1.2f;
  float moveToLeftAmount = 5;
  float cornerBending = 0.01f;
  float pageBending = 0.1f;
  float transitionMultiplier = 1;
  // World units per plane unit across and up the screen.
  engine::Vector2 viewScale{0.6f, 0.8f};

  engine::Ref<engine::MeshRenderer> meshFilterFront, meshFilterBack;

  void Init(const ComicFrameSO& comicFrame);
  void SetState(State s);
  void SetView(bool inView);
  void ReadyPage(bool doLoad, bool inViewAfterLoad);
  State state() const { return _state; }
  bool sidesVisible() const;
  const ComicFrameSO* frame() const { return _frame; }

  // A flat page of the given grid in the page plane, facing the camera.
  static engine::MeshPtr CreatePlane();
  // The bent position of an authored vertex at transition t; keepFront is set where the front
  // vertex keeps its own position (the book style's spine) and zeroFront where the front page
  // folds its right half away.
  static engine::Vector3 Bend(TransitionStyle style, engine::Vector3 v, float t, const Page& tuning, bool& keepFront,
                              bool& zeroFront);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnEnable() override;

 private:
  void BendPage();
  void WriteMeshes();
  void ShowSides(bool visible);
  engine::Sequence OutOfViewCr();

  State _state = State::offView;
  float _stateTime = 0;
  bool _leaving = false;
  const ComicFrameSO* _frame = nullptr;
  engine::MeshPtr _mesh, _meshBack;
  std::vector<engine::Vector3> _orgVertices, _vs, _vsB;
  std::vector<engine::Vector3> _nsB;  // normals of the back
};
