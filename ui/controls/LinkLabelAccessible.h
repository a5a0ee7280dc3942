#pragma once

#include "ui/controls/ClickableAccessible.h"

class LinkLabel;

// A link label to a screen reader: role link, pressed like a click. A label
// that an opaque sibling covers completely (the offer behind the one in
// front) is not seen and cannot be clicked, so it is hidden from the screen
// reader too.
class LinkLabelAccessible final : public ClickableAccessible
{
public:
    explicit LinkLabelAccessible(LinkLabel *label);

    QAccessible::State state() const override;

    // Whether a later, opaque, shown sibling covers the whole of widget.
    static bool covered(const QWidget *widget);
};
