#pragma once

class QWidget;

// Gives assistive clients fresh accessible objects for a window's controls
// as the window appears, so that they meet each control as it is now.
//
// Qt 6.4's AT-SPI bridge tells a client that a control became "showing" when
// its window appears, but never that it became "visible". A client that met
// a control while the window was hidden (it hears of a label whose text is
// set then, say) keeps the "not visible" it read then, and a client that
// keeps what it reads (Debian 12's Orca) leaves the control out of its
// review for good. Each control is therefore announced as gone and a new one,
// with an identity of its own, as added in its place: a client asks the new
// one for its states afresh, and gets them as shown. The fault is the AT-SPI
// bridge's, which Windows does not use: there both functions do nothing.
namespace AccessibleRenewal {

// When an assistive client listens: renews the accessible object of every
// control inside window (the window itself, which clients learn of as it is
// activated, and the menus and dialogs that are windows of their own are
// left as they are). For a window's show event.
void renewForShowing(QWidget *window);

// The same whether a client listens or not: announces each control of window
// as gone, forgets its accessible interface and announces the new one. The
// seam the tests drive, as no client listens to them.
void renewInside(QWidget *window);

} // namespace AccessibleRenewal
