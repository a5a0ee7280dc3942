#pragma once

#include <QWidget>

class Forms;

// The last screen: support text, links and the refer-a-friend form. The
// program ends from here.
class ExitScreen final : public QWidget
{
    Q_OBJECT

public:
    explicit ExitScreen(Forms &forms);

    // Runs once, when the window is first loaded.
    void Form_Load();

Q_SIGNALS:
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Unload();

    Forms &m_forms;
};
