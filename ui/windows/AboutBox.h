#pragma once

#include <QDialog>

class PageLauncher;
class QPushButton;

// Names the program and repeats the fully-branded offer, with two links.
class AboutBox final : public QDialog
{
    Q_OBJECT

public:
    explicit AboutBox(PageLauncher &pages);

    QPushButton *cmdOK() const { return m_cmdOK; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createHeader();
    void createTexts();
    void createFooter();

    void lblHomePage_Click();
    // Opens the fully-branded page, although the label bears the co-brand
    // name: here it is the "more details" link under the fully-branded
    // offer. KelvaroWindow::lblCobrand_Click opens the co-brand page.
    void lblCoBrand_Click();

    PageLauncher &m_pages;
    QPushButton *m_cmdOK = nullptr;
};
