/*
 * Tests the server's login rules through ServerFixture. A connection is made with settings(),
 * given credentials with setLogin and then opened with Open, which may or may not produce a
 * session token. A TServerMethods1Client proxy then calls BuyukGetir with a workstation name, and
 * the tests check which fields of the returned TSonucBilgisi are filled. The tests also cover the
 * point where a session may call other operations, token clones, sign-off with CikisGonder, and
 * throttling after repeated failed logins.
 */
#include "remote/RemoteError.h"
#include "tests/server/ServerFixture.h"

namespace zelvan::testing {
namespace {

// Adds nothing of its own; settings(), login(), anonymous(), ids and expectError all come from
// ServerFixture.
class LoginOperations : public ServerFixture {};

TEST_F(LoginOperations, VerifiedUserGetsTheWholeRecordWithTheTypedPassword)
{
    auto c = settings();
    c->setLogin("BAYI", "BAYI123");
    c->Open();
    EXPECT_FALSE(c->sessionToken().empty());
    TServerMethods1Client proxy(*c);
    // With a verified password, BuyukGetir on the user's own workstation returns the full record,
    // including the password exactly as it was typed.
    const TSonucBilgisi* r = proxy.BuyukGetir("PC-BAYI");
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->Varmi());
    EXPECT_EQ(r->ADI(), "BAYI");
    EXPECT_EQ(r->SIFRE(), "BAYI123");
    EXPECT_EQ(r->AKTIF(), 1);
    EXPECT_EQ(r->MusteriTipi(), 0);
    EXPECT_EQ(r->CARINO(), ids.a1);
    EXPECT_EQ(r->carikod(), "120.01.0001");
    EXPECT_EQ(r->CariAdi(), "Yıldırım Oto Yedek Parça Ltd. Şti.");
    EXPECT_EQ(r->SaticiNo(), ids.temsilci) << "a dealer's representative is the account's";
    EXPECT_EQ(r->SaticiAdi(), "TEMSILCI Soyadı");
    EXPECT_EQ(r->Version(), 15);
    EXPECT_EQ(r->Sirano(), ids.bayi);
}

TEST_F(LoginOperations, WithoutAVerifiedSessionTheRecordCarriesNoPersonalData)
{
    struct Case {
        const char* name;
        std::string user, password, computer;
        bool varmi;
    };
    // Varmi follows only the workstation: "PC-YOK" gives false, while a wrong password, an unknown
    // user or another user's workstation still give true with every personal field empty.
    for (const Case& c : {Case{"anonymous, known workstation", "", "", "PC-BAYI", true},
                          Case{"anonymous, unknown workstation", "", "", "PC-YOK", false},
                          Case{"wrong password", "BAYI", "YANLIS", "PC-BAYI", true},
                          Case{"unknown user", "KIMSE", "KIMSE123", "PC-BAYI", true},
                          Case{"another user's workstation", "BAYI3", "BAYI3123", "PC-BAYI", true}}) {
        SCOPED_TRACE(c.name);
        auto conn = settings();
        // An empty user skips setLogin, so the connection opens anonymously.
        if (!c.user.empty())
            conn->setLogin(c.user, c.password);
        conn->Open();
        TServerMethods1Client proxy(*conn);
        const TSonucBilgisi* r = proxy.BuyukGetir(c.computer);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->Varmi(), c.varmi);
        EXPECT_EQ(r->Version(), 15);
        EXPECT_EQ(r->ADI(), "");
        EXPECT_EQ(r->SIFRE(), "");
        EXPECT_EQ(r->AKTIF(), 0);
        EXPECT_EQ(r->CARINO(), 0);
        EXPECT_EQ(r->CariAdi(), "");
        EXPECT_EQ(r->SaticiMail(), "");
    }
}

TEST_F(LoginOperations, AnInactiveUsersRightPasswordIsToldApartWithoutASession)
{
    auto conn = settings();
    conn->setLogin("PASIF", "PASIF123");
    conn->Open();
    // The right password for an inactive user yields no token. BuyukGetir on that user's
    // workstation still echoes ADI and SIFRE, but with AKTIF 0 and CARINO 0.
    EXPECT_TRUE(conn->sessionToken().empty());
    TServerMethods1Client proxy(*conn);
    const TSonucBilgisi* r = proxy.BuyukGetir("PC-PASIF");
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->Varmi());
    EXPECT_EQ(r->ADI(), "PASIF");
    EXPECT_EQ(r->SIFRE(), "PASIF123");
    EXPECT_EQ(r->AKTIF(), 0);
    EXPECT_EQ(r->CARINO(), 0);
    // With no token, any other operation such as SepetVer is refused with ESessionRequired and
    // this exact message.
    expectError([&] { proxy.SepetVer(0); }, "ESessionRequired", "Oturum açılmamış. Lütfen giriş yapınız.");

    // A wrong password of the same user, or another workstation, tells nothing.
    auto wrong = settings();
    wrong->setLogin("PASIF", "YANLIS");
    wrong->Open();
    TServerMethods1Client other(*wrong);
    EXPECT_EQ(other.BuyukGetir("PC-PASIF")->ADI(), "");
    auto elsewhere = settings();
    elsewhere->setLogin("PASIF", "PASIF123");
    elsewhere->Open();
    TServerMethods1Client third(*elsewhere);
    EXPECT_EQ(third.BuyukGetir("PC-BAYI")->ADI(), "");
}

TEST_F(LoginOperations, TokenConnectionsDoNotEchoThePassword)
{
    auto first = login("BAYI");
    // The clone carries the token from login rather than the password, so SIFRE comes back empty
    // even though ADI is filled.
    auto clone = first->Clone();
    clone->Open();
    TServerMethods1Client proxy(*clone);
    const TSonucBilgisi* r = proxy.BuyukGetir("PC-BAYI");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ADI(), "BAYI");
    EXPECT_EQ(r->SIFRE(), "");
}

TEST_F(LoginOperations, SessionNeedsARegisteredWorkstationBeforeOtherOperations)
{
    auto c = settings();
    c->setLogin("BAYI", "BAYI123");
    c->Open();
    TServerMethods1Client proxy(*c);
    // Open has issued a token, but the session is not yet bound to a workstation, so EchoString
    // must be refused.
    try {
        proxy.EchoString("x");
        FAIL() << "a session not yet bound to a workstation may not call";
    } catch (const RemoteError& e) {
        EXPECT_EQ(e.className(), "ESessionRequired");
    }
    // Binding happens here; after this call, EchoString and ReverseString succeed.
    proxy.BuyukGetir("PC-BAYI");
    EXPECT_EQ(proxy.EchoString("x"), "x");
    // Reversal is by character, not by byte, so the multibyte letters ç, ğ and ı stay whole.
    EXPECT_EQ(proxy.ReverseString("çağrı"), "ırğaç");
}

TEST_F(LoginOperations, SignOffEndsTheSession)
{
    auto c = login("BAYI");
    TServerMethods1Client proxy(*c);
    // Ends the session. A clone made afterwards still holds the old token, so its Open throws
    // EAuthentication.
    proxy.CikisGonder(nullptr);
    auto again = c->Clone();
    try {
        again->Open();
        FAIL() << "the token must stop working";
    } catch (const RemoteError& e) {
        EXPECT_EQ(e.className(), "EAuthentication");
    }
}

TEST_F(LoginOperations, RepeatedFailuresAreSlowedDown)
{
    // Makes one failure more than FreeFailures allows; each of these failed attempts gets no
    // token.
    for (int i = 0; i < server::LoginThrottle::FreeFailures + 1; ++i) {
        auto c = settings();
        c->setLogin("BAYI", "YANLIS");
        c->Open();
        EXPECT_TRUE(c->sessionToken().empty());
    }
    auto right = settings();
    right->setLogin("BAYI", "BAYI123");
    right->Open();
    EXPECT_TRUE(right->sessionToken().empty()) << "even the right password waits out the pause";
}

TEST_F(LoginOperations, UnknownOperationsAndMissingSessionsAreRefused)
{
    // The anonymous connection is refused for lacking a session before the method is even looked
    // up.
    auto a = anonymous();
    TServerMethods1Client proxy(*a);
    try {
        proxy.EchoString("x");
        FAIL();
    } catch (const RemoteError& e) {
        EXPECT_EQ(e.className(), "ESessionRequired");
    }
    auto b = login("BAYI");
    try {
        // A name the server does not know, sent through the raw call on a valid session, gives
        // EUnknownOperation rather than a session error.
        b->call("TServerMethods1.Yok", {});
        FAIL();
    } catch (const RemoteError& e) {
        EXPECT_EQ(e.className(), "EUnknownOperation");
    }
}

} // namespace
} // namespace zelvan::testing
