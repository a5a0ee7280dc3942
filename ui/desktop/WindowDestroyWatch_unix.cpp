#include "ui/desktop/WindowDestroyWatch.h"

#include <xcb/xcb.h>

// On X11 (xcb) every top-level window of the program receives its own
// DestroyNotify, also when another client destroyed it. Qt's later requests
// on such a window (unmapping it, drawing into it, destroying it) come back
// as BadWindow or BadDrawable errors; those are expected and are kept out of
// the log. Other platforms send nothing here.
bool WindowDestroyWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    switch (event->response_type & 0x7f) {
    case XCB_DESTROY_NOTIFY:
        windowDestroyed(reinterpret_cast<const xcb_destroy_notify_event_t *>(event)->window);
        return false; // Qt goes on as before
    case 0: {         // an error
        const auto *error = reinterpret_cast<const xcb_generic_error_t *>(event);
        return (error->error_code == XCB_WINDOW || error->error_code == XCB_DRAWABLE)
            && isDestroyed(error->resource_id);
    }
    default:
        return false;
    }
}
