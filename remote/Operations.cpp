/*
 * Builds the fixed table of remote operations once, on first use, and answers lookups by name and
 * by position. Each entry lists every argument in call order, with out parameters in their places,
 * plus the result kind and, for Record results, the record type name. findOperation's map holds
 * views and pointers into that one static table, which is never changed after it is built, so they
 * stay valid for the life of the program. operationIndex is only meaningful for a reference that
 * points into operations() itself, such as one returned by findOperation.
 */
#include "remote/Operations.h"

#include <unordered_map>

namespace zelvan {

namespace {

using K = ArgKind;
using R = ResultKind;

// Third field of an ArgSpec brace list; it marks an argument the server fills in and returns, not
// one the caller sends.
constexpr bool Out = true;

// Text limits smaller or larger than the default, in characters.
constexpr std::uint32_t SearchText = 100;
constexpr std::uint32_t ComputerId = 100;
constexpr std::uint32_t ItemCode = 30;
constexpr std::uint32_t MailField = 200;

// An in-only text argument: the false is the out flag, and maxChars replaces DefaultTextLimit.
ArgSpec text(std::string_view name, std::uint32_t maxChars)
{
    return {name, K::Text, false, maxChars};
}

// The 16 texts of the request mails. `sifre` has the default limit: the general mail ignores it, the
// request form checks its own rule.
std::vector<ArgSpec> mailTexts()
{
    // The order here is the call order of MailGonserCari and the start of MailGonserCariNormal, so
    // reordering the names changes both operations.
    std::vector<ArgSpec> args;
    // Limits per name: `mail` gets 100, `sifre` gets DefaultTextLimit (4000), and every other name
    // gets MailField (200). For example, `baslik` may hold at most 200 characters.
    for (std::string_view name : {"idsi", "baslik", "firmaadi", "adres1", "adres2", "ilce", "sehir", "telefon", "fax",
                                  "vd", "vn", "yetkili", "kullaniciadi", "sifre", "mail", "kargoambar"})
        args.push_back(text(name, name == "mail" ? 100 : name == "sifre" ? DefaultTextLimit : MailField));
    return args;
}

// Seven arguments shared by BakiyeDuzenle and BakiyeDegistir; build() appends `fiyat` and `ind` to
// a copy for BakiyeFiyatDegistir, giving nine.
std::vector<ArgSpec> balanceArgs()
{
    return {{"k", K::IdentityRecord}, {"stokno", K::Int}, {"sepetsirano", K::Int}, {"siparissirano", K::Int},
            {"Adet", K::Double}, {"Bakiye", K::Double}, text("barkod", ItemCode)};
}

// Eleven basket-line arguments whose last name varies: SepetEkle passes "k" and SepetGuncelle
// passes "_sepetsirano", both Int.
std::vector<ArgSpec> basketLineArgs(std::string_view last)
{
    return {{"bilgim", K::IdentityRecord}, {"carino", K::Int},   {"stokno", K::Int},  text("barkod", ItemCode),
            text("stokadi", 100),    {"miktar", K::Double}, {"kdv", K::Double}, {"fiyat", K::Double},
            {"indirim", K::Double},  {"verenid", K::Int},   {last, K::Int}};
}

// The order of the returned list is the order operationIndex reports, so inserting or moving an
// entry shifts the index of every entry after it.
std::vector<OperationSpec> build()
{
    // MailGonserCariNormal takes the 16 mail texts followed by `konu`, limited to 20000
    // characters, for 17 arguments in all.
    auto withNormal = mailTexts();
    withNormal.push_back(text("konu", 20000));
    auto priced = balanceArgs();
    priced.push_back({"fiyat", K::Double});
    priced.push_back({"ind", K::Double});
    // Each entry reads as name, argument list, result kind and, for Record results only, the
    // record type. An argument marked Out, such as `boy` in ResimVer5, keeps its place here but is
    // not sent by the caller; its value comes back with the answer.
    return {
        {"DSServerModuleCreate", {{"Sender", K::Object}}, R::None},
        {"EchoString", {{"Value", K::Text}}, R::Text},
        {"ReverseString", {{"Value", K::Text}}, R::Text},
        {"StokAra", {text("kod", SearchText), {"carino", K::Text}, {"satici", K::Int}}, R::Rows},
        {"SepetVer", {{"carino", K::Int}}, R::Rows},
        {"OncekiSiparisler", {{"carino", K::Int}}, R::Rows},
        {"OncekiSiparisler2", {{"carino", K::Int}}, R::Rows},
        {"CariEkstreVer", {{"carino", K::Int}}, R::Rows},
        {"YenilerVer", {{"carino", K::Int}}, R::Rows},
        {"IlboYenilerVer", {{"carino", K::Int}}, R::Rows},
        {"YenilerVerMobile", {{"carino", K::Int}}, R::Rows},
        {"KampanyaliVer", {{"cario", K::Int}, {"satici", K::Int}}, R::Rows},
        {"IlboKampanyaliVer", {{"cario", K::Int}, {"satici", K::Int}}, R::Rows},
        {"KampanyaliVermMobil", {{"cario", K::Int}, {"satici", K::Int}}, R::Rows},
        {"DuyuruVer", {}, R::Rows},
        {"DuyuruVer2", {}, R::Rows},
        {"BakiyelerVer", {{"carino", K::Int}}, R::Rows},
        {"BuyukGetir", {text("idsi", ComputerId)}, R::Record, "baglantiu.TSonucBilgisi"},
        {"ResimVer5", {{"stokno", K::Int}, {"boy", K::Int64, Out}}, R::Stream},
        {"ResimVer6", {{"stokno", K::Int}, {"boy", K::Int64, Out}}, R::JsonArray},
        {"StokAraPelto", {text("kod", SearchText), {"bilgi", K::IdentityRecord}}, R::Rows},
        {"StokAraIlbo", {text("kod", SearchText), {"bilgi", K::IdentityRecord}}, R::Rows},
        {"TeslimVer", {}, R::Rows},
        {"KargoVer", {}, R::Rows},
        {"KargolarVer", {{"gn", K::Int}}, R::Rows},
        {"SepetEkle", basketLineArgs("k"), R::Int},
        {"SepetGuncelle", basketLineArgs("_sepetsirano"), R::Int},
        {"SepetHepsiniSil", {{"bilgi", K::IdentityRecord}}, R::Int},
        {"CikisGonder", {{"bilgi", K::IdentityRecord}}, R::None},
        {"SepetSatirSil", {{"bilgi", K::IdentityRecord}, {"satirno", K::Int}, text("aciklamam", 200)}, R::Int},
        {"SiparisKaydet",
         {{"BB", K::IdentityRecord}, {"_carino", K::Int}, {"_teslim", K::Int}, {"_kargo", K::Int}, text("_aciklama", 1000),
          {"_verenid", K::Int}, {"_kargoyeni", K::Int}},
         R::Bool},
        {"Oncekiler", {{"carino", K::Int}}, R::Rows},
        {"SiparisAyrintisi", {{"carino", K::Int}, {"idnosu", K::Int}}, R::Rows},
        {"FaturaGetir", {{"carino", K::Int}, {"idnosu", K::Int}}, R::Rows},
        {"FaturaAltGetir", {{"idnosu", K::Int}}, R::Rows},
        {"Tahsilat", {{"idnosu", K::Int}}, R::Rows},
        {"BakiyeDuzenle", balanceArgs(), R::Int},
        {"BakiyeDegistir", balanceArgs(), R::Int},
        {"BakiyeFiyatDegistir", priced, R::Int},
        {"SiparisAytintisiDip", {{"carino", K::Int}, {"siranosu", K::Int}}, R::Record, "baglantiu.TSiparisDipAyrinti"},
        {"CariAra", {{"bil", K::IdentityRecord}, text("aranan", SearchText)}, R::Rows},
        {"SepetSayisi", {{"bil", K::IdentityRecord}}, R::Int},
        {"TusSonuclariVer", {{"bil", K::IdentityRecord}}, R::Record, "baglantiu.TTusSonuclari"},
        {"CariSepetVer", {{"bil", K::IdentityRecord}, {"n", K::Int}}, R::Rows},
        {"DosyaIndir", {{"size", K::Int64, Out}}, R::Stream},
        {"BelgeIndir", {{"sirano", K::Int}, {"size", K::Int64, Out}, {"adi", K::Text, Out}}, R::Stream},
        {"BelgeIndir2",
         {{"sirano", K::Int}, {"size", K::Int64, Out}, {"adi", K::Text, Out}, {"bilgi", K::IdentityRecord}},
         R::Stream},
        {"KayanYaziGetir", {}, R::Text},
        {"BannerResimVer", {{"size", K::Int64, Out}}, R::Stream},
        {"RaporGetir",
         {{"raporno", K::Int}, {"bolum", K::Int}, {"idno", K::Int}, {"carino", K::Int}, text("saticiadi", 60),
          {"tarih1", K::Double}, {"tarih2", K::Double}, {"size", K::Int64, Out}},
         R::Stream},
        {"KurlariAl", {{"usd", K::Double, Out}, {"eur", K::Double, Out}}, R::Int},
        {"BalonGetir", {{"bil", K::IdentityRecord}}, R::Rows},
        {"TumSiparislerVer", {{"carino", K::Int}, {"stokno", K::Int}}, R::Rows},
        {"SepetSecimGuncelle", {{"sirano", K::Int}, {"secim", K::Int}}, R::None},
        {"MobilStokara", {text("kod", SearchText), {"bilgi", K::IdentityRecord}, {"neresi", K::Int}, {"nekadar", K::Int}}, R::Record,
         "mobilstokunit.TMobilStoklar"},
        {"MobilStokNoAra", {{"stokno", K::Int}, {"bilgi", K::IdentityRecord}}, R::Record, "mobilstokunit.TMobilStok"},
        {"SepetMobilVer", {{"carino", K::Int}}, R::Record, "mobilstokunit.TMobilSepetler"},
        {"MailGonserCari", mailTexts(), R::Int},
        {"MailGonserCariNormal", withNormal, R::Int},
        {"MobilCariBilgisiGetir", {{"sirano", K::Int}, text("_idsi", ComputerId)}, R::Record, "mobilstokunit.TMobilCariBilgisi"},
        {"AcilisReklamAdet", {}, R::Int},
        {"AcilisREklamVer", {{"sira", K::Int}}, R::Record, "mobilstokunit.TAcilisEkran"},
        {"AcilisEkranlarVer", {}, R::Record, "mobilstokunit.TAcilisEkranlar"},
        {"MobilStokaraGeri",
         {text("kod", SearchText), {"bilgi", K::IdentityRecord}, {"neresi", K::Int}, {"nekadar", K::Int}, {"geri", K::Callback}},
         R::Int},
        {"MobilStokaraAdimli",
         {text("kod", SearchText), {"bilgi", K::IdentityRecord}, {"neresi", K::Int}, {"nekadar", K::Int}, {"ilk", K::Int},
          {"Adet", K::Int}, {"kalan", K::Bool, Out}, {"toplam", K::Int, Out}},
         R::Record, "mobilstokunit.TMobilStoklar"},
        {"DepartmanlariGetir", {}, R::Rows},
        {"IlbodeAra", {text("s", SearchText)}, R::Rows},
        {"DosyaListesi", {}, R::Rows},
    };
}

} // namespace

// Built on the first call. A function-local static is initialized once even with concurrent
// callers, and the returned reference stays valid until program exit.
const std::vector<OperationSpec>& operations()
{
    static const std::vector<OperationSpec> table = build();
    return table;
}

const OperationSpec* findOperation(std::string_view name) noexcept
{
    // Built once from operations(), with keys viewing the names held in the table entries; emplace
    // would keep the first entry if a name were listed twice.
    static const std::unordered_map<std::string_view, const OperationSpec*> byName = [] {
        std::unordered_map<std::string_view, const OperationSpec*> m;
        for (const auto& op : operations())
            m.emplace(op.name, &op);
        return m;
    }();
    // Exact, case-sensitive match on the bare name without the command prefix, so
    // "TServerMethods1.EchoString" gives nullptr, as does any unknown name.
    const auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

std::size_t operationIndex(const OperationSpec& op) noexcept
{
    // Pointer distance from the table's first element: findOperation("EchoString") is at position
    // 1, since DSServerModuleCreate comes first. A copy of an OperationSpec held elsewhere has no
    // meaningful position.
    return static_cast<std::size_t>(&op - operations().data());
}

} // namespace zelvan
