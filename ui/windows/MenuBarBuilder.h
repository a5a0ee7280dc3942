#pragma once

class QAction;
class QMenuBar;

// The menu bar that the main and the reading window share. Each window gets
// its own copy and connects the items to its own handlers.
struct MenuActions
{
    QAction *mnuFileBack = nullptr; // reading window only
    QAction *mnuExit = nullptr;
    QAction *mnuOnline = nullptr;
    QAction *mnuVisit = nullptr;
    QAction *mnuUpdate = nullptr;
    QAction *mnuAbout = nullptr;
    QAction *mnuDonate = nullptr;
    QAction *mkmoney = nullptr;
};

enum class MenuVariant { Main, Reading };

MenuActions buildMenuBar(QMenuBar *bar, MenuVariant variant);
