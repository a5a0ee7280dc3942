/*
 * Builds what the main and reading windows share: a fixed-size black client widget under a menu
 * bar, both held in a vertical layout, with menu actions wired to handlers that mostly open pages
 * through the PageLauncher in the Forms services. Subclasses ask for the forum link and the two
 * offer labels and pass in the bands that hold them. Placement and unloading are left to Forms:
 * the window opens on the screen of the window the user was looking at before, and unloading leads
 * to the exit screen. Forms calls prepareNativeWindow on a reading window that is built ahead of
 * its first use.
 */
#include "ui/windows/KelvaroWindow.h"

#include "app/AppTitle.h"
#include "app/Services.h"
#include "ui/controls/LinkLabel.h"
#include "ui/look/Colours.h"
#include "ui/look/Fonts.h"
#include "ui/windows/ExitScreen.h"
#include "ui/windows/FixedWindow.h"
#include "ui/windows/Forms.h"
#include "ui/windows/MarketingTexts.h"

#include <QAction>
#include <QBackingStore>
#include <QPainter>
#include <QLayout>
#include <QMenuBar>
#include <QVBoxLayout>

KelvaroWindow::KelvaroWindow(Forms &forms, MenuVariant variant, QSize clientSize)
    : m_forms(forms)
    , m_menuBar(new QMenuBar(this))
    , m_client(new QWidget(this))
{
    FixedWindow::setUp(this, AppTitle::titleWithVersion());
    setFont(Fonts::font(8.25));

    m_client->setObjectName(QStringLiteral("client"));
    m_client->setFixedSize(clientSize);
    Colours::setBackground(m_client, Colours::black);

    m_menu = buildMenuBar(m_menuBar, variant);
    connect(m_menu.mnuExit, &QAction::triggered, this, &KelvaroWindow::mnuExit_Click);
    connect(m_menu.mnuOnline, &QAction::triggered, this, &KelvaroWindow::mnuOnline_Click);
    connect(m_menu.mnuVisit, &QAction::triggered, this, &KelvaroWindow::mnuVisit_Click);
    connect(m_menu.mnuUpdate, &QAction::triggered, this, &KelvaroWindow::mnuUpdate_Click);
    connect(m_menu.mnuAbout, &QAction::triggered, this, &KelvaroWindow::mnuAbout_Click);
    connect(m_menu.mnuDonate, &QAction::triggered, this, &KelvaroWindow::mnuDonate_Click);
    connect(m_menu.mkmoney, &QAction::triggered, this, &KelvaroWindow::mkmoney_Click);

    // The client area is fixed; the menu bar comes on top of it.
    auto *layout = new QVBoxLayout(this);
    // No margins or spacing, so the window is exactly the menu bar's height plus the client's
    // fixed size.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menuBar);
    layout->addWidget(m_client);
    // SetFixedSize pins the window to the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void KelvaroWindow::prepareNativeWindow()
{
    // The layout's size is settled first, so size() below already counts the menu bar before the
    // buffer is sized to it.
    adjustSize();
    // winId() makes the native window now, which is what gives the hidden window a backing store
    // to fill.
    winId();
    // Fresh memory for a buffer of a megabyte costs a fault per page when it
    // is first written, which a busy machine can drag out to tens of
    // milliseconds: write it once now, while nothing waits for it. The
    // first showing paints all of it anyway.
    QBackingStore *store = backingStore();
    // Without a backing store nothing is written ahead, and the first showing pays the page faults
    // instead.
    if (!store)
        return;
    // Painting the whole window black touches every page of the buffer and matches the client's
    // background.
    const QRect all(QPoint(), size());
    store->resize(size());
    store->beginPaint(all);
    QPainter painter(store->paintDevice());
    painter.fillRect(all, Qt::black);
    painter.end();
    store->endPaint();
}

Services &KelvaroWindow::services() const
{
    return m_forms.services();
}

PageLauncher &KelvaroWindow::pages() const
{
    return m_forms.services().pages;
}

void KelvaroWindow::createForumLink(QWidget *band, const QRect &geometry)
{
    auto *link = new LinkLabel(MarketingTexts::forumInvitation(), band);
    link->setObjectName(QStringLiteral("Label61"));
    link->setGeometry(geometry);
    link->setFont(Fonts::font(8.25, Fonts::Bold | Fonts::Underline));
    Colours::setTextColor(link, Colours::orange);
    link->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    link->setWordWrap(true);
    connect(link, &LinkLabel::clicked, this, &KelvaroWindow::Label61_Click);
}

KelvaroWindow::Offers KelvaroWindow::createOffers(QWidget *band, const QRect &geometry, Qt::Alignment alignment)
{
    // Both offers get the same rectangle, font and colours; only the name, the text and the
    // caller's alignment differ. The braced list below is evaluated left to right, so the
    // full-brand label is made second and, as the later sibling, lies in front.
    const auto offer = [&](const QString &name, const QString &text) {
        auto *label = new LinkLabel(text, band);
        label->setObjectName(name);
        label->setGeometry(geometry);
        label->setFont(Fonts::font(8.25, Fonts::Bold | Fonts::Underline));
        label->setAlignment(alignment | Qt::AlignTop);
        label->setWordWrap(true);
        Colours::setTextColor(label, Colours::blue);
        Colours::setBackground(label, label->palette().color(QPalette::Button));
        return label;
    };
    // Created back to front.
    Offers offers{offer(QStringLiteral("lblCobrand"), MarketingTexts::coBrandOffer()),
                  offer(QStringLiteral("lblFullBrand"), MarketingTexts::fullBrandOffer())};
    connect(offers.coBrand, &LinkLabel::clicked, this, &KelvaroWindow::lblCobrand_Click);
    connect(offers.fullBrand, &LinkLabel::clicked, this, &KelvaroWindow::lblFullBrand_Click);
    return offers;
}

const QWidget *KelvaroWindow::placementReference() const
{
    // windowBefore never returns this window itself, and returns null when no other program window
    // is there yet.
    return m_forms.windowBefore(this);
}

void KelvaroWindow::Form_Unload()
{
    // Forms holds the exit screen unshown while the reading window unloads on the way back to the
    // main window (unloadDisplay), so in that case it is only loaded there.
    m_forms.showExitScreen();
}

// The handlers, one to a line.
// clang-format off
void KelvaroWindow::Label61_Click() { pages().OpenHomePage(); }
void KelvaroWindow::lblCobrand_Click() { pages().OpenCoBrandPage(); }
void KelvaroWindow::lblFullBrand_Click() { pages().OpenFullBrandPage(); }
// Exit closes only this window, the path Forms::unload also takes, so its unload handling still
// brings up the exit screen.
void KelvaroWindow::mnuExit_Click() { close(); }
void KelvaroWindow::mnuOnline_Click() { pages().OpenHelpPage(); }
void KelvaroWindow::mnuVisit_Click() { pages().OpenHomePage(); }
void KelvaroWindow::mnuUpdate_Click() { pages().OpenDownloadPage(); }
void KelvaroWindow::mnuAbout_Click() { m_forms.showAbout(); }
void KelvaroWindow::mnuDonate_Click() { pages().OpenDonatePage(); }
void KelvaroWindow::mkmoney_Click() { pages().OpenFullBrandPage(); }
// clang-format on
