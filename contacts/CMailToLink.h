#pragma once

#include <QString>
#include <QUrl>

// A mailto: link to one address. The address comes from the contact's record, so it is
// percent-encoded as the path (no "?" or "&" can add headers or attachments) and refused when it
// holds control characters or is empty.
class CMailToLink
{
public:
    // An invalid QUrl when the address is refused.
    static QUrl Make(const QString& address);
};
