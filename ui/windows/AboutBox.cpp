/*
 * Builds the program's About dialog. The constructor fixes the window's kind, modality and size,
 * then three builders add the icon and title, the description and offer texts with their two
 * links, and the separator line with OK. Every place and size is given in twips and converted by
 * Twips, so the 6015 by 4095 twip window becomes 401 by 273 pixels. The links only forward to the
 * PageLauncher held by reference, which must outlive the dialog.
 */
#include "ui/windows/AboutBox.h"

#include "app/AppTitle.h"
#include "ui/controls/FaceButton.h"
#include "ui/controls/LinkLabel.h"
#include "ui/controls/PictureBox.h"
#include "ui/desktop/WindowPlacement.h"
#include "ui/look/Colours.h"
#include "ui/look/Fonts.h"
#include "ui/look/ProgramIcon.h"
#include "ui/look/TextLabels.h"
#include "ui/look/Twips.h"
#include "ui/windows/FixedWindow.h"
#include "web/PageLauncher.h"
#include "web/SiteAddress.h"

#include <QApplication>

#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

AboutBox::AboutBox(PageLauncher &pages)
    : QDialog(nullptr)
    , m_pages(pages)
{
    setObjectName(QStringLiteral("frmAbout"));
    // A tool window: kept out of the taskbar on the desktops that have one.
    setWindowFlags(Qt::Tool);
    FixedWindow::setUp(this, AppTitle::titleWithVersion());
    // While it is open, input to every other window of the program is blocked until OK, Esc or the
    // close button ends it.
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(Twips::size(6015, 4095));
    Colours::setBackground(this, Colours::black);

    createHeader();
    createTexts();
    createFooter();
}

void AboutBox::createHeader()
{
    auto *icon = new PictureBox(this);
    icon->setObjectName(QStringLiteral("picIcon"));
    icon->move(Twips::point(150, 150));
    // The application's device pixel ratio is passed so that on a 2x screen the 32 by 32 logical
    // icon is drawn from a 64 by 64 pixel image.
    const qreal ratio = qApp->devicePixelRatio();
    QPixmap picture = ProgramIcon::icon().pixmap(QSize(32, 32), ratio);
    icon->setPicture(picture);
    icon->setAccessibleName(AppTitle::title());

    QLabel *title = TextLabels::label(this, QStringLiteral("Label2"), AppTitle::titleWithVersion(),
                                      Fonts::font(9.75, Fonts::Bold), Colours::lightGreen);
    TextLabels::placeSizedToText(title, Twips::point(780, 285));
}

void AboutBox::createTexts()
{
    QLabel *about = TextLabels::label(
        this, QStringLiteral("Label1"),
        QStringLiteral("Zel Kelvaro is based on the Mahjong or Mahjongg way of Chinese fortune telling. "
                       "This game of Tiles is compared to the Western Tarot Cards and can be used to provide "
                       "an insight into a person's problems or circumstances."),
        Fonts::font(8.25), Colours::lightGreen);
    // 5835 by 975 twips is a fixed 389 by 65 pixel box, so wrapped text beyond its height is cut
    // off rather than growing the dialog.
    about->setGeometry(Twips::rect(120, 960, 5835, 975));
    about->setWordWrap(true);
    about->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *home = new LinkLabel(u"Visit us at " + SiteAddress::displayAddress(), this);
    home->setObjectName(QStringLiteral("lblHomePage"));
    home->setFont(Fonts::font(8.25, Fonts::Bold | Fonts::Underline));
    Colours::setTextColor(home, Colours::orange);
    TextLabels::placeSizedToText(home, Twips::point(1320, 2160));
    connect(home, &LinkLabel::clicked, this, &AboutBox::lblHomePage_Click);

    QLabel *offer = TextLabels::label(this, QStringLiteral("Label3"),
                                      QStringLiteral("Home Business Opportunity. Start your own Internet business and "
                                                     "make money online. Get this software fully branded for your "
                                                     "website."),
                                      Fonts::font(8.25, Fonts::Bold), Colours::lightGreen);
    offer->setGeometry(Twips::rect(120, 2520, 5685, 675));
    offer->setWordWrap(true);
    offer->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *details = new LinkLabel(QStringLiteral("Click here for more details"), this);
    details->setObjectName(QStringLiteral("lblCoBrand"));
    details->setFont(Fonts::font(8.25, Fonts::Bold | Fonts::Underline));
    Colours::setTextColor(details, Colours::orange);
    TextLabels::placeSizedToText(details, Twips::point(3360, 3240));
    connect(details, &LinkLabel::clicked, this, &AboutBox::lblCoBrand_Click);
}

void AboutBox::createFooter()
{
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line2"));
    // 6150 twips is 410 pixels, wider than the 401-pixel window, so the one-pixel line runs from
    // edge to edge and the window clips the rest.
    line->setGeometry(QRect(Twips::point(0, 3480), QSize(Twips::toPixels(6150), 1)));
    Colours::setBackground(line, Colours::orange);

    m_cmdOK = new FaceButton(QStringLiteral("&OK"), QStringLiteral("cmdOK"), Twips::rect(4680, 3615, 1260, 345), this);
    m_cmdOK->setDefault(true); // Enter; Esc rejects the dialog, which closes it the same way
    m_cmdOK->setFocus();
    connect(m_cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

// Centres the dialog over whichever window is active at that moment, each time it is shown, before
// the base class handles the event.
void AboutBox::showEvent(QShowEvent *event)
{
    // Over the window it was opened from.
    WindowPlacement::centre(this, QApplication::activeWindow());
    QDialog::showEvent(event);
}

void AboutBox::lblHomePage_Click()
{
    // Opening the page is left to PageLauncher, and the dialog stays open.
    m_pages.OpenHomePage();
}
void AboutBox::lblCoBrand_Click()
{
    m_pages.OpenFullBrandPage();
}
