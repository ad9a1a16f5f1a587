// SPDX-License-Identifier: MIT
#include "WindowWatch.h"
#include "XcbEvents.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>

namespace {

double Since(WindowWatch::Clock::time_point Start)
{
    return std::chrono::duration<double, std::milli>(WindowWatch::Clock::now() - Start).count();
}

// Listens on its own X connection, which it owns. Wait goes through three stages, driven by
// events: creation puts a damage watch on a window, mapping picks the window to time, and damage
// on that window ends the wait.
class X11Watch : public WindowWatch
{
public:
    explicit X11Watch(xcb_connection_t *Connection) : FConnection(Connection)
    {
        // The server assigns extension event numbers at run time, so the damage event is
        // recognised by this base plus XCB_DAMAGE_NOTIFY. The pointer is used unchecked: WatchX11
        // has made sure that the extension is present.
        FDamageEvent = xcb_get_extension_data(FConnection, &xcb_damage_id)->first_event;
        // DAMAGE wants the version agreed before its other requests; the answer itself is not
        // needed.
        xcb_discard_reply(FConnection, xcb_damage_query_version(FConnection, 1, 1).sequence);
        const xcb_screen_t *Screen = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data;
        // The root's substructure events report each top-level window made
        // and mapped; without a window manager it maps straight away.
        const std::uint32_t Mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(FConnection, Screen->root, XCB_CW_EVENT_MASK, &Mask);
        xcb_flush(FConnection);
    }
    ~X11Watch() override { xcb_disconnect(FConnection); }

    // Nothing to prepare: the event mask chosen in the constructor stays in force for every run.
    void Arm() override {}

    ShownTimes Wait(Clock::time_point Start) override
    {
        ShownTimes Times;
        xcb_window_t Shown = XCB_NONE;
        while (xcb_generic_event_t *Event = NextEvent()) {
            // The top bit only marks events sent by another client, so it is masked off before
            // comparing.
            const std::uint8_t Type = Event->response_type & 0x7f;
            if (Type == XCB_CREATE_NOTIFY) {
                // Watched from its making, so that no drawing is missed.
                const auto *Created = reinterpret_cast<xcb_create_notify_event_t *>(Event);
                xcb_damage_create(FConnection, xcb_generate_id(FConnection), Created->window,
                                  XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                // Waiting for events does not send queued requests, so without the flush the watch
                // might not reach the server before the window draws.
                xcb_flush(FConnection);
            } else if (Type == XCB_MAP_NOTIFY && Shown == XCB_NONE) {
                const xcb_window_t Window =
                    reinterpret_cast<xcb_map_notify_event_t *>(Event)->window;
                // Only the first viewable window is timed; later ones are ignored once Shown is
                // set.
                if (Viewable(Window)) {
                    Shown = Window;
                    Times.Shown = Since(Start);
                }
            } else if (Type == FDamageEvent + XCB_DAMAGE_NOTIFY && Shown != XCB_NONE &&
                       reinterpret_cast<xcb_damage_notify_event_t *>(Event)->drawable == Shown) {
                Times.Painted = Since(Start);
            }
            // Events are handed over to the caller to free. This comes before the break so that
            // the last one is freed too.
            std::free(Event);
            if (Times.Painted >= 0)
                break;
        }
        // After a timeout, Painted is still -1, and so is Shown if no window became viewable.
        return Times;
    }

    const char *ShownName() const override { return "exec to window viewable"; }
    const char *PaintedName() const override { return "to first paint"; }

private:
    // The next event, or none if the display has closed or nothing comes
    // for ten seconds (a program that shows no window).
    xcb_generic_event_t *NextEvent() { return NextXcbEvent(FConnection, 10000); }

    // Asks the server and waits for its answer. No reply, as for a window already destroyed,
    // counts as not viewable.
    bool Viewable(xcb_window_t Window)
    {
        xcb_get_window_attributes_reply_t *Attributes = xcb_get_window_attributes_reply(
            FConnection, xcb_get_window_attributes(FConnection, Window), nullptr);
        const bool Result = Attributes && Attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(Attributes);
        return Result;
    }

    xcb_connection_t *FConnection;
    std::uint8_t FDamageEvent = 0;
};

} // namespace

std::unique_ptr<WindowWatch> WatchX11()
{
    xcb_connection_t *Connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even when it fails, so the error has to be asked for, and the
    // object still has to be disconnected.
    if (xcb_connection_has_error(Connection)) {
        std::fprintf(stderr, "cannot open the X display\n");
        xcb_disconnect(Connection);
        return nullptr;
    }
    // The reply belongs to the connection's cache and must not be freed.
    const xcb_query_extension_reply_t *Damage = xcb_get_extension_data(Connection, &xcb_damage_id);
    if (!Damage || !Damage->present) {
        std::fprintf(stderr, "the X server has no DAMAGE extension\n");
        xcb_disconnect(Connection);
        return nullptr;
    }
    return std::make_unique<X11Watch>(Connection);
}
