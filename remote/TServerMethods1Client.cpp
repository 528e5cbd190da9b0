/*
 * Gives each remote operation a typed method that packs its input arguments into WireValues and
 * unpacks the answer. Every method goes through run, which finds the operation's spec and keeps
 * one Command per operation in commands_ at its operationIndex. run then checks the inputs against
 * the spec's non-out arguments, calls the Connection and checks the answer's shape. The rows,
 * record and stream helpers pull a table, a decoded record or an incoming stream from that
 * Command. Whatever a method returns by reference or pointer lives in its Command and is released
 * at the next call of the same operation.
 */
#include "remote/TServerMethods1Client.h"

#include "records/Marshal.h"
#include "remote/Connection.h"
#include "remote/Messages.h"
#include "remote/Operations.h"

#include <stdexcept>

namespace zelvan {

// State of one operation, created on its first call and reused after. `answer` holds the latest
// answer, `object` owns a decoded record result and `stream` an opened stream result, so what
// callers get back stays alive until the next call of the same operation.
struct TServerMethods1Client::Command {
    const OperationSpec* spec;
    std::string text;
    Answer answer;
    std::shared_ptr<void> object;
    std::unique_ptr<IncomingStream> stream;
};

namespace {

// An empty Identity becomes a JsonObject with no text, and a set one becomes its JSON form from
// toJson.
WireValue identity(Identity record)
{
    return JsonObject{record ? std::optional<std::string>(toJson(*record)) : std::nullopt};
}

// The value kind each argument and result kind travels as.
std::size_t wireIndex(ArgKind kind)
{
    // Each kind maps to the variant position of a sample value. IdentityRecord and Object share
    // JsonObject, so the checks cannot tell them apart, and a value outside the enum gives
    // position 0.
    switch (kind) {
    case ArgKind::Text: return WireValue(std::string()).index();
    case ArgKind::Int: return WireValue(std::int32_t{}).index();
    case ArgKind::Double: return WireValue(double{}).index();
    case ArgKind::Int64: return WireValue(std::int64_t{}).index();
    case ArgKind::Bool: return WireValue(bool{}).index();
    case ArgKind::IdentityRecord:
    case ArgKind::Object: return WireValue(JsonObject{}).index();
    case ArgKind::Callback: return WireValue(Callback{}).index();
    }
    return 0;
}

std::size_t wireIndex(ResultKind kind)
{
    switch (kind) {
    // None maps to the position of a default-constructed WireValue, whichever alternative that is.
    case ResultKind::None: return WireValue().index();
    case ResultKind::Text: return WireValue(std::string()).index();
    case ResultKind::Int: return WireValue(std::int32_t{}).index();
    case ResultKind::Bool: return WireValue(bool{}).index();
    case ResultKind::Rows: return WireValue(RowSet{}).index();
    case ResultKind::Stream: return WireValue(StreamInfo{}).index();
    case ResultKind::Record: return WireValue(JsonObject{}).index();
    case ResultKind::JsonArray: return WireValue(JsonArray{}).index();
    }
    return 0;
}

// Out values come back in the order the out arguments appear in the spec, with inputs skipped: for
// BelgeIndir, `out` must be [int64 size, text adi]. A missing, extra or wrongly typed value, or a
// result of another kind, throws DecodeError.
void checkAnswer(const OperationSpec& op, const Answer& answer)
{
    std::size_t outIndex = 0;
    for (const ArgSpec& arg : op.args) {
        if (!arg.out)
            continue;
        if (outIndex >= answer.out.size() || answer.out[outIndex].index() != wireIndex(arg.kind))
            throw DecodeError("answer of " + std::string(op.name) + ": out parameter " + std::string(arg.name)
                              + " missing or of the wrong kind");
        ++outIndex;
    }
    if (outIndex != answer.out.size())
        throw DecodeError("answer of " + std::string(op.name) + ": too many out parameters");
    if (answer.result.index() != wireIndex(op.result))
        throw DecodeError("answer of " + std::string(op.name) + ": result of kind "
                          + std::string(wireKindName(answer.result)));
}

// std::get throws on a wrong kind; after checkAnswer, the value at `i` has the kind of the i-th
// out argument.
template <class T>
T outValue(const Answer& answer, std::size_t i)
{
    return std::get<T>(answer.out[i]);
}

} // namespace

// Only the pointer is kept, so the Connection must outlive the client.
TServerMethods1Client::TServerMethods1Client(Connection& connection) : connection_(&connection) {}

TServerMethods1Client::~TServerMethods1Client() = default;

TServerMethods1Client::Command& TServerMethods1Client::run(std::string_view operation, std::vector<WireValue> params)
{
    const OperationSpec* op = findOperation(operation);
    // An unknown name throws logic_error, which is separate from the remote and decode errors.
    if (!op)
        throw std::logic_error("unknown operation " + std::string(operation));
    // The slot is filled on first use with the operation's spec and its full command text, e.g.
    // "TServerMethods1.EchoString"; prepared_ counts the slots created.
    auto& slot = commands_.at(operationIndex(*op));
    if (!slot) {
        slot = std::make_unique<Command>();
        slot->spec = op;
        slot->text = std::string(CommandPrefix) + std::string(op->name);
        ++prepared_;
    }
    Command& command = *slot;
    // The previous answer of this command goes now.
    command.answer = Answer{};
    // The record and stream of the previous call are released as well, before the arguments are
    // checked, so even a call that fails releases what the last one returned.
    command.object.reset();
    command.stream.reset();

    std::size_t i = 0;
    // Params carry only the inputs, in spec order with out arguments skipped: ResimVer5 takes
    // {stokno}, not {stokno, boy}. A missing or mistyped input throws logic_error naming the
    // argument.
    for (const ArgSpec& arg : op->args) {
        if (arg.out)
            continue;
        if (i >= params.size() || params[i].index() != wireIndex(arg.kind))
            throw std::logic_error(std::string(op->name) + ": argument " + std::string(arg.name) + " of the wrong kind");
        ++i;
    }
    // Inputs beyond the spec's count are refused separately.
    if (i != params.size())
        throw std::logic_error(std::string(op->name) + ": too many arguments");

    // If call throws, the slot keeps the empty answer set above. If checkAnswer throws, the bad
    // answer stays in the slot until the next call.
    command.answer = connection_->call(command.text, std::move(params));
    checkAnswer(*op, command.answer);
    return command;
}

LocalTable& TServerMethods1Client::rows(std::string_view operation, std::vector<WireValue> params)
{
    // Returns the table that the answer's RowSet points to; it lives in the Command until the next
    // call of this operation.
    return *std::get<RowSet>(run(operation, std::move(params)).answer.result).table;
}

IncomingStream& TServerMethods1Client::stream(Command& command)
{
    // Valid only on an answer whose result is StreamInfo, that is, after run of a Stream
    // operation. The stream reads the connection's stream frames for the announced size and is
    // owned by the Command.
    const auto& info = std::get<StreamInfo>(command.answer.result);
    command.stream = std::make_unique<IncomingStream>(connection_->streamFrames(), info.size);
    return *command.stream;
}

template <class T>
T* TServerMethods1Client::record(std::string_view operation, std::vector<WireValue> params)
{
    Command& command = run(operation, std::move(params));
    const auto& json = std::get<JsonObject>(command.answer.result).json;
    // A JSON null result gives nullptr. Otherwise the decoded object is kept in `object` as a
    // shared_ptr<void>, which still destroys it as T, so the raw pointer lives until the next call
    // of this operation.
    if (!json)
        return nullptr;
    std::shared_ptr<T> object = fromJson<T>(*json);
    command.object = object;
    return object.get();
}

void TServerMethods1Client::DSServerModuleCreate(const JsonObject& Sender)
{
    // Sender travels as an Object; the result kind is None, so nothing is returned.
    run("DSServerModuleCreate", {Sender});
}

std::string TServerMethods1Client::EchoString(const std::string& Value)
{
    // run has checked that the result is text, so this get does not throw.
    return std::get<std::string>(run("EchoString", {Value}).answer.result);
}

std::string TServerMethods1Client::ReverseString(const std::string& Value)
{
    return std::get<std::string>(run("ReverseString", {Value}).answer.result);
}

LocalTable& TServerMethods1Client::StokAra(const std::string& kod, const std::string& carino, std::int32_t satici)
{
    // carino is Text for this operation, unlike the Int carino of the others.
    return rows("StokAra", {kod, carino, satici});
}

LocalTable& TServerMethods1Client::SepetVer(std::int32_t carino)
{
    return rows("SepetVer", {carino});
}

LocalTable& TServerMethods1Client::OncekiSiparisler(std::int32_t carino)
{
    return rows("OncekiSiparisler", {carino});
}

LocalTable& TServerMethods1Client::OncekiSiparisler2(std::int32_t carino)
{
    return rows("OncekiSiparisler2", {carino});
}

LocalTable& TServerMethods1Client::CariEkstreVer(std::int32_t carino)
{
    return rows("CariEkstreVer", {carino});
}

LocalTable& TServerMethods1Client::YenilerVer(std::int32_t carino)
{
    return rows("YenilerVer", {carino});
}

LocalTable& TServerMethods1Client::IlboYenilerVer(std::int32_t carino)
{
    return rows("IlboYenilerVer", {carino});
}

LocalTable& TServerMethods1Client::YenilerVerMobile(std::int32_t carino)
{
    return rows("YenilerVerMobile", {carino});
}

LocalTable& TServerMethods1Client::KampanyaliVer(std::int32_t cario, std::int32_t satici)
{
    // Arguments are positional; the spec's names appear here only in error texts.
    return rows("KampanyaliVer", {cario, satici});
}

LocalTable& TServerMethods1Client::IlboKampanyaliVer(std::int32_t cario, std::int32_t satici)
{
    return rows("IlboKampanyaliVer", {cario, satici});
}

LocalTable& TServerMethods1Client::KampanyaliVermMobil(std::int32_t cario, std::int32_t satici)
{
    return rows("KampanyaliVermMobil", {cario, satici});
}

LocalTable& TServerMethods1Client::DuyuruVer()
{
    return rows("DuyuruVer", {});
}

LocalTable& TServerMethods1Client::DuyuruVer2()
{
    return rows("DuyuruVer2", {});
}

LocalTable& TServerMethods1Client::BakiyelerVer(std::int32_t carino)
{
    return rows("BakiyelerVer", {carino});
}

TSonucBilgisi* TServerMethods1Client::BuyukGetir(const std::string& idsi)
{
    return record<TSonucBilgisi>("BuyukGetir", {idsi});
}

IncomingStream& TServerMethods1Client::ResimVer5(std::int32_t stokno, std::int64_t& boy)
{
    // `boy` is set from out value 0 before the stream is opened, and the returned stream belongs
    // to this Command.
    Command& c = run("ResimVer5", {stokno});
    boy = outValue<std::int64_t>(c.answer, 0);
    return stream(c);
}

const std::string& TServerMethods1Client::ResimVer6(std::int32_t stokno, std::int64_t& boy)
{
    Command& c = run("ResimVer6", {stokno});
    boy = outValue<std::int64_t>(c.answer, 0);
    // Returns a reference to the JSON array text inside the stored answer, valid until the next
    // ResimVer6 call.
    return std::get<JsonArray>(c.answer.result).json;
}

LocalTable& TServerMethods1Client::StokAraPelto(const std::string& kod, Identity bilgi)
{
    // `bilgi` is moved into its JSON form, and an empty one is sent without text.
    return rows("StokAraPelto", {kod, identity(std::move(bilgi))});
}

LocalTable& TServerMethods1Client::StokAraIlbo(const std::string& kod, Identity bilgi)
{
    return rows("StokAraIlbo", {kod, identity(std::move(bilgi))});
}

LocalTable& TServerMethods1Client::TeslimVer()
{
    return rows("TeslimVer", {});
}

LocalTable& TServerMethods1Client::KargoVer()
{
    return rows("KargoVer", {});
}

LocalTable& TServerMethods1Client::KargolarVer(std::int32_t gn)
{
    return rows("KargolarVer", {gn});
}

std::int32_t TServerMethods1Client::SepetEkle(Identity bilgim, std::int32_t carino, std::int32_t stokno,
                                              const std::string& barkod, const std::string& stokadi, double miktar,
                                              double kdv, double fiyat, double indirim, std::int32_t verenid,
                                              std::int32_t k)
{
    // The argument order follows basketLineArgs; the final `k` is the Int that SepetGuncelle
    // replaces with `_sepetsirano`.
    return std::get<std::int32_t>(run("SepetEkle", {identity(std::move(bilgim)), carino, stokno, barkod, stokadi,
                                                    miktar, kdv, fiyat, indirim, verenid, k})
                                      .answer.result);
}

std::int32_t TServerMethods1Client::SepetGuncelle(Identity bilgim, std::int32_t carino, std::int32_t stokno,
                                                  const std::string& barkod, const std::string& stokadi,
                                                  double miktar, double kdv, double fiyat, double indirim,
                                                  std::int32_t verenid, std::int32_t _sepetsirano)
{
    return std::get<std::int32_t>(run("SepetGuncelle", {identity(std::move(bilgim)), carino, stokno, barkod, stokadi,
                                                        miktar, kdv, fiyat, indirim, verenid, _sepetsirano})
                                      .answer.result);
}

std::int32_t TServerMethods1Client::SepetHepsiniSil(Identity bilgi)
{
    return std::get<std::int32_t>(run("SepetHepsiniSil", {identity(std::move(bilgi))}).answer.result);
}

void TServerMethods1Client::CikisGonder(Identity bilgi)
{
    // The result kind is None, so nothing is returned; errors still throw from run.
    run("CikisGonder", {identity(std::move(bilgi))});
}

std::int32_t TServerMethods1Client::SepetSatirSil(Identity bilgi, std::int32_t satirno, const std::string& aciklamam)
{
    return std::get<std::int32_t>(run("SepetSatirSil", {identity(std::move(bilgi)), satirno, aciklamam}).answer.result);
}

bool TServerMethods1Client::SiparisKaydet(Identity BB, std::int32_t _carino, std::int32_t _teslim,
                                          std::int32_t _kargo, const std::string& _aciklama, std::int32_t _verenid,
                                          std::int32_t _kargoyeni)
{
    // SiparisKaydet is the only operation in the table with a Bool result.
    return std::get<bool>(
        run("SiparisKaydet", {identity(std::move(BB)), _carino, _teslim, _kargo, _aciklama, _verenid, _kargoyeni})
            .answer.result);
}

LocalTable& TServerMethods1Client::Oncekiler(std::int32_t carino)
{
    return rows("Oncekiler", {carino});
}

LocalTable& TServerMethods1Client::SiparisAyrintisi(std::int32_t carino, std::int32_t idnosu)
{
    return rows("SiparisAyrintisi", {carino, idnosu});
}

LocalTable& TServerMethods1Client::FaturaGetir(std::int32_t carino, std::int32_t idnosu)
{
    return rows("FaturaGetir", {carino, idnosu});
}

LocalTable& TServerMethods1Client::FaturaAltGetir(std::int32_t idnosu)
{
    return rows("FaturaAltGetir", {idnosu});
}

LocalTable& TServerMethods1Client::Tahsilat(std::int32_t idnosu)
{
    return rows("Tahsilat", {idnosu});
}

std::int32_t TServerMethods1Client::BakiyeDuzenle(Identity k, std::int32_t stokno, std::int32_t sepetsirano,
                                                  std::int32_t siparissirano, double Adet, double Bakiye,
                                                  const std::string& barkod)
{
    return std::get<std::int32_t>(
        run("BakiyeDuzenle", {identity(std::move(k)), stokno, sepetsirano, siparissirano, Adet, Bakiye, barkod})
            .answer.result);
}

std::int32_t TServerMethods1Client::BakiyeDegistir(Identity k, std::int32_t stokno, std::int32_t sepetsirano,
                                                   std::int32_t siparissirano, double Adet, double Bakiye,
                                                   const std::string& barkod)
{
    return std::get<std::int32_t>(
        run("BakiyeDegistir", {identity(std::move(k)), stokno, sepetsirano, siparissirano, Adet, Bakiye, barkod})
            .answer.result);
}

std::int32_t TServerMethods1Client::BakiyeFiyatDegistir(Identity k, std::int32_t stokno, std::int32_t sepetsirano,
                                                        std::int32_t siparissirano, double Adet, double Bakiye,
                                                        const std::string& barkod, double fiyat, double ind)
{
    // The same seven leading arguments as BakiyeDegistir, then `fiyat` and `ind`, matching the
    // spec that build() extends.
    return std::get<std::int32_t>(run("BakiyeFiyatDegistir", {identity(std::move(k)), stokno, sepetsirano,
                                                              siparissirano, Adet, Bakiye, barkod, fiyat, ind})
                                      .answer.result);
}

TSiparisDipAyrinti* TServerMethods1Client::SiparisAytintisiDip(std::int32_t carino, std::int32_t siranosu)
{
    return record<TSiparisDipAyrinti>("SiparisAytintisiDip", {carino, siranosu});
}

LocalTable& TServerMethods1Client::CariAra(Identity bil, const std::string& aranan)
{
    return rows("CariAra", {identity(std::move(bil)), aranan});
}

std::int32_t TServerMethods1Client::SepetSayisi(Identity bil)
{
    return std::get<std::int32_t>(run("SepetSayisi", {identity(std::move(bil))}).answer.result);
}

TTusSonuclari* TServerMethods1Client::TusSonuclariVer(Identity bil)
{
    return record<TTusSonuclari>("TusSonuclariVer", {identity(std::move(bil))});
}

LocalTable& TServerMethods1Client::CariSepetVer(Identity bil, std::int32_t n)
{
    return rows("CariSepetVer", {identity(std::move(bil)), n});
}

IncomingStream& TServerMethods1Client::DosyaIndir(std::int64_t& size)
{
    Command& c = run("DosyaIndir", {});
    size = outValue<std::int64_t>(c.answer, 0);
    return stream(c);
}

IncomingStream& TServerMethods1Client::BelgeIndir(std::int32_t sirano, std::int64_t& size, std::string& adi)
{
    Command& c = run("BelgeIndir", {sirano});
    // Out values come in spec order: index 0 is `size` and index 1 is `adi`.
    size = outValue<std::int64_t>(c.answer, 0);
    adi = outValue<std::string>(c.answer, 1);
    return stream(c);
}

IncomingStream& TServerMethods1Client::BelgeIndir2(std::int32_t sirano, std::int64_t& size, std::string& adi,
                                                    Identity bilgi)
{
    // In the spec `bilgi` follows the two out arguments, but the inputs sent are just {sirano,
    // bilgi}; the out values keep indexes 0 and 1.
    Command& c = run("BelgeIndir2", {sirano, identity(std::move(bilgi))});
    size = outValue<std::int64_t>(c.answer, 0);
    adi = outValue<std::string>(c.answer, 1);
    return stream(c);
}

std::string TServerMethods1Client::KayanYaziGetir()
{
    return std::get<std::string>(run("KayanYaziGetir", {}).answer.result);
}

IncomingStream& TServerMethods1Client::BannerResimVer(std::int64_t& size)
{
    Command& c = run("BannerResimVer", {});
    size = outValue<std::int64_t>(c.answer, 0);
    return stream(c);
}

IncomingStream& TServerMethods1Client::RaporGetir(std::int32_t raporno, std::int32_t bolum, std::int32_t idno,
                                                   std::int32_t carino, const std::string& saticiadi, double tarih1,
                                                   double tarih2, std::int64_t& size)
{
    // Seven inputs are sent; `size`, the eighth spec argument, comes back as out value 0.
    Command& c = run("RaporGetir", {raporno, bolum, idno, carino, saticiadi, tarih1, tarih2});
    size = outValue<std::int64_t>(c.answer, 0);
    return stream(c);
}

std::int32_t TServerMethods1Client::KurlariAl(double& usd, double& eur)
{
    Command& c = run("KurlariAl", {});
    // Both out values are doubles at indexes 0 and 1, and the Int result comes from the same
    // answer.
    usd = outValue<double>(c.answer, 0);
    eur = outValue<double>(c.answer, 1);
    return std::get<std::int32_t>(c.answer.result);
}

LocalTable& TServerMethods1Client::BalonGetir(Identity bil)
{
    return rows("BalonGetir", {identity(std::move(bil))});
}

LocalTable& TServerMethods1Client::TumSiparislerVer(std::int32_t carino, std::int32_t stokno)
{
    return rows("TumSiparislerVer", {carino, stokno});
}

void TServerMethods1Client::SepetSecimGuncelle(std::int32_t sirano, std::int32_t secim)
{
    run("SepetSecimGuncelle", {sirano, secim});
}

TMobilStoklar* TServerMethods1Client::MobilStokara(const std::string& kod, Identity bilgi, std::int32_t neresi,
                                                   std::int32_t nekadar)
{
    // Returns nullptr when the server answers null; the object lives until the next MobilStokara
    // call.
    return record<TMobilStoklar>("MobilStokara", {kod, identity(std::move(bilgi)), neresi, nekadar});
}

TMobilStok* TServerMethods1Client::MobilStokNoAra(std::int32_t stokno, Identity bilgi)
{
    return record<TMobilStok>("MobilStokNoAra", {stokno, identity(std::move(bilgi))});
}

TMobilSepetler* TServerMethods1Client::SepetMobilVer(std::int32_t carino)
{
    return record<TMobilSepetler>("SepetMobilVer", {carino});
}

std::int32_t TServerMethods1Client::MailGonserCari(const std::string& idsi, const std::string& baslik,
                                                   const std::string& firmaadi, const std::string& adres1,
                                                   const std::string& adres2, const std::string& ilce,
                                                   const std::string& sehir, const std::string& telefon,
                                                   const std::string& fax, const std::string& vd,
                                                   const std::string& vn, const std::string& yetkili,
                                                   const std::string& kullaniciadi, const std::string& sifre,
                                                   const std::string& mail, const std::string& kargoambar)
{
    // The sixteen texts go in mailTexts' order, which is what places each one on the wire.
    return std::get<std::int32_t>(run("MailGonserCari", {idsi, baslik, firmaadi, adres1, adres2, ilce, sehir, telefon,
                                                         fax, vd, vn, yetkili, kullaniciadi, sifre, mail, kargoambar})
                                      .answer.result);
}

std::int32_t TServerMethods1Client::MailGonserCariNormal(
    const std::string& idsi, const std::string& baslik, const std::string& firmaadi, const std::string& adres1,
    const std::string& adres2, const std::string& ilce, const std::string& sehir, const std::string& telefon,
    const std::string& fax, const std::string& vd, const std::string& vn, const std::string& yetkili,
    const std::string& kullaniciadi, const std::string& sifre, const std::string& mail, const std::string& kargoambar,
    const std::string& konu)
{
    // The same sixteen texts as MailGonserCari, then `konu` as the seventeenth.
    return std::get<std::int32_t>(run("MailGonserCariNormal", {idsi, baslik, firmaadi, adres1, adres2, ilce, sehir,
                                                               telefon, fax, vd, vn, yetkili, kullaniciadi, sifre, mail,
                                                               kargoambar, konu})
                                      .answer.result);
}

TMobilCariBilgisi* TServerMethods1Client::MobilCariBilgisiGetir(std::int32_t sirano, const std::string& _idsi)
{
    // `_idsi` is limited to ComputerId characters in the spec, like BuyukGetir's `idsi`.
    return record<TMobilCariBilgisi>("MobilCariBilgisiGetir", {sirano, _idsi});
}

std::int32_t TServerMethods1Client::AcilisReklamAdet()
{
    return std::get<std::int32_t>(run("AcilisReklamAdet", {}).answer.result);
}

TAcilisEkran* TServerMethods1Client::AcilisREklamVer(std::int32_t sira)
{
    return record<TAcilisEkran>("AcilisREklamVer", {sira});
}

TAcilisEkranlar* TServerMethods1Client::AcilisEkranlarVer()
{
    return record<TAcilisEkranlar>("AcilisEkranlarVer", {});
}

std::int32_t TServerMethods1Client::MobilStokaraGeri(const std::string& kod, Identity bilgi, std::int32_t neresi,
                                                     std::int32_t nekadar, const Callback& geri)
{
    // The Callback value is passed through as the fifth input.
    return std::get<std::int32_t>(
        run("MobilStokaraGeri", {kod, identity(std::move(bilgi)), neresi, nekadar, geri}).answer.result);
}

TMobilStoklar* TServerMethods1Client::MobilStokaraAdimli(const std::string& kod, Identity bilgi, std::int32_t neresi,
                                                         std::int32_t nekadar, std::int32_t ilk, std::int32_t Adet,
                                                         bool& kalan, std::int32_t& toplam)
{
    // record() hands back only the pointer, so the out values are read afterwards from the
    // Command's stored answer.
    TMobilStoklar* result =
        record<TMobilStoklar>("MobilStokaraAdimli", {kod, identity(std::move(bilgi)), neresi, nekadar, ilk, Adet});
    // Looks the slot up again by name. run has just filled it, and checkAnswer made sure out value
    // 0 is Bool and 1 is Int, even when the record is null.
    const Answer& answer = commands_.at(operationIndex(*findOperation("MobilStokaraAdimli")))->answer;
    kalan = outValue<bool>(answer, 0);
    toplam = outValue<std::int32_t>(answer, 1);
    return result;
}

LocalTable& TServerMethods1Client::DepartmanlariGetir()
{
    return rows("DepartmanlariGetir", {});
}

LocalTable& TServerMethods1Client::IlbodeAra(const std::string& s)
{
    // `s` is the only input, a text limited to SearchText characters.
    return rows("IlbodeAra", {s});
}

LocalTable& TServerMethods1Client::DosyaListesi()
{
    // Takes no inputs; an empty params list still passes run's count check.
    return rows("DosyaListesi", {});
}

} // namespace zelvan
