#pragma once
// The tests' random generator: the reals it is given, in order.
#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

#include "core/random.h"

namespace cardvale {

// A fixed sequence of reals, repeated from its start when it runs out.
class SequenceRandom : public Random {
 public:
  // The sequence must hold at least one real.
  explicit SequenceRandom(std::vector<float> values) : values_(std::move(values)) {
    assert(!values_.empty());
  }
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
