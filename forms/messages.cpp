/*
 * Turns a MessageBox description into an Answer, either by showing a modal Qt box over the active
 * window or by replaying scripted answers. Both are reached through MessageResponder::show, which
 * counts the box before calling answer.
 */
#include "forms/messages.h"

#include <QApplication>
#include <QMessageBox>

namespace forms {

Answer QtMessageResponder::answer(const MessageBox& box) {
    QMessageBox mb(QApplication::activeWindow());
    mb.setWindowTitle(QString::fromStdString(box.title));
    QString text = QString::fromStdString(box.text);
    // The pair "\r\n" is replaced first, so "a\r\nb" gives one line break and not two; lone
    // carriage returns then become newlines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    mb.setText(text);
    switch (box.icon) {
        case Icon::None: mb.setIcon(QMessageBox::NoIcon); break;
        case Icon::Exclamation: mb.setIcon(QMessageBox::Warning); break;
        case Icon::Question: mb.setIcon(QMessageBox::Question); break;
        case Icon::Information: mb.setIcon(QMessageBox::Information); break;
        case Icon::Critical: mb.setIcon(QMessageBox::Critical); break;
    }
    if (box.buttons == Buttons::YesNo) {
        mb.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Any default other than No, Ok included, makes Yes the default button.
        mb.setDefaultButton(box.default_answer == Answer::No ? QMessageBox::No : QMessageBox::Yes);
        // Escape or closing the window gives No.
        mb.setEscapeButton(QMessageBox::No);
        return mb.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
    }
    mb.setStandardButtons(QMessageBox::Ok);
    mb.exec();
    return Answer::Ok;
}

Answer ScriptedResponder::answer(const MessageBox& box) {
    asked.push_back(box);
    // The box is recorded before answering, even with an empty script; a YesNo box whose default
    // is No then answers No.
    if (script.empty()) return box.default_answer;
    Answer a = script.front();
    script.pop_front();
    return a;
}

}  // namespace forms
