#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "level/LevelInfo.h"

// Where the scenes reach other parts of the game: world colours (theming), the goal and the start
// character, the emoji sequences, the background editor, the asset caches. RegisterGameScenes points
// the position and emoji hooks at WinZone, BubbleSpawnController and EmojiSequenceSetSO; tests set
// their own. Unset hooks mean: the scenes' own colours, no position, no emoji.
struct SceneHooks {
  // A colour of the current world by key; nothing when the key is unknown.
  static inline std::function<std::optional<engine::Color>(const std::string&)> currentColor;

  // Where the iris closes (the goal that was reached) and opens (the character that spits the
  // next bubble), and where the camera drifts while the bubble is dead.
  static inline std::function<std::optional<engine::Vector2>()> goalPosition;
  static inline std::function<std::optional<engine::Vector2>()> startPosition;

  // The world rectangle the current level covers (x, y its bottom-left corner); the following
  // camera keeps its view inside it. Nothing outside a level.
  static inline std::function<std::optional<engine::Rect>()> levelArea;
  // The share of the screen's height at the top that the level's controls (Back, Pause, timers)
  // take; the camera keeps the level below them. 0 outside a level.
  static inline std::function<float()> levelTopInset;

  // The emoji a level's sequence shows: before the level (the shooter's, else the receiver's) or
  // after it (the receiver's); null when there is none.
  static inline std::function<engine::SpritePtr(LevelInfo, bool isPreLevel)> emojiSprite;

  // Raised by the background when it changes (masking cameras take a new snapshot).
  static inline engine::Event<> OnBackgroundChange;

  // Releases cached assets nothing uses any more; run while a transition covers the screen.
  static inline std::function<void()> releaseUnusedAssets;
};
