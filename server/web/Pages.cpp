/*
 * Builds the site's complete HTML documents. page wraps a body fragment in the shared head, inline
 * style sheet, header and demo footer, and homePage, paymentPage and notFoundPage each build only
 * that body. Titles, the firm name and the body are inserted without escaping. Only the parts that
 * come from a request, the account number and the requested path, pass through escapeHtml before
 * they reach page. Styles are inline because the policies WebStub sends allow style-src
 * 'unsafe-inline' and nothing else.
 */
#include "server/web/Pages.h"

#include "server/web/Html.h"

namespace zelvan::server {

namespace {

constexpr std::string_view firmName = "Zelvan Otomotiv Yedek Parça";

constexpr std::string_view style = R"(
body { margin: 0; font-family: "DejaVu Sans", Arial, sans-serif; color: #222; background: #f4f5f7; }
header { background: #16365c; color: #fff; padding: 14px 24px; }
header h1 { margin: 0; font-size: 22px; }
header p { margin: 4px 0 0; font-size: 13px; color: #c8d6e8; }
main { max-width: 760px; margin: 20px auto; padding: 0 16px; }
section { background: #fff; border: 1px solid #dde1e6; border-radius: 6px; padding: 16px 20px; margin-bottom: 16px; }
h2 { margin-top: 0; font-size: 18px; color: #16365c; }
label { display: block; margin: 10px 0 4px; font-size: 14px; }
input { padding: 6px 8px; border: 1px solid #b8c0ca; border-radius: 4px; font-size: 14px; }
input.wide { width: 100%; box-sizing: border-box; }
button { margin-top: 14px; padding: 8px 18px; font-size: 14px; border: 0; border-radius: 4px;
         background: #16365c; color: #fff; }
button:disabled { background: #8a99ab; }
.note { background: #fff7e0; border-color: #f0d58a; font-size: 14px; }
.account { font-size: 15px; }
footer { text-align: center; font-size: 12px; color: #777; padding: 12px; }
)";

// title and body go in verbatim, so a caller must pass constants or text that is already escaped.
std::string page(std::string_view title, std::string_view body)
{
    std::string html;
    // Reserves room for the style, the body and about 512 bytes of fixed markup and title; a
    // longer result only makes the string grow.
    html.reserve(style.size() + body.size() + 512);
    html += "<!DOCTYPE html>\n<html lang=\"tr\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
    html += title;
    html += " — ";
    html += firmName;
    html += "</title>\n<style>";
    html += style;
    html += "</style>\n</head>\n<body>\n<header>\n<h1>";
    html += firmName;
    html += "</h1>\n<p>Otomotiv yedek parça toptan dağıtım</p>\n</header>\n<main>\n";
    html += body;
    html += "</main>\n<footer>Bu site, ZELVAN B2B'nin yerel çalıştırmaları ve testleri için hazırlanmış bir "
            "gösterim sitesidir; firma hayalîdir.</footer>\n</body>\n</html>\n";
    return html;
}

} // namespace

std::string homePage()
{
    // The form sends carinosu by GET to the payment route. Its pattern and maxlength only guide
    // the browser; the server still rejects anything but 1 to 9 digits, and it rejects zero.
    return page("Ana Sayfa", R"(<section>
<h2>Hoş geldiniz</h2>
<p>Binek ve hafif ticari araçlar için motor, fren, süspansiyon, filtre ve elektrik parçalarını
bayilerimize aynı gün sevk ediyoruz.</p>
</section>
<section>
<h2>Ürün gruplarımız</h2>
<ul>
<li>Motor parçaları</li>
<li>Fren sistemleri</li>
<li>Süspansiyon ve direksiyon</li>
<li>Filtreler</li>
<li>Elektrik ve aydınlatma</li>
<li>Debriyaj ve şanzıman</li>
</ul>
</section>
<section>
<h2>Bayi işlemleri</h2>
<p>Stok sorgulama, sipariş, cari hesap ekstresi ve faturalar için ZELVAN B2B programını kullanın.</p>
<form action="/onlineodemeyeni.aspx" method="get">
<label for="carinosu">Online ödeme için cari hesap numaranız</label>
<input id="carinosu" name="carinosu" inputmode="numeric" pattern="[0-9]{1,9}" maxlength="9" required>
<button type="submit">Ödeme sayfasına git</button>
</form>
</section>
<section>
<h2>İletişim</h2>
<p>Örnek Mahallesi, Sanayi Caddesi No: 1, İstanbul<br>
Telefon: +90 000 000 00 00<br>
E-posta: info@zelvan.example</p>
</section>
)");
}

std::string paymentPage(std::uint32_t accountNumber)
{
    // The warning section comes first so that it shows above the card form.
    std::string body = R"(<section class="note">
<strong>Demo sayfası:</strong> bu sayfa yalnızca gösterim içindir; ödeme alınmaz, kart bilgileri hiçbir
yere gönderilmez. Gerçek bir kart numarası girmeyin.
</section>
<section>
<h2>Online Ödeme</h2>
<p class="account">Cari hesap no: <strong>)";
    // A uint32 prints as decimal digits only, which escapeHtml leaves unchanged, so 4021 stays
    // 4021.
    body += escapeHtml(std::to_string(accountNumber));
    // No action, no field names, no submit button, and the page's policy forbids form targets:
    // nothing typed here can leave the browser.
    body += R"(</strong></p>
<form autocomplete="off">
<label for="tutar">Tutar (TL)</label>
<input id="tutar" class="wide" inputmode="decimal" placeholder="0,00">
<label for="kartsahibi">Kart üzerindeki ad soyad</label>
<input id="kartsahibi" class="wide">
<label for="kartno">Kart numarası</label>
<input id="kartno" class="wide" inputmode="numeric" maxlength="19" placeholder="0000 0000 0000 0000">
<label for="skt">Son kullanma tarihi (AA/YY)</label>
<input id="skt" inputmode="numeric" maxlength="5" size="5" placeholder="AA/YY">
<label for="cvv">Güvenlik kodu (CVV)</label>
<input id="cvv" inputmode="numeric" maxlength="4" size="4">
<br>
<button type="button" disabled>Ödemeyi tamamla</button>
</form>
</section>
)";
    return page("Online Ödeme", body);
}

std::string notFoundPage(std::string_view path)
{
    std::string body = "<section>\n<h2>Sayfa bulunamadı</h2>\n<p>İstenen adres bu sitede yok: <code>";
    // The path reaches here percent-decoded, so a request for /%3Cb%3E shows the text <b> written
    // as &lt;b&gt;, and control or broken UTF-8 bytes show as U+FFFD.
    body += escapeHtml(path);
    body += "</code></p>\n<p><a href=\"/\">Ana sayfaya dön</a></p>\n</section>\n";
    return page("Sayfa bulunamadı", body);
}

} // namespace zelvan::server
