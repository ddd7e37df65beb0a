/*
 * Draws by erasing a random entry from a list and refills the list as soon as the last one is
 * taken, so between draws it is empty only when the count is zero or less.
 */
#include "scenes/GrabBag.h"

#include "engine/core/Random.h"

GrabBag::GrabBag(int count) : memberCount(count) { Refill(); }

void GrabBag::Refill() {
  members.clear();
  for (int i = 0; i < memberCount; ++i) members.push_back(i);
}

int GrabBag::Grab() {
  if (members.empty()) return -1;
  int index = engine::Random::Range(0, static_cast<int>(members.size()));
  int member = members[static_cast<size_t>(index)];
  members.erase(members.begin() + index);
  if (members.empty()) Refill();
  return member;
}
