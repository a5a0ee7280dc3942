#pragma once

#include "ui/controls/OneLineValidator.h"
#include "ui/windows/ProgramWindow.h"
#include "web/TellAFriend.h"

#include <QHash>

class Forms;
class LinkLabel;
class PictureBox;
class PromptBox;
class QCheckBox;
class QGroupBox;
class QInputMethodEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The last screen: a word asking the user to support the maker's forum, the
// maker's other programs and the refer-a-friend form. The program ends here.
class ExitScreen final : public ProgramWindow
{
    Q_OBJECT

public:
    explicit ExitScreen(Forms &forms);

    // Runs once, when the window is first loaded.
    void Form_Load();

    // The support text shown for the random choice k (0 to 3).
    static QString supportText(int k);

    QPushButton *cmdSubmit() const { return m_cmdSubmit; }
    QPushButton *cmdClose() const { return m_cmdClose; }
    const TellAFriend &tellAFriend() const { return m_tellAFriend; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    const QWidget *placementReference() const override;

private:
    void createHeader();
    void createReferralFrame();
    void createDownloadFrame();
    void markFocusClearly();
    void addTextBox(QWidget *box, const QString &name, const QString &prompt, const QString &loadText,
                    const QRect &geometry);
    PromptBox *addPromptBox(const QString &name, const QString &prompt, OneLineValidator::Rule rule, int maxLength,
                            const QRect &geometry);

    static QString boxText(QWidget *box);
    static void setBoxText(QWidget *box, const QString &text);

    void Form_Unload() override;
    void cmdSubmit_Click();
    void cmdClose_Click();
    void Check1_Click();
    void lblGoToHome_Click();
    void txt_GotFocus(QWidget *box);
    void clearPrompt(QWidget *box);
    void txt_LostFocus(QWidget *box);
    bool txtEmail_KeyPress(QWidget *box, const QString &typed);
    void txtEmail_Change(PromptBox *box);
    void refuseSpace(QWidget *box);
    bool echoOfComposition(QWidget *box, const QInputMethodEvent *event);

    Forms &m_forms;
    TellAFriend m_tellAFriend;
    QHash<QWidget *, QString> m_prompts;
    QWidget *m_promptLeaving = nullptr; // a box whose prompt goes once its focus is told
    struct Composition
    {
        QWidget *box = nullptr; // where the last composition was made
        QString committed;      // and the text it was committed with
        bool composing = false; // still under way
    };
    Composition m_composition;
    QWidget *m_echoBox = nullptr; // a box whose first input may echo that commit
    PictureBox *m_picExitScreenIcon = nullptr;
    QLabel *m_lblExitScreenCaption = nullptr;
    QLabel *m_Label2 = nullptr;
    QCheckBox *m_Check1 = nullptr;
    QPushButton *m_cmdClose = nullptr;
    QGroupBox *m_Frame2 = nullptr;
    PromptBox *m_txtName = nullptr;
    PromptBox *m_txtEmail = nullptr;
    PromptBox *m_txtFriendName = nullptr;
    PromptBox *m_txtFriendEmail = nullptr;
    QPlainTextEdit *m_txtMessage = nullptr;
    QPushButton *m_cmdSubmit = nullptr;
};
