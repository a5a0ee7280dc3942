#include "ui/controls/AccessibleRenewal.h"

// The stale states come from Qt's AT-SPI bridge, which Windows does not use.
namespace AccessibleRenewal {

void renewForShowing(QWidget *)
{
}

void renewInside(QWidget *)
{
}

} // namespace AccessibleRenewal
