#!/usr/bin/env python3
"""How long the page takes from the address to the game's first menu frame in headless
Chromium, served from this machine (no network in between): the download of rubble.wasm and
rubble.data, the compile, the content loaded and the first frame drawn.

    bench/web/first_frame.py SITE [--repeat 5]

Each run is a fresh browser (nothing cached, no stored saves) at 1280x720; prints each run
and the median, in seconds from the start of the navigation.
"""

import argparse
import os
import statistics
import sys

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(REPO, "tests", "web"))
import cdp  # noqa: E402
import run  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("site")
    parser.add_argument("--repeat", type=int, default=5)
    options = parser.parse_args()
    server, base = run.serve(os.path.abspath(options.site))
    times = []
    try:
        for _ in range(options.repeat):
            browser = cdp.Browser()
            try:
                page = browser.new_page(1280, 720)
                page.open(base)
                first = page.wait_for("window.rubblePage && window.rubblePage.firstFrame", 300, 0.02)
                if first is None:
                    raise RuntimeError("no first frame in 300 s")
                downloaded = page.evaluate(
                    "Math.max(...performance.getEntriesByType('resource').map((e) => e.responseEnd))")
                times.append(first / 1000)
                print("first frame %.2f s (downloads done at %.2f s)" % (first / 1000, downloaded / 1000), flush=True)
            finally:
                browser.close()
    finally:
        server.shutdown()
    print("median %.2f s over %d runs" % (statistics.median(times), len(times)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
