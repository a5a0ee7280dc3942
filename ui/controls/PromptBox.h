#pragma once

#include <QLineEdit>

// A one-line box that shows a prompt while the user has put nothing in it.
// It either shows its prompt or holds what the user put in, never both:
// whatever edit arrives while the prompt shows (typing, any paste, the
// middle button, a drop, an input method's commit, assistive technology's
// set or insert) replaces the prompt instead of landing beside it. The box
// keeps only characters it can show (see OneLineValidator).
//
// Both rules sit in the box's validator, which every change of a line edit's
// text passes through, so a way of entering text nobody thought of is
// covered as well.
class PromptBox final : public QLineEdit
{
    Q_OBJECT

public:
    explicit PromptBox(const QString &prompt, QWidget *parent = nullptr);

    const QString &prompt() const { return m_prompt; }

    // True while the box shows the prompt the program put there.
    bool showsPrompt() const { return m_showsPrompt; }
    void showPrompt();

    // What an edit of the prompt put in: after is the box's text after the
    // edit, selectionStart and selectionEnd the part of the prompt the edit
    // was made at (equal for a caret), atCaret false for a change of the
    // whole text (setText, which assistive technology uses for its set and
    // its insert). pos, the caret in after, follows the text it was in.
    static QString entered(const QString &prompt, int selectionStart, int selectionEnd, bool atCaret,
                           const QString &after, int &pos);

    // The validator's work: the prompt replaced, then the text cleaned.
    void rework(QString &input, int &pos);

private:
    void rememberSelection();

    QString m_prompt;
    bool m_showsPrompt = false;
    bool m_settingPrompt = false;
    int m_selectionStart = 0; // where the next edit lands, as last seen
    int m_selectionEnd = 0;
};
