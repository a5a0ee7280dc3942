#include "ui/windows/MainWindow.h"

#include "app/Services.h"
#include "reading/TileAttributes.h"
#include "ui/controls/DotShape.h"
#include "ui/controls/FlatPanel.h"
#include "ui/controls/LinkLabel.h"
#include "ui/controls/PictureBox.h"
#include "ui/look/Colours.h"
#include "ui/look/Fonts.h"
#include "ui/look/PictureFile.h"
#include "ui/look/TextLabels.h"
#include "ui/look/Twips.h"
#include "ui/windows/DisplayWindow.h"
#include "ui/windows/ExitScreen.h"
#include "ui/windows/Forms.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {

QPixmap tileButtonPicture()
{
    const bool twice = qApp->devicePixelRatio() > 1.0;
    QPixmap picture = PictureFile::read(
        twice ? QStringLiteral(":/art/tile-button@2x.jpg") : QStringLiteral(":/art/tile-button.jpg"), "jpeg");
    if (twice)
        picture.setDevicePixelRatio(2.0);
    return picture;
}

} // namespace

MainWindow::MainWindow(Forms &forms)
    : KelvaroWindow(forms, MenuVariant::Main, Twips::size(6570, 4740))
{
    setObjectName(QStringLiteral("frmMain"));
    createTopBand();
    createMiddlePanel();
    createBottomBand();
}

void MainWindow::createTopBand()
{
    auto *frame = new FlatPanel(QStringLiteral("Frame2"), Twips::rect(20, 0, 6540, 615), client());
    createForumLink(frame, Twips::rect(0, 120, 6600, 465));
}

void MainWindow::createMiddlePanel()
{
    auto *frame = new FlatPanel(QStringLiteral("Frame1"), Twips::rect(20, 600, 6540, 3255), client());

    QLabel *welcome = TextLabels::label(frame, QStringLiteral("Label5"), QStringLiteral("Welcome to the Kelvaro !"),
                                        Fonts::font(8.25, Fonts::Bold), Colours::lightCyan);
    TextLabels::placeSizedToText(welcome, Twips::point(1680, 240));

    QLabel *think = TextLabels::label(frame, QStringLiteral("Label4"),
                                      QStringLiteral("Think about the Problem that has been worrying you"),
                                      Fonts::font(8.25, Fonts::Bold), Colours::lightGreen);
    TextLabels::placeSizedToText(think, Twips::point(713, 600));

    m_cmdFindMajong = new PictureBox(frame);
    m_cmdFindMajong->setObjectName(QStringLiteral("cmdFindMajong"));
    m_cmdFindMajong->move(Twips::point(2400, 960));
    m_cmdFindMajong->setPicture(tileButtonPicture());
    m_cmdFindMajong->setCursor(Qt::PointingHandCursor);
    m_cmdFindMajong->setButton(true);
    // The only control here that takes the focus, so a screen reader lands
    // on it; it has no keyboard click, so only the mouse or assistive
    // technology's press starts a reading.
    m_cmdFindMajong->setFocusPolicy(Qt::TabFocus);
    m_cmdFindMajong->setAccessibleName(QStringLiteral("Mahjong tiles: click to draw a tile"));
    connect(m_cmdFindMajong, &PictureBox::clicked, this, &MainWindow::cmdFindMajong_Click);

    createMessagePanel(frame);

    QLabel *click = TextLabels::label(frame, QStringLiteral("lblClickMessage"),
                                      QStringLiteral("Take a Deep Breath And Click on the Mahjong Tile"),
                                      Fonts::font(9, Fonts::Bold), Colours::red);
    click->setGeometry(Twips::rect(480, 2820, 5415, 315));
    click->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

void MainWindow::createMessagePanel(QWidget *frame)
{
    m_picMessage = new FlatPanel(QStringLiteral("picMessage"), Twips::rect(1778, 1560, 3015, 495), Colours::flatBorder,
                                 frame);
    // Sized to its text only when the panel first shows (picMessage_Show):
    // nothing else uses this font, and the first frame does not show it.
    m_pi = TextLabels::label(m_picMessage, QStringLiteral("pi"), QStringLiteral("Please Wait"),
                             Fonts::font(12, Fonts::Bold), Colours::red);
    const int lefts[] = {1800, 2120, 2440, 2760};
    for (int i = 0; i < 4; ++i)
        new DotShape(QStringLiteral("shp%1").arg(i + 1), Twips::rect(lefts[i], 240, 135, 135), Colours::red,
                     m_picMessage);
    m_picMessage->hide();
    m_picMessage->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_picMessage && event->type() == QEvent::Show)
        picMessage_Show();
    return KelvaroWindow::eventFilter(watched, event);
}

void MainWindow::picMessage_Show()
{
    // Sizing to the same text again changes nothing, so every showing may do it.
    TextLabels::placeSizedToText(m_pi, Twips::point(120, 120));
}

void MainWindow::createBottomBand()
{
    auto *frame = new FlatPanel(QStringLiteral("Frame5"), Twips::rect(20, 3840, 6540, 900), Colours::lightOrange,
                                client());
    const Offers offers = createOffers(frame, Twips::rect(120, 160, 6225, 615), Qt::AlignHCenter);
    m_lblCobrand = offers.coBrand;
    m_lblFullBrand = offers.fullBrand;
}

void MainWindow::showAfterReading()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    // A window manager that takes its frame away while the window is hidden
    // may leave the window where the frame was: back to where the user had it.
    if (geometry().topLeft() != m_placeBeforeReading)
        setGeometry(QRect(m_placeBeforeReading, size()));
    show();
    raise();
    activateWindow();
    m_cmdFindMajong->setFocus(Qt::OtherFocusReason);
}

void MainWindow::cmdFindMajong_Click()
{
    m_cmdFindMajong->hide();
    m_picMessage->show();

    // Any handler may run during the pause, including the one that closes
    // this window: then the user has chosen to leave, and the reading stops.
    const QPointer<MainWindow> self(this);
    // Once "Please Wait" is on screen, the pause's idle time builds the reading
    // window and the exit screen, if no reading has built them yet.
    QTimer::singleShot(0, &forms(), &Forms::prepareForReading);
    services().pause(3);
    if (!self || !forms().isMainLoaded())
        return;

    TileDraw &draw = services().draw;
    draw.DrawTile();
    const TileRecord &tile = draw.record();

    DisplayWindow &display = forms().frmDisplay();
    display.setPicture(m_IMGMajong.picture(tile.TileNumber));
    display.setName(tile.TileName);
    display.setEnglishName(tile.TileEnglishName);
    display.setChineseCharacter(tile.TileChineseCharacter);
    display.setDescription(tile.TileDescription);
    display.showAttributes(TileAttributes::forEnglishName(tile.TileEnglishName));

    hideForReading();
    forms().frmExitScreen().hide();
    display.show();
}

void MainWindow::hideForReading()
{
    // Only hidden: its native window and drawing buffer stay, so Back shows
    // it at once in the place the user left it, without building either anew.
    m_placeBeforeReading = geometry().topLeft();
    leaveScreen();
}
