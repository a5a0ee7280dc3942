#pragma once

#include "reading/TileAttributes.h"
#include "ui/windows/KelvaroWindow.h"

#include <QList>

class FlatPanel;
class LinkLabel;
class PictureBox;
class QLabel;
class QPushButton;

// The reading window: it shows one reading, the drawn tile's picture, names,
// meaning and, for wind, flower and season tiles, one panel of attributes.
// It computes nothing: the reading fills it before showing it. Its name,
// like every window's and control's, keeps the name of the window design
// (frmDisplay), so that each handler can be traced to its control.
class DisplayWindow final : public KelvaroWindow
{
    Q_OBJECT

public:
    explicit DisplayWindow(Forms &forms);

    // Loading: puts every value, the picture, the panels, the focus and the
    // first placement back in their designed state. The window is built once
    // and kept, hidden, when it unloads (its native window and drawing buffer
    // stay ready for the next reading); each load starts it afresh all the
    // same.
    void Form_Load();

    // A null picture leaves the designed one (the first tile) in place.
    void setPicture(const QPixmap &picture);
    void setName(const QString &text);
    void setEnglishName(const QString &text);
    void setChineseCharacter(const QString &text);
    void setDescription(const QString &text);
    // Fills and shows the attributes' panel; no panel for Panel::None.
    void showAttributes(const TileAttributes &attributes);

    // Back: returns to the main window for the next reading.
    void cmdOK_Click();

    // The reading as plain text (and the tile as an image) for the clipboard.
    QString readingText() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Panel
    {
        FlatPanel *frame = nullptr;
        QList<QLabel *> headings;
        QList<QLabel *> values;
    };
    // A value and the heading shown above it.
    using Labelled = std::pair<QLabel *, QLabel *>;

    void createTopBand();
    void createMiddlePanel();
    void createAttributePanels(QWidget *frame);
    void createBottomBand();
    // Heading places in twips, value boxes already converted; both relative to the panel.
    Panel createPanel(QWidget *frame, const QString &name, const QList<std::pair<QString, QPoint>> &headings,
                      const QList<std::pair<QString, QRect>> &values);
    Panel &panel(TileAttributes::Panel which);
    void setAutoSizedCaption(QLabel *label, const QString &text);
    // The picture's name and Back's description: the reading's summary,
    // built when the window shows after its values changed.
    void updateSummary();
    void clearSummary();
    // Every value the window shows, with its heading, in the order the eye
    // reads them.
    QList<Labelled> shownInReadingOrder() const;

    void mnuFileBack_Click();
    void cmdExit_Click();
    void copyReading();

    QPixmap m_designedPicture;
    PictureBox *m_picMajong = nullptr;
    QLabel *m_lblName = nullptr;
    QLabel *m_lblEnglishName = nullptr;
    QLabel *m_lblChineseCharacter = nullptr;
    QLabel *m_lblDescription = nullptr;
    QList<Labelled> m_middleValues; // the values above the panels, in reading order
    Panel m_picWind;
    Panel m_picFlower;
    Panel m_picSeason;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdExit = nullptr;
    bool m_summaryStale = false;
};
