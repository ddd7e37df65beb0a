/*
 * Looks up the effect's LineRenderer on waking, so the line must already be on the object.
 */
#include "effects/JuiceLine.h"

#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"

void JuiceLine::Awake() { _lineRenderer = GetComponent<engine::LineRenderer>(); }
