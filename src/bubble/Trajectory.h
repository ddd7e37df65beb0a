#pragma once
#include <vector>

#include "bubble/BallisticPath.h"
#include "bubble/PredictedShotInfo.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class GameObject;
class LineRenderer;
}  // namespace engine
class RegisterTrajectory;

// The aim preview: the exact parabola the bubble will fly, cut where the bubble would first touch a
// surface or where the allowed length ends. Decides whether the aim is legal, shows a ghost bubble
// where it would land, tells registering surfaces that the path touches them, and on a launch locks
// the parabola so the flight can be held on it.
class Trajectory : public engine::Behaviour {
 public:
  static inline bool DEBUG = false;
  static inline Trajectory* instance = nullptr;
  static inline engine::Event<float> OnSetPrecision;

  static constexpr float DEFAULT_WATER_MAX_LENGTH = 3;
  static constexpr float DEFAULT_MINIMUM_SHOT = 0.1f;
  static constexpr float DEFAULT_SHOW_TRAJECTORY_COOLDOWN = 0.35f;
  static constexpr int SORTING_ORDER = 10;
  // Paths longer than this count as dangerous.
  static constexpr float DANGEROUS_LENGTH = 20;
  // An illegal line pokes this far past the surface it hits.
  static constexpr float ILLEGAL_POKE = 3;
  // The line starts this far from the bubble's centre.
  static constexpr float LINE_START_OFFSET = 1;
  // Far out of view.
  static constexpr engine::Vector3 HIDDEN_SHADOW_POSITION{100, 100, 0};
  static constexpr engine::Vector3 ILLEGAL_SHADOW_POSITION{100, 100, 100};
  static constexpr float SHADOW_SHRINK_TIME = 0.5f;

  // Tuning (set by the template; these are the construction defaults).
  int vertexCount = 2;  // at least 2
  float timeScale = 0;  // flight seconds between two points
  float maxLength = 0;
  float waterMaxLength = DEFAULT_WATER_MAX_LENGTH;
  int groundLayerUp = 0;    // stops the path on rising stretches
  int groundLayerDown = 0;  // stops it on level and falling ones
  int registerOnlyLayer = 0;  // probed only for registering surfaces
  float minimumLegalLengthWhileAttached = 0;
  float minimumEndWidth = 0;
  float minimumShot = DEFAULT_MINIMUM_SHOT;
  float showTrajectoryCooldown = DEFAULT_SHOW_TRAJECTORY_COOLDOWN;
  engine::Color activeColor = engine::Color::white();
  engine::Color inactiveColor = engine::Color::white();
  // A legal but dangerous path (very long, or ending on something deadly) fades into this colour
  // towards its end, when markDanger is set.
  bool markDanger = false;
  engine::Color dangerColor = engine::Color::white();
  engine::Ref<engine::GameObject> shadowBirdie;

  void SetPrecision(float precision);
  PredictedShotInfo Render(engine::Vector2 startPosition, engine::Vector2 impulse);
  void StopRender(bool lockParameters);
  // The locked parabola's y at x; not finite for a vertical launch.
  float GetExpectedYPosition(float x) const { return _locked.ExpectedY(x); }
  void AddRegisterTrajectory(RegisterTrajectory* rt);

  const BallisticPath& path() const { return _path; }
  const BallisticPath& lockedPath() const { return _locked; }
  float actualMaxLength() const { return _actualMaxLength; }
  float currentPrecision() const { return _currentPrecision; }
  float gravity() const { return _gravity; }
  // The points computed by the latest preview (all vertexCount of them; the line shows the first
  // pointCount()).
  const std::vector<engine::Vector3>& positions() const { return _positions; }
  int pointCount() const;
  engine::LineRenderer* line() const { return _line; }
  // Surfaces the shown path touches.
  std::vector<RegisterTrajectory*> currentRegisterTrajectories() const;
  bool isShadowShrinking() const { return _shrink.IsRunning(); }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void UpdateRegisterTrajectory();
  void MoveShadow(engine::Vector3 position);
  void SetShadowScale(float scale);
  bool CooldownActive() const;
  int JumpsLeft() const;
  engine::Sequence ShrinkShadowCr();
  static bool Contains(const std::vector<engine::Ref<RegisterTrajectory>>& list, const RegisterTrajectory* rt);

  std::vector<engine::Vector3> _positions;
  engine::LineRenderer* _line = nullptr;
  float _gravity = 0;
  float _actualMaxLength = 0;
  float _currentPrecision = 0;
  bool _holdBack = false;  // the cooldown after a release, or no bubble to be seen yet
  std::vector<engine::Ref<RegisterTrajectory>> _currentRegisterTrajectories;
  std::vector<engine::Ref<RegisterTrajectory>> _renderRegisterTrajectories;
  BallisticPath _path;    // the latest preview
  BallisticPath _locked;  // the parabola of the last launch
  engine::SequenceHandle _shrink;
};
