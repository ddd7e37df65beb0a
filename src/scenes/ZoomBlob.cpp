/*
 * Remembers the scale found at Awake and restores it at each enabling.
 */
#include "scenes/ZoomBlob.h"

#include "engine/core/Transform.h"

void ZoomBlob::Awake() { _orgScale = transform().localScale(); }

void ZoomBlob::OnEnable() { transform().SetLocalScale(_orgScale); }
