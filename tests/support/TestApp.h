#pragma once

#include "app/Services.h"
#include "RecordingProcessEnd.h"
#include "RecordingUrlOpener.h"
#include "ScriptedMessageBoxes.h"
#include "ScriptedRandom.h"
#include "ui/Forms.h"

#include <memory>

class QWidget;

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

    // Makes a shown window the active one, so keys reach its focus widget.
    [[nodiscard]] static bool activate(QWidget *window);
};
