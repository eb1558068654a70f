#pragma once
// The base of every exception the program raises with a German text of its own.
#include <QString>
#include <exception>

class PlatformError : public std::exception {
public:
    explicit PlatformError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A text that does not convert to the asked type (a number, a date).
class EConvertError : public PlatformError {
public:
    using PlatformError::PlatformError;
};

// An operating-system call failed; the message is the system's error text.
class EOSError : public PlatformError {
public:
    using PlatformError::PlatformError;
    static EOSError fromErrno(int err);
};

// An error's text as the standard error display shows it: a final full stop is added when the text
// (trailing blanks and line breaks aside) ends in none.
QString StandardErrorText(const QString& text);
