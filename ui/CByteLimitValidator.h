#pragma once

#include <QValidator>

#include <cstddef>

class QLineEdit;

// Bounds a line edit by the CP949 bytes its text takes on the wire, not by characters: a Korean
// syllable counts two. Input that would pass the limit is refused as it is typed or pasted.
class CByteLimitValidator : public QValidator
{
    Q_OBJECT
public:
    CByteLimitValidator(std::size_t maxBytes, QObject* parent);

    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

    // Gives the edit a validator of maxBytes (the edit owns it).
    static void Apply(QLineEdit* edit, std::size_t maxBytes);

private:
    std::size_t m_maxBytes;
};
