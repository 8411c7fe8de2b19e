#!/usr/bin/env python3
"""What a frame's game logic and physics cost in the browser against the desktop: the same
script, seed and fixed step, without drawing (--no-render), natively and in headless Chromium
on this machine, taking turns.

    bench/web/web_cost.py SITE NATIVE [--scene Bayport] [--repeat 3]

SITE is the built site (build-web/site), NATIVE the desktop game (build-release/rubble). The
script lets the city stand for 3 s, then drops a large triple bomb downtown and follows its
collapse for 10 s, dumping the state every second; a row is the mean over those dumps of the
game's own per-frame logic and physics milliseconds (each dump holds the mean of the second
before it), the quietest of the repeats (the lowest logic + physics). The page's clock is the
wall clock, the desktop's the thread's processor time: on a busy machine the desktop's wall
time is printed too, to show how much waiting the page's figures may hold.
"""

import argparse
import functools
import http.server
import json
import os
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(REPO, "tests", "web"))
import cdp  # noqa: E402

SECONDS = 13


def script_text():
    lines = ["frames 5", "restart-perf"]
    for second in range(SECONDS):
        if second == 3:
            lines += ["give BombLarge3x 1", "select BombLarge3x", "aim 0 -30", "fire"]
        lines += ["wait 1", "dump cost_%02d.json" % second]
    return "\n".join(lines) + "\n"


def game_args(scene, script):
    return ["--no-render", "--fixed-dt", "0.02", "--seed", "1", "--mute", "--scene", scene, "--script", script]


def summary(dumps):
    logic = sum(d["frameMs"]["logic"] for d in dumps) / len(dumps)
    physics = sum(d["frameMs"]["physics"] for d in dumps) / len(dumps)
    last = dumps[-1]
    return {"logic": logic, "physics": physics, "physicsP50": last["perf"]["physicsP50"],
            "awakePeak": last["perf"]["awakePeak"], "destroyed": last["buildings"]["destroyed"]}


def run_native(native, scene, folder):
    work = tempfile.mkdtemp(dir=folder)
    script = os.path.join(folder, "cost.txt")
    began, cpu_began = time.monotonic(), os.times()
    subprocess.run([native, *game_args(scene, script), "--data-dir", os.path.join(work, "prefs")],
                   cwd=work, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    cpu = os.times()
    result = summary([json.load(open(os.path.join(work, "cost_%02d.json" % s))) for s in range(SECONDS)])
    result["wall"] = time.monotonic() - began
    result["cpu"] = (cpu.children_user + cpu.children_system) - (cpu_began.children_user + cpu_began.children_system)
    return result


def run_web(page, base, scene, attempt):
    script = "/run/cost.txt"
    url = base + "?" + urllib.parse.urlencode(
        {"args": " ".join(game_args(scene, script) + ["--data-dir", "/saves/cost%d" % attempt]), "files": script})
    page.open(url)
    if not page.wait_for("window.rubblePage && window.rubblePage.exitCode !== null", 600, 0.2):
        raise RuntimeError("the page did not finish the script")
    if page.evaluate("window.rubblePage.exitCode") != 0:
        raise RuntimeError("the script failed in the page: " + "\n".join(page.console()[-20:]))
    return summary([json.loads(page.read_file("/cost_%02d.json" % s)) for s in range(SECONDS)])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("site")
    parser.add_argument("native")
    parser.add_argument("--scene", default="Bayport")
    parser.add_argument("--repeat", type=int, default=3)
    options = parser.parse_args()
    options.native = os.path.abspath(options.native)

    folder = tempfile.mkdtemp(prefix="rubble-web-cost-")
    with open(os.path.join(folder, "cost.txt"), "w") as f:
        f.write(script_text())

    class Files(http.server.SimpleHTTPRequestHandler):
        extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

        def translate_path(self, path):
            path = urllib.parse.unquote(urllib.parse.urlsplit(path).path)
            root, rest = (folder, path[len("/run/"):]) if path.startswith("/run/") else (os.path.abspath(options.site), path)
            return os.path.join(root, *[p for p in rest.split("/") if p not in ("", ".", "..")])

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Files, directory=options.site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = "http://127.0.0.1:%d/" % server.server_address[1]
    browser = cdp.Browser()
    page = browser.new_page(960, 540)
    natives, webs = [], []
    try:
        for attempt in range(options.repeat):
            natives.append(run_native(options.native, options.scene, folder))
            webs.append(run_web(page, base, options.scene, attempt))
    finally:
        browser.close()
        server.shutdown()

    def quietest(rows):
        return min(rows, key=lambda r: r["logic"] + r["physics"])

    n, w = quietest(natives), quietest(webs)
    print("%s, %d s (3 s standing, 10 s of a large triple bomb), quietest of %d" % (options.scene, SECONDS, options.repeat))
    print("%-10s %10s %10s %12s" % ("", "logic ms", "physics ms", "step p50 ms"))
    print("%-10s %10.2f %10.2f %12.2f" % ("native", n["logic"], n["physics"], n["physicsP50"]))
    print("%-10s %10.2f %10.2f %12.2f" % ("browser", w["logic"], w["physics"], w["physicsP50"]))
    print("%-10s %9.2fx %9.2fx %11.2fx" % ("ratio", w["logic"] / n["logic"], w["physics"] / n["physics"],
                                          w["physicsP50"] / n["physicsP50"]))
    print("the same work: %d and %d bodies awake at the most, %d and %d buildings destroyed"
          % (n["awakePeak"], w["awakePeak"], n["destroyed"], w["destroyed"]))
    print("native run: %.1f s wall, %.1f s processor" % (n["wall"], n["cpu"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
