#!/usr/bin/env python3
"""`launch` started from a terminal, as a shell starts it, on a display: the terminal's shell runs
`launch` as a job in the foreground and takes the terminal back when `launch` ends, as a shell
does. The launcher updates from a local update server and starts the game, whose log-on must be
its window, not a prompt on a terminal that is no longer its own; the keys typed into that window
log it on, and a player script then plays to the main menu and quits.

usage: LaunchTerminalTest.py BUILD_FOLDER SOURCE_FOLDER
Skipped (status 77) without Xvfb or libXtst."""
import ctypes
import ctypes.util
import hashlib
import http.server
import os
import pty
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

build, source = sys.argv[1], sys.argv[2]
deadline = time.monotonic() + 150


def fail(why, output=""):
    print("FAIL:", why)
    if output:
        print("---- the terminal showed ----\n" + output[-6000:])
    sys.exit(1)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def start_xvfb():
    if shutil.which("Xvfb") is None:
        print("SKIP: no Xvfb")
        sys.exit(77)
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            pass_fds=[write], stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n") and time.monotonic() < deadline:
        if select.select([read], [], [], 0.2)[0]:
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
    os.close(read)
    if not number.endswith(b"\n"):
        fail("Xvfb gave no display")
    return xvfb, ":" + number.decode().strip()


class WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


IS_VIEWABLE = 2
X_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


class Keyboard:
    """Keys pressed on the display through XTest, as a hand presses them, and the windows the
    display shows."""

    def __init__(self, display):
        x11, xtst = ctypes.util.find_library("X11"), ctypes.util.find_library("Xtst")
        if x11 is None or xtst is None:
            print("SKIP: no libX11 or libXtst")
            sys.exit(77)
        self.x = ctypes.CDLL(x11)
        self.t = ctypes.CDLL(xtst)
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XStringToKeysym.restype = ctypes.c_ulong
        self.x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.t.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.t.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                ctypes.c_ulong]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                      ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                      ctypes.POINTER(ctypes.c_uint)]
        self.x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
        self.x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(WindowAttributes)]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        # A window listed by XQueryTree can be gone when it is asked after (the launcher's window
        # closes while the game's opens): Xlib's own handler would end this process there, past
        # its clean-up, leaving the display and the server running. Such a call just fails.
        self.on_error = X_ERROR_HANDLER(lambda display, event: 0)
        self.x.XSetErrorHandler.argtypes = [X_ERROR_HANDLER]
        self.x.XSetErrorHandler.restype = ctypes.c_void_p
        self.x.XSetErrorHandler(self.on_error)
        self.d = self.x.XOpenDisplay(display.encode())
        if not self.d:
            fail("the display cannot be opened")

    def shown(self, prefix):
        """The place (x, y, width, height) of a top-level window that is shown and whose title
        begins with `prefix`, or None."""
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.x.XQueryTree(self.d, self.x.XDefaultRootWindow(self.d), ctypes.byref(root), ctypes.byref(parent),
                                 ctypes.byref(children), ctypes.byref(count)):
            return None
        found = None
        for i in range(count.value):
            name = ctypes.c_char_p()
            titled = self.x.XFetchName(self.d, children[i], ctypes.byref(name)) and name.value is not None
            title = name.value.decode(errors="replace") if titled else ""
            if titled:
                self.x.XFree(name)
            attributes = WindowAttributes()
            if (title.startswith(prefix) and self.x.XGetWindowAttributes(self.d, children[i], ctypes.byref(attributes))
                    and attributes.map_state == IS_VIEWABLE):
                found = (attributes.x, attributes.y, attributes.width, attributes.height)
        if children:
            self.x.XFree(children)
        return found

    def point(self, x, y):
        self.t.XTestFakeMotionEvent(self.d, -1, x, y, 0)
        self.x.XFlush(self.d)

    def key(self, name):
        code = self.x.XKeysymToKeycode(self.d, self.x.XStringToKeysym(name.encode()))
        for down in (1, 0):
            self.t.XTestFakeKeyEvent(self.d, code, down, 0)
            self.x.XFlush(self.d)
            time.sleep(0.03)

    def type(self, text):
        for c in text:
            self.key(c)


# The title the game's log-on window takes when it shows its form: the data's text 216,
# "Vant <version>".
LOGON_TITLE = "Vant "


def installation(work, update_port, game_port):
    install = os.path.join(work, "install")
    shutil.copytree(os.path.join(build, "data", "demo"), install, symlinks=False)
    for name in ("launch", "libOrvoGL.so", "_orvo.so", "_orvogui.so"):
        shutil.copy2(os.path.join(build, "bin", name), install)
    shutil.copytree(os.path.join(build, "bin", "fonts"), os.path.join(install, "fonts"))
    shutil.copy2(os.path.join(build, "bin", "Game"), os.path.join(install, "game.bin"))
    with open(os.path.join(install, "launch.conf"), "w") as f:
        f.write('<UpdateConfiguration><Server Protocol="http" Host="127.0.0.1" Path="/" Port="%d"/>'
                "</UpdateConfiguration>" % update_port)
    cfg = os.path.join(install, "server.cfg")
    lines = open(cfg).read().splitlines()
    with open(cfg, "w") as f:
        for line in lines:
            parts = line.split()
            f.write((" ".join(parts[:2] + [str(game_port)]) if len(parts) == 3 and parts[0] == "Local" else line) + "\n")
    return install


def update_server(work):
    updates = os.path.join(work, "updates")
    os.makedirs(updates)
    notes = b"from the test's update server\n"
    with open(os.path.join(updates, "update-notes.txt"), "wb") as f:
        f.write(notes)
    with open(os.path.join(updates, "launch.conf"), "w") as f:
        f.write("<UpdateConfiguration/>")
    with open(os.path.join(updates, "filelist.xml"), "w") as f:
        f.write('<FileList Version="1.0.0"><File Path="update-notes.txt" Md5="%s" Size="%d"/></FileList>'
                % (hashlib.md5(notes).hexdigest(), len(notes)))

    class Quiet(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *a, **k):
            super().__init__(*a, directory=updates, **k)

        def log_message(self, *a):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Quiet)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def shell(argv, env):
    """A terminal whose session leader does what an interactive shell does with a foreground job:
    the job gets a process group of its own and the terminal, and the terminal comes back to the
    shell when the job ends. Returns the terminal's master side and the shell's pid."""
    pid, master = pty.fork()
    if pid == 0:
        signal.signal(signal.SIGTTOU, signal.SIG_IGN)
        job = os.fork()
        if job == 0:
            os.setpgid(0, 0)
            os.tcsetpgrp(0, os.getpgrp())
            signal.signal(signal.SIGTTOU, signal.SIG_DFL)
            os.execve(argv[0], argv, env)
        # Both sides put the job into its group, whichever runs first, as a shell does: once the
        # child has called exec (having made its group first) the parent's call fails with EACCES.
        try:
            os.setpgid(job, job)
        except PermissionError:
            pass
        os.tcsetpgrp(0, job)
        _, status = os.waitpid(job, 0)
        os.tcsetpgrp(0, os.getpgrp())
        print("LAUNCH-STATUS=%d" % os.waitstatus_to_exitcode(status), flush=True)
        # The shell reads its terminal, as a shell waits for its next command.
        while True:
            try:
                os.read(0, 1024)
            except OSError:
                os._exit(0)
    return master, pid


def main():
    xvfb, display = start_xvfb()
    work = tempfile.mkdtemp(prefix="orvo-launch-terminal-")
    game_server = None
    shell_pid = -1
    try:
        keyboard = Keyboard(display)
        updates = update_server(work)
        game_port = free_port()
        install = installation(work, updates.server_address[1], game_port)
        home = os.path.join(work, "home")
        os.makedirs(os.path.join(home, "run"), mode=0o700)
        game_server = subprocess.Popen([os.path.join(build, "bin", "orvo_server"), "--port", str(game_port),
                                        "--data", os.path.join(source, "tools", "server", "data"),
                                        "--udp-port", "0"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("ORVO_", "SDL_", "XDG_")) and k not in ("HOME", "DISPLAY", "WAYLAND_DISPLAY")}
        env.update({"HOME": home, "XDG_RUNTIME_DIR": os.path.join(home, "run"), "DISPLAY": display,
                    "SDL_AUDIODRIVER": "dummy", "ORVO_RENDER": "headless", "ORVO_UDP_PORT": "0",
                    "ORVO_PERIOD_TIME": "20",
                    "ORVO_SCRIPT": os.path.join(source, "tests", "scripts", "to-the-menu-and-quit.script")})
        master, shell_pid = shell([os.path.join(install, "launch")], env)
        output = ""
        typed = False
        # However slowly a loaded machine plays the road, the terminal shows its steps: only a
        # road that shows nothing new for two minutes is given up.
        alive = time.monotonic()
        while time.monotonic() - alive < 120:
            if select.select([master], [], [], 0.2)[0]:
                try:
                    output += os.read(master, 4096).decode(errors="replace")
                except OSError:
                    break
                alive = time.monotonic()
            if "Account [" in output:
                fail("the game asked for the log-on at a terminal that is not its own", output)
            # The keys go to the log-on window once it shows its form, which titles it.
            place = keyboard.shown(LOGON_TITLE) if not typed and "LAUNCH-STATUS=" in output else None
            if place is not None:
                keyboard.point(place[0] + place[2] // 2, place[1] + place[3] // 2)
                keyboard.type("player1")
                keyboard.key("Tab")
                keyboard.type("orvo")
                keyboard.key("Return")
                typed = True
            if "Game: ended" in output:
                break
        if "LAUNCH-STATUS=0" not in output:
            fail("launch did not end with 0", output)
        if not os.path.exists(os.path.join(install, "update-notes.txt")):
            fail("the update did not bring update-notes.txt", output)
        if "script: the main menu is up" not in output or "Game: ended" not in output:
            fail("the game did not log on through its window and play on to the menu", output)
        print("launch from a terminal: the update, the log-on window, the menu, the end")
    finally:
        # The shell, and whatever of the launcher's road is left (the game in the job's group).
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                exe = os.readlink("/proc/%s/exe" % entry)
            except OSError:
                continue
            if exe.startswith(work + "/") or int(entry) == shell_pid:
                try:
                    os.kill(int(entry), signal.SIGKILL)
                except ProcessLookupError:
                    pass
        for p in (game_server, xvfb):
            if p is not None:
                p.terminate()
                p.wait()
        shutil.rmtree(work, ignore_errors=True)


main()
