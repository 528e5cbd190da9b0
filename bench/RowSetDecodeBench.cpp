// Reading a large RESULT payload: the stock list answer with 100,000 rows, as the server sends it.
// The decode into a LocalTable is measured against bare parses of the same bytes by simdjson,
// RapidJSON and nlohmann/json. Figures and how to run: docs/performance.md.
#include "remote/Frame.h"
#include "remote/Messages.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <simdjson.h>

#include <array>
#include <cmath>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using namespace zelvan;

// Number of rows in the generated answer; BM_DecodeAnswerIntoTable checks its decode against this
// count.
constexpr std::size_t Rows = 100'000;

// mt19937_64's output is fixed by the standard, the library's distributions are not: draws are reduced
// by hand so that every platform builds the same payload.
class Draw {
public:
    // Reduces the raw 64-bit draw by modulo; n must be nonzero.
    std::uint64_t below(std::uint64_t n) { return rng_() % n; }
    std::int64_t between(std::int64_t lo, std::int64_t hi)
    {
        // Both ends are inclusive: between(0, 5) draws below(6) and yields 0 to 5.
        return lo + static_cast<std::int64_t>(below(static_cast<std::uint64_t>(hi - lo + 1)));
    }
    // chance(85) is true for draws 0 to 84 out of 100.
    bool chance(unsigned percent) { return below(100) < percent; }

    template <class T, std::size_t N>
    T pick(const std::array<T, N>& from)
    {
        return from[below(N)];
    }

    // Part numbers: capitals and (more often) digits, now and then a dash.
    std::string code(std::size_t minLength, std::size_t maxLength)
    {
        // The string holds 21 capitals, every digit four times and one dash, so 40 of its 62
        // characters are digits.
        static constexpr std::string_view chars = "ABCDEFGHJKLMNPRSTUVYZ0123456789012345678901234567890123456789-";
        // The length is drawn inclusively, so code(6, 14) gives 6 to 14 characters.
        std::string s(static_cast<std::size_t>(between(static_cast<std::int64_t>(minLength),
                                                       static_cast<std::int64_t>(maxLength))),
                      ' ');
        for (char& c : s)
            c = chars[below(chars.size())];
        return s;
    }

    std::string digits(std::size_t n)
    {
        std::string s(n, '0');
        for (char& c : s)
            c = static_cast<char>('0' + below(10));
        return s;
    }

    // 20 to 60 bytes of words; no word is longer than 14 bytes, so the loop never stops short of 20.
    template <std::size_t N>
    std::string name(const std::array<std::string_view, N>& words)
    {
        // The target length is drawn first; words are then added until they reach it.
        const auto target = static_cast<std::size_t>(between(20, 60));
        std::string s;
        while (s.size() < target) {
            const std::string_view w = pick(words);
            // Stops before a word would push the text past 60 bytes, counting the joining space.
            if (!s.empty() && s.size() + 1 + w.size() > 60)
                break;
            if (!s.empty())
                s += ' ';
            s += w;
        }
        return s;
    }

private:
    // A fixed seed, so every run and every benchmark parses the same bytes.
    std::mt19937_64 rng_{20240611};
};

// Rounds to two decimals, for example 1234.5678 becomes 123456.78, then 123457, then 1234.57.
double cents(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// The Turkish letters make these strings multibyte UTF-8, which the parsers that validate encoding
// must check.
constexpr std::array<std::string_view, 32> PartWords{
    "FREN",      "BALATASI", "DİSK",     "ÖN",        "ARKA",    "SOL",       "SAĞ",     "AMORTİSÖR",
    "KAYIŞ",     "GERGİ",    "RULMANI",  "ŞANZIMAN",  "YAĞ",     "FİLTRESİ",  "HAVA",    "POLEN",
    "ÇAMURLUK",  "SİLECEK",  "SÜPÜRGESİ", "ÜST",      "ALT",     "SALINCAK",  "BURCU",   "TAKIMI",
    "MOTOR",     "KULAĞI",   "MARŞ",     "DİNAMOSU",  "SU",      "POMPASI",   "RADYATÖR", "KÖRÜĞÜ"};
constexpr std::array<std::string_view, 24> OtherWords{
    "ön",    "arka",     "sol",     "sağ",    "takım",  "orijinal", "muadil", "çift",
    "tek",   "kapaklı",  "uzun",    "kısa",   "şasi",   "göğüs",    "ızgara", "iç",
    "dış",   "üst",      "alt",     "yağlı",  "contalı", "sensörlü", "düz",   "çıkışlı"};
constexpr std::array<std::string_view, 12> Brands{"BOSCH", "VALEO", "SACHS", "MANN", "FEBİ", "LEMFÖRDER",
                                                  "MAHLE", "GATES", "SKF", "TRW", "ÖZGÜR OTO", "ŞAHİN"};
constexpr std::array<std::string_view, 10> Models{
    "FİAT DOBLO 1.3 MJT", "RENAULT CLİO IV 1.5 DCİ", "FORD TRANSİT 2.2 TDCİ", "VW PASSAT B6 2.0 TDİ",
    "TOYOTA COROLLA 1.6", "HYUNDAİ İ20 1.4",      "OPEL ASTRA J 1.6",     "PEUGEOT 301 1.6 HDİ",
    "DACİA DUSTER 1.5",   "MERCEDES SPRİNTER 316"};
constexpr std::array<std::string_view, 8> Groups{"FREN", "MOTOR", "SÜSPANSİYON", "ELEKTRİK",
                                                 "FİLTRE", "KAPORTA", "ŞANZIMAN", "SOĞUTMA"};
// Zero appears three times, so three picks in eight carry no discount.
constexpr std::array<double, 8> Discounts{0, 0, 0, 5, 10, 12.5, 15, 20};

// Columns of the stock list answer, in the server's order.
std::vector<ColumnDef> stockColumns()
{
    using enum FieldType;
    // Non-string columns carry a width of 0.
    return {{"DURUM", Int32, 0},          {"OEM1", String, 30},          {"OEM2", String, 30},
            {"OEM3", String, 30},         {"ADI", String, 100},          {"BARKOD", String, 30},
            {"OEM4", String, 30},         {"STOK_STOKNO", Int32, 0},     {"FINISHKOD", String, 30},
            {"URETICIKODU", String, 30},  {"RESIM", Int32, 0},           {"BARKOD_BARKODNO", Int32, 0},
            {"DIGERADI", String, 100},    {"DPKOD", String, 30},         {"OEMNO", String, 30},
            {"BIRIM", String, 10},        {"MARKA", String, 50},         {"MODEL", String, 50},
            {"ANAGRUP", String, 50},      {"OZELKOD", String, 20},       {"KALAN", Double, 0},
            {"PKOD", String, 30},         {"KDV", Double, 0},            {"ALINANSIPARIS", Double, 0},
            {"VERILENSIPARIS", Double, 0}, {"LISTEFIYAT1", Double, 0},   {"KAMPFIYAT", Double, 0},
            {"FIYAT", Double, 0},         {"Y", Int32, 0},               {"K", Int32, 0},
            {"INDIRIM", Double, 0},       {"NETFIYAT", Double, 0},       {"KDVDAHIL", Double, 0}};
}

void appendStockRow(LocalTable& t, Draw& d, std::int64_t stockNo)
{
    // Turns a string into a text cell; optional returns an empty string rather than leaving the
    // field unset.
    const auto text = [](std::string s) { return CellValue(std::move(s)); };
    const auto optional = [&](unsigned percent, std::size_t minLength, std::size_t maxLength) {
        // With the given percent chance the field gets a code; otherwise it gets an empty text.
        return text(d.chance(percent) ? d.code(minLength, maxLength) : std::string());
    };
    t.append();
    t.setFieldValue("DURUM", d.between(0, 5));
    t.setFieldValue("OEM1", text(d.code(6, 14)));
    t.setFieldValue("OEM2", optional(60, 6, 14));
    t.setFieldValue("OEM3", optional(35, 6, 14));
    t.setFieldValue("ADI", text(d.name(PartWords)));
    // Items without a barcode come out of the outer join with nulls.
    if (d.chance(85)) {
        // The barcode is "869" followed by 10 digits, 13 characters in all. When the chance fails,
        // both barcode fields are left unset.
        t.setFieldValue("BARKOD", text("869" + d.digits(10)));
        t.setFieldValue("BARKOD_BARKODNO", d.between(1, 2'000'000));
    }
    t.setFieldValue("OEM4", optional(15, 6, 14));
    // Stock numbers are passed in by makeFixture and do not come from the random draws.
    t.setFieldValue("STOK_STOKNO", stockNo);
    t.setFieldValue("FINISHKOD", optional(30, 6, 10));
    t.setFieldValue("URETICIKODU", text(d.code(6, 14)));
    t.setFieldValue("RESIM", d.chance(70) ? std::int64_t{1} : std::int64_t{0});
    t.setFieldValue("DIGERADI", text(d.chance(50) ? d.name(OtherWords) : std::string()));
    t.setFieldValue("DPKOD", text(d.code(6, 12)));
    t.setFieldValue("OEMNO", text(d.code(6, 14)));
    t.setFieldValue("BIRIM", text("ADET"));
    t.setFieldValue("MARKA", text(std::string(d.pick(Brands))));
    t.setFieldValue("MODEL", text(std::string(d.pick(Models))));
    t.setFieldValue("ANAGRUP", text(std::string(d.pick(Groups))));
    t.setFieldValue("OZELKOD", optional(40, 2, 6));
    t.setFieldValue("KALAN", static_cast<double>(d.between(0, 250)));
    t.setFieldValue("PKOD", text(d.code(6, 10)));
    // The rate is 18 with an 85% chance. Otherwise it is 8 with a 70% chance, which is 10.5%
    // overall, and 1 in the remaining 4.5%.
    const double vat = d.chance(85) ? 18.0 : d.chance(70) ? 8.0 : 1.0;
    t.setFieldValue("KDV", vat);
    t.setFieldValue("ALINANSIPARIS", static_cast<double>(d.chance(10) ? d.between(1, 50) : 0));
    t.setFieldValue("VERILENSIPARIS", static_cast<double>(d.chance(10) ? d.between(1, 50) : 0));
    // Drawn in cents and then divided, so list prices run from 2.50 to 25,000.00.
    const double list = static_cast<double>(d.between(250, 2'500'000)) / 100.0;
    // One row in about twelve gets a campaign price of 90% of the list price, rounded. A value of
    // 0 means no campaign, and FIYAT then falls back to the list price.
    const double campaign = d.chance(8) ? cents(list * 0.9) : 0.0;
    const double price = campaign > 0 ? campaign : list;
    const double discount = d.pick(Discounts);
    // Example: a price of 100.00 with a 12.5 discount nets 87.50; with VAT at 18, KDVDAHIL becomes
    // 103.25.
    const double net = cents(price * (100.0 - discount) / 100.0);
    t.setFieldValue("LISTEFIYAT1", list);
    t.setFieldValue("KAMPFIYAT", campaign);
    t.setFieldValue("FIYAT", price);
    t.setFieldValue("Y", d.between(0, 20));
    t.setFieldValue("K", d.between(0, 20));
    t.setFieldValue("INDIRIM", discount);
    t.setFieldValue("NETFIYAT", net);
    t.setFieldValue("KDVDAHIL", cents(net * (100.0 + vat) / 100.0));
    t.post();
}

struct Fixture {
    Answer answer;
    std::string payload; // with PayloadPadding spare capacity, as FrameReader hands it out
};

// Builds 100,000 rows with stock numbers 100,000 to 199,999 and encodes them once. decodeAnswer
// and the bare parsers all read this same payload.
Fixture makeFixture()
{
    Fixture f;
    RowSet rows;
    rows.table->define(stockColumns());
    Draw draw;
    for (std::size_t i = 0; i < Rows; ++i)
        appendStockRow(*rows.table, draw, 100'000 + static_cast<std::int64_t>(i));
    f.answer.id = 1;
    f.answer.result = rows;
    const std::string encoded = encodeAnswer(f.answer);
    // The payload must fit in one frame, as it would when read from the connection.
    if (encoded.size() > DefaultMaxPayload)
        throw std::length_error("the benchmark answer does not fit one frame");
    // The reservation comes before the assignment so that the spare bytes past the end are part of
    // the string's capacity; the simdjson parse relies on them.
    f.payload.reserve(encoded.size() + PayloadPadding);
    f.payload.assign(encoded);
    return f;
}

const Fixture& fixture()
{
    // Built once on first use. main calls fixture() before running any benchmark, so building the
    // payload is never part of a timing.
    static const Fixture f = makeFixture();
    return f;
}

void reportThroughput(benchmark::State& state)
{
    // Bytes per second then reflects the encoded payload size times the number of iterations.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fixture().payload.size()));
    // Marked as an invariant rate, so the counter reports 100,000 rows times the iterations
    // divided by the elapsed time, which is rows per second.
    state.counters["rows"] = benchmark::Counter(Rows, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_DecodeAnswerIntoTable(benchmark::State& state)
{
    const std::string& payload = fixture().payload;
    std::size_t rows = 0;
    for (auto _ : state) {
        // Each iteration decodes into a new Answer and its table, so allocation is part of the
        // measured cost.
        const Answer answer = decodeAnswer(payload);
        rows = std::get<RowSet>(answer.result).table->rowCount();
    }
    // Checks the row count from the last iteration after the loop, which keeps the check out of
    // the timed part.
    if (rows != Rows)
        state.SkipWithError("decoded the wrong number of rows");
    reportThroughput(state);
}

void BM_BareParse_simdjson_dom(benchmark::State& state)
{
    const std::string& payload = fixture().payload;
    simdjson::dom::parser parser; // reused, as a long-lived reader would
    for (auto _ : state) {
        simdjson::dom::element root;
        // In place: the spare capacity is simdjson's padding.
        if (parser.parse(payload).get(root) != simdjson::SUCCESS) {
            state.SkipWithError("simdjson rejected the payload");
            break;
        }
        // Keeps the parsed document from being optimised away.
        benchmark::DoNotOptimize(root);
    }
    reportThroughput(state);
}

// On-demand parsing reads values only when they are asked for. This walk asks for every key and
// every scalar, so the whole document is parsed and the result can be compared with the DOM
// parsers.
void walk(simdjson::ondemand::value v)
{
    using simdjson::ondemand::json_type;
    // value() throws on a simdjson error, so a malformed payload ends the run rather than being
    // skipped.
    switch (v.type().value()) {
    case json_type::object:
        for (auto field : v.get_object()) {
            benchmark::DoNotOptimize(field.unescaped_key().value());
            walk(field.value());
        }
        break;
    case json_type::array:
        for (auto element : v.get_array())
            walk(element.value());
        break;
    case json_type::number: benchmark::DoNotOptimize(v.get_double().value()); break;
    case json_type::string: benchmark::DoNotOptimize(v.get_string().value()); break;
    case json_type::boolean: benchmark::DoNotOptimize(v.get_bool().value()); break;
    case json_type::null: benchmark::DoNotOptimize(v.is_null().value()); break;
    }
}

void BM_BareParse_simdjson_ondemand_walk(benchmark::State& state)
{
    const std::string& payload = fixture().payload;
    simdjson::ondemand::parser parser;
    for (auto _ : state) {
        auto doc = parser.iterate(payload);
        walk(doc.get_value());
    }
    reportThroughput(state);
}

void BM_BareParse_rapidjson(benchmark::State& state)
{
    const std::string& payload = fixture().payload;
    // Same guarantees as simdjson: UTF-8 checked, numbers read to the nearest double.
    constexpr unsigned flags = rapidjson::kParseValidateEncodingFlag | rapidjson::kParseFullPrecisionFlag;
    for (auto _ : state) {
        // A fresh Document each iteration, so its allocations are timed as well.
        rapidjson::Document doc;
        if (doc.Parse<flags>(payload.data(), payload.size()).HasParseError()) {
            state.SkipWithError("RapidJSON rejected the payload");
            break;
        }
        benchmark::DoNotOptimize(doc);
    }
    reportThroughput(state);
}

void BM_BareParse_nlohmann(benchmark::State& state)
{
    const std::string& payload = fixture().payload;
    for (auto _ : state) {
        // Parses from iterators over the payload's bytes, without the spare capacity past the end.
        auto doc = nlohmann::json::parse(payload.begin(), payload.end());
        benchmark::DoNotOptimize(doc);
    }
    reportThroughput(state);
}

void BM_EncodeAnswer(benchmark::State& state)
{
    const Answer& answer = fixture().answer;
    for (auto _ : state) {
        // Times the reverse direction: encoding the table of the same answer to the payload.
        const std::string payload = encodeAnswer(answer);
        benchmark::DoNotOptimize(payload.data());
    }
    reportThroughput(state);
}

// All six benchmarks report in milliseconds per iteration.
BENCHMARK(BM_DecodeAnswerIntoTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareParse_simdjson_dom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareParse_simdjson_ondemand_walk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareParse_rapidjson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareParse_nlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeAnswer)->Unit(benchmark::kMillisecond);

} // namespace

// Two levels, so a macro argument is expanded before it is turned into a string.
#define ZELVAN_STRINGIFY_(x) #x
#define ZELVAN_STRINGIFY(x) ZELVAN_STRINGIFY_(x)

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Flags that Initialize did not consume make the program exit with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Stage 1 (structural indexing, UTF-8 validation) is chosen at run time by the shared library; the
    // on-demand walk, number and string parsing are inlined here for the compiler's target, which gets
    // the portable kernel unless it includes PCLMULQDQ.
    benchmark::AddCustomContext("simdjson_stage1", simdjson::get_active_implementation()->name());
    // Records which kernel the inlined on-demand code was built for, next to the stage 1 kernel
    // chosen at run time.
    benchmark::AddCustomContext("simdjson_ondemand", ZELVAN_STRINGIFY(SIMDJSON_BUILTIN_IMPLEMENTATION));
    // Reporting the payload size also builds the fixture before any benchmark is timed.
    benchmark::AddCustomContext("payload_bytes", std::to_string(fixture().payload.size()));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
