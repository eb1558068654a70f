#pragma once
// The one-line input question (caption, prompt, an edit, OK and Cancel). A test queues the answers
// before the code under test runs; with message boxes in test mode a question without a queued
// answer counts as cancelled and no window opens.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class InputQuery {
public:
    // True when confirmed; value holds the text shown first and, when confirmed, the text typed.
    // password: the input is shown masked.
    static bool Ask(const QString& caption, const QString& prompt, QString& value, bool password = false,
                    QWidget* parent = nullptr);

    // Test hooks: the next question answers text, or is cancelled with nullopt.
    static void SetNextAnswer(std::optional<QString> answer);
    // The captions of the questions asked so far.
    static const QStringList& AskedCaptions();
    static void Clear();
};
