#pragma once
#include <vector>

// A bag of the numbers 0 .. count-1 drawn at random without putting back; refilled when empty, so
// every run of count grabs gives each number once.
struct GrabBag {
  int memberCount = 0;
  std::vector<int> members;

  explicit GrabBag(int count);
  // -1 for an empty bag (count 0 or less).
  int Grab();

 private:
  void Refill();
};
