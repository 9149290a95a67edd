#!/usr/bin/env python3
"""Text from outside shown on a terminal: qrmaker-cli --read and
--labels-list run on a pseudo-terminal, whose bytes are compared with what a
pipe gets.

A symbol can carry ESC sequences that set the window title, write the
clipboard (OSC 52) or move the cursor; a terminal must be shown them
escaped, never given them, unless --raw asks. A pipe gets the bytes.
Usage: terminal_text_test.py QRMAKER_CLI
"""
import os
import pty
import subprocess
import sys
import tempfile

CLI = os.path.abspath(sys.argv[1])
failures = []


def on_terminal(args, env=None):
    """stdout and stderr of the program on one pseudo-terminal, and its status."""
    pid, fd = pty.fork()
    if pid == 0:
        if env is not None:
            os.environ.clear()
            os.environ.update(env)
        os.execv(CLI, [CLI] + args)
    out = b""
    while True:
        try:
            chunk = os.read(fd, 65536)
        except OSError:  # EIO: the program has ended and closed the terminal
            break
        if not chunk:
            break
        out += chunk
    os.close(fd)
    _, status = os.waitpid(pid, 0)
    # The terminal turns each line end into CR LF.
    return out.replace(b"\r\n", b"\n"), os.waitstatus_to_exitcode(status)


def expect(name, got, want):
    if got != want:
        failures.append("%s:\n  got  %r\n  want %r" % (name, got, want))
    else:
        print("ok: %s" % name)


with tempfile.TemporaryDirectory() as folder:
    # Title change, clipboard write (OSC 52), a C1 CSI (U+009B) and a bell,
    # around ordinary text with a line end and a tab, which stay.
    data = ("a\x1b]0;owned\x07b\x1b]52;c;aGVsbG8=\x07\nc\td\u009b31m\x7f\r!").encode()
    source = os.path.join(folder, "data.bin")
    with open(source, "wb") as f:
        f.write(data)
    picture = os.path.join(folder, "esc.png")
    subprocess.run([CLI, "--charset", "utf8", "-i", source, "-o", picture], check=True)

    shown, status = on_terminal(["--read", picture])
    expect("--read on a terminal: escaped",
           (shown, status),
           (b"a\\033]0;owned\\ab\\033]52;c;aGVsbG8=\\a\nc\td\\302\\23331m\\177\\r!\n", 0))
    shown, status = on_terminal(["--read", "--text", picture])
    expect("--read --text on a terminal: escaped", b"\x1b" in shown or status != 0, False)
    shown, status = on_terminal(["--read", "--raw", picture])
    expect("--read --raw on a terminal: as it is", (shown, status), (data + b"\n", 0))
    piped = subprocess.run([CLI, "--read", picture], capture_output=True)
    expect("--read into a pipe: the bytes", (piped.stdout, piped.returncode), (data, 0))

    # Several records, each after its lines: escaped on a terminal too.
    other = os.path.join(folder, "other.png")
    subprocess.run([CLI, "-o", other, "PLAIN"], check=True)
    shown, status = on_terminal(["--read", picture, other])
    expect("--read of two records on a terminal: no ESC",
           (b"\x1b" in shown, b"\\033]52;c;" in shown, b"PLAIN" in shown, status), (False, True, True, 0))

    # --info's lines on a terminal come from the symbol too.
    shown, status = on_terminal(["--read", "--info", picture])
    expect("--read --info on a terminal: no ESC", b"\x1b" in shown, False)

    # Template names and descriptions from a file: escaped on a terminal and
    # in a pipe alike (a tab or line end would break the columns).
    config = os.path.join(folder, "config")
    templates = os.path.join(config, "libglabels", "templates")
    os.makedirs(templates)
    with open(os.path.join(templates, "esc-templates.xml"), "w") as f:
        f.write('<?xml version="1.0"?>\n<Glabels-templates>\n'
                '<Template brand="Esc&#27;]0;owned&#7;" part="P&#9;1" size="A4" '
                '_description="line&#10;two&#27;[2J">\n'
                '<Label-rectangle id="0" width="70mm" height="37mm">'
                '<Layout nx="3" ny="8" x0="0" y0="0" dx="70mm" dy="37mm"/>'
                '</Label-rectangle></Template></Glabels-templates>\n')
    env = dict(os.environ, XDG_CONFIG_HOME=config)
    line = b"Esc\\033]0;owned\\a P\\t1\tline\\ntwo\\033[2J\t24 labels\t70 x 37 mm\n"
    shown, status = on_terminal(["--labels-list", "owned"], env)
    expect("--labels-list on a terminal", (shown, status), (line, 0))
    piped = subprocess.run([CLI, "--labels-list", "owned"], capture_output=True, env=env)
    expect("--labels-list into a pipe", (piped.stdout, piped.returncode), (line, 0))

if failures:
    print("\n".join("FAIL " + f for f in failures))
    sys.exit(1)
print("PASS")
