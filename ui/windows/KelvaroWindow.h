#pragma once

#include "ui/windows/MenuBarBuilder.h"
#include "ui/windows/ProgramWindow.h"

class Forms;
class LinkLabel;
class QMenuBar;
class PageLauncher;
class Services;

// What the main and the reading window have in common: a fixed black client
// area below the shared menu bar, the menu items that only open pages or the
// about box, and the unload handling that leads to the exit screen.
//
// A plain widget with the menu bar on top of its layout: a main-window
// widget's dock and tool bar machinery would cost start-up time and memory
// for nothing these windows use. (The accessibility factory announces it as
// a window.)
class KelvaroWindow : public ProgramWindow
{
    Q_OBJECT

public:
    QWidget *client() const { return m_client; }

    // Makes the hidden window's native window and its drawing buffer now,
    // with the buffer's memory in hand, so that its first showing only
    // paints. For a window that is built ahead of its first use.
    void prepareNativeWindow();
    QMenuBar *menuBar() const { return m_menuBar; }
    const MenuActions &menuActions() const { return m_menu; }

protected:
    KelvaroWindow(Forms &forms, MenuVariant variant, QSize clientSize);

    Forms &forms() const { return m_forms; }
    Services &services() const;
    PageLauncher &pages() const;

    // The forum invitation of the top band.
    void createForumLink(QWidget *band, const QRect &geometry);
    // The two offers of the bottom band, on one rectangle: the full-brand
    // offer lies in front as designed.
    struct Offers
    {
        LinkLabel *coBrand;
        LinkLabel *fullBrand;
    };
    Offers createOffers(QWidget *band, const QRect &geometry, Qt::Alignment alignment);

    const QWidget *placementReference() const override;

private:
    void Form_Unload() override;

    void Label61_Click();
    // The two offers' links open their own pages. The about box's link of
    // nearly the same name (AboutBox::lblCoBrand_Click) opens the
    // fully-branded page instead: it belongs to that box's fully-branded offer.
    void lblCobrand_Click();
    void lblFullBrand_Click();

    void mnuExit_Click();
    void mnuOnline_Click();
    void mnuVisit_Click();
    void mnuUpdate_Click();
    void mnuAbout_Click();
    void mnuDonate_Click();
    void mkmoney_Click();

    Forms &m_forms;
    QMenuBar *m_menuBar;
    QWidget *m_client;
    MenuActions m_menu;
};
