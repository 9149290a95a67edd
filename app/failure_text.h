// The maker window's failure messages, wholly in Japanese: a headline for
// the command that failed, then the reason in Japanese.
#pragma once

#include <QString>
#include <exception>

namespace qrapp {

// The system's reason for an errno value in Japanese; a sentence that gives the
// number for a reason the window has no words for.
QString SystemReason(int error);

// headline, then on its own line the reason: the system's (in Japanese) when
// failure carries an errno value, otherwise the sentence otherwise. The
// English text of the exception is never shown.
QString FailureText(const QString& headline, const std::exception& failure,
                    const QString& otherwise);

} // namespace qrapp
