/*
 * Gives each test a service process with a settings folder and a database of its own, and expects
 * it to exit with 0 at the end. Restart() changes the process but keeps folder and database.
 * Authenticate() leaves the PR link open in the caller's client.
 */
#include "CServiceFixture.h"

#include "net/CTextCipher.h"
#include "net/PRMessages.h"

#include <cstdlib>

void ServiceFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    // Service and test read the cipher passphrase from the same (fresh) settings store.
    setenv("XDG_CONFIG_HOME", qPrintable(m_dir.filePath(QStringLiteral("config"))), 1);
    m_db = m_dir.filePath(QStringLiteral("service.sqlite"));
    // Has to follow the setenv() above, because the child gets a copy of the environment when it
    // is started.
    ASSERT_TRUE(m_service.Start(
        {QStringLiteral("--data"), QStringLiteral(TALVORA_DEMO_SEED), QStringLiteral("--db"), m_db}));
}

void ServiceFixture::TearDown()
{
    // A clean exit also tells that no sanitizer fired inside the service.
    EXPECT_EQ(m_service.Stop(), 0);
}

void ServiceFixture::Restart()
{
    ASSERT_EQ(m_service.Stop(), 0);
    // Port 0 is asked for again, so the port numbers can change: read them from m_service anew and
    // reconnect.
    ASSERT_TRUE(m_service.Start(
        {QStringLiteral("--data"), QStringLiteral(TALVORA_DEMO_SEED), QStringLiteral("--db"), m_db}));
}

std::optional<CFrame> ServiceFixture::Authenticate(CRawClient& pr, const std::string& id,
                                                   const std::string& password, const std::string& company)
{
    if (!pr.Connect(m_service.pr))
        return std::nullopt;
    PRAuthenticationRequest request;
    request.CliType = 1;
    request.CompanyID.Set(company);
    request.UserID.Set(id);
    request.Password.Set(CTextCipher().Encrypt(password));
    request.LocalIP.Set("127.0.0.1");
    request.MacAddress.Set("00:11:22:33:44:55");
    if (!pr.Send(PrFrame(prtype::AuthenticationRequest, 4242, request)))
        return std::nullopt;
    return pr.Receive();
}
