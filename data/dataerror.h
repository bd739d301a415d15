#pragma once

#include <QString>
#include <stdexcept>

// The one error type of the data layer. Its text is shown to the user as it is,
// so it is written in Polish; where it quotes the engine, the engine's words
// follow a Polish sentence that says what happened.
class DataError : public std::runtime_error
{
public:
    // `engineCode`: the engine's extended result code when it refused a call, else 0.
    explicit DataError(const QString &message, int engineCode = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_engineCode(engineCode) {}
    const QString &message() const { return m_message; }
    int engineCode() const { return m_engineCode; }

private:
    QString m_message;
    int m_engineCode;
};
