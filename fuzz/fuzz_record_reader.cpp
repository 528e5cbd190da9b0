// Marshalled records and lists: the input to fromJson of every record and list class. Malformed text
// must fail with DecodeError, so text that reads must be well-formed JSON. It must also write back into
// text that reads to an equal value, so a record received can be sent on unchanged. Any other exception
// escapes and libFuzzer reports it as a crash.
#include "WellFormed.h"
#include "records/Marshal.h"
#include "records/TAcilisEkranlar.h"
#include "records/TMobilCariBilgisi.h"
#include "records/TMobilSepetler.h"
#include "records/TMobilStoklar.h"
#include "records/TSiparisDipAyrinti.h"
#include "records/TSonucBilgisi.h"
#include "records/TTusSonuclari.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

using namespace zelvan;

namespace {

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

template <class T>
bool same(const T& a, const T& b)
{
    if constexpr (RecordList<T>)
        return a.Count() == b.Count()
            && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) { return *x == *y; });
    else
        return a == b;
}

template <class T>
void roundTrip(std::string_view text)
{
    std::unique_ptr<T> first;
    try {
        first = fromJson<T>(text);
    } catch (const DecodeError&) {
        return;
    }
    check(wellFormedJson(text));
    if (!first)
        return; // the text null
    const std::string written = toJson(*first);
    const std::unique_ptr<T> second = fromJson<T>(written);
    check(second && same(*first, *second));
    check(toJson(*second) == written);
}

template <class... T>
void readAs(std::string_view text)
{
    (roundTrip<T>(text), ...);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    readAs<TSonucBilgisi, TSiparisDipAyrinti, TTusSonuclari, TMobilStok, TMobilStoklar, TMobilSepet,
           TMobilSepetler, TMobilCariBilgisi, TAcilisEkran, TAcilisEkranlar>(
        std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
