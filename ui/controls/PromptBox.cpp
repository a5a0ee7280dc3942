#include "ui/controls/PromptBox.h"

#include "ui/controls/OneLineValidator.h"

#include <QValidator>

#include <algorithm>

namespace {

// Hands every text the box is about to take to the box itself.
class PromptBoxValidator final : public QValidator
{
public:
    explicit PromptBoxValidator(PromptBox *box)
        : QValidator(box)
        , m_box(box)
    {
    }

    State validate(QString &input, int &pos) const override
    {
        m_box->rework(input, pos);
        return Acceptable;
    }

private:
    PromptBox *m_box;
};

qsizetype commonPrefix(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < n && a.at(i) == b.at(i))
        ++i;
    return i;
}

qsizetype commonSuffix(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < n && a.at(a.size() - 1 - i) == b.at(b.size() - 1 - i))
        ++i;
    return i;
}

} // namespace

PromptBox::PromptBox(const QString &prompt, QWidget *parent)
    : QLineEdit(parent)
    , m_prompt(prompt)
{
    setValidator(new PromptBoxValidator(this));
    connect(this, &QLineEdit::cursorPositionChanged, this, &PromptBox::rememberSelection);
    connect(this, &QLineEdit::selectionChanged, this, &PromptBox::rememberSelection);
}

void PromptBox::showPrompt()
{
    m_settingPrompt = true;
    m_showsPrompt = true;
    setText(m_prompt);
    m_settingPrompt = false;
}

void PromptBox::rememberSelection()
{
    if (hasSelectedText()) {
        m_selectionStart = selectionStart();
        m_selectionEnd = selectionEnd();
    } else {
        m_selectionStart = m_selectionEnd = cursorPosition();
    }
}

QString PromptBox::entered(const QString &prompt, int selectionStart, int selectionEnd, bool atCaret,
                           const QString &after, int &pos)
{
    const qsizetype prefix = commonPrefix(prompt, after);
    const qsizetype suffix = commonSuffix(prompt, after);
    qsizetype keptBefore = 0; // how much of the prompt is left before the new text
    qsizetype keptAfter = 0;  // and after it
    if (atCaret) {
        // An edit at the caret or the selection: the prompt before the edit
        // and after it is all that can be left of it. With the caret just
        // after what came in, this is exact even where the new text repeats
        // letters of the prompt; a deletion leaves nothing new.
        const int start = std::clamp(selectionStart, 0, int(prompt.size()));
        const int end = std::clamp(selectionEnd, start, int(prompt.size()));
        keptAfter = std::min(
            {suffix, qsizetype(prompt.size() - end), qsizetype(after.size() - std::min<qsizetype>(pos, after.size()))});
        keptBefore = std::min({prefix, qsizetype(start), qsizetype(after.size() - keptAfter)});
    } else if (after.size() >= prompt.size() && prefix + suffix >= prompt.size()) {
        // The whole text set anew holds the prompt with text put inside it
        // (an insertion at an offset): that text is what was put in. Any
        // other text set replaces the prompt whole.
        keptBefore = prefix;
        keptAfter = prompt.size() - prefix;
    }
    const QString result = after.mid(keptBefore, after.size() - keptBefore - keptAfter);
    pos = int(std::clamp<qsizetype>(pos - keptBefore, 0, result.size()));
    return result;
}

void PromptBox::rework(QString &input, int &pos)
{
    if (m_showsPrompt && !m_settingPrompt && input != m_prompt) {
        // Qt's setText clears the undo history; every edit made at the caret
        // adds to it. That tells the two apart.
        input = entered(m_prompt, m_selectionStart, m_selectionEnd, isUndoAvailable(), input, pos);
        m_showsPrompt = false;
    }
    input = OneLineValidator::oneLine(input, pos);
}
