#pragma once
// The game's source of random numbers, injected so that tests can fix it.
#include <cstddef>
#include <cstdint>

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
// xoshiro256**, its four words filled from the 64-bit seed by splitmix64: a handful of
// instructions a draw, and the shuffle's 20,000 reals take 10,000 draws.
class SeededRandom : public Random {
 public:
  explicit SeededRandom(std::uint64_t seed) {
    for (std::uint64_t& word : state_) word = splitMix(seed);
  }
  // 24 random bits scaled by 2^-24 lie in [0, 1) exactly, unlike some float distributions.
  // Each 64-bit draw gives two reals, its top 24 bits first and the 24 below them next.
  float nextReal() override {
    if (spareHeld_) {
      spareHeld_ = false;
      return spare_;
    }
    const std::uint64_t bits = next();
    spare_ = lowReal(bits);
    spareHeld_ = true;
    return highReal(bits);
  }
  void nextReals(float* reals, std::size_t n) override {
    std::size_t i = 0;
    if (n > 0 && spareHeld_) reals[i++] = nextReal();
    for (; i + 1 < n; i += 2) {
      const std::uint64_t bits = next();
      reals[i] = highReal(bits);
      reals[i + 1] = lowReal(bits);
    }
    if (i < n) reals[i] = nextReal();
  }

 private:
  static std::uint64_t rotate(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  static std::uint64_t splitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  std::uint64_t next() {
    const std::uint64_t result = rotate(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotate(state_[3], 45);
    return result;
  }
  static float highReal(std::uint64_t bits) { return static_cast<float>(bits >> 40) * 0x1p-24f; }
  static float lowReal(std::uint64_t bits) {
    return static_cast<float>((bits >> 16) & 0xffffff) * 0x1p-24f;
  }

  std::uint64_t state_[4]{};
  float spare_ = 0;
  bool spareHeld_ = false;
};

}  // namespace cardvale
