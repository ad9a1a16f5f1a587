// SPDX-License-Identifier: MIT
// Click → pixels and key → pixels of radix against the floor, side by side
// on the X display in $DISPLAY (2048 pixels wide), with no window manager:
//   bench_latency ROUNDS PROGRAM FLOOR
// In each round a digit is typed into the entry, then the base-2 button is
// clicked, by XTest, as a user's keyboard and mouse would. A latency is the
// time from the event until the first drawing (XDamage) after which the
// entry, or the result line, differs on the screen.
#include "XcbEvents.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Where the controls stand in both windows' client areas.
struct TArea
{
    std::int16_t X, Y;
    std::uint16_t Width, Height;
};
constexpr TArea Entry = {64, 104, 121, 21};
constexpr TArea Base2Button = {248, 88, 145, 33};
// The base-2 result line, as wide as it can grow.
constexpr TArea Base2Line = {432, 88, 263, 13};

constexpr xcb_keysym_t BackSpace = 0xff08, End = 0xff57;

class TSession
{
public:
    TSession() : FConnection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(FConnection)) {
            std::fprintf(stderr, "cannot open the X display\n");
            std::exit(1);
        }
        FDamageEvent = xcb_get_extension_data(FConnection, &xcb_damage_id)->first_event;
        xcb_discard_reply(FConnection, xcb_damage_query_version(FConnection, 1, 1).sequence);
        FRoot = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root;
        const std::uint32_t Mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(FConnection, FRoot, XCB_CW_EVENT_MASK, &Mask);
        xcb_flush(FConnection);
    }
    ~TSession() { xcb_disconnect(FConnection); }

    // Starts Program and waits until its window has been mapped and painted
    // and has been quiet for a moment.
    bool Start(const char *Program, const char *Option = nullptr, const char *Value = nullptr)
    {
        FChild = fork();
        if (FChild == 0) {
            execl(Program, Program, Option, Value, static_cast<char *>(nullptr));
            _exit(127);
        }
        FWindow = XCB_NONE;
        // Every window it makes is watched from its making, so that no
        // drawing is missed; the one it maps is its window.
        std::vector<std::pair<xcb_window_t, xcb_damage_damage_t>> Made;
        bool Painted = false;
        while (xcb_generic_event_t *Event = NextEvent(10000)) {
            const std::uint8_t Type = Event->response_type & 0x7f;
            if (Type == XCB_CREATE_NOTIFY) {
                const xcb_damage_damage_t Damage = xcb_generate_id(FConnection);
                Made.emplace_back(reinterpret_cast<xcb_create_notify_event_t *>(Event)->window,
                                  Damage);
                xcb_damage_create(FConnection, Damage, Made.back().first,
                                  XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(FConnection);
            } else if (Type == XCB_MAP_NOTIFY && FWindow == XCB_NONE) {
                const xcb_window_t Window =
                    reinterpret_cast<xcb_map_notify_event_t *>(Event)->window;
                for (const auto &[Watched, Damage] : Made)
                    if (Watched == Window) {
                        FWindow = Window;
                        FDamage = Damage;
                    }
            } else if (Type == FDamageEvent + XCB_DAMAGE_NOTIFY && FWindow != XCB_NONE &&
                       reinterpret_cast<xcb_damage_notify_event_t *>(Event)->drawable == FWindow) {
                Painted = true;
                Rearm();
            }
            std::free(Event);
            if (Painted)
                break;
        }
        if (!Painted) {
            std::fprintf(stderr, "%s showed no window\n", Program);
            return false;
        }
        Settle();
        xcb_translate_coordinates_reply_t *Origin = xcb_translate_coordinates_reply(
            FConnection, xcb_translate_coordinates(FConnection, FWindow, FRoot, 0, 0), nullptr);
        if (!Origin)
            return false;
        FOriginX = Origin->dst_x;
        FOriginY = Origin->dst_y;
        std::free(Origin);
        return true;
    }

    void Stop()
    {
        kill(FChild, SIGTERM);
        waitpid(FChild, nullptr, 0);
        // What the ending window's last events leave behind.
        while (xcb_generic_event_t *Event = xcb_poll_for_event(FConnection))
            std::free(Event);
    }

    // Milliseconds from a click at the middle of Target until Changed
    // differs on the screen; -1 if it does not within two seconds.
    double Click(const TArea &Target, const TArea &Changed)
    {
        const std::int16_t X = std::int16_t(FOriginX + Target.X + Target.Width / 2),
                           Y = std::int16_t(FOriginY + Target.Y + Target.Height / 2);
        xcb_test_fake_input(FConnection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, FRoot, X, Y, 0);
        xcb_test_fake_input(FConnection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, FRoot, 0, 0, 0);
        return UntilChanged(Changed, [&] {
            xcb_test_fake_input(FConnection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, FRoot, 0, 0,
                                0);
        });
    }

    // The same for a key press of Symbol.
    double Key(xcb_keysym_t Symbol, const TArea &Changed)
    {
        const xcb_keycode_t Code = KeyCode(Symbol);
        const double Latency = UntilChanged(Changed, [&] {
            xcb_test_fake_input(FConnection, XCB_KEY_PRESS, Code, XCB_CURRENT_TIME, FRoot, 0, 0, 0);
        });
        xcb_test_fake_input(FConnection, XCB_KEY_RELEASE, Code, XCB_CURRENT_TIME, FRoot, 0, 0, 0);
        xcb_flush(FConnection);
        return Latency;
    }

    // Waits until the window has drawn nothing for a moment.
    void Settle()
    {
        while (xcb_generic_event_t *Event = NextEvent(100)) {
            if (IsOwnDamage(Event))
                Rearm();
            std::free(Event);
        }
    }

private:
    template <class TAct> double UntilChanged(const TArea &Area, TAct Act)
    {
        const std::string Before = Pixels(Area);
        const Clock::time_point Start = Clock::now();
        Act();
        xcb_flush(FConnection);
        while (xcb_generic_event_t *Event = NextEvent(2000)) {
            const bool Damage = IsOwnDamage(Event);
            std::free(Event);
            if (!Damage)
                continue;
            Rearm();
            if (Pixels(Area) != Before)
                return std::chrono::duration<double, std::milli>(Clock::now() - Start).count();
        }
        return -1;
    }

    std::string Pixels(const TArea &Area)
    {
        xcb_get_image_reply_t *Image =
            xcb_get_image_reply(FConnection,
                                xcb_get_image(FConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, FWindow,
                                              Area.X, Area.Y, Area.Width, Area.Height, ~0u),
                                nullptr);
        if (!Image)
            return {};
        std::string Bytes(reinterpret_cast<const char *>(xcb_get_image_data(Image)),
                          std::size_t(xcb_get_image_data_length(Image)));
        std::free(Image);
        return Bytes;
    }

    bool IsOwnDamage(const xcb_generic_event_t *Event) const
    {
        return (Event->response_type & 0x7f) == FDamageEvent + XCB_DAMAGE_NOTIFY &&
               reinterpret_cast<const xcb_damage_notify_event_t *>(Event)->drawable == FWindow;
    }

    // The damage is reported again only once what was reported is taken.
    void Rearm()
    {
        xcb_damage_subtract(FConnection, FDamage, XCB_NONE, XCB_NONE);
        xcb_flush(FConnection);
    }

    xcb_keycode_t KeyCode(xcb_keysym_t Symbol)
    {
        const xcb_setup_t *Setup = xcb_get_setup(FConnection);
        const std::uint8_t First = Setup->min_keycode;
        xcb_get_keyboard_mapping_reply_t *Map = xcb_get_keyboard_mapping_reply(
            FConnection,
            xcb_get_keyboard_mapping(FConnection, First,
                                     std::uint8_t(Setup->max_keycode - First + 1)),
            nullptr);
        xcb_keycode_t Code = 0;
        if (Map) {
            const xcb_keysym_t *Symbols = xcb_get_keyboard_mapping_keysyms(Map);
            const int Count = xcb_get_keyboard_mapping_keysyms_length(Map);
            for (int I = 0; I < Count && !Code; ++I)
                if (Symbols[I] == Symbol)
                    Code = xcb_keycode_t(First + I / Map->keysyms_per_keycode);
            std::free(Map);
        }
        return Code;
    }

    xcb_generic_event_t *NextEvent(int Milliseconds)
    {
        return NextXcbEvent(FConnection, Milliseconds);
    }

    xcb_connection_t *FConnection;
    std::uint8_t FDamageEvent = 0;
    xcb_window_t FRoot = XCB_NONE, FWindow = XCB_NONE;
    xcb_damage_damage_t FDamage = 0;
    std::int16_t FOriginX = 0, FOriginY = 0;
    pid_t FChild = -1;
};

struct TLatencies
{
    std::vector<double> Clicks, Keys;
};

// One round: a digit typed into the entry, its previous one taken away
// first, then the base-2 button clicked.
bool Round(TSession &Session, int Number, TLatencies &Into)
{
    Session.Click(Entry, Entry);
    Session.Key(End, Entry);
    Session.Key(BackSpace, Entry);
    Session.Settle();
    const double Key = Session.Key(xcb_keysym_t('1' + Number % 9), Entry);
    Session.Settle();
    const double Click = Session.Click(Base2Button, Base2Line);
    Session.Settle();
    if (Key < 0 || Click < 0)
        return false;
    Into.Keys.push_back(Key);
    Into.Clicks.push_back(Click);
    return true;
}

double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    const std::size_t N = Values.size();
    return N % 2 ? Values[N / 2] : (Values[N / 2 - 1] + Values[N / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_latency ROUNDS PROGRAM FLOOR\n");
        return 2;
    }
    const int Rounds = std::max(1, std::atoi(argv[1]));
    // Both windows side by side, measured in turn, so that what else the
    // machine does falls on both alike.
    TSession Radix;
    if (!Radix.Start(argv[2]))
        return 1;
    // Watching from here on, it sees the floor's windows alone.
    TSession Floor;
    if (!Floor.Start(argv[3], "-qwindowgeometry", "695x503+1000+124"))
        return 1;
    TLatencies OfRadix, OfFloor;
    for (int Number = 0; Number < Rounds; ++Number)
        if (!Round(Radix, Number, OfRadix) || !Round(Floor, Number, OfFloor)) {
            std::fprintf(stderr, "round %d drew nothing new\n", Number);
            return 1;
        }
    Radix.Stop();
    Floor.Stop();
    std::printf("Latency, plain X11: %d rounds each, median\n", Rounds);
    std::printf("  radix: click -> result pixels %.2f ms, key -> entry pixels %.2f ms\n",
                Median(OfRadix.Clicks), Median(OfRadix.Keys));
    std::printf("  floor: click -> result pixels %.2f ms, key -> entry pixels %.2f ms\n",
                Median(OfFloor.Clicks), Median(OfFloor.Keys));
    std::printf("  radix / floor: click %.2f (target at most 1.25), key %.2f (target at most "
                "1.10)\n",
                Median(OfRadix.Clicks) / Median(OfFloor.Clicks),
                Median(OfRadix.Keys) / Median(OfFloor.Keys));
    return 0;
}
