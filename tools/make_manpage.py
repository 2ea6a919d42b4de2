#!/usr/bin/env python3
"""Writes the manual page docs/kerbside.6 from the game's own --help texts (the command's and each
subcommand's), with the sections a manual page has beyond them. The test docs/manpage_matches_help
runs it with --check, so the page never drifts from --help. Re-run after changing an option:
    python3 tools/make_manpage.py build/app/kerbside docs/kerbside.6"""
import re
import subprocess
import sys

SUBCOMMANDS = ["play", "script", "validate", "replay", "map"]


def roff(text):
    """Text as it stands, safe in a roff no-fill block."""
    out = []
    for line in text.rstrip("\n").split("\n"):
        line = line.replace("\\", "\\e")
        if line.startswith((".", "'")):
            line = "\\&" + line
        out.append(line)
    return "\n".join(out)


def help_of(binary, args):
    run = subprocess.run([binary, *args, "--help"], capture_output=True, text=True, check=True)
    return run.stdout


def version_of(binary):
    run = subprocess.run([binary, "--version"], capture_output=True, text=True, check=True)
    m = re.match(r"kerbside (\S+)", run.stdout)
    if not m:
        sys.exit(f"make_manpage: unexpected --version output: {run.stdout!r}")
    return m.group(1)


def page(binary):
    parts = [
        f'.TH KERBSIDE 6 "" "kerbside {version_of(binary)}" "Games"',
        ".SH NAME",
        "kerbside \\- a city-bus driving game",
        ".SH SYNOPSIS",
        ".B kerbside",
        "[\\fB\\-\\-content\\fR \\fIFOLDER\\fR] [\\fBplay\\fR|\\fBscript\\fR|\\fBvalidate\\fR|\\fBreplay\\fR|\\fBmap\\fR] [\\fIOPTIONS\\fR]",
        ".br",
        ".B kerbside \\-\\-version",
        ".SH DESCRIPTION",
        "Drive a city bus along its route against the clock: serve every bus stop, mind the traffic",
        "lights, keep the cargo on board and the bus in one piece, and reach the finish stop.",
        "With no subcommand, or with \\fBplay\\fR, the game opens its window (or, with no display,",
        "runs a short headless demo). The other subcommands check content, run test scripts and",
        "replay recorded runs.",
        ".SH OPTIONS",
        "The text below is what \\fBkerbside \\-\\-help\\fR and \\fBkerbside\\fR \\fISUBCOMMAND\\fR \\fB\\-\\-help\\fR print.",
        ".SS kerbside",
        ".nf",
        roff(help_of(binary, [])),
        ".fi",
    ]
    for sub in SUBCOMMANDS:
        parts += [f".SS kerbside {sub}", ".nf", roff(help_of(binary, [sub])), ".fi"]
    parts += [
        ".SH KEYS",
        "W or Up accelerates, S or Down brakes (and reverses from a standstill), A D or Left Right",
        "steer, Space is the handbrake, C switches the camera, P or Escape pauses, F12 saves a",
        "screenshot. The settings page's KEYS moves any of them; the help page (F1) lists them all.",
        ".SH FILES",
        ".TP",
        ".I $XDG_DATA_HOME/kerbside/prefs.sqlite3",
        "The profile: progress, cash, buses, settings and keys (\\fB$KERBSIDE_PREFS\\fR overrides it).",
        ".TP",
        ".I $XDG_DATA_HOME/kerbside/records/",
        "Runs recorded with \\fBplay \\-\\-record\\fR and no file name.",
        ".TP",
        ".I $XDG_PICTURES_DIR/Kerbside/",
        "Screenshots (F12), named by the time they were taken; without a pictures folder,",
        ".IR $XDG_DATA_HOME/kerbside/screenshots/ .",
        ".TP",
        ".I $XDG_CONFIG_HOME/kerbside/gamecontrollerdb.txt",
        "Extra game controller mappings in SDL's format, read at start when present.",
        ".TP",
        ".I /usr/share/kerbside/",
        "The game's content, found from the executable's place (\\fI../share/kerbside\\fR).",
        ".PP",
        "An unset \\fB$XDG_DATA_HOME\\fR means \\fI~/.local/share\\fR, an unset \\fB$XDG_CONFIG_HOME\\fR",
        "\\fI~/.config\\fR; \\fB$XDG_PICTURES_DIR\\fR is also read from \\fI~/.config/user-dirs.dirs\\fR.",
        ".SH ENVIRONMENT",
        ".TP",
        ".B KERBSIDE_CONTENT",
        "The content folder, unless \\fB\\-\\-content\\fR names one.",
        ".TP",
        ".B KERBSIDE_PREFS",
        "The profile file.",
        ".TP",
        ".B KERBSIDE_HEADLESS",
        "Set to 1: open no window and start no other program.",
        ".SH SEE ALSO",
        "The README in \\fI/usr/share/doc/kerbside/\\fR.",
    ]
    return "\n".join(parts) + "\n"


def main():
    args = sys.argv[1:]
    check = "--check" in args
    args = [a for a in args if a != "--check"]
    if len(args) != 2:
        sys.exit("usage: make_manpage.py [--check] KERBSIDE_BINARY OUT.6")
    binary, out = args
    text = page(binary)
    if check:
        with open(out) as f:
            if f.read() != text:
                sys.exit(f"{out} is not what --help says now: run python3 tools/make_manpage.py {binary} {out}")
        return
    with open(out, "w") as f:
        f.write(text)


main()
