#include "ui/CByteLimitValidator.h"

#include "common/Cp949.h"

#include <QLineEdit>

CByteLimitValidator::CByteLimitValidator(std::size_t maxBytes, QObject* parent)
    : QValidator(parent), m_maxBytes(maxBytes)
{}

QValidator::State CByteLimitValidator::validate(QString& input, int& /*pos*/) const
{
    return cp949::FromQString(input).size() <= m_maxBytes ? Acceptable : Invalid;
}

// Text set from outside (a saved ID, a pasted text) is cut at a character boundary.
void CByteLimitValidator::fixup(QString& input) const
{
    input = cp949::ToQString(cp949::Cut(cp949::FromQString(input), m_maxBytes));
}

void CByteLimitValidator::Apply(QLineEdit* edit, std::size_t maxBytes)
{
    edit->setMaxLength(static_cast<int>(maxBytes));
    edit->setValidator(new CByteLimitValidator(maxBytes, edit));
}
