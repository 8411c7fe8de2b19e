#!/usr/bin/env python3
"""Pictures of the game's page in headless Chromium, for a look: the consent panel, the menu,
the map, each city and a nuclear blast, at each size asked for (the page as a player sees it,
the page's own elements included).

    tests/web/screenshots.py SITE OUT [--size 1280x720 --size 915x412]

The game runs in real time on a fresh save folder; it writes a marker file at each view and
holds still for a moment while the picture is taken.
"""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import run  # noqa: E402

# Each view: the script lines that lead to it. The marker dump follows, then a pause.
VIEWS = [
    ("consent", ["wait 1.5"]),
    ("menu", ["tap btnCheckbox", "tap btnOk", "wait 1"]),
    ("map", ["tap btnStart", "wait 1"]),
    ("bayport", ["tap btnSandbox", "tap btnOk", "wait 4", "expect scene == Bayport"]),
    ("ironvale", ["tap btnPause", "tap btnDifficulty", "frames 2", "tap btnNextPage", "tap btnOk", "wait 4",
                  "expect scene == Ironvale"]),
    ("nuclear", ["give BombNuclear 1", "select BombNuclear", "aim 0 -60", "wait 0.5", "fire",
                 "wait-until explosionsSetOff >= 1 20", "wait 3"]),
]
HOLD = 4  # seconds of game time the game waits at each view


def script_text():
    lines = []
    for name, steps in VIEWS:
        lines += steps + ["dump /tmp/view_%s.json" % name, "wait %d" % HOLD]
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("site")
    parser.add_argument("out")
    parser.add_argument("--size", action="append", default=None)
    options = parser.parse_args()
    sizes = options.size or ["1280x720", "915x412"]
    os.makedirs(options.out, exist_ok=True)
    script = os.path.join(run.WEB_TESTS, "screenshots.txt")
    with open(script, "w") as f:
        f.write(script_text())
    server, base = run.serve(os.path.abspath(options.site))
    browser = cdp.Browser()
    try:
        for size in sizes:
            width, height = (int(n) for n in size.split("x"))
            page = browser.new_page(width, height)
            r = run.Run(page, base)
            r.start(["--mute", "--seed", "1", "--data-dir", "/saves/shots_" + size, "--script", "/tests/web/screenshots.txt"],
                    ["/tests/web/screenshots.txt"])
            for name, _ in VIEWS:
                deadline = time.monotonic() + 180
                while page.read_file("/tmp/view_%s.json" % name) is None:
                    if r.page.evaluate("window.rubblePage.exitCode") is not None or time.monotonic() > deadline:
                        raise RuntimeError("the game did not reach the view %s: %s" % (name, "\n".join(page.console()[-20:])))
                    time.sleep(0.05)
                time.sleep(0.5)
                path = os.path.join(options.out, "%s_%s.png" % (name, size))
                with open(path, "wb") as f:
                    f.write(page.screenshot())
                print(path, flush=True)
            for line in page.console():
                print("    | " + line)
            page.close()
    finally:
        browser.close()
        server.shutdown()
        os.remove(script)
    return 0


if __name__ == "__main__":
    sys.exit(main())
