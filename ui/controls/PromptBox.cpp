#include "ui/controls/PromptBox.h"

#include "ui/controls/OneLineValidator.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>

PromptBox::PromptBox(const QString &prompt, OneLineValidator::Rule rule, QWidget *parent)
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
    // Qt's placeholder tells assistive technology the prompt of the empty
    // box; the prompt is drawn by paintEvent.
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
    // Qt's placeholder stays for assistive technology but is not seen: it is
    // drawn cut short with an ellipsis where it does not fit, and the prompt
    // must look as the box's own text would (see paintEvent).
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        if (palette().color(group, QPalette::PlaceholderText) != Qt::transparent) {
            QPalette p = palette();
            p.setColor(group, QPalette::PlaceholderText, Qt::transparent);
            setPalette(p);
        }
    }
}

void PromptBox::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    if (!m_showsPrompt || !text().isEmpty())
        return;
    // Where and as the box draws text: the contents less the text margins,
    // QLineEdit's own two pixels each side, centred as one line of the font,
    // in the text colour, cut at the box's edge rather than shortened.
    constexpr int lineEditMargin = 2;
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents =
        style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
    const QFontMetrics metrics = fontMetrics();
    const int height = qMax(metrics.boundingRect(m_prompt).height(), metrics.height());
    const QRect line(contents.x() + lineEditMargin, contents.y() + (contents.height() - height + 1) / 2,
                     contents.width() - 2 * lineEditMargin, height);
    // Laid out as the box lays out its text, so that a font whose line is
    // taller than its metrics say sits where text would.
    QTextLayout layout(m_prompt, font());
    QTextOption option = layout.textOption();
    option.setTextDirection(layoutDirection());
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine textLine = layout.createLine();
    layout.endLayout();
    QPainter painter(this);
    painter.setClipRect(contents);
    painter.setPen(palette().color(QPalette::Text));
    layout.draw(&painter, line.topLeft() - QPoint(0, qRound(textLine.ascent()) - metrics.ascent()));
}
