#pragma once
// The game's source of random numbers, injected so that tests can fix it.
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace cardvale {

class Random {
 public:
  virtual ~Random() = default;
  // A uniform real in [0, 1); never 1.
  virtual float nextReal() = 0;
  // The next n reals, as n calls of nextReal would give them.
  virtual void nextReals(float* reals, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) reals[i] = nextReal();
  }
};

// A seeded generator: the game seeds it once from the time of day, tests from a fixed number.
class SeededRandom : public Random {
 public:
  explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}
  // 24 random bits scaled by 2^-24 lie in [0, 1) exactly, unlike some float distributions.
  float nextReal() override { return real(); }
  void nextReals(float* reals, std::size_t n) override {
    for (std::size_t i = 0; i < n; ++i) reals[i] = real();
  }

 private:
  float real() { return static_cast<float>(engine_() >> 40) * 0x1p-24f; }

  std::mt19937_64 engine_;
};

// A fixed sequence of reals, repeated from its start when it runs out.
class SequenceRandom : public Random {
 public:
  explicit SequenceRandom(std::vector<float> values) : values_(std::move(values)) {}
  float nextReal() override {
    float value = values_[next_];
    next_ = (next_ + 1) % values_.size();
    return value;
  }

 private:
  std::vector<float> values_;
  std::size_t next_ = 0;
};

}  // namespace cardvale
