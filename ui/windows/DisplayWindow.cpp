/*
 * Builds and runs the reading window. The constructor lays out a top band with the forum link, and
 * a middle panel with the tile picture, the three name values and the description. It adds three
 * attribute panels and a bottom band with the offers and the Back and Exit buttons, then loads the
 * window to its designed state. A reading then fills it through the setters and showAttributes,
 * each of which marks the spoken summary stale, and showEvent rebuilds that summary once, from
 * shownInReadingOrder, as the window appears. Back hands control to the main window, and the
 * platform's copy shortcut puts readingText and the picture on the clipboard.
 */
#include "ui/windows/DisplayWindow.h"

#include "ui/controls/FaceButton.h"
#include "ui/controls/FlatPanel.h"
#include "ui/controls/LinkLabel.h"
#include "ui/controls/PictureBox.h"
#include "ui/look/Colours.h"
#include "ui/look/Fonts.h"
#include "ui/look/TextLabels.h"
#include "ui/look/TileImageList.h"
#include "ui/look/Twips.h"
#include "ui/windows/ExitScreen.h"
#include "ui/windows/Forms.h"
#include "ui/windows/MainWindow.h"
#include "web/PageLauncher.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>

namespace {

// A bold, underlined, light-orange heading sized to its text, with its top-left corner at topLeft,
// which must already be in pixels.
QLabel *heading(QWidget *parent, const QString &name, const QString &text, QPoint topLeft)
{
    QLabel *label = TextLabels::label(parent, name, text, Fonts::font(8.25, Fonts::Bold | Fonts::Underline),
                                      Colours::lightOrange);
    TextLabels::placeSizedToText(label, topLeft);
    return label;
}

// Builds an empty value label with its text centred horizontally; callers give it a position or a
// fixed box afterwards.
QLabel *value(QWidget *parent, const QString &name, const QFont &font, const QColor &color)
{
    QLabel *label = TextLabels::label(parent, name, QString(), font, color);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

} // namespace

DisplayWindow::DisplayWindow(Forms &forms)
    : KelvaroWindow(forms, MenuVariant::Reading, Twips::size(10200, 6615))
{
    setObjectName(QStringLiteral("frmDisplay"));
    createTopBand();
    createMiddlePanel();
    createBottomBand();

    connect(menuActions().mnuFileBack, &QAction::triggered, this, &DisplayWindow::mnuFileBack_Click);
    // The shortcut belongs to the window and fires while the window is active, so copying needs no
    // menu item.
    connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this, &DisplayWindow::copyReading);
    Form_Load();
}

void DisplayWindow::Form_Load()
{
    // The first tile's picture, kept from construction, is put back, so a reading that sets no
    // picture shows it.
    m_picMajong->setPicture(m_designedPicture);
    for (QLabel *label : {m_lblName, m_lblEnglishName, m_lblChineseCharacter})
        setAutoSizedCaption(label, QString());
    m_lblDescription->clear();
    for (Panel *p : {&m_picWind, &m_picFlower, &m_picSeason}) {
        p->frame->hide();
        for (QLabel *label : std::as_const(p->values))
            label->clear();
    }
    // Clearing the summary also resets the stale flag. A window shown before any value is set
    // therefore keeps the plain picture name and an empty description on Back.
    clearSummary();
    // Focus order Back, then Exit: Back holds the focus when the window opens.
    m_cmdOK->setFocus();
    setWindowState(Qt::WindowNoState);
    placeAtNextShow();
}

void DisplayWindow::createTopBand()
{
    auto *frame = new FlatPanel(QStringLiteral("Frame2"), Twips::rect(0, 0, 10215, 615), client());
    createForumLink(frame, Twips::rect(120, 120, 9960, 585));
}

void DisplayWindow::createMiddlePanel()
{
    auto *frame = new FlatPanel(QStringLiteral("Frame1"), Twips::rect(0, 600, 10215, 5055), client());

    m_picMajong = new PictureBox(frame);
    m_picMajong->setObjectName(QStringLiteral("picMajong"));
    m_picMajong->move(Twips::point(4793, 240));
    // A temporary list is enough here. Only the returned picture is kept, in m_designedPicture,
    // for each Form_Load to restore.
    m_designedPicture = TileImageList().picture(1);

    // Created in the order the eye reads them, row by row from the left, so
    // a screen reader reads them out in that order too; each value is
    // labelled by the heading above it.
    QLabel *englishHeading = heading(frame, QStringLiteral("Label4"), QStringLiteral("English Name"),
                                     Twips::point(960, 1320));
    QLabel *nameHeading = heading(frame, QStringLiteral("Label3"), QStringLiteral("Name"), Twips::point(4800, 1320));
    QLabel *characterHeading = heading(frame, QStringLiteral("Label5"), QStringLiteral("Chinese Character"),
                                       Twips::point(7440, 1320));

    m_lblEnglishName = value(frame, QStringLiteral("lblEnglishName"), Fonts::font(9, Fonts::Bold), Colours::magenta);
    m_lblEnglishName->move(Twips::point(825, 1680));
    m_lblName = value(frame, QStringLiteral("lblName"), Fonts::font(9.75, Fonts::Bold), Colours::cyan);
    m_lblName->move(Twips::point(4635, 1680));
    m_lblChineseCharacter = value(frame, QStringLiteral("lblChineseCharacter"), Fonts::font(9, Fonts::Bold),
                                  Colours::magenta);
    m_lblChineseCharacter->move(Twips::point(7425, 1680));
    // These pairs fix the order the spoken summary uses: English name, name, Chinese character,
    // then the description appended below.
    m_middleValues = {{englishHeading, m_lblEnglishName},
                      {nameHeading, m_lblName},
                      {characterHeading, m_lblChineseCharacter}};

    QLabel *aboutHeading = heading(frame, QStringLiteral("Label2"), QStringLiteral("About Your Mahjong"),
                                   Twips::point(4110, 2280));
    // Fixed box: a long text wraps and is cut off at the bottom, never scrolls.
    m_lblDescription = value(frame, QStringLiteral("lblDescription"), Fonts::font(8.25, Fonts::Bold), Colours::magenta);
    m_lblDescription->setGeometry(Twips::rect(120, 2640, 10020, 1200));
    m_lblDescription->setWordWrap(true);
    m_middleValues.append(Labelled(aboutHeading, m_lblDescription));
    // Each heading gets its value as buddy, which Qt's accessibility reports as the heading
    // labelling that value.
    for (const auto &[heading, label] : std::as_const(m_middleValues))
        heading->setBuddy(label);

    createAttributePanels(frame);
}

DisplayWindow::Panel DisplayWindow::createPanel(QWidget *frame, const QString &name,
                                                const QList<std::pair<QString, QPoint>> &headings,
                                                const QList<std::pair<QString, QRect>> &values)
{
    Panel p;
    // The three panels get the same rectangle and overlap exactly; Form_Load and Back hide all
    // three, and showAttributes shows the one a reading names.
    p.frame = new FlatPanel(name, Twips::rect(60, 3720, 10095, 1215), Colours::flatBorder, frame);
    p.frame->setAccessibleName(QStringLiteral("Tile attributes"));
    int n = 0;
    for (const auto &[text, twips] : headings)
        p.headings << heading(p.frame, QStringLiteral("%1Heading%2").arg(name).arg(++n), text,
                              Twips::point(twips.x(), twips.y()));
    for (const auto &[valueName, box] : values) {
        QLabel *label = value(p.frame, valueName, Fonts::font(9, Fonts::Bold), Colours::magenta);
        label->setGeometry(box);
        label->setWordWrap(true);
        // A value is paired with the heading at its own index, which is the count of values added
        // so far. Each panel therefore needs at least as many headings as values; the three built
        // here have 4, 2 and 5 of each.
        p.headings.at(p.values.size())->setBuddy(label);
        p.values << label;
    }
    return p;
}

void DisplayWindow::createAttributePanels(QWidget *frame)
{
    m_picWind = createPanel(frame, QStringLiteral("picWind"),
                            {{QStringLiteral("Season"), {900, 120}},
                             {QStringLiteral("Color"), {3525, 120}},
                             {QStringLiteral("Element"), {5895, 120}},
                             {QStringLiteral("Constellation"), {8175, 120}}},
                            {{QStringLiteral("lblWindSeason"), Twips::rect(120, 480, 2280, 675)},
                             {QStringLiteral("lblWindColor"), Twips::rect(2640, 480, 2280, 675)},
                             {QStringLiteral("lblWindElement"), Twips::rect(5160, 480, 2280, 675)},
                             {QStringLiteral("lblWindConstellation"), Twips::rect(7680, 480, 2280, 675)}});
    m_picFlower = createPanel(frame, QStringLiteral("picFlower"),
                              {{QStringLiteral("Player"), {2287, 120}}, {QStringLiteral("Season"), {7267, 120}}},
                              {{QStringLiteral("lblFlowerPlayer"), Twips::rect(240, 480, 4725, 675)},
                               {QStringLiteral("lblFlowerSeason"), Twips::rect(5160, 480, 4725, 675)}});
    m_picSeason = createPanel(frame, QStringLiteral("picSeason"),
                              {{QStringLiteral("Player"), {735, 240}},
                               {QStringLiteral("Representation"), {2306, 240}},
                               {QStringLiteral("Flower"), {4732, 240}},
                               {QStringLiteral("Color"), {6813, 240}},
                               {QStringLiteral("Element"), {8670, 240}}},
                              {{QStringLiteral("lblSeasonPlayer"), Twips::rect(135, 600, 1830, 555)},
                               {QStringLiteral("lblSeasonRepresentation"), Twips::rect(2141, 600, 1830, 555)},
                               {QStringLiteral("lblSeasonFlower"), Twips::rect(4147, 600, 1830, 555)},
                               {QStringLiteral("lblSeasonColor"), Twips::rect(6153, 600, 1830, 555)},
                               {QStringLiteral("lblSeasonElement"), Twips::rect(8160, 600, 1830, 555)}});
}

void DisplayWindow::createBottomBand()
{
    auto *frame = new FlatPanel(QStringLiteral("Frame5"), Twips::rect(0, 5640, 10215, 975), Colours::lightOrange,
                                client());
    // Nothing reorders the offers in this window: the full-brand one is always seen.
    createOffers(frame, Twips::rect(240, 240, 6945, 615), Qt::AlignLeft);

    m_cmdOK = new FaceButton(QStringLiteral("&Back"), QStringLiteral("cmdOK"), Twips::rect(7320, 280, 1260, 465),
                             frame);
    m_cmdExit = new FaceButton(QStringLiteral("&Exit"), QStringLiteral("cmdExit"), Twips::rect(8760, 280, 1260, 465),
                               frame);
    for (QPushButton *b : {m_cmdOK, m_cmdExit})
        b->setAutoDefault(true); // Enter presses the button that holds the focus
    m_cmdExit->setDefault(true);
    setTabOrder(m_cmdOK, m_cmdExit);
    connect(m_cmdOK, &QPushButton::clicked, this, &DisplayWindow::cmdOK_Click);
    connect(m_cmdExit, &QPushButton::clicked, this, &DisplayWindow::cmdExit_Click);
}

DisplayWindow::Panel &DisplayWindow::panel(TileAttributes::Panel which)
{
    // Any value other than Wind or Flower falls to the season panel; showAttributes returns before
    // calling this for Panel::None.
    switch (which) {
    case TileAttributes::Panel::Wind:
        return m_picWind;
    case TileAttributes::Panel::Flower:
        return m_picFlower;
    default:
        return m_picSeason;
    }
}

void DisplayWindow::setAutoSizedCaption(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize(); // grows to the right from its fixed left edge
}

void DisplayWindow::setPicture(const QPixmap &picture)
{
    if (!picture.isNull())
        m_picMajong->setPicture(picture);
}

// Each setter only marks the summary stale instead of rebuilding it, so a reading that sets
// several values rebuilds it once, at the next show.
void DisplayWindow::setName(const QString &text)
{
    setAutoSizedCaption(m_lblName, text);
    m_summaryStale = true;
}

void DisplayWindow::setEnglishName(const QString &text)
{
    setAutoSizedCaption(m_lblEnglishName, text);
    m_summaryStale = true;
}

void DisplayWindow::setChineseCharacter(const QString &text)
{
    setAutoSizedCaption(m_lblChineseCharacter, text);
    m_summaryStale = true;
}

void DisplayWindow::setDescription(const QString &text)
{
    m_lblDescription->setText(text);
    m_summaryStale = true;
}

void DisplayWindow::showAttributes(const TileAttributes &attributes)
{
    if (attributes.panel == TileAttributes::Panel::None)
        return;
    Panel &p = panel(attributes.panel);
    // Values are filled pairwise up to the shorter of the two lists. Extra attribute values are
    // ignored, and labels beyond the given values keep what they held, which is empty after
    // Form_Load.
    for (int i = 0; i < p.values.size() && i < attributes.values.size(); ++i)
        p.values[i]->setText(attributes.values[i]);
    p.frame->show();
    m_summaryStale = true;
}

QList<DisplayWindow::Labelled> DisplayWindow::shownInReadingOrder() const
{
    // Starts from the four middle values, then adds each visible panel's heading and value pairs
    // in the order wind, flower, season; hidden panels add nothing.
    QList<Labelled> shown = m_middleValues;
    for (const Panel *p : {&m_picWind, &m_picFlower, &m_picSeason}) {
        if (p->frame->isHidden())
            continue;
        for (int i = 0; i < p->headings.size() && i < p->values.size(); ++i)
            shown.append(Labelled(p->headings[i], p->values[i]));
    }
    return shown;
}

void DisplayWindow::clearSummary()
{
    m_picMajong->setAccessibleName(QStringLiteral("Mahjong tile"));
    // The picture gets its plain name and Back's description is emptied; both stay so until
    // updateSummary runs.
    m_cmdOK->setAccessibleDescription(QString());
    m_summaryStale = false;
}

void DisplayWindow::showEvent(QShowEvent *event)
{
    // Told once, as the reading appears, whatever number of values it set:
    // each change of Back's description is sent to every listening screen
    // reader.
    if (m_summaryStale)
        updateSummary();
    KelvaroWindow::showEvent(event);
}

void DisplayWindow::updateSummary()
{
    // A screen reader names the picture after the tile it shows, and hears
    // the whole reading as the window opens, without looking for it: every
    // value shown, each after its heading, in the order seen. It is Back's
    // description, as Back holds the focus when the window opens: a screen
    // reader reads the focused control whenever a window opens, but may pass
    // over the window itself (Orca does, when its own click command drew the
    // tile), so the window's description would be missed, and beside Back's
    // it would be heard twice. The labels keep their own texts, so a reader's
    // review still finds each of them.
    m_summaryStale = false;
    const QString english = m_lblEnglishName->text().trimmed();
    // Without an English name there is nothing to name the picture after, so the summary falls
    // back to the cleared state even if other values are set.
    if (english.isEmpty()) {
        clearSummary();
        return;
    }
    m_picMajong->setAccessibleName(english);
    QStringList sentences;
    for (const auto &[heading, label] : shownInReadingOrder()) {
        // simplified() trims the ends and collapses inner runs of whitespace, line breaks
        // included, so a wrapped description reads as one line; an empty value is skipped along
        // with its heading.
        const QString value = label->text().simplified();
        if (value.isEmpty())
            continue;
        // Each value its own sentence, so a reader pauses between them.
        const bool ended = value.endsWith(u'.') || value.endsWith(u'!') || value.endsWith(u'?');
        // For example, the heading Element with the value Water becomes "Element: Water.", while a
        // value already ending in a full stop, exclamation or question mark gets no second stop.
        sentences << heading->text() + u": " + value + (ended ? QString() : QStringLiteral("."));
    }
    m_cmdOK->setAccessibleDescription(sentences.join(u' '));
}

void DisplayWindow::cmdOK_Click()
{
    MainWindow &main = forms().frmMain();
    // Restores the main window's find button and hides its message. It then hides all three
    // panels, and only after that unloads this window and shows the main window again.
    main.cmdFindMajong()->show();
    main.picMessage()->hide();
    m_picFlower.frame->hide();
    m_picWind.frame->hide();
    m_picSeason.frame->hide();
    forms().unloadDisplay();
    forms().frmMain().showAfterReading();
    forms().frmExitScreen().hide();
}

void DisplayWindow::mnuFileBack_Click()
{
    // The File menu's Back does exactly what the Back button does.
    cmdOK_Click();
}
void DisplayWindow::cmdExit_Click()
{
    close();
}

void DisplayWindow::keyPressEvent(QKeyEvent *event)
{
    // Exit is the window's cancel button, and its default button when no
    // button holds the focus (a focused button takes Enter itself).
    const bool cancel = event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (cancel || enter) {
        m_cmdExit->click();
        return;
    }
    KelvaroWindow::keyPressEvent(event);
}

QString DisplayWindow::readingText() const
{
    // The four middle values are always listed under fixed headings, even when empty; only visible
    // panels add lines, one per heading and value pair.
    QStringList lines = {
        u"Name: " + m_lblName->text(),
        u"English Name: " + m_lblEnglishName->text(),
        u"Chinese Character: " + m_lblChineseCharacter->text(),
        u"About Your Mahjong: " + m_lblDescription->text(),
    };
    for (const Panel *p : {&m_picWind, &m_picFlower, &m_picSeason}) {
        if (p->frame->isHidden())
            continue;
        for (int i = 0; i < p->headings.size() && i < p->values.size(); ++i)
            lines << p->headings[i]->text() + u": " + p->values[i]->text();
    }
    // Every line ends in a line feed, the last included. For example, a flower reading gives six
    // lines: the four middle ones and its two attributes.
    return lines.join(u'\n') + u'\n';
}

void DisplayWindow::copyReading()
{
    // The clipboard takes ownership of the QMimeData, so it is created on the heap and not deleted
    // here.
    auto *data = new QMimeData;
    data->setText(readingText());
    // The same copy also carries the shown picture as an image, so an application that accepts
    // images can paste the tile, and a text editor the reading.
    data->setImageData(m_picMajong->picture().toImage());
    QGuiApplication::clipboard()->setMimeData(data);
}
