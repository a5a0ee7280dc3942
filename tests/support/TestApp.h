#pragma once

#include "app/Services.h"
#include "RecordingProcessEnd.h"
#include "RecordingUrlOpener.h"
#include "ScriptedMessageBoxes.h"
#include "ScriptedRandom.h"
#include "ui/windows/Forms.h"

#include <QMetaType>

#include <memory>

class AboutBox;
class QWidget;

// The windows a table of cases can name.
enum class AppWindow { Main, Display, About, ExitScreen };
Q_DECLARE_METATYPE(AppWindow)

// A whole program's worth of windows wired to recorders: the browser, the
// message boxes, the random values, the pause and the process end are the
// test's to control.
struct TestApp
{
    TestApp();
    ~TestApp();

    ScriptedRandom random;
    RecordingUrlOpener opener;
    ScriptedMessageBoxes messages;
    RecordingProcessEnd processEnd;
    Services services;
    std::unique_ptr<Forms> forms;

    // Deletes windows whose deletion waits for the event loop.
    static void flushDeletes();

    // Loads the window, not shown. The about box is loaded afresh for each
    // showing, so it is made into about, which the caller keeps.
    QWidget *window(AppWindow which, std::unique_ptr<AboutBox> &about);

    // Makes a shown window the active one, so keys reach its focus widget.
    [[nodiscard]] static bool activate(QWidget *window);
};
