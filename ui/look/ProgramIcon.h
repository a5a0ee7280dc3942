#pragma once

class QIcon;

namespace ProgramIcon {

// The icon of every window, and the picture of the about box and the exit screen.
const QIcon &icon();

} // namespace ProgramIcon
