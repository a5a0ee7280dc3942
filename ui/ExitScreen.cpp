#include "ui/ExitScreen.h"

#include "app/AppTitle.h"
#include "app/MessageBoxes.h"
#include "app/Services.h"
#include "reading/RandomSource.h"
#include "ui/FocusMarkStyle.h"
#include "ui/Forms.h"
#include "ui/LinkLabel.h"
#include "ui/OneLineValidator.h"
#include "ui/PictureBox.h"
#include "ui/Style.h"
#include "ui/Twips.h"
#include "web/SiteAddress.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include <algorithm>

namespace {

// A length limit can cut a letter beyond the Basic Multilingual Plane in
// half; true when the text holds such a half just before position.
bool halfLetterBefore(const QString &text, qsizetype position)
{
    return position > 0 && position <= text.size() && text.at(position - 1).isHighSurrogate()
        && (position == text.size() || !text.at(position).isLowSurrogate());
}

QGroupBox *frame(QWidget *parent, const QString &name, const QString &caption, const QRect &geometry)
{
    auto *box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    box->setGeometry(geometry);
    box->setFont(Style::font(9.75, true));
    Style::setBackground(box, Style::darkBlue);
    Style::setTextColor(box, Style::white);
    return box;
}

} // namespace

ExitScreen::ExitScreen(Forms &forms)
    : m_forms(forms)
    , m_tellAFriend(forms.services().opener)
{
    setObjectName(QStringLiteral("frmExitScreen"));
    Style::makeFixedWindow(this, AppTitle::titleWithVersion());
    // Kept above the other windows, without taking the focus from them.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(Twips::size(11115, 4725));
    Style::setBackground(this, Style::white);
    Style::setTextColor(this, Style::black);
    setFont(Style::font(8.25));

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
    auto *style = new FocusMarkStyle(Style::focusMark);
    style->setParent(this);
    for (QWidget *control : std::initializer_list<QWidget *>{m_cmdClose, m_Check1, m_txtName, m_cmdSubmit, m_txtEmail,
                                                             m_txtFriendEmail, m_txtFriendName})
        control->setStyle(style);
}

void ExitScreen::createHeader()
{
    m_picExitScreenIcon = new PictureBox(this, false);
    m_picExitScreenIcon->setObjectName(QStringLiteral("picExitScreenIcon"));
    m_picExitScreenIcon->setGeometry(Twips::rect(360, 120, 540, 540));
    m_picExitScreenIcon->setFocusPolicy(Qt::TabFocus);
    m_picExitScreenIcon->setAccessibleName(AppTitle::title());

    m_lblExitScreenCaption = Style::label(this, QStringLiteral("lblExitScreenCaption"), QString(),
                                          Style::fontFamily(QStringLiteral("MS Sans Serif"), 18), Style::black);
    m_lblExitScreenCaption->move(Twips::point(1080, 240));

    m_Label2 = Style::label(this, QStringLiteral("Label2"), supportText(1), Style::font(9.75, true), Style::black);
    m_Label2->setGeometry(Twips::rect(120, 840, 6975, 1095));
    m_Label2->setWordWrap(true);
    m_Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_Check1 = new QCheckBox(u"Visit our forum now: " + SiteAddress::displayAddress(), this);
    m_Check1->setObjectName(QStringLiteral("Check1"));
    m_Check1->setGeometry(Twips::rect(30, 2040, 7185, 555));
    m_Check1->setFont(Style::font(14.25));
    Style::setTextColor(m_Check1, Style::checkBlue);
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
    m_txtName = new QLineEdit(m_Frame2);
    m_txtName->setMaxLength(TellAFriend::nameMaxLength);
    addTextBox(m_txtName, QStringLiteral("txtName"), QStringLiteral("Your Name"), QStringLiteral("Your Name"),
               Twips::rect(85, 360, 3375, 285));
    m_txtEmail = new QLineEdit(m_Frame2);
    m_txtEmail->setMaxLength(TellAFriend::emailMaxLength);
    addTextBox(m_txtEmail, QStringLiteral("txtEmail"), QStringLiteral("Your Email Address"),
               QStringLiteral("Your Email Address"), Twips::rect(3600, 360, 3375, 285));
    m_txtFriendName = new QLineEdit(m_Frame2);
    m_txtFriendName->setMaxLength(TellAFriend::nameMaxLength);
    addTextBox(m_txtFriendName, QStringLiteral("txtFriendName"), QStringLiteral("Friend's Name"),
               QStringLiteral("Friend's Name"), Twips::rect(85, 720, 3375, 285));
    m_txtFriendEmail = new QLineEdit(m_Frame2);
    m_txtFriendEmail->setMaxLength(TellAFriend::emailMaxLength);
    addTextBox(m_txtFriendEmail, QStringLiteral("txtFriendEmail"), QStringLiteral("Friend's Email Address"),
               QStringLiteral("Friend's Email Address"), Twips::rect(3600, 720, 3375, 285));
    for (QLineEdit *line : {m_txtName, m_txtEmail, m_txtFriendName, m_txtFriendEmail}) {
        // What a box shows is what it holds: no line end or tab gets in.
        line->setValidator(new OneLineValidator(line));
        connect(line, &QLineEdit::textChanged, this, [this, line] { txt_Change(line); });
    }
    for (QLineEdit *line : {m_txtEmail, m_txtFriendEmail})
        connect(line, &QLineEdit::textEdited, this, [this, line] { txtEmail_Change(line); });

    m_cmdSubmit = new QPushButton(QStringLiteral("Refer A Friend &Now"), m_Frame2);
    m_cmdSubmit->setObjectName(QStringLiteral("cmdSubmit"));
    m_cmdSubmit->setGeometry(Twips::rect(1920, 1080, 3375, 285));
    m_cmdSubmit->setFont(Style::font(8.25, true));
    Style::setTextColor(m_cmdSubmit, Style::black);
    connect(m_cmdSubmit, &QPushButton::clicked, this, &ExitScreen::cmdSubmit_Click);

    // Placed below the frame's visible area, where nobody sees it, and kept
    // hidden, so neither Tab nor a screen reader reaches it: a box the user
    // cannot see must not take the keys, and it keeps its load-time text
    // (prompt plus a line break) for the referral.
    m_txtMessage = new QPlainTextEdit(m_Frame2);
    addTextBox(m_txtMessage, QStringLiteral("txtMessage"), QStringLiteral("Your Message"),
               QStringLiteral("Your Message\r\n"), Twips::rect(4800, 3600, 1815, 495));
    m_txtMessage->hide();
    connect(m_txtMessage, &QPlainTextEdit::textChanged, this, &ExitScreen::txtMessage_Change);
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
    QLabel *label3 = Style::label(download, QStringLiteral("Label3"), text, Style::font(9), Style::white);
    label3->setGeometry(Twips::rect(120, 360, 3495, 3855));
    label3->setWordWrap(true);
    label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *goToHome = new LinkLabel(QStringLiteral("Click Here To Visit Orrin Softwares"), download);
    goToHome->setObjectName(QStringLiteral("lblGoToHome"));
    goToHome->setGeometry(Twips::rect(75, 4250, 3585, 210));
    goToHome->setFont(Style::font(9, true, true));
    Style::setTextColor(goToHome, Style::yellow);
    connect(goToHome, &LinkLabel::clicked, this, &ExitScreen::lblGoToHome_Click);
}

void ExitScreen::addTextBox(QWidget *box, const QString &name, const QString &prompt, const QString &loadText,
                            const QRect &geometry)
{
    box->setObjectName(name);
    box->setGeometry(geometry);
    box->setFont(Style::font(8.25));
    box->setAccessibleName(prompt);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, Style::white);
    p.setColor(QPalette::Text, Style::black);
    box->setPalette(p);
    setBoxText(box, loadText);
    box->installEventFilter(this);
    m_prompts.insert(box, prompt);
}

QString ExitScreen::boxText(QWidget *box)
{
    if (auto *line = qobject_cast<QLineEdit *>(box))
        return line->text();
    // Line breaks of the multi-line box read as CR LF, as a text box's text
    // does on the desktop it was designed for: the site expects them so.
    if (auto *multi = qobject_cast<QPlainTextEdit *>(box))
        return multi->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    return {};
}

void ExitScreen::setBoxText(QWidget *box, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(box))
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
        return forum + u" is a free online discussion forum on esoteric subjects. Please support it by "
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

    setWindowIcon(Style::programIcon());
    m_picExitScreenIcon->setPicture(Style::programIcon().pixmap(QSize(32, 32), devicePixelRatioF()));
    m_picExitScreenIcon->setGeometry(Twips::rect(360, 120, 540, 540));

    RandomSource &random = m_forms.services().random;
    random.seedFromClock();
    const int k = int(random.next() * 4.0f);
    m_Label2->setText(supportText(k));
    m_Label2->setAccessibleName(m_Label2->text());
}

void ExitScreen::closeEvent(QCloseEvent *event)
{
    event->accept();
    Form_Unload();
    Q_EMIT unloaded();
}

void ExitScreen::showEvent(QShowEvent *event)
{
    if (!m_placed) {
        m_placed = true;
        Style::centreOnScreen(this);
    }
    QWidget::showEvent(event);
}

bool ExitScreen::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QWidget *>(watched);
    if (box && m_prompts.contains(box)) {
        switch (event->type()) {
        case QEvent::FocusIn:
            txt_GotFocus(box);
            break;
        case QEvent::FocusOut:
            txt_LostFocus(box);
            break;
        case QEvent::KeyPress:
            if (box == m_txtEmail || box == m_txtFriendEmail)
                return txtEmail_KeyPress(box, static_cast<QKeyEvent *>(event)->text());
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ExitScreen::txt_GotFocus(QWidget *box)
{
    if (TellAFriend::trimSpaces(boxText(box)) == m_prompts.value(box))
        setBoxText(box, QString());
}

void ExitScreen::txt_LostFocus(QWidget *box)
{
    if (TellAFriend::trimSpaces(boxText(box)).isEmpty())
        setBoxText(box, m_prompts.value(box));
}

bool ExitScreen::txtEmail_KeyPress(QWidget *box, const QString &typed)
{
    if (typed != QStringLiteral(" "))
        return false;
    refuseSpace(box);
    return true; // the space is discarded
}

void ExitScreen::txtEmail_Change(QLineEdit *box)
{
    // A typed space never gets this far; a pasted, dropped or composed one
    // does. Blanks at the ends go without a word, as the submit's trimming
    // would take them anyway; one inside the address is refused as a typed
    // one is. Either way the box keeps no space.
    const QString text = box->text();
    if (!text.contains(u' '))
        return;
    const bool inside = TellAFriend::trimSpaces(text).contains(u' ');
    QString kept = text;
    kept.remove(u' ');
    const int caret = box->cursorPosition() - int(text.left(box->cursorPosition()).count(u' '));
    box->setText(kept);
    box->setCursorPosition(caret);
    if (inside)
        refuseSpace(box);
}

void ExitScreen::refuseSpace(QWidget *box)
{
    m_forms.services().messages.show(MessageBoxes::Icon::Critical, AppTitle::title(),
                                     QStringLiteral("Email Address Cannot Contain Space"));
    box->setFocus();
}

void ExitScreen::txt_Change(QLineEdit *box)
{
    // The box's limit cut a pasted letter in half: the half goes too.
    const int at = box->cursorPosition();
    if (halfLetterBefore(box->text(), at)) {
        box->setSelection(at, -1);
        box->del();
    }
}

void ExitScreen::txtMessage_Change()
{
    // A multi-line box has no limit of its own: what does not fit is taken
    // back off where it went in (before the caret), as a one-line box keeps
    // only the part of a paste that fits.
    const QString text = m_txtMessage->toPlainText();
    const qsizetype excess = text.size() - TellAFriend::messageMaxLength;
    if (excess <= 0)
        return;
    QTextCursor cursor = m_txtMessage->textCursor();
    qsizetype end = cursor.position();
    qsizetype start = end - excess;
    if (start < 0) {
        start = TellAFriend::messageMaxLength;
        end = text.size();
    }
    // Never half a letter beyond the Basic Multilingual Plane.
    if (start > 0 && text.at(start).isLowSurrogate())
        --start;
    cursor.setPosition(int(start));
    cursor.setPosition(int(end), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    m_txtMessage->setTextCursor(cursor);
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

void ExitScreen::lblGoToHome_Click() { m_forms.services().pages.OpenSoftwareSitePage(); }
void ExitScreen::cmdClose_Click() { m_forms.EndProgram(); }
void ExitScreen::Form_Unload() { m_forms.EndProgram(); }
