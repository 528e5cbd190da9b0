#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zelvan::server::demo {

constexpr std::uint64_t Seed = 2026;

// A small pseudo-random generator (splitmix64 seeding a xoshiro256**) with its own range functions,
// so that the demo data are the same on every platform and library version; the standard
// distributions are not specified bit for bit.
class Rng {
public:
    // One independent stream per purpose and index: an item's data depend on its number only, not on
    // how many items come before it or on what the other parts of the generator draw.
    explicit Rng(std::uint64_t stream, std::uint64_t index = 0)
    {
        std::uint64_t x = Seed ^ (stream * 0x9E3779B97F4A7C15ull) ^ (index * 0xD1B54A32D192ED03ull);
        for (auto& s : state_)
            s = splitmix(x);
    }

    std::uint64_t next()
    {
        const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
        const std::uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = rotl(state_[3], 45);
        return result;
    }

    // Uniform in [low, high].
    std::int64_t between(std::int64_t low, std::int64_t high)
    {
        // The modulo bias is below 1e-12 for the ranges used here.
        const std::uint64_t span = static_cast<std::uint64_t>(high - low) + 1;
        return low + static_cast<std::int64_t>(next() % span);
    }
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(between(0, static_cast<std::int64_t>(n) - 1)); }
    // True with probability percent / 100 (percent may have decimals).
    bool chance(double percent) { return static_cast<double>(next() >> 11) * 0x1.0p-53 * 100.0 < percent; }

    template <class T>
    const T& pick(std::span<const T> items)
    {
        return items[below(items.size())];
    }
    // An index drawn by weight.
    std::size_t weighted(std::span<const int> weights)
    {
        int total = 0;
        for (int w : weights)
            total += w;
        auto r = between(0, total - 1);
        for (std::size_t i = 0; i < weights.size(); ++i) {
            if (r < weights[i])
                return i;
            r -= weights[i];
        }
        return weights.size() - 1;
    }

    // `count` random decimal digits.
    std::string digits(int count)
    {
        std::string s;
        for (int i = 0; i < count; ++i)
            s += static_cast<char>('0' + between(0, 9));
        return s;
    }

    // A code from a pattern: '#' a digit, 'A' a capital letter (without I and O, which read as digits),
    // anything else as it stands.
    std::string code(std::string_view pattern)
    {
        static constexpr std::string_view Letters = "ABCDEFGHJKLMNPRSTUVWXYZ";
        std::string s;
        for (char c : pattern) {
            if (c == '#')
                s += static_cast<char>('0' + between(0, 9));
            else if (c == 'A')
                s += Letters[below(Letters.size())];
            else
                s += c;
        }
        return s;
    }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    static std::uint64_t splitmix(std::uint64_t& x)
    {
        std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    std::uint64_t state_[4];
};

// The streams of the generator.
enum Stream : std::uint64_t {
    ItemStream = 1,
    CatalogueStream,
    AccountStream,
    UserStream,
    BasketStream,
    OrderStream,
    LedgerStream,
    ContentStream,
    RateStream,
};

} // namespace zelvan::server::demo
