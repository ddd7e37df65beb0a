/*
 * Builds the small scenes used by the physics tests and records what their objects hear. Blocks
 * have a collider and no body, so they stay put, while balls have a body and fall. A recorder
 * attached to either turns each callback into a plain record, in order of arrival, which a test
 * reads after running frames.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/EngineTest.h"

// Scene helpers for the physics tests: blocks, balls and a behaviour that writes down the
// contact callbacks it receives.
namespace physics_test {

struct ContactCall {
  std::string kind;   // "enter", "exit", "triggerEnter", "triggerExit"
  std::string other;  // name of the other collider's object
  std::string own;    // name of the receiver's own collider's object ("" for triggers)
  // Normal and point keep their default values when contactCount is 0, as for exits and triggers,
  // so check the count before reading them.
  engine::Vector2 normal;
  engine::Vector2 point;
  int contactCount = 0;
  engine::Vector2 relativeVelocity;
};

class ContactRecorder : public engine::Behaviour {
 public:
  std::vector<ContactCall> calls;
  // Returns copies in order of arrival, so the result does not follow later calls.
  std::vector<ContactCall> Of(const std::string& kind) const {
    std::vector<ContactCall> out;
    for (auto& c : calls)
      if (c.kind == kind) out.push_back(c);
    return out;
  }
  void OnCollisionEnter2D(const engine::Collision2D& c) override { Record("enter", c); }
  void OnCollisionExit2D(const engine::Collision2D& c) override { Record("exit", c); }
  void OnTriggerEnter2D(engine::Collider2D& other) override {
    calls.push_back({"triggerEnter", other.gameObject().name(), "", {}, {}, 0, {}});
  }
  void OnTriggerExit2D(engine::Collider2D& other) override {
    calls.push_back({"triggerExit", other.gameObject().name(), "", {}, {}, 0, {}});
  }

 private:
  void Record(const char* kind, const engine::Collision2D& c) {
    // From the receiver's view, collider is the other side and otherCollider its own. Names are
    // copied as strings, so a record stays readable after the objects are destroyed.
    ContactCall call{kind, c.collider->gameObject().name(), c.otherCollider->gameObject().name(), {}, {},
                     c.contactCount, c.relativeVelocity};
    // An exit can come without contact points, and then there is no contact 0 to ask for.
    if (c.contactCount > 0) {
      call.normal = c.GetContact(0).normal;
      call.point = c.GetContact(0).point;
    }
    calls.push_back(call);
  }
};

// The size is the full extent: {4, 1} at the origin spans x from -2 to 2 and has its top at 0.5.
inline engine::GameObject* Block(const std::string& name, engine::Vector2 position, engine::Vector2 size = {1, 1},
                                 const char* layer = "Ground") {
  auto* go = engine::GameObject::Create(name);
  go->SetLayer(engine::LayerMask::NameToLayer(layer));
  go->transform().SetPosition(position);
  go->AddComponent<engine::BoxCollider2D>(size);
  return go;
}

// Comes to rest with its centre one radius above a surface, so at y = 1.0 with the default radius
// on a top at 0.5.
inline engine::GameObject* Ball(const std::string& name, engine::Vector2 position, float radius = 0.5f,
                                const char* layer = "Bubble") {
  auto* go = engine::GameObject::Create(name);
  go->SetLayer(engine::LayerMask::NameToLayer(layer));
  go->transform().SetPosition(position);
  go->AddComponent<engine::Rigidbody2D>();
  go->AddComponent<engine::CircleCollider2D>(radius);
  return go;
}

inline constexpr float STEP = 0.02f;

}  // namespace physics_test
