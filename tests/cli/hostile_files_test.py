#!/usr/bin/env python3
"""Files that are not what they seem, given to the built qrmaker-cli.

Each case runs the program in a folder of its own and a private XDG config
folder, and checks its exit status, its message (which names the file), that
it ended within a time bound (a hang is killed and fails the case), that its
peak memory stayed bounded, and that nothing was left behind or written
through a link.
Usage: hostile_files_test.py QRMAKER_CLI
"""
import os
import resource
import signal
import subprocess
import sys
import tempfile
import time

CLI = os.path.abspath(sys.argv[1])
# A hang is whatever outlives this: every refusal here is immediate, the
# whole-file reads stop at their 64 MB or 160 MB limits in well under it,
# and a pipe that gives nothing is given up on after 30 seconds.
TIME_BOUND = 45
# Peak resident memory of a case, in kilobytes: the largest limit read
# (160 MB for a picture) and the program itself, with room for the
# sanitizers' shadow memory. Reading without end passes it within seconds.
MEMORY_BOUND_KB = 600 * 1024

# Besides, each run has an address-space limit (ulimit -v), unless the
# program is built with AddressSanitizer, which reserves terabytes as it
# starts.
SANITIZED = "libasan" in subprocess.run(["ldd", CLI], capture_output=True, text=True).stdout
ADDRESS_LIMIT = 1536 << 20


def limit_address_space():
    if not SANITIZED:
        resource.setrlimit(resource.RLIMIT_AS, (ADDRESS_LIMIT, ADDRESS_LIMIT))


failures = []


def run(args, cwd, env, stdin=subprocess.DEVNULL):
    """Runs the program; returns (status, stderr, seconds, peak kB)."""
    start = time.monotonic()
    with tempfile.TemporaryFile() as err:
        process = subprocess.Popen([CLI] + args, cwd=cwd, env=env, stdin=stdin,
                                   stdout=subprocess.DEVNULL, stderr=err,
                                   preexec_fn=limit_address_space)
        deadline = start + TIME_BOUND
        while True:
            pid, status, usage = os.wait4(process.pid, os.WNOHANG)
            if pid != 0:
                break
            if time.monotonic() > deadline:
                process.send_signal(signal.SIGKILL)
                pid, status, usage = os.wait4(process.pid, 0)
                break
            time.sleep(0.05)
        process.returncode = 0  # reaped above
        err.seek(0)
        message = err.read().decode("utf-8", "replace")
    seconds = time.monotonic() - start
    code = os.waitstatus_to_exitcode(status)
    return code, message, seconds, usage.ru_maxrss


def check(name, args, status, says, setup=None, env_extra=None, after=None):
    with tempfile.TemporaryDirectory() as folder:
        config = os.path.join(folder, "config")
        os.makedirs(os.path.join(config, "libglabels", "templates"))
        env = dict(os.environ, XDG_CONFIG_HOME=config, TMPDIR=folder)
        env.update(env_extra or {})
        if setup:
            setup(folder, config)
        code, message, seconds, peak = run(args, folder, env)
        problems = []
        if seconds > TIME_BOUND:
            problems.append("did not end within %d s" % TIME_BOUND)
        if peak > MEMORY_BOUND_KB:
            problems.append("peak memory %d MB" % (peak // 1024))
        if code != status:
            problems.append("exit %d, not %d" % (code, status))
        for text in says:
            if text not in message:
                problems.append("no %r in the message" % text)
        if after:
            problems.extend(after(folder))
        if problems:
            failures.append("%s: %s\n  message: %s" % (name, "; ".join(problems), message.strip()))
        else:
            print("ok: %s (%.1f s, %d MB)" % (name, seconds, peak // 1024))


def fifo(path):
    return lambda folder, config: os.mkfifo(os.path.join(folder, path))


def link(target, path):
    return lambda folder, config: os.symlink(target, os.path.join(folder, path))


def user_template(name, text):
    def setup(folder, config):
        path = os.path.join(config, "libglabels", "templates", name)
        if text is None:
            os.mkfifo(path)
        else:
            with open(path, "w") as f:
                f.write(text)
    return setup


def nothing_left(folder):
    left = [n for n in os.listdir(folder) if n.startswith("qrmaker-") or ".qrmaker-tmp-" in n]
    return ["left behind: %s" % ", ".join(left)] if left else []


BAD_VALUE = """<?xml version="1.0"?>
<Glabels-templates>
  <Template brand="Mine" part="M1" size="A4" _description="fine">
    <Label-rectangle id="0" width="70mm" height="37mm">
      <Layout nx="3" ny="8" x0="0" y0="0" dx="70mm" dy="37mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Mine" part="M2" size="A4" _description="bad">
    <Label-rectangle id="0" width="70mm" height="37mm" round="1in-ish">
      <Layout nx="3" ny="8" x0="0" y0="0" dx="70mm" dy="37mm"/>
    </Label-rectangle>
  </Template>
</Glabels-templates>
"""

# Reads of outside input: capped, never waiting for ever, the file named.
check("--logo /dev/zero", ["--logo", "/dev/zero", "-o", "x.png", "text"], 2,
      ["--logo /dev/zero: a logo file of more than 64 MB"], after=nothing_left)
check("--read a FIFO no writer opens", ["--read", "f.png"], 2,
      ["f.png: cannot read f.png: nothing came for 30 seconds"], setup=fifo("f.png"))


def late_writer(name, content):
    """A FIFO whose writer comes a second after the program opens it."""
    def setup(folder, config):
        path = os.path.join(folder, name)
        os.mkfifo(path)
        subprocess.Popen(["sh", "-c", 'sleep 1; printf "%s" > "$0"' % content, path])
    return setup


check("-i a FIFO whose writer comes late", ["-i", "f.txt", "-o", "x.png"], 0, [],
      setup=late_writer("f.txt", "DATA FROM A FIFO"))
check("--logo a folder", ["--logo", ".", "-o", "x.png", "text"], 2,
      ["--logo .: Is a directory"])
check("--labels a link to /dev/zero", ["--labels", "z.xml", "--calibration", "-o", "x.pdf"], 2,
      ["cannot read z.xml: a character device, not a regular file"],
      setup=link("/dev/zero", "z.xml"), after=nothing_left)
check("--labels a FIFO", ["--labels", "f.xml", "--calibration", "-o", "x.pdf"], 2,
      ["cannot read f.xml: a FIFO, not a regular file"], setup=fifo("f.xml"))
check("--labels-list with a FIFO among the user's templates", ["--labels-list"], 0, [],
      setup=user_template("my-templates.xml", None))
check("--labels NAME with a FIFO among the user's templates",
      ["--labels", "Mine M1", "--calibration", "-o", "x.pdf"], 2,
      ["no label sheet is named 'Mine M1'"], setup=user_template("my-templates.xml", None))
check("--labels-list with a user template linked to /dev/zero", ["--labels-list"], 0, [],
      setup=lambda folder, config: os.symlink(
          "/dev/zero", os.path.join(config, "libglabels", "templates", "z-templates.xml")))
check("--read /dev/zero", ["--read", "/dev/zero"], 2,
      ["/dev/zero: a picture file of more than"])
check("-i /dev/zero", ["-i", "/dev/zero", "-o", "x.png"], 2, ["the data is longer than"],
      after=nothing_left)
check("-i a folder", ["-i", ".", "-o", "x.png"], 2, ["cannot read .: Is a directory"])

# A user template with a bad value is left out, and said so with its file,
# line and reason; naming it says why it cannot be used.
check("--labels-list with a user template left out", ["--labels-list", "Mine"], 0,
      ["my-templates.xml: line 9: ", "(the template Mine M2 is left out)"],
      setup=user_template("my-templates.xml", BAD_VALUE))
check("--labels naming a template left out",
      ["--labels", "Mine M2", "--calibration", "-o", "x.pdf"], 2,
      ["the template 'Mine M2' cannot be used: ", "my-templates.xml: line 9: "],
      setup=user_template("my-templates.xml", BAD_VALUE))

# The print temporary's folder is named when it cannot be made.
check("--print with TMPDIR a file", ["--labels", "A4-24", "--calibration", "--print"], 2,
      ["cannot make a temporary file for the labels", "/not-a-folder"],
      env_extra={"TMPDIR": "/dev/null/not-a-folder"})

# --read's outputs: a file that cannot be written is named (never "standard
# output"), a folder that is not there is told before any picture is read,
# and --split never writes through a link placed at one of its names.
def symbols(*texts):
    def setup(folder, config):
        for i, text in enumerate(texts):
            subprocess.run([CLI, "-o", os.path.join(folder, "sym%d.png" % (i + 1)), text], check=True)
    return setup


def both(*setups):
    def setup(folder, config):
        for s in setups:
            s(folder, config)
    return setup


def read_only(name):
    def setup(folder, config):
        path = os.path.join(folder, name)
        with open(path, "w") as f:
            f.write("old")
        os.chmod(path, 0o444)
    return setup


def unchanged(name, content):
    def after(folder):
        with open(os.path.join(folder, name)) as f:
            return [] if f.read() == content else ["%s was changed" % name]
    return after


check("--read -o a read-only file", ["--read", "sym1.png", "-o", "old.bin"], 2,
      ["cannot write old.bin: the file is read-only (--force replaces it)"],
      setup=both(symbols("HELLO"), read_only("old.bin")), after=unchanged("old.bin", "old"))
check("--read -o a folder", ["--read", "sym1.png", "-o", "config"], 2,
      ["cannot write config: it is a folder"], setup=symbols("HELLO"))
check("--read -o in a missing folder", ["--read", "sym1.png", "-o", "missing/x.bin"], 2,
      ["cannot write missing/x.bin: the folder missing: No such file or directory"],
      setup=symbols("HELLO"))
check("--read -o /dev/full", ["--read", "sym1.png", "-o", "/dev/full"], 2,
      ["cannot write /dev/full: No space left on device"], setup=symbols("HELLO"))
check("--read --split a missing folder", ["--read", "sym1.png", "sym2.png", "--split", "missing"], 2,
      ["--split missing: No such file or directory"], setup=symbols("ONE", "TWO"))
check("--read --split a file", ["--read", "sym1.png", "--split", "sym1.png"], 2,
      ["--split sym1.png: not a folder"], setup=symbols("ONE"))


def split_link(folder, config):
    os.mkdir(os.path.join(folder, "out"))
    with open(os.path.join(folder, "target"), "w") as f:
        f.write("precious")
    os.symlink(os.path.join(folder, "target"), os.path.join(folder, "out", "record-1-symbol.bin"))


def split_written(folder):
    problems = unchanged("target", "precious")(folder)
    if not os.path.islink(os.path.join(folder, "out", "record-1-symbol.bin")):
        problems.append("the link was replaced")
    with open(os.path.join(folder, "out", "record-2-symbol.bin")) as f:
        if f.read() != "TWO":
            problems.append("record-2-symbol.bin was not written")
    return problems


check("--read --split over a link", ["--read", "sym1.png", "sym2.png", "--split", "out"], 2,
      ["cannot write out/record-1-symbol.bin: a symbolic link is there"],
      setup=both(symbols("ONE", "TWO"), split_link), after=split_written)

if failures:
    print("\n".join("FAIL " + f for f in failures))
    sys.exit(1)
print("PASS")
