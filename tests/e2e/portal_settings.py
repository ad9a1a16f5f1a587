#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A stand-in for the desktop portal's settings, on the session bus.

    portal_settings.py [NAMESPACE KEY VALUE]...
    portal_settings.py --silent

VALUE is "u:NUMBER", "b:true", "b:false" or "s:TEXT". Owns
org.freedesktop.portal.Desktop and answers org.freedesktop.portal.Settings.Read
for the settings given, the value wrapped in a variant as the portal wraps it,
and with the portal's NotFound error for any other, and ReadAll with those of
the namespaces asked for; with --silent, takes every call and never
answers, as a portal that hangs. Prints "ready" once it owns the name, and
"answered NAMESPACE KEY" once it has answered a Read. Each line
"NAMESPACE KEY VALUE" on its input changes a setting and announces it with
SettingChanged, as the portal does. Runs until it is ended.
"""
import sys

from gi.repository import Gio, GLib

INTERFACE = """
<node>
  <interface name="org.freedesktop.portal.Settings">
    <method name="ReadAll">
      <arg type="as" name="namespaces" direction="in"/>
      <arg type="a{sa{sv}}" name="value" direction="out"/>
    </method>
    <method name="Read">
      <arg type="s" name="namespace" direction="in"/>
      <arg type="s" name="key" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <signal name="SettingChanged">
      <arg type="s" name="namespace"/>
      <arg type="s" name="key"/>
      <arg type="v" name="value"/>
    </signal>
  </interface>
</node>
"""


def parse(value):
    kind, _, text = value.partition(":")
    if kind == "u":
        return GLib.Variant("u", int(text))
    if kind == "b":
        return GLib.Variant("b", text == "true")
    return GLib.Variant("s", text)


def main():
    words = sys.argv[1:]
    silent = words == ["--silent"]
    settings = {}
    for index in range(0, 0 if silent else len(words) - 2, 3):
        settings[(words[index], words[index + 1])] = parse(words[index + 2])

    unanswered = []

    def on_call(connection, sender, path, interface, method, parameters, invocation):
        if silent:
            unanswered.append(invocation)
            return
        if method == "ReadAll":
            (namespaces,) = parameters.unpack()
            found = {}
            for (namespace, key), value in settings.items():
                if namespace in namespaces:
                    found.setdefault(namespace, {})[key] = value
            invocation.return_value(GLib.Variant("(a{sa{sv}})", (found,)))
            return
        key = tuple(parameters.unpack())
        if method == "Read" and key in settings:
            invocation.return_value(GLib.Variant("(v)", (GLib.Variant("v", settings[key]),)))
        else:
            invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound", "no such setting")
        print("answered", *key, flush=True)

    def on_input(channel, condition):
        line = sys.stdin.readline()
        if not line:
            return False
        namespace, key, text = line.split()
        settings[(namespace, key)] = parse(text)
        bus.emit_signal(None, "/org/freedesktop/portal/desktop",
                        "org.freedesktop.portal.Settings", "SettingChanged",
                        GLib.Variant("(ssv)", (namespace, key, settings[(namespace, key)])))
        return True

    bus = None

    def on_bus(connection, name):
        nonlocal bus
        bus = connection
        node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
        connection.register_object("/org/freedesktop/portal/desktop", node.interfaces[0],
                                   on_call, None, None)

    def on_name(connection, name):
        print("ready", flush=True)

    Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.portal.Desktop",
                     Gio.BusNameOwnerFlags.NONE, on_bus, on_name, None)
    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.IO_IN | GLib.IO_HUP,
                      on_input)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
