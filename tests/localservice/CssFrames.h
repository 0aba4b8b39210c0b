#pragma once

#include "tools/localservice/CFrameAssembler.h"

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// CSS messages built and read through the client's own message classes.
namespace cssframes {

QByteArray Login(const std::string& company, const std::string& id, const std::string& networkId,
                 uint32_t capability);
QByteArray Status(uint32_t status);
QByteArray KeepAlive();
QByteArray LogOut();
// 19 with the text enciphered by the shared cipher.
QByteArray Instant(const std::string& caller, const std::string& callee, uint32_t confId,
                   const std::string& text);
// 50, 51 or 54 with one audio channel record.
QByteArray Invite(uint32_t type, const std::string& caller, const std::string& callee, uint32_t confId);
// 52 or 55.
QByteArray ByeOrNack(uint32_t type, const std::string& caller, const std::string& callee, uint32_t cause);
QByteArray Group(const std::string& caller, const std::vector<std::string>& callees, const std::string& text);

struct InstantText
{
    std::string caller, callee, text;
    uint32_t confId = 0;
};
std::optional<InstantText> ReadInstant(const CFrame& frame);
// Only the ConfID of a 19, without deciphering the text.
std::optional<uint32_t> ReadInstantConfId(const CFrame& frame);
std::optional<uint32_t> ReadStatus(const CFrame& frame);
// The caller and callee of a 50/51/54.
std::optional<std::pair<std::string, std::string>> ReadInvite(const CFrame& frame);
std::optional<std::string> ReadGroupText(const CFrame& frame);

// A frame as bytes, and bytes as a frame.
QByteArray Bytes(const CFrame& frame);
std::optional<CFrame> Frame(const QByteArray& bytes);

} // namespace cssframes
