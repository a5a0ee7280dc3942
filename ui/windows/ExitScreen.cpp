#include "ui/windows/ExitScreen.h"

#include "app/AppTitle.h"
#include "app/MessageBoxes.h"
#include "app/Services.h"
#include "reading/RandomSource.h"
#include "ui/controls/LinkLabel.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/PromptBox.h"
#include "ui/look/Colours.h"
#include "ui/look/Fonts.h"
#include "ui/look/ProgramIcon.h"
#include "ui/look/ProgramStyle.h"
#include "ui/look/TextLabels.h"
#include "ui/look/Twips.h"
#include "ui/windows/FixedWindow.h"
#include "ui/windows/Forms.h"
#include "web/ReferralText.h"
#include "web/SiteAddress.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QIcon>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

namespace {

QGroupBox *frame(QWidget *parent, const QString &name, const QString &caption, const QRect &geometry)
{
    auto *box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    box->setGeometry(geometry);
    box->setFont(Fonts::font(9.75, Fonts::Bold));
    Colours::setBackground(box, Colours::darkBlue);
    Colours::setTextColor(box, Colours::white);
    return box;
}

} // namespace

ExitScreen::ExitScreen(Forms &forms)
    : m_forms(forms)
    , m_tellAFriend(forms.services().opener)
{
    setObjectName(QStringLiteral("frmExitScreen"));
    FixedWindow::setUp(this, AppTitle::titleWithVersion());
    // Kept above the other windows. Shown, it becomes the active window like
    // any other: it comes up alone, as the window before it closes, and its
    // Exit must take the keyboard.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setFixedSize(Twips::size(11115, 4725));
    Colours::setBackground(this, Colours::white);
    Colours::setTextColor(this, Colours::black);
    setFont(Fonts::font(8.25));

    createHeader();
    createReferralFrame();
    createDownloadFrame();

    setTabOrder(m_cmdClose, m_Check1);
    setTabOrder(m_Check1, m_picExitScreenIcon);
    setTabOrder(m_picExitScreenIcon, m_txtName);
    setTabOrder(m_txtName, m_cmdSubmit);
    setTabOrder(m_cmdSubmit, m_txtEmail);
    setTabOrder(m_txtEmail, m_txtFriendEmail);
    setTabOrder(m_txtFriendEmail, m_txtFriendName);
    setTabOrder(m_txtFriendName, m_txtMessage);
    // Exit holds the focus at first, so every box starts out showing its prompt.
    m_cmdClose->setFocus();

    markFocusClearly();
}

void ExitScreen::markFocusClearly()
{
    ProgramStyle::markFocusClearly(this, Colours::focusMark);
}

void ExitScreen::createHeader()
{
    m_picExitScreenIcon = new PictureBox(PictureBox::Border::None, this);
    m_picExitScreenIcon->setObjectName(QStringLiteral("picExitScreenIcon"));
    m_picExitScreenIcon->setGeometry(Twips::rect(360, 120, 540, 540));
    m_picExitScreenIcon->setFocusPolicy(Qt::TabFocus);
    m_picExitScreenIcon->setAccessibleName(AppTitle::title());

    m_lblExitScreenCaption = TextLabels::label(this, QStringLiteral("lblExitScreenCaption"), QString(),
                                               Fonts::fontFamily(QStringLiteral("MS Sans Serif"), 18), Colours::black);
    m_lblExitScreenCaption->move(Twips::point(1080, 240));

    m_Label2 = TextLabels::label(this, QStringLiteral("Label2"), supportText(1), Fonts::font(9.75, Fonts::Bold),
                                 Colours::black);
    m_Label2->setGeometry(Twips::rect(120, 840, 6975, 1095));
    m_Label2->setWordWrap(true);
    m_Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_Check1 = new QCheckBox(u"Visit our forum now: " + SiteAddress::displayAddress(), this);
    m_Check1->setObjectName(QStringLiteral("Check1"));
    m_Check1->setGeometry(Twips::rect(30, 2040, 7185, 555));
    m_Check1->setFont(Fonts::font(14.25));
    Colours::setTextColor(m_Check1, Colours::checkBlue);
    m_Check1->setCursor(Qt::PointingHandCursor);
    // Its click handler runs whenever its value changes, however it was
    // changed: by the mouse, Space, or assistive technology's toggle.
    connect(m_Check1, &QCheckBox::toggled, this, &ExitScreen::Check1_Click);

    m_cmdClose = new QPushButton(QStringLiteral("E&xit"), this);
    m_cmdClose->setObjectName(QStringLiteral("cmdClose"));
    m_cmdClose->setGeometry(Twips::rect(6000, 2760, 1245, 375));
    connect(m_cmdClose, &QPushButton::clicked, this, &ExitScreen::cmdClose_Click);
}

void ExitScreen::createReferralFrame()
{
    m_Frame2 = frame(this, QStringLiteral("Frame2"), QStringLiteral("Refer A Friend"),
                     Twips::rect(120, 3240, 7065, 1455));

    // Each box takes no more than its limit, so nothing the user sees in it
    // is lost on the way to the site.
    const ReferralFields &prompt = TellAFriend::prompts();
    // Names keep what belongs to their letters, addresses no invisible
    // character at all (ReferralText).
    m_txtName = addPromptBox(QStringLiteral("txtName"), prompt.ReferrerName, ReferralText::nameText,
                             TellAFriend::nameMaxLength, Twips::rect(85, 360, 3375, 285));
    m_txtEmail = addPromptBox(QStringLiteral("txtEmail"), prompt.ReferrerEmail, ReferralText::addressText,
                              TellAFriend::emailMaxLength, Twips::rect(3600, 360, 3375, 285));
    m_txtFriendName = addPromptBox(QStringLiteral("txtFriendName"), prompt.FriendName, ReferralText::nameText,
                                   TellAFriend::nameMaxLength, Twips::rect(85, 720, 3375, 285));
    m_txtFriendEmail = addPromptBox(QStringLiteral("txtFriendEmail"), prompt.FriendEmail, ReferralText::addressText,
                                    TellAFriend::emailMaxLength, Twips::rect(3600, 720, 3375, 285));
    // The address boxes check every text that reaches them, not only what
    // the user edits at the caret: assistive technology sets text too.
    for (PromptBox *line : {m_txtEmail, m_txtFriendEmail})
        connect(line, &QLineEdit::textChanged, this, [this, line] { txtEmail_Change(line); });

    m_cmdSubmit = new QPushButton(QStringLiteral("Refer A Friend &Now"), m_Frame2);
    m_cmdSubmit->setObjectName(QStringLiteral("cmdSubmit"));
    m_cmdSubmit->setGeometry(Twips::rect(1920, 1080, 3375, 285));
    m_cmdSubmit->setFont(Fonts::font(8.25, Fonts::Bold));
    Colours::setTextColor(m_cmdSubmit, Colours::black);
    connect(m_cmdSubmit, &QPushButton::clicked, this, &ExitScreen::cmdSubmit_Click);

    // Placed below the frame's visible area, where nobody sees it, and kept
    // hidden, so neither Tab nor a screen reader reaches it: a box the user
    // cannot see must not take the keys, and it keeps its load-time text
    // (prompt plus a line break) for the referral.
    m_txtMessage = new QPlainTextEdit(m_Frame2);
    addTextBox(m_txtMessage, QStringLiteral("txtMessage"), prompt.ReferralMessage, prompt.ReferralMessage + u"\r\n",
               Twips::rect(4800, 3600, 1815, 495));
    m_txtMessage->hide();
}

void ExitScreen::createDownloadFrame()
{
    QGroupBox *download = frame(this, QStringLiteral("Frame6"), QStringLiteral("Download Orrin Softwares"),
                                Twips::rect(7320, 120, 3735, 4575));

    const QString text =
        QStringLiteral("If you have enjoyed this software you will surely be interested in our other Orrin Softwares. "
                       "From a single software, we have now grown to become the world\u2019s largest resource of "
                       "orrin softwares. Be it astrology, psychic, tarot, numerology or occult, we have programs "
                       "in all fields thus giving our users a wide choice depending on their interests.")
        + QString(61, u' ')
        + QStringLiteral("All the programs in the Orrin Softwares suite are simple and easy to use. They are not "
                         "only fun to use but also very informative. Try them out today and share your experience "
                         "with your friends and family. ");
    QLabel *label3 = TextLabels::label(download, QStringLiteral("Label3"), text, Fonts::font(9), Colours::white);
    label3->setGeometry(Twips::rect(120, 360, 3495, 3855));
    label3->setWordWrap(true);
    label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *goToHome = new LinkLabel(QStringLiteral("Click Here To Visit Orrin Softwares"), download);
    goToHome->setObjectName(QStringLiteral("lblGoToHome"));
    goToHome->setGeometry(Twips::rect(75, 4250, 3585, 210));
    goToHome->setFont(Fonts::font(9, Fonts::Bold | Fonts::Underline));
    Colours::setTextColor(goToHome, Colours::yellow);
    connect(goToHome, &LinkLabel::clicked, this, &ExitScreen::lblGoToHome_Click);
}

// A one-line box of the referral frame that shows its prompt until used.
PromptBox *ExitScreen::addPromptBox(const QString &name, const QString &prompt, OneLineValidator::Rule rule,
                                    int maxLength, const QRect &geometry)
{
    auto *box = new PromptBox(prompt, rule, m_Frame2);
    box->setMaxLength(maxLength);
    addTextBox(box, name, prompt, prompt, geometry);
    return box;
}

void ExitScreen::addTextBox(QWidget *box, const QString &name, const QString &prompt, const QString &loadText,
                            const QRect &geometry)
{
    box->setObjectName(name);
    box->setGeometry(geometry);
    box->setFont(Fonts::font(8.25));
    box->setAccessibleName(prompt);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, Colours::white);
    p.setColor(QPalette::Text, Colours::black);
    box->setPalette(p);
    setBoxText(box, loadText);
    // Only the one-line boxes take the focus and keys; the hidden message box
    // takes neither, so it needs no prompt handling.
    if (qobject_cast<QLineEdit *>(box)) {
        box->installEventFilter(this);
        m_prompts.insert(box, prompt);
    }
}

QString ExitScreen::boxText(QWidget *box)
{
    // A box showing its prompt reads as the prompt, as the checks expect.
    if (auto *prompted = qobject_cast<PromptBox *>(box))
        return prompted->shownText();
    // Line breaks of the multi-line box read as CR LF, as a text box's text
    // does on the desktop it was designed for: the site expects them so.
    if (auto *multi = qobject_cast<QPlainTextEdit *>(box))
        return multi->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    return {};
}

void ExitScreen::setBoxText(QWidget *box, const QString &text)
{
    if (auto *prompted = qobject_cast<PromptBox *>(box); prompted && text == prompted->prompt())
        prompted->showPrompt();
    else if (auto *line = qobject_cast<QLineEdit *>(box))
        line->setText(text);
    else if (auto *multi = qobject_cast<QPlainTextEdit *>(box))
        multi->setPlainText(text);
}

QString ExitScreen::supportText(int k)
{
    const QString forum = SiteAddress::displayAddress();
    const QString support = u" Please support our free discussion forum at " + forum
        + u" by visiting it regularly and taking part in its discussions and activities.";
    switch (std::clamp(k, 0, 3)) {
    case 0:
        return u"Programs like this one can be made and kept up only with your support." + support;
    case 1:
        return u"We cannot support and keep up these programs without your regular visits." + support;
    case 2:
        return forum
            + u" is a free online discussion forum on esoteric subjects. Please support it by "
              u"visiting it regularly and taking part in its discussions and activities.";
    default:
        return u"Our forum needs your help to keep up and develop more programs like this one." + support;
    }
}

void ExitScreen::Form_Load()
{
    setWindowTitle(AppTitle::titleWithVersion());
    m_lblExitScreenCaption->setText(AppTitle::titleWithVersion());
    m_lblExitScreenCaption->adjustSize();

    setWindowIcon(ProgramIcon::icon());
    m_picExitScreenIcon->setPicture(ProgramIcon::icon().pixmap(QSize(32, 32), devicePixelRatioF()));
    m_picExitScreenIcon->setGeometry(Twips::rect(360, 120, 540, 540));

    RandomSource &random = m_forms.services().random;
    random.seedFromClock();
    const int k = int(random.next() * 4.0f);
    m_Label2->setText(supportText(k));
    m_Label2->setAccessibleName(m_Label2->text());
}

const QWidget *ExitScreen::placementReference() const
{
    return m_forms.windowBefore(this);
}

void ExitScreen::showEvent(QShowEvent *event)
{
    // Exit holds the focus whenever the screen opens, whatever held it when
    // the screen was last hidden; coming back from minimised (a spontaneous
    // showing) leaves the user's place alone.
    if (!event->spontaneous())
        m_cmdClose->setFocus(Qt::OtherFocusReason);
    ProgramWindow::showEvent(event);
}

bool ExitScreen::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QWidget *>(watched);
    if (box && m_prompts.contains(box)) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            // The box's own context menu, or any other popup, takes the
            // keyboard only while it is open and gives it back: the box has
            // not lost the focus, and its prompt must not come back under
            // the menu's Paste.
            if (static_cast<QFocusEvent *>(event)->reason() == Qt::PopupFocusReason)
                break;
            if (event->type() == QEvent::FocusIn)
                txt_GotFocus(box);
            else
                txt_LostFocus(box);
            break;
        case QEvent::InputMethod:
            if (echoOfComposition(box, static_cast<QInputMethodEvent *>(event)))
                return true; // already in the box it was composed in
            if (m_promptLeaving == box)
                clearPrompt(box);
            break;
        case QEvent::KeyPress:
            if (m_composition.box == box)
                m_composition = {}; // typed on after the composition
            if (m_echoBox == box)
                m_echoBox = nullptr;
            if (m_promptLeaving == box)
                clearPrompt(box);
            if (box == m_txtEmail || box == m_txtFriendEmail)
                return txtEmail_KeyPress(box, static_cast<QKeyEvent *>(event)->text());
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool ExitScreen::echoOfComposition(QWidget *box, const QInputMethodEvent *event)
{
    const bool composing = !event->preeditString().isEmpty();
    // Qt hands a box taking the focus an input method event that brings no
    // text; it is no input, so the echo may still come after it.
    if (!composing && event->commitString().isEmpty() && event->replacementLength() == 0)
        return false;
    const bool echo = m_echoBox == box && !composing && event->commitString() == m_composition.committed
        && event->replacementLength() == 0;
    if (m_echoBox == box)
        m_echoBox = nullptr; // only the first input after the focus can be the echo
    if (echo) {
        m_composition = {};
        return true;
    }
    if (composing) {
        m_composition = {box, QString(), true};
    } else if (m_composition.box == box && m_composition.composing && !event->commitString().isEmpty()) {
        m_composition.committed = event->commitString();
        m_composition.composing = false;
    } else if (!event->commitString().isEmpty()) {
        m_composition = {};
    }
    return false;
}

void ExitScreen::txt_GotFocus(QWidget *box)
{
    // An input method commits the composition of the box the focus leaves
    // into that box; some (the Hangul engine of ibus) commit it once more,
    // a moment later, into whatever holds the focus then. The first input
    // of the box taking the focus is that echo when it brings nothing but
    // the same text.
    if (m_composition.box && m_composition.box != box && !m_composition.composing && !m_composition.committed.isEmpty())
        m_echoBox = box;
    auto *prompted = qobject_cast<PromptBox *>(box);
    if (prompted && prompted->showsPrompt()) {
        // Only drawn: the box's text was empty all along.
        prompted->hidePrompt();
        return;
    }
    if (TellAFriend::trimSpaces(boxText(box)) != m_prompts.value(box))
        return;
    // The user's own text equals the prompt: it goes as the prompt would.
    // The prompt goes only after assistive technology has heard of the
    // focus, which it does once this handler returns. Told first that the
    // box's text changed, a screen reader (Orca) takes the box for the one it
    // is already on and announces nothing when the focus news comes. Anything
    // typed before then clears the prompt first (see eventFilter).
    m_promptLeaving = box;
    QMetaObject::invokeMethod(
        this, [this, box] { clearPrompt(box); }, Qt::QueuedConnection);
}

void ExitScreen::clearPrompt(QWidget *box)
{
    if (m_promptLeaving != box)
        return; // already cleared, or the focus left before
    m_promptLeaving = nullptr;
    if (box->hasFocus() && TellAFriend::trimSpaces(boxText(box)) == m_prompts.value(box))
        setBoxText(box, QString());
}

void ExitScreen::txt_LostFocus(QWidget *box)
{
    if (m_promptLeaving == box)
        m_promptLeaving = nullptr;
    if (TellAFriend::trimSpaces(boxText(box)).isEmpty())
        setBoxText(box, m_prompts.value(box));
    if (m_echoBox == box)
        m_echoBox = nullptr;
}

bool ExitScreen::txtEmail_KeyPress(QWidget *box, const QString &typed)
{
    // A no-break or an ideographic space, a Hangul filler or an empty
    // Braille cell looks like a space: refused alike.
    const auto typedChars = typed.toUcs4();
    if (typedChars.size() != 1 || !ReferralText::drawsBlank(typedChars.first()))
        return false;
    refuseSpace(box);
    return true; // the space is discarded
}

void ExitScreen::txtEmail_Change(PromptBox *box)
{
    // A typed space never gets this far; a pasted, dropped, composed or set
    // one does, and so does a no-break or an ideographic space. Blanks at
    // the ends go without a word, as the submit's trimming would take them
    // anyway; one inside the address is refused as a typed one is. Either
    // way the box keeps no space, nor anything else that draws as one.
    const QString text = box->text();
    const auto blank = [](QChar ch) { return ReferralText::drawsBlank(ch.unicode()); };
    if (std::none_of(text.cbegin(), text.cend(), blank))
        return;
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && blank(text.at(first)))
        ++first;
    while (last > first && blank(text.at(last - 1)))
        --last;
    const bool inside = std::any_of(text.cbegin() + first, text.cbegin() + last, blank);
    QString kept;
    int caret = box->cursorPosition();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!blank(text.at(i)))
            kept.append(text.at(i));
        else if (i < box->cursorPosition())
            --caret;
    }
    box->setText(kept);
    box->setCursorPosition(caret);
    // Told once the change is over: the message box waits for the user, and
    // the edit (or the assistive technology's call) that brought the space
    // must not wait with it.
    if (inside)
        QMetaObject::invokeMethod(
            this, [this, box] { refuseSpace(box); }, Qt::QueuedConnection);
}

void ExitScreen::refuseSpace(QWidget *box)
{
    m_forms.services().messages.show(MessageBoxes::Icon::Critical, AppTitle::title(),
                                     QStringLiteral("Email Address Cannot Contain Space"));
    box->setFocus();
}

void ExitScreen::cmdSubmit_Click()
{
    const QString problem = m_tellAFriend.submit({boxText(m_txtName), boxText(m_txtEmail), boxText(m_txtMessage),
                                                  boxText(m_txtFriendName), boxText(m_txtFriendEmail)});
    if (!problem.isEmpty())
        m_forms.services().messages.show(MessageBoxes::Icon::Critical, AppTitle::title(), problem);
}

void ExitScreen::Check1_Click()
{
    // Works as a link: never stays ticked.
    if (m_Check1->isChecked()) {
        m_Check1->setChecked(false);
        m_forms.services().pages.OpenHomePage();
    }
}

void ExitScreen::lblGoToHome_Click()
{
    m_forms.services().pages.OpenSoftwareSitePage();
}
void ExitScreen::cmdClose_Click()
{
    m_forms.EndProgram();
}
void ExitScreen::Form_Unload()
{
    m_forms.EndProgram();
}
