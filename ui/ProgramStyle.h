#pragma once

#include <QProxyStyle>

// The platform's widget style with the program's own drawing where the style
// would otherwise read its pictures from files at start-up: the menu bars'
// overflow arrows. Reading those by file name makes the image reader load
// every image plugin to find their format, for arrows that only show when a
// menu bar runs out of room.
class ProgramStyle final : public QProxyStyle
{
    Q_OBJECT

public:
    ProgramStyle();

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
