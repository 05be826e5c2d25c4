#!/usr/bin/env python3
"""Closes an X window the way a window manager's close button does: it sends
the window a WM_DELETE_WINDOW client message, and refuses when the window
does not take part in that protocol (a window manager would then kill the
client, which is not what is being tested).

Usage: close_window.py <window id>   (DISPLAY names the server)
"""
import ctypes
import ctypes.util
import sys

CLIENT_MESSAGE = 33
NO_EVENT_MASK = 0
CURRENT_TIME = 0


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    window = int(sys.argv[1], 0)
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XGetWMProtocols.argtypes = [
        ctypes.c_void_p,
        ctypes.c_ulong,
        ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
        ctypes.POINTER(ctypes.c_int),
    ]
    x11.XSendEvent.argtypes = [
        ctypes.c_void_p,
        ctypes.c_ulong,
        ctypes.c_int,
        ctypes.c_long,
        ctypes.POINTER(XEvent),
    ]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("close_window: cannot open the display")
    protocols_atom = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    delete_atom = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)

    atoms = ctypes.POINTER(ctypes.c_ulong)()
    count = ctypes.c_int(0)
    advertised = []
    if x11.XGetWMProtocols(display, window, ctypes.byref(atoms), ctypes.byref(count)):
        advertised = [atoms[i] for i in range(count.value)]
        x11.XFree(atoms)
    if delete_atom not in advertised:
        sys.exit("close_window: the window does not take WM_DELETE_WINDOW")

    event = XEvent()
    event.xclient.type = CLIENT_MESSAGE
    event.xclient.window = window
    event.xclient.message_type = protocols_atom
    event.xclient.format = 32
    event.xclient.data[0] = delete_atom
    event.xclient.data[1] = CURRENT_TIME
    if not x11.XSendEvent(display, window, 0, NO_EVENT_MASK, ctypes.byref(event)):
        sys.exit("close_window: the message could not be sent")
    x11.XFlush(display)
    x11.XCloseDisplay(display)


if __name__ == "__main__":
    main()
