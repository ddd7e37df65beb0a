#pragma once
#include <cstddef>
#include <vector>

namespace engine {

// A small room (four damped combs into two all-passes) that gives chimes and tunes some air.
class Reverb {
 public:
  Reverb(float sampleRate, float size, float damping);
  // Returns the wet signal for one input sample.
  float Process(float in);

 private:
  struct Comb {
    std::vector<float> line;
    size_t pos = 0;
    float store = 0;
  };
  struct AllPass {
    std::vector<float> line;
    size_t pos = 0;
  };
  Comb _combs[4];
  AllPass _allPasses[2];
  float _feedback;
  float _damping;
};

}  // namespace engine
