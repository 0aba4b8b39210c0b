// The PR server end to end: authentication against the seeded accounts, and bad clients.
#include "CServiceFixture.h"

#include "common/Cp949.h"
#include "net/CTextCipher.h"
#include "net/PRMessages.h"

#include <QRegularExpression>

namespace {

using PrServiceTest = ServiceFixture;

// Follows one account from the request to the decoded profile. The answer also carries what the
// client needs for its next step, the address of the CSS server and the NetworkID.
TEST_F(PrServiceTest, AuthenticationGivesProfileAndCssAddress)
{
    CRawClient pr;
    const std::optional<CFrame> answer = Authenticate(pr, "demo1", "demo1pass");
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->type, prtype::AuthenticationResponse);
    EXPECT_EQ(answer->word1, 4242u); // the request's sequence number comes back
    EXPECT_EQ(answer->body.size(), qsizetype(PRAuthenticationResponse::kSize));
    PRAuthenticationResponse response;
    ASSERT_TRUE(PrDecode(*answer, response));
    EXPECT_EQ(response.CSSAddress.IP.Get(), "127.0.0.1");
    // The port is compared with the one the running service reports, so the answer must name the
    // port actually in use rather than a fixed default.
    EXPECT_EQ(response.CSSAddress.Port, m_service.css);
    // The same form as the log-in tickets: 30 upper-case hexadecimal digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{30}$"))
                    .match(QString::fromStdString(response.NetworkID.Get()))
                    .hasMatch());
    EXPECT_EQ(response.CompanyID.Get(), "imho");
    EXPECT_EQ(cp949::ToQString(response.ClientName.Get()), QStringLiteral("데모 하나"));
    EXPECT_EQ(cp949::ToQString(response.NickName.Get()), QStringLiteral("하나"));
    EXPECT_EQ(response.E164.Get(), "07010000001");
    EXPECT_EQ(response.Email.Get(), "demo1@localhost");

    // A second authentication on the same link gets a new NetworkID.
    PRAuthenticationRequest again;
    again.CompanyID.Set("imho");
    again.UserID.Set("demo1");
    // The password travels enciphered with the cipher's default passphrase, which the service has
    // to use as well.
    again.Password.Set(CTextCipher().Encrypt("demo1pass"));
    ASSERT_TRUE(pr.Send(PrFrame(prtype::AuthenticationRequest, 4243, again)));
    const std::optional<CFrame> second = pr.Receive();
    ASSERT_TRUE(second);
    PRAuthenticationResponse response2;
    ASSERT_TRUE(PrDecode(*second, response2));
    EXPECT_NE(response2.NetworkID.Get(), response.NetworkID.Get());
}

// A known ID with a bad password, even an empty one or that of another account, gives
// kWrongPassword. An unknown ID or a company that doesn't match gives kUserNotRegistered, whatever
// the password. IDs are case-sensitive, so "DEMO1" is unknown.
TEST_F(PrServiceTest, RejectsCarryTheReason)
{
    struct Case
    {
        std::string id, password, company;
        uint32_t code;
    } cases[] = {
        {"demo1", "wrong", "imho", PRSingleCodeMessage::kWrongPassword},
        {"demo1", "", "imho", PRSingleCodeMessage::kWrongPassword},
        {"demo1", "demo2pass", "imho", PRSingleCodeMessage::kWrongPassword},
        {"nobody", "demo1pass", "imho", PRSingleCodeMessage::kUserNotRegistered},
        {"demo1", "demo1pass", "other", PRSingleCodeMessage::kUserNotRegistered},
        {"DEMO1", "demo1pass", "imho", PRSingleCodeMessage::kUserNotRegistered},
    };
    for (const Case& c : cases) {
        // A new link for each row, so no result depends on an earlier refusal.
        CRawClient pr;
        const std::optional<CFrame> answer = Authenticate(pr, c.id, c.password, c.company);
        ASSERT_TRUE(answer) << c.id << "/" << c.password;
        ASSERT_EQ(answer->type, prtype::AuthenticationReject) << c.id << "/" << c.password;
        PRAuthenticationReject reject;
        ASSERT_TRUE(PrDecode(*answer, reject));
        EXPECT_EQ(reject.ErrorCode, c.code) << c.id << "/" << c.password;
    }
}

TEST_F(PrServiceTest, PasswordEncipheredWithAnotherPassphraseFails)
{
    CRawClient pr;
    ASSERT_TRUE(pr.Connect(m_service.pr));
    PRAuthenticationRequest request;
    request.CompanyID.Set("imho");
    request.UserID.Set("demo1");
    // Company, ID and password are all correct here, so the different passphrase is the one thing
    // that can cause the reject.
    request.Password.Set(CTextCipher("SomeOtherWords").Encrypt("demo1pass"));
    ASSERT_TRUE(pr.Send(PrFrame(prtype::AuthenticationRequest, 1, request)));
    const std::optional<CFrame> answer = pr.Receive();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->type, prtype::AuthenticationReject);
}

TEST_F(PrServiceTest, BadClientsLoseTheirLinkOnly)
{
    // The fields stay empty, since these bytes are used for incomplete or shortened messages and
    // never for a successful authentication.
    PRAuthenticationRequest shortened;
    const QByteArray whole = PrFrame(prtype::AuthenticationRequest, 1, shortened);
    QByteArray cut = whole.left(12 + 100);
    cut[11] = 100; // a header that announces the short body
    // Each row must make the service close the link. The third announces 0x00010001, or 65537
    // bytes, one over 64 KiB, and sends nothing but the header. In the random bytes the length
    // field reads 0x18293a4b, which is far over that limit too.
    struct Case
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"another type first", PrFrame(prtype::FavoriteListRequest, 1, PRFavoriteListRequest())},
        {"short authentication body", cut},
        {"body over 64 KiB", QByteArray::fromHex("00002B0200000001") + QByteArray::fromHex("00010001")},
        {"random bytes", QByteArray::fromHex("8f3a11c2d4e5f60718293a4b5c6d7e8f9a0b1c2d3e4f")},
    };
    // Stays connected until the end of the test with 12 header bytes and 8 body bytes sent. A
    // service that waited for the rest of this message before turning to others would fail the
    // cases below.
    CRawClient idle;
    ASSERT_TRUE(idle.Connect(m_service.pr));
    ASSERT_TRUE(idle.Send(whole.left(20))); // half a message, then nothing
    for (const Case& c : cases) {
        CRawClient bad;
        ASSERT_TRUE(bad.Connect(m_service.pr));
        ASSERT_TRUE(bad.Send(c.bytes));
        EXPECT_TRUE(bad.WaitClosed()) << c.name;
    }
    {
        // Leaves the scope in the middle of a message, so here the client closes the link and not
        // the service.
        CRawClient abrupt;
        ASSERT_TRUE(abrupt.Connect(m_service.pr));
        abrupt.Send(whole.left(30));
    }
    // A normal authentication must still work after all of these, with the idle client still
    // connected.
    CRawClient good;
    const std::optional<CFrame> answer = Authenticate(good, "demo2", "demo2pass");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->type, prtype::AuthenticationResponse);
}

} // namespace
