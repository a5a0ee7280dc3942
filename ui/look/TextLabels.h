#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>

class QLabel;
class QWidget;

// The windows' plain-text labels.
namespace TextLabels {

// A label with the given text look, transparent unless given a background.
QLabel *label(QWidget *parent, const QString &objectName, const QString &text, const QFont &font, const QColor &color);

// Text that grows to the right and down from its fixed top-left corner.
void placeSizedToText(QLabel *label, QPoint topLeft);

} // namespace TextLabels
