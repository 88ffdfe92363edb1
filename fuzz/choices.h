// Where the event generator takes its decisions from: the bytes of a fuzz input, or a seeded
// pseudo-random generator for the soak. Both give the same kind of answers, so one generator
// serves both.
#pragma once
#include <cstddef>
#include <cstdint>
#include <random>

namespace daypick::fuzz {

class Choices {
  public:
    virtual ~Choices() = default;
    // A number in 0..n-1 (0 when n is 0 or 1).
    virtual unsigned below(unsigned n) = 0;
    // False once the decisions have run out (bytes used up); a generator never runs out.
    virtual bool more() const = 0;
};

// Decisions read from a byte string: one byte for fewer than 257 choices, two for more.
// Past the end every answer is 0 and more() is false.
class ByteChoices : public Choices {
  public:
    ByteChoices(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    unsigned below(unsigned n) override {
        if (n <= 1) return 0;
        unsigned v = next();
        if (n > 256) v = v << 8 | next();
        return v % n;
    }
    bool more() const override { return pos_ < size_; }

  private:
    unsigned next() { return pos_ < size_ ? data_[pos_++] : 0; }
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Decisions from std::mt19937_64: the same seed gives the same run on every machine.
class RandomChoices : public Choices {
  public:
    explicit RandomChoices(std::uint64_t seed) : rng_(seed) {}
    unsigned below(unsigned n) override { return n <= 1 ? 0 : static_cast<unsigned>(rng_() % n); }
    bool more() const override { return true; }

  private:
    std::mt19937_64 rng_;
};

}  // namespace daypick::fuzz
