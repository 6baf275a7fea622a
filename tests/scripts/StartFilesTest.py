#!/usr/bin/env python3
"""The game as a player installs it: its installation folder is only read, and what a start-up
cannot go on without fails in words.

1. A table of damaged and missing start-up files, each in an installation of its own: the game
   ends with a status other than 0 and names the file and its fault (or, for the server list, the
   log-on's own message); none goes on to a screen without words or a way out. The GUI's pictures
   the screens are made of (the skin, the cursor) are start-up files like the others.
2. A damaged picture, pitch model and collision map that only a match reads: the practice is
   played without them, and the output names each file left out.
3. An intact installation with HOME and the XDG folders in a scratch folder: the game logs on,
   plays to the main menu, takes a picture and quits. Its options and the picture are in the XDG
   folders (and the console's log in XDG_STATE_HOME); the installation's files (names, sizes, times) are as they were, and nothing is
   written into HOME outside the XDG folders.

usage: StartFilesTest.py BUILD_FOLDER SOURCE_FOLDER"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

build, source = sys.argv[1], sys.argv[2]
failures = []


def check(ok, what, output=""):
    if not ok:
        failures.append(what + ("\n---- output ----\n" + output[-3000:] if output else ""))


def start_server(work):
    out = open(os.path.join(work, "server.out"), "w+")
    server = subprocess.Popen([os.path.join(build, "bin", "orvo_server"), "--port", "0", "--udp-port", "0",
                               "--data", os.path.join(source, "tools", "server", "data")],
                              stdout=out, stderr=subprocess.STDOUT)
    for _ in range(100):
        out.seek(0)
        found = re.search(r"listening on 127\.0\.0\.1 port (\d+)", out.read())
        if found:
            return server, int(found.group(1))
        time.sleep(0.1)
    server.terminate()
    sys.exit("FAIL: the game server did not start")


def installation(work, name, port):
    install = os.path.join(work, name)
    shutil.copytree(os.path.join(build, "data", "demo"), install)
    cfg = os.path.join(install, "server.cfg")
    text = re.sub(r"(?m)^(Local \S+) \d+$", r"\g<1> %d" % port, open(cfg).read())
    open(cfg, "w").write(text)
    return install


def run_game(work, install, script=None, seconds=90, extra=None):
    home = os.path.join(work, os.path.basename(install) + "-home")
    os.makedirs(os.path.join(home, "run"), mode=0o700, exist_ok=True)
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("ORVO_", "SDL_", "XDG_")) and k not in ("HOME", "DISPLAY", "WAYLAND_DISPLAY")}
    env.update({"HOME": home, "XDG_RUNTIME_DIR": os.path.join(home, "run"),
                "XDG_CONFIG_HOME": os.path.join(home, "config"), "XDG_DATA_HOME": os.path.join(home, "share"),
                "XDG_STATE_HOME": os.path.join(home, "state"),
                "XDG_PICTURES_DIR": os.path.join(home, "pictures"),
                "SDL_VIDEODRIVER": "dummy", "SDL_AUDIODRIVER": "dummy", "ORVO_RENDER": "headless",
                "ORVO_GAME_FOLDER": install, "ORVO_UDP_PORT": "0", "ORVO_LOGIN_VIEW": "script",
                "ORVO_LOGIN_ACCOUNT": "player1", "ORVO_LOGIN_PASSWORD": "orvo", "ORVO_LOGIN_WINDOWED": "1"})
    if script:
        env["ORVO_SCRIPT"] = script
    env.update(extra or {})
    try:
        done = subprocess.run([os.path.join(build, "bin", "orvo_gamestart"), os.path.join(build, "bin", "Game")],
                              env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              timeout=seconds)
        return done.returncode, done.stdout.decode(errors="replace"), home
    except subprocess.TimeoutExpired as expired:
        return -1, (expired.stdout or b"").decode(errors="replace") + "\n(timed out)", home


def cut_half(path):
    data = open(path, "rb").read()
    open(path, "wb").write(data[: len(data) // 2])


def repeat_an_id(path):
    # Two entries of one id before the table's end line.
    text = open(path).read()
    end = text.rindex("ORVO-STRINGS END")
    open(path, "w").write(text[:end] + "101\tagain\n101\tonce more\n" + text[end:])


def snapshot(folder):
    files = {}
    for base, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(base, name)
            st = os.lstat(path)
            files[os.path.relpath(path, folder)] = (st.st_size, st.st_mtime_ns)
    return files


DAMAGED = [
    # (label, file, damage, status, what the output says)
    ("data pack cut to half", "data00.dll", cut_half, 11, '"data00.dll" is damaged'),
    ("data pack missing", "data00.dll", os.remove, 11, '"data00.dll" is missing'),
    ("engine configuration cut to half", "Resources.xml", cut_half, 11, '"Resources.xml" is damaged: '),
    ("engine configuration missing", "Resources.xml", os.remove, 11, '"Resources.xml" is missing'),
    ("texts cut to half", "language.strings", cut_half, 11, 'language.strings" cannot be used'),
    ("texts emptied", "language.strings", lambda p: open(p, "w").close(), 11,
     'language.strings" cannot be used'),
    ("settings damaged", "Settings.strings", repeat_an_id, 11, 'Settings.strings" cannot be used'),
    ("chat filter damaged", "RegFilter.strings", lambda p: open(p, "w").write("not a table\n"), 11,
     'RegFilter.strings" cannot be used'),
    ("server list damaged", "server.cfg", lambda p: open(p, "w").write("http://x/\nLocal\n"), 9,
     "Load server configuration failed"),
    ("GUI skin cut to half", "Resource/gui/demo_skin.png", cut_half, 11,
     '"Resource/gui/demo_skin.png" is damaged (the file ends inside the picture)'),
    ("cursor cut to half", "Resource/gui/demo_cursor.png", cut_half, 11,
     '"Resource/gui/demo_cursor.png" is damaged (the file ends inside the picture)'),
    ("logo picture cut to half", "Resource/1033/logo/logo_00.png", cut_half, 11,
     '"Resource/1033/logo/logo_00.png" is damaged (the file ends inside the picture)'),
    ("player model cut to half", "Resource/model/10000/10000.ovm", cut_half, 11,
     '"Resource/model/10000/10000.ovm" is damaged ('),
    ("player clips cut to half", "Resource/animation/player.ova", cut_half, 11,
     '"Resource/animation/player.ova" is damaged ('),
]

# Files that only a match reads: the practice is played without them, and the output names each.
IN_THE_MATCH = [
    ("Resource/gui/demo_match.png",
     '"Resource/gui/demo_match.png" is damaged (the file ends inside the picture) and is left out'),
    ("Resource/map/pitch.ovt", "Map 'pitch.ovt' cannot be read: the file ends inside the vertex buffer chunk."),
    ("Resource/map/pitch.ovc",
     "Collision map 'pitch.ovc' cannot be read: the file ends inside the vertex buffer chunk."),
]

TO_THE_MENU = ("wait stage 1\nclick gui_character_info_play\nwait stage 2\nclick gui_lobby_select0\n"
               "click gui_lobby_join\nwait stage 16\nwait stage 3\nwait shown gui_menu_button\n")


def main():
    work = tempfile.mkdtemp(prefix="orvo-start-files-")
    server, port = start_server(work)
    try:
        for label, name, damage, status, says in DAMAGED:
            install = installation(work, re.sub(r"\W+", "-", label), port)
            damage(os.path.join(install, name))
            code, output, _ = run_game(work, install, seconds=60)
            check(code == status, "%s: status %d, not %d" % (label, code, status), output)
            check(says in output, "%s: the output does not say %r" % (label, says), output)
            check("Game: ended" not in output, "%s: the game went on and ended as usual" % label, output)
            check("<<ASSERT>>" not in output, "%s: a failed check is shown, not the file" % label, output)
            shutil.rmtree(install, ignore_errors=True)

        install = installation(work, "match-files", port)
        for name, _ in IN_THE_MATCH:
            cut_half(os.path.join(install, name))
        script = os.path.join(work, "practice.script")
        open(script, "w").write(TO_THE_MENU + "click gui_menu_button_big_0\nclick gui_menu_button0_2\n"
                                "wait shown game_practice_stop\nprint the practice plays\nquit\n")
        # The menu's buttons as a player's window (1024 x 768) lays them out.
        code, output, _ = run_game(work, install, script, extra={"ORVO_LOGIN_RESOLUTION": "1"})
        check(code == 0 and "script: the practice plays" in output,
              "damaged match files: status %d, the practice not played" % code, output)
        for name, says in IN_THE_MATCH:
            check(says in output, "a damaged %s: the output does not name it" % name, output)
        shutil.rmtree(install, ignore_errors=True)

        install = installation(work, "intact", port)
        before = snapshot(install)
        script = os.path.join(work, "picture.script")
        open(script, "w").write(TO_THE_MENU + "screenshot\nprint the picture is taken\nquit\n")
        code, output, home = run_game(work, install, script)
        check(code == 0 and "script: the picture is taken" in output, "the intact run: status %d" % code, output)
        after = snapshot(install)
        changed = sorted(set(before.items()) ^ set(after.items()))
        check(not changed, "the installation was written: %s" % sorted({c[0] for c in changed}), output)
        check(os.path.isfile(os.path.join(home, "config", "orvo", "RZKOption.dat")),
              "no options in XDG_CONFIG_HOME/orvo", output)
        pictures = os.path.join(home, "pictures", "orvo")
        check(os.path.isdir(pictures) and any(n.endswith(".png") for n in os.listdir(pictures)),
              "no picture in XDG_PICTURES_DIR/orvo", output)
        strays = [p for p in snapshot(home) if p.split("/")[0] not in ("config", "share", "state", "pictures", "run")]
        check(not strays, "files in HOME outside the XDG folders: %s" % strays, output)
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("%d damaged start-up files end in words, %d damaged match files are left out; the intact "
              "installation is only read" % (len(DAMAGED), len(IN_THE_MATCH)))
    sys.exit(1 if failures else 0)


main()
