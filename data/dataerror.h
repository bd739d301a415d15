#pragma once

#include <QString>
#include <stdexcept>

// The one error type of the data layer. Its text is shown to the user as it is,
// so it is written in Polish where the program writes it.
class DataError : public std::runtime_error
{
public:
    explicit DataError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};
