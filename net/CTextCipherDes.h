#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Two-key triple DES (encrypt with the first key, decrypt with the second, encrypt with the first)
// in CBC mode, as the text cipher uses it: the key changes with every message, so setting it up
// must be cheap; tables built once make it a few hundred lookups.
namespace textcipher {

class CDesEde2Cbc
{
public:
    // key: 16 bytes (the two DES keys); iv: 8 bytes.
    CDesEde2Cbc(const std::uint8_t* key, const std::uint8_t* iv);

    // In place, size a multiple of 8.
    void Encrypt(std::uint8_t* data, std::size_t size) const;
    void Decrypt(std::uint8_t* data, std::size_t size) const;

    // One DES block with one key, for tests against the standard's examples.
    static std::uint64_t EncryptBlock(std::uint64_t key, std::uint64_t block);

private:
    using Schedule = std::array<std::array<std::uint8_t, 8>, 16>;
    static Schedule MakeSchedule(std::uint64_t key);
    static std::uint64_t Crypt(const Schedule& k, std::uint64_t block, bool decrypt);
    std::uint64_t EncryptEde(std::uint64_t block) const;
    std::uint64_t DecryptEde(std::uint64_t block) const;

    Schedule m_first{}, m_second{};
    std::uint64_t m_iv = 0;
};

} // namespace textcipher
