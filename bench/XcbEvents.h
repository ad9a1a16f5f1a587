// SPDX-License-Identifier: MIT
// Waiting for the next event of an X connection, for the benches that watch
// a program's window.
#pragma once

#include <xcb/xcb.h>

#include <poll.h>

// The next event, or none if the display has closed or nothing comes within
// Milliseconds.
inline xcb_generic_event_t *NextXcbEvent(xcb_connection_t *Connection, int Milliseconds)
{
    for (;;) {
        if (xcb_generic_event_t *Event = xcb_poll_for_event(Connection))
            return Event;
        if (xcb_connection_has_error(Connection))
            return nullptr;
        pollfd Readable = {xcb_get_file_descriptor(Connection), POLLIN, 0};
        if (poll(&Readable, 1, Milliseconds) <= 0)
            return nullptr;
    }
}
