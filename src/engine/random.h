#pragma once

#include <cstdint>

namespace engine {

/// The program's one source of randomness. Every draw of the game goes through here, so a run
/// repeats exactly from its seed on every platform and standard library. The static functions
/// use one shared generator and belong to the main thread; code that wants a stream of its own
/// keeps a Random::Generator.
class Random {
 public:
  /// PCG32 (XSH RR, 64-bit state): a small, fast generator with a published reference output.
  /// Value type: copying a generator copies its position in the stream.
  class Generator {
   public:
    /// The seed of a generator nobody seeded (the command line's default too).
    static constexpr std::uint64_t kDefaultSeed = 1;
    /// Stream selector; it makes the increment PCG's customary 0xda3e39cb94b95bdb.
    static constexpr std::uint64_t kDefaultStream = 0x6d1f1ce5ca5cadedULL;

    /// Seeded with kDefaultSeed on the default stream.
    Generator() { Seed(kDefaultSeed); }
    /// `stream` picks one of 2^63 independent sequences for the same seed.
    explicit Generator(std::uint64_t seed, std::uint64_t stream = kDefaultStream) { Seed(seed, stream); }

    /// Restarts the sequence; the same seed and stream always give the same draws.
    void Seed(std::uint64_t seed, std::uint64_t stream = kDefaultStream);
    /// The next raw 32 bits.
    std::uint32_t NextU32();
    /// Uniform in [0, 1], both ends included (24-bit resolution).
    float Value();
    /// Uniform between min and max, both included; min > max draws between them as well.
    /// A non-finite bound is logged as an error and answers 0.
    float Range(float min, float max);
    /// Uniform integer in [min, maxExclusive), without bias; answers min when maxExclusive <= min.
    int Range(int min, int maxExclusive);
    /// -1 or +1 with equal chance.
    int Sign();
    /// Normal distribution (Marsaglia's polar method, exact to the bit on every platform);
    /// stddev 0 answers mean. A non-finite argument is logged as an error and answers 0.
    float Gaussian(float mean, float stddev);

    /// Equal generators give equal draws from here on.
    bool operator==(const Generator&) const = default;

   private:
    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 1;
  };

  /// The shared generator behind the static functions (main thread only).
  static Generator& Shared();

  /// Restarts the shared generator on the default stream.
  static void Seed(std::uint64_t seed) { Shared().Seed(seed); }
  /// The next raw 32 bits.
  static std::uint32_t NextU32() { return Shared().NextU32(); }
  /// Uniform in [0, 1], both ends included.
  static float Value() { return Shared().Value(); }
  /// Uniform between min and max, both included.
  static float Range(float min, float max) { return Shared().Range(min, max); }
  /// Uniform integer in [min, maxExclusive); answers min when maxExclusive <= min.
  static int Range(int min, int maxExclusive) { return Shared().Range(min, maxExclusive); }
  /// -1 or +1 with equal chance.
  static int Sign() { return Shared().Sign(); }
  /// Normal distribution with the given mean and standard deviation.
  static float Gaussian(float mean, float stddev) { return Shared().Gaussian(mean, stddev); }
};

}  // namespace engine
