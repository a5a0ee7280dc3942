#pragma once

#include "ui/controls/OneLineValidator.h"

#include <QLineEdit>

// A one-line box that shows a prompt while the user has put nothing in it.
// The prompt is drawn in the box, never held in it: text() is only ever
// what the user entered, so no edit, undo, paste, drop, input method or
// assistive technology can see or keep a character of the prompt. While
// the prompt shows, the box's text is empty and it is drawn where and as
// the box draws its text.
//
// Every text the box takes passes its validator: one line (see
// OneLineValidator), whole characters only, and the rule of the entry the
// box is for, if any.
class PromptBox final : public QLineEdit
{
    Q_OBJECT

public:
    // rule: what the box keeps of a text, after the one-line rules.
    explicit PromptBox(const QString &prompt, OneLineValidator::Rule rule = nullptr, QWidget *parent = nullptr);

    const QString &prompt() const { return m_prompt; }

    // True while the box shows its prompt.
    bool showsPrompt() const { return m_showsPrompt; }
    // Empties the box and shows the prompt in it, until the box is given
    // text or hidePrompt() is called.
    void showPrompt();
    void hidePrompt();

    // The box's text as the user reads it: the prompt while it shows.
    QString shownText() const { return m_showsPrompt ? m_prompt : text(); }

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void matchPromptToText();

    QString m_prompt;
    bool m_showsPrompt = false;
};
