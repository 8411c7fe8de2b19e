#!/usr/bin/env python3
"""Runs the game's end-to-end tests in headless Chromium: every tests/e2e script, as the
desktop suite runs them, plus the tests only a browser has (two fingers at once, a reload).

    tests/web/run.py SITE [--jobs N] [-R REGEX] [--out DIR]

SITE is the built site (build-web/site). It is served on 127.0.0.1 with the tests/ folder at
/tests/, and each test is a page of one browser opened with the game's command line in its
address (the page takes one from this machine only). Several pages run side by side.
"""

import argparse
import functools
import http.server
import json
import os
import queue
import re
import sys
import threading
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
E2E = os.path.join(REPO, "tests", "e2e")
WEB_TESTS = os.path.join(REPO, "tests", "web")
SCRIPT_TIMEOUT = 600  # seconds, as ctest gives a desktop test


class Files(http.server.SimpleHTTPRequestHandler):
    """The site at /, the repository's tests/ at /tests/."""

    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".data": "application/octet-stream", ".txt": "text/plain"}

    def __init__(self, *args, site, **kwargs):
        self.site = site
        super().__init__(*args, directory=site, **kwargs)

    def translate_path(self, path):
        path = urllib.parse.unquote(urllib.parse.urlsplit(path).path)
        root, rest = (os.path.join(REPO, "tests"), path[len("/tests/"):]) if path.startswith("/tests/") else (self.site, path)
        parts = [p for p in rest.split("/") if p not in ("", ".", "..")]
        return os.path.join(root, *parts)

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, *args):
        pass


def serve(site):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Files, site=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/" % server.server_address[1]


def game_url(base, args, files):
    return base + "?" + urllib.parse.urlencode({"args": " ".join(args), "files": ",".join(files)})


def script_args(name, path):
    """The command line tests/e2e/run.cmake gives a script, in the browser: headless (the page's
    canvas is drawn as the offscreen surface is), a fresh save folder, a fixed step."""
    args = ["--headless", "--fixed-dt", "0.02", "--seed", "1", "--mute", "--size", "960x540",
            "--data-dir", "/saves/" + name]
    with open(path) as f:
        first = f.readline().rstrip("\n")
    match = re.match(r"^# args: (.*)$", first)
    if match:
        args += match.group(1).split()
    return args + ["--script", "/tests/e2e/" + name + ".txt"]


class Run:
    """One test on one page: opens the game and waits for its exit code."""

    def __init__(self, page, base):
        self.page, self.base, self.log = page, base, []

    def start(self, args, files):
        self.page.console()
        self.page.open(game_url(self.base, args, files))
        if not self.page.wait_for("document.readyState == 'complete' && !!window.rubblePage", 60):
            raise AssertionError("the page did not load")

    def exit_code(self, timeout=SCRIPT_TIMEOUT):
        done = self.page.wait_for("window.rubblePage.exitCode !== null", timeout, 0.1)
        self.log += self.page.console()
        if not done:
            raise AssertionError("no exit code after %d s" % timeout)
        return self.page.evaluate("window.rubblePage.exitCode")

    def expect_exit(self, code=0, timeout=SCRIPT_TIMEOUT):
        got = self.exit_code(timeout)
        if got != code:
            raise AssertionError("exited with %s" % got)

    def state(self, path):
        raw = self.page.read_file(path)
        if raw is None:
            raise AssertionError(path + " was not written")
        return json.loads(raw)


def compares_pictures(path):
    with open(path) as f:
        return any(line.startswith("expect-picture") for line in f)


def e2e_test(name):
    path = os.path.join(E2E, name + ".txt")

    def test(run):
        args = script_args(name, path)
        size = [args[i + 1] for i, word in enumerate(args) if word == "--size"][-1]  # the last one counts
        run.page.resize(*(int(n) for n in size.split("x")))  # the page's canvas is the game's screen
        run.start(args, ["/tests/e2e/" + name + ".txt"])
        run.expect_exit(0)
    return test


def wait_for_file(run, path, timeout=120):
    deadline = time.monotonic() + timeout
    while True:
        raw = run.page.read_file(path)
        if raw is not None:
            return json.loads(raw)
        if time.monotonic() > deadline:
            run.log += run.page.console()
            raise AssertionError("the script did not write " + path)
        time.sleep(0.05)


def wait_for_saves_stored(run, timeout=60):
    """Until the page has written the saves back to the browser's storage and has no write
    waiting: a page reloaded in the middle of one may lose it (as a closed tab would)."""
    if not run.page.wait_for("(() => { const s = window.Module && Module.rubbleSaves;"
                             " return !!s && !s.busy && !s.again && !s.timer; })()", timeout, 0.1):
        raise AssertionError("the saves were not stored within %d s" % timeout)


def two_fingers(run):
    """One finger on the move stick and one on the turn stick, through the browser's touch
    events: the camera goes forward and turns in the same moments. The fingers go down when
    the script's first dump is there and lift when its second is (three seconds of game time
    later, however fast this machine runs the game). A fixed step keeps the frames short: a
    page answers the driver only between frames."""
    run.page.resize(480, 270)  # small: the software renderer's frames are the slow part
    script = "/tests/web/two_fingers.txt"
    run.start(["--scene", "Bayport", "--difficulty", "Sandbox", "--fixed-dt", "0.02", "--seed", "1", "--mute",
               "--size", "480x270", "--data-dir", "/saves/two_fingers", "--script", script], [script])
    before = wait_for_file(run, "/tmp/before.json")

    def at(stick):  # the game's pixels have y up, the page's y down
        return before["sticks"][stick]["x"], run.page.height - before["sticks"][stick]["y"]

    (mx, my), (rx, ry) = at("move"), at("turn")
    run.page.touch("touchStart", [(1, mx, my)])
    run.page.touch("touchStart", [(1, mx, my), (2, rx, ry)])
    time.sleep(0.2)  # a stick follows a finger from the frame after it went down
    for step in range(1, 4):  # forward on the left, to the right on the right
        run.page.touch("touchMove", [(1, mx, my - 20 * step), (2, rx + 20 * step, ry)])
        time.sleep(0.05)
    held = wait_for_file(run, "/tmp/held.json")
    run.page.touch("touchEnd", [])
    run.expect_exit(0, 120)
    travelled = ((held["camera"]["x"] - before["camera"]["x"]) ** 2 +
                 (held["camera"]["z"] - before["camera"]["z"]) ** 2) ** 0.5
    turned = abs((held["camera"]["heading"] - before["camera"]["heading"] + 180) % 360 - 180)
    if travelled < 5 or turned < 10:
        raise AssertionError("with both sticks held the camera moved %.1f m and turned %.1f degrees" % (travelled, turned))


def plain_page(run):
    """The page as a player opens it: no command line, the sound on. The menu's first frame
    comes, and nothing went wrong on the way (an exception in the page's scripts, an error
    the game logged)."""
    run.page.resize(960, 540)
    run.start([], [])
    if not run.page.wait_for("window.rubblePage.firstFrame", 120):
        run.log += run.page.console()
        raise AssertionError("no first frame")
    time.sleep(1)  # a few frames of the menu
    run.log += run.page.console()
    problems = [line for line in run.log if line.startswith("exception:") or "error" in line.lower()]
    if problems or not run.page.evaluate("document.getElementById('problem').hidden"):
        raise AssertionError("the page went wrong: " + "; ".join(problems))


def reload_keeps_coins(run):
    """Coins given in one visit are there after the page is reloaded: the saves went to the
    browser's storage soon after the write (a second, on a quiet machine), with the game
    still running."""
    run.page.resize(960, 540)
    first, second = "/tests/web/reload_give.txt", "/tests/web/reload_check.txt"
    run.start(["--mute", "--script", first], [first])
    deadline = time.monotonic() + 120
    while run.page.read_file("/tmp/given.json") is None:
        if time.monotonic() > deadline:
            run.log += run.page.console()
            raise AssertionError("the coins were not given")
        time.sleep(0.05)
    wait_for_saves_stored(run, 30)
    # The page again, the game still running in it: with the script that checks the coins.
    run.start(["--mute", "--script", second], [second])
    run.expect_exit(0, 120)


def mined_stars(state):
    return sum(w["minedStars"] for w in state["weapons"].values())


def hidden_page_and_back_button(run):
    """A hidden page pauses the game as a phone's home button does: the stars a bomb mined are
    saved then, and are there after the page is reloaded. In the page after it, the browser's
    Back opens the pause panel and a second Back closes it, instead of leaving the page."""
    run.page.resize(480, 270)
    common = ["--scene", "Bayport", "--difficulty", "Sandbox", "--mute", "--size", "480x270"]
    first, second = "/tests/web/hide_after_bomb.txt", "/tests/web/back_button.txt"
    run.start(common + ["--script", first], [first])
    before = mined_stars(wait_for_file(run, "/tmp/mined.json"))
    if before == 0:
        raise AssertionError("the bomb mined no stars")
    run.page.evaluate("Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});"
                      "document.dispatchEvent(new Event('visibilitychange')); true")
    wait_for_saves_stored(run)  # at once, in the background
    run.start(common + ["--script", second], [second])
    after = mined_stars(wait_for_file(run, "/tmp/after.json"))
    if after != before:
        raise AssertionError("%d stars were mined before the page was hidden, %d after the reload" % (before, after))
    run.page.evaluate("history.back(); true")
    wait_for_file(run, "/tmp/paused.json")
    run.page.evaluate("history.back(); true")
    run.expect_exit(0, 120)
    if not run.page.evaluate("location.search.includes('back_button')"):
        raise AssertionError("Back left the page")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("site")
    # Half the cores this process may run on (taskset counts): each page has a renderer
    # and a GPU process of its own to keep busy.
    parser.add_argument("--jobs", type=int, default=max(1, len(os.sched_getaffinity(0)) // 2))
    parser.add_argument("-R", dest="regex", default="")
    parser.add_argument("--out", default=None, help="where a failed test's screenshot and log go")
    options = parser.parse_args()

    scripts = sorted(n[:-4] for n in os.listdir(E2E) if n.endswith(".txt"))
    # A golden picture is Mesa's llvmpipe's drawing of the scene; the browser draws with
    # another renderer, whose pixels differ by more than the comparison allows.
    pictures = [n for n in scripts if compares_pictures(os.path.join(E2E, n + ".txt"))]
    tests = [("e2e." + n, e2e_test(n)) for n in scripts if n not in pictures]
    tests += [("web.two_fingers", two_fingers), ("web.reload_keeps_coins", reload_keeps_coins),
              ("web.plain_page", plain_page), ("web.hidden_page_and_back_button", hidden_page_and_back_button)]
    tests = [(name, test) for name, test in tests if re.search(options.regex, name)]
    pictures = [n for n in pictures if re.search(options.regex, "e2e." + n)]
    if pictures:
        print("Not run here (their golden pictures are the desktop renderer's): " + ", ".join(pictures))
    out = options.out or os.path.join(os.path.dirname(os.path.abspath(options.site)), "web-tests")
    os.makedirs(out, exist_ok=True)

    server, base = serve(os.path.abspath(options.site))
    work = queue.Queue()
    for entry in tests:
        work.put(entry)
    results, lock = [], threading.Lock()
    started = time.monotonic()

    # Each worker has a browser of its own: one browser draws every page's WebGL in one GPU
    # process, which side-by-side pages would queue on. A test that fails takes its browser
    # with it, so that a page stuck in a frame cannot fail the tests after it.
    def worker():
        browser = page = None
        while True:
            try:
                name, test = work.get_nowait()
            except queue.Empty:
                break
            began = time.monotonic()
            run = None
            try:
                if browser is None:
                    browser = cdp.Browser()
                    page = browser.new_page(960, 540)
                run = Run(page, base)
                test(run)
                failure = None
            except Exception as error:  # a failed test, a broken page or a dead browser
                failure = str(error)
            seconds = time.monotonic() - began
            with lock:
                results.append((name, failure))
                print("%-34s %s %6.1f s" % (name, "Passed" if failure is None else "***Failed", seconds), flush=True)
                if failure is not None:
                    print("    " + failure)
                    try:
                        for line in ((run.log if run else []) + (page.console() if page else []))[-30:]:
                            print("    | " + line)
                        if page:
                            with open(os.path.join(out, name + ".png"), "wb") as f:
                                f.write(page.screenshot())
                    except cdp.ProtocolError:
                        pass
            if failure is not None and browser is not None:
                browser.close()
                browser = page = None
        if browser is not None:
            browser.close()

    threads = [threading.Thread(target=worker) for _ in range(max(1, min(options.jobs, len(tests))))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    server.shutdown()
    failed = [name for name, failure in results if failure is not None]
    print("\nbrowser tests: %d s" % (time.monotonic() - started))
    if failed:
        print("Failed: " + ", ".join(failed) + " (screenshots in " + out + ")")
    print("%d passed, %d failed" % (len(results) - len(failed), len(failed)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
