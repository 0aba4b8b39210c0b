#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// Where the saved password lives: the desktop's keyring. Every call answers through its callback on the
// GUI thread; nothing blocks.
class IPasswordStore
{
public:
    virtual ~IPasswordStore() = default;
    // Whether a keyring answers at all (no keyring: saving is not offered).
    virtual void Probe(std::function<void(bool available)> done) = 0;
    // The stored text, or "" when there is none or no keyring answers.
    virtual void Read(std::function<void(QString text)> done) = 0;
    virtual void Write(const QString& text) = 0;
    virtual void Remove() = 0;
};

// The keyring through QtKeychain; key names the settings folder so that separate configs stay apart.
std::unique_ptr<IPasswordStore> CreateKeyringPasswordStore(const QString& key);
