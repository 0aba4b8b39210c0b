#pragma once

#include "CRawClient.h"
#include "CServiceProcess.h"

#include "net/CByteStream.h"
#include "net/PRHeader.h"
#include "net/PRMessage.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <string>

// PR message bytes through the client's classes.
template <class M> QByteArray PrFrame(uint32_t type, uint32_t sequence, const M& message)
{
    CByteStream stream;
    PRHeader::WriteMessage(stream, type, sequence, message);
    return QByteArray(reinterpret_cast<const char*>(stream.Data()), qsizetype(stream.Size()));
}

template <class M> bool PrDecode(const CFrame& frame, M& message)
{
    CByteStream stream(frame.body.constData(), std::size_t(frame.body.size()));
    return message.Deserialize(stream);
}

// The service with the demo seed, in its own settings folder, on free loopback ports.
class ServiceFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Restarts on the same store file.
    void Restart();

    // 11010 with the password enciphered by the shared cipher; the answer frame.
    std::optional<CFrame> Authenticate(CRawClient& pr, const std::string& id, const std::string& password,
                                       const std::string& company = "imho");

    QTemporaryDir m_dir;
    CServiceProcess m_service;
    QString m_db;
};
