#include "ui/controls/PromptBox.h"

#include "ui/controls/OneLineValidator.h"

#include <QEvent>

PromptBox::PromptBox(const QString &prompt, TextRule rule, QWidget *parent)
    : QLineEdit(parent)
    , m_prompt(prompt)
{
    setValidator(new OneLineValidator(rule, this));
    // Any text given to the box, however it came, ends the prompt.
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!text.isEmpty())
            hidePrompt();
    });
    matchPromptToText();
}

void PromptBox::showPrompt()
{
    setText(QString());
    m_showsPrompt = true;
    // Qt's own placeholder: drawn only while the box is empty, in the box's
    // text place and font, and reported to assistive technology as such.
    setPlaceholderText(m_prompt);
}

void PromptBox::hidePrompt()
{
    m_showsPrompt = false;
    setPlaceholderText(QString());
}

void PromptBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        matchPromptToText();
    QLineEdit::changeEvent(event);
}

void PromptBox::matchPromptToText()
{
    // The prompt reads as the box's text would, not greyed as placeholders
    // usually are.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        if (palette().color(group, QPalette::PlaceholderText) != palette().color(group, QPalette::Text)) {
            QPalette p = palette();
            p.setColor(group, QPalette::PlaceholderText, p.color(group, QPalette::Text));
            setPalette(p);
        }
    }
}
