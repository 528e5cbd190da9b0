/*
 * Declares a proxy whose public methods each stand for one remote operation and return its answer
 * as a LocalTable, a record pointer, an IncomingStream, a string or a number. The private helpers
 * share one shape: run takes an operation name plus a vector of WireValue parameters and yields a
 * Command, rows and record<T> take the same pair and return a table or a T*, and stream turns an
 * already-run Command into an IncomingStream. Per-operation commands are kept in commands_, and
 * prepared_ is the count that preparedCommands() reports.
 */
#pragma once
#include "records/TAcilisEkranlar.h"
#include "records/TMobilCariBilgisi.h"
#include "records/TMobilSepetler.h"
#include "records/TMobilStoklar.h"
#include "records/TSiparisDipAyrinti.h"
#include "records/TSonucBilgisi.h"
#include "records/TTusSonuclari.h"
#include "remote/IncomingStream.h"
#include "remote/LocalTable.h"
#include "remote/WireValue.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace zelvan {

// This header names Connection only through a reference and a pointer, so a forward declaration is
// enough; the complete type is needed only where the members are defined.
class Connection;
struct OperationSpec;

using Identity = std::unique_ptr<TSonucBilgisi>;

// The client proxy: one method per remote operation, in the service's order, with its arguments in
// order. Ownership:
// - records passed in (Identity) are consumed: the proxy marshals and drops them; pass a copy;
// - answers (tables, records, streams, JSON arrays) belong to the proxy and live until the same
//   operation runs again on this proxy or the proxy is destroyed; copy or move out what you keep.
// A record result the server sends as null comes back as nullptr.
// Errors: RemoteError (the server's error answer), ConnectionError, DecodeError.
class TServerMethods1Client {
public:
    // explicit stops a Connection from turning silently into a proxy. Only the raw connection_
    // pointer is kept, so the Connection given here has to stay alive for as long as the proxy is
    // used.
    explicit TServerMethods1Client(Connection& connection);
    // Declared here and defined elsewhere because commands_ holds unique_ptr<Command> while
    // Command is only forward-declared; the deleter needs the complete type wherever the
    // destructor is compiled.
    ~TServerMethods1Client();
    // Because a copy constructor is user-declared, the compiler declares no move operations
    // either, so a proxy can be neither copied nor moved; hold it by reference or through a
    // pointer.
    TServerMethods1Client(const TServerMethods1Client&) = delete;
    TServerMethods1Client& operator=(const TServerMethods1Client&) = delete;

    // How many operation commands this proxy has prepared so far.
    int preparedCommands() const noexcept { return prepared_; }

    void DSServerModuleCreate(const JsonObject& Sender);
    std::string EchoString(const std::string& Value);
    std::string ReverseString(const std::string& Value);
    LocalTable& StokAra(const std::string& kod, const std::string& carino, std::int32_t satici);
    LocalTable& SepetVer(std::int32_t carino);
    LocalTable& OncekiSiparisler(std::int32_t carino);
    LocalTable& OncekiSiparisler2(std::int32_t carino);
    LocalTable& CariEkstreVer(std::int32_t carino);
    LocalTable& YenilerVer(std::int32_t carino);
    LocalTable& IlboYenilerVer(std::int32_t carino);
    LocalTable& YenilerVerMobile(std::int32_t carino);
    LocalTable& KampanyaliVer(std::int32_t cario, std::int32_t satici);
    LocalTable& IlboKampanyaliVer(std::int32_t cario, std::int32_t satici);
    LocalTable& KampanyaliVermMobil(std::int32_t cario, std::int32_t satici);
    LocalTable& DuyuruVer();
    LocalTable& DuyuruVer2();
    LocalTable& BakiyelerVer(std::int32_t carino);
    TSonucBilgisi* BuyukGetir(const std::string& idsi);
    // Both ResimVer methods take the same stock number; one answers with a stream, the other with
    // a string. boy is a non-const reference, so the call can write a result into it.
    IncomingStream& ResimVer5(std::int32_t stokno, std::int64_t& boy);
    const std::string& ResimVer6(std::int32_t stokno, std::int64_t& boy);
    // Identity is a unique_ptr taken by value, so the argument must be an rvalue: std::move(mine)
    // leaves mine empty after the call, while std::make_unique<TSonucBilgisi>(*mine) keeps the
    // caller's record.
    LocalTable& StokAraPelto(const std::string& kod, Identity bilgi);
    LocalTable& StokAraIlbo(const std::string& kod, Identity bilgi);
    LocalTable& TeslimVer();
    LocalTable& KargoVer();
    LocalTable& KargolarVer(std::int32_t gn);
    // SepetEkle and SepetGuncelle share their first ten parameters and differ only in the last
    // int32 (k here, _sepetsirano there). The four adjacent doubles can be swapped without any
    // compile error, so keep call sites in exactly this order.
    std::int32_t SepetEkle(Identity bilgim, std::int32_t carino, std::int32_t stokno, const std::string& barkod,
                           const std::string& stokadi, double miktar, double kdv, double fiyat, double indirim,
                           std::int32_t verenid, std::int32_t k);
    std::int32_t SepetGuncelle(Identity bilgim, std::int32_t carino, std::int32_t stokno, const std::string& barkod,
                               const std::string& stokadi, double miktar, double kdv, double fiyat, double indirim,
                               std::int32_t verenid, std::int32_t _sepetsirano);
    std::int32_t SepetHepsiniSil(Identity bilgi);
    void CikisGonder(Identity bilgi);
    std::int32_t SepetSatirSil(Identity bilgi, std::int32_t satirno, const std::string& aciklamam);
    bool SiparisKaydet(Identity BB, std::int32_t _carino, std::int32_t _teslim, std::int32_t _kargo,
                       const std::string& _aciklama, std::int32_t _verenid, std::int32_t _kargoyeni);
    LocalTable& Oncekiler(std::int32_t carino);
    LocalTable& SiparisAyrintisi(std::int32_t carino, std::int32_t idnosu);
    LocalTable& FaturaGetir(std::int32_t carino, std::int32_t idnosu);
    LocalTable& FaturaAltGetir(std::int32_t idnosu);
    LocalTable& Tahsilat(std::int32_t idnosu);
    // BakiyeDuzenle and BakiyeDegistir have identical signatures, and BakiyeFiyatDegistir adds two
    // trailing doubles; the three int32 ids in a row and the doubles after them can be transposed
    // without the compiler noticing.
    std::int32_t BakiyeDuzenle(Identity k, std::int32_t stokno, std::int32_t sepetsirano, std::int32_t siparissirano,
                               double Adet, double Bakiye, const std::string& barkod);
    std::int32_t BakiyeDegistir(Identity k, std::int32_t stokno, std::int32_t sepetsirano, std::int32_t siparissirano,
                                double Adet, double Bakiye, const std::string& barkod);
    std::int32_t BakiyeFiyatDegistir(Identity k, std::int32_t stokno, std::int32_t sepetsirano,
                                     std::int32_t siparissirano, double Adet, double Bakiye, const std::string& barkod,
                                     double fiyat, double ind);
    TSiparisDipAyrinti* SiparisAytintisiDip(std::int32_t carino, std::int32_t siranosu);
    LocalTable& CariAra(Identity bil, const std::string& aranan);
    std::int32_t SepetSayisi(Identity bil);
    TTusSonuclari* TusSonuclariVer(Identity bil);
    LocalTable& CariSepetVer(Identity bil, std::int32_t n);
    // Like ResimVer5, the stream operations expose extra results through non-const references
    // (size, and adi for the BelgeIndir pair), which the call can write into.
    IncomingStream& DosyaIndir(std::int64_t& size);
    IncomingStream& BelgeIndir(std::int32_t sirano, std::int64_t& size, std::string& adi);
    IncomingStream& BelgeIndir2(std::int32_t sirano, std::int64_t& size, std::string& adi, Identity bilgi);
    std::string KayanYaziGetir();
    IncomingStream& BannerResimVer(std::int64_t& size);
    IncomingStream& RaporGetir(std::int32_t raporno, std::int32_t bolum, std::int32_t idno, std::int32_t carino,
                               const std::string& saticiadi, double tarih1, double tarih2, std::int64_t& size);
    // Answers with an int32 and can also write into usd and eur through their references.
    std::int32_t KurlariAl(double& usd, double& eur);
    LocalTable& BalonGetir(Identity bil);
    LocalTable& TumSiparislerVer(std::int32_t carino, std::int32_t stokno);
    void SepetSecimGuncelle(std::int32_t sirano, std::int32_t secim);
    TMobilStoklar* MobilStokara(const std::string& kod, Identity bilgi, std::int32_t neresi, std::int32_t nekadar);
    TMobilStok* MobilStokNoAra(std::int32_t stokno, Identity bilgi);
    TMobilSepetler* SepetMobilVer(std::int32_t carino);
    // The sixteen consecutive string parameters would still compile after any reordering, so match
    // this order exactly; MailGonserCariNormal takes the same sixteen and appends konu.
    std::int32_t MailGonserCari(const std::string& idsi, const std::string& baslik, const std::string& firmaadi,
                                const std::string& adres1, const std::string& adres2, const std::string& ilce,
                                const std::string& sehir, const std::string& telefon, const std::string& fax,
                                const std::string& vd, const std::string& vn, const std::string& yetkili,
                                const std::string& kullaniciadi, const std::string& sifre, const std::string& mail,
                                const std::string& kargoambar);
    std::int32_t MailGonserCariNormal(const std::string& idsi, const std::string& baslik, const std::string& firmaadi,
                                      const std::string& adres1, const std::string& adres2, const std::string& ilce,
                                      const std::string& sehir, const std::string& telefon, const std::string& fax,
                                      const std::string& vd, const std::string& vn, const std::string& yetkili,
                                      const std::string& kullaniciadi, const std::string& sifre,
                                      const std::string& mail, const std::string& kargoambar, const std::string& konu);
    TMobilCariBilgisi* MobilCariBilgisiGetir(std::int32_t sirano, const std::string& _idsi);
    std::int32_t AcilisReklamAdet();
    TAcilisEkran* AcilisREklamVer(std::int32_t sira);
    TAcilisEkranlar* AcilisEkranlarVer();
    // Takes the same first four parameters as MobilStokara, adds a Callback, and answers with an
    // int32 rather than a TMobilStoklar pointer.
    std::int32_t MobilStokaraGeri(const std::string& kod, Identity bilgi, std::int32_t neresi, std::int32_t nekadar,
                                  const Callback& geri);
    // kalan and toplam are non-const references, so the call can write into them as well as return
    // the pointer.
    TMobilStoklar* MobilStokaraAdimli(const std::string& kod, Identity bilgi, std::int32_t neresi,
                                      std::int32_t nekadar, std::int32_t ilk, std::int32_t Adet, bool& kalan,
                                      std::int32_t& toplam);
    LocalTable& DepartmanlariGetir();
    LocalTable& IlbodeAra(const std::string& s);
    LocalTable& DosyaListesi();

private:
    struct Command;
    // params is passed by value, so callers can build it from a braced list and the helper can
    // move from it. operation is a string_view, so the text it views only needs to outlive this
    // call.
    Command& run(std::string_view operation, std::vector<WireValue> params);
    LocalTable& rows(std::string_view operation, std::vector<WireValue> params);
    // Unlike the other helpers, this one takes a Command that run has already produced rather than
    // an operation name.
    IncomingStream& stream(Command& command);
    template <class T>
    T* record(std::string_view operation, std::vector<WireValue> params);

    Connection* connection_;
    // Sized to the 68 public operation methods declared above. Each slot starts out empty.
    std::array<std::unique_ptr<Command>, 68> commands_;
    // Starts at zero for a new proxy; preparedCommands() returns it without locking.
    int prepared_ = 0;
};

} // namespace zelvan
