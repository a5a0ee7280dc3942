#pragma once

#include "ui/look/TileImageList.h"
#include "ui/windows/KelvaroWindow.h"

class LinkLabel;
class PictureBox;
class QLabel;

// The window the user meets first: an invitation to think of a problem and a
// picture of tiles to click, which starts a reading.
class MainWindow final : public KelvaroWindow
{
    Q_OBJECT

public:
    explicit MainWindow(Forms &forms);

    PictureBox *cmdFindMajong() const { return m_cmdFindMajong; }
    QWidget *picMessage() const { return m_picMessage; }
    LinkLabel *lblCobrand() const { return m_lblCobrand; }
    LinkLabel *lblFullBrand() const { return m_lblFullBrand; }
    const TileImageList &IMGMajong() const { return m_IMGMajong; }

    // The reading: wait, draw a tile, show it in the reading window.
    void cmdFindMajong_Click();

    // The main window leaves the screen for a reading and comes back on Back.
    void hideForReading();
    // Back from a reading: the window returns as the user left it before the
    // reading, in the same place, even if it was minimised meanwhile: normal,
    // in front, with the keyboard on the tile button.
    void showAfterReading();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createTopBand();
    void createMiddlePanel();
    void createMessagePanel(QWidget *frame);
    void createBottomBand();

    void picMessage_Show();

    TileImageList m_IMGMajong;
    PictureBox *m_cmdFindMajong = nullptr;
    QWidget *m_picMessage = nullptr;
    QLabel *m_pi = nullptr;
    LinkLabel *m_lblCobrand = nullptr;
    LinkLabel *m_lblFullBrand = nullptr;
    QPoint m_placeBeforeReading;
};
