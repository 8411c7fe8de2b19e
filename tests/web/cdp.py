"""A small driver for headless Chromium over the DevTools protocol, with nothing but python3.

Chromium runs with --remote-debugging-pipe: commands go to it on file descriptor 3 and its
answers and events come back on 4, as JSON messages each ended by a NUL byte. One Browser
holds one Chromium; each Page is a tab of it, attached in flat mode (its messages carry a
session id).
"""

import base64
import fcntl
import json
import os
import shutil
import signal
import subprocess
import tempfile
import threading
import time


class ProtocolError(Exception):
    pass


def find_chromium():
    """The browser to drive: $CHROMIUM, else chromium (or a Chrome) found on PATH."""
    configured = os.environ.get("CHROMIUM")
    if configured:
        return configured
    for name in ("chromium", "chromium-browser", "google-chrome", "chrome"):
        path = shutil.which(name)
        if path:
            return path
    raise ProtocolError("no Chromium found: install Debian's chromium or set CHROMIUM to the browser")


class Browser:
    def __init__(self, extra_flags=()):
        self.profile = tempfile.mkdtemp(prefix="rubble-chromium-")
        to_browser_read, self._to_browser = os.pipe()
        self._from_browser, from_browser_write = os.pipe()
        flags = [
            "--headless", "--remote-debugging-pipe", "--no-first-run", "--no-default-browser-check",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--disable-extensions", "--disable-default-apps", "--mute-audio",
            # WebGL 2 on the processor: there is no GPU to count on.
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            # Tabs the tests run side by side keep their full speed.
            "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
            "--disable-backgrounding-occluded-windows",
            "--user-data-dir=" + self.profile,
        ]
        # Chromium will not start as root with its sandbox on; a user's run keeps it.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")
        # The browser must find its ends as descriptors 3 and 4. bash maps them there from
        # copies above 9, which can be neither (dash only knows 0-9), and closes the copies
        # before the browser starts. Naming this process's own 3 and 4 in pass_fds would
        # race: another worker may have just closed one, and the start fails with EBADF.
        read_copy = fcntl.fcntl(to_browser_read, fcntl.F_DUPFD_CLOEXEC, 10)
        write_copy = fcntl.fcntl(from_browser_write, fcntl.F_DUPFD_CLOEXEC, 10)
        mapping = 'exec "$@" 3<&%d 4>&%d %d<&- %d>&-' % (read_copy, write_copy, read_copy, write_copy)
        try:
            self.process = subprocess.Popen(
                ["bash", "-c", mapping, "bash", find_chromium(), *flags, *extra_flags, "about:blank"],
                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                pass_fds=(read_copy, write_copy), close_fds=True, start_new_session=True)
        finally:
            for fd in (read_copy, write_copy, to_browser_read, from_browser_write):
                os.close(fd)
        self._next_id = 0
        self._lock = threading.Lock()
        self._answers = {}
        self._events = []
        self._arrived = threading.Condition(self._lock)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        pending = b""
        while True:
            chunk = os.read(self._from_browser, 1 << 16)
            if not chunk:
                os.close(self._from_browser)
                break
            pending += chunk
            while b"\0" in pending:
                raw, pending = pending.split(b"\0", 1)
                message = json.loads(raw)
                with self._arrived:
                    if "id" in message:
                        self._answers[message["id"]] = message
                    else:
                        self._events.append(message)
                    self._arrived.notify_all()
        with self._arrived:
            self._answers[None] = {"error": {"message": "the browser has gone"}}
            self._arrived.notify_all()

    def send(self, method, params=None, session=None, timeout=60):
        with self._lock:
            self._next_id += 1
            message_id = self._next_id
        message = {"id": message_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        with self._arrived:
            while message_id not in self._answers:
                if None in self._answers:
                    raise ProtocolError(method + ": the browser has gone")
                left = deadline - time.monotonic()
                if left <= 0:
                    raise ProtocolError(method + ": no answer in %d s" % timeout)
                self._arrived.wait(left)
            answer = self._answers.pop(message_id)
        if "error" in answer:
            raise ProtocolError(method + ": " + answer["error"].get("message", str(answer["error"])))
        return answer.get("result", {})

    def take_events(self, session, method):
        with self._lock:
            taken = [e for e in self._events if e.get("sessionId") == session and e.get("method") == method]
            self._events = [e for e in self._events if e not in taken]
        return taken

    def new_page(self, width, height):
        # A window of its own: a tab behind another would be hidden, and a hidden page is slowed.
        target = self.send("Target.createTarget", {"url": "about:blank", "newWindow": True})["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        return Page(self, target, session, width, height)

    def close(self):
        try:
            self.send("Browser.close", timeout=10)
        except ProtocolError:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        # The browser's helpers (GPU, renderers) are in its session: none outlives it.
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        os.close(self._to_browser)
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    def __init__(self, browser, target, session, width, height):
        self.browser = browser
        self.target = target
        self.session = session
        for domain in ("Page", "Runtime"):
            self.send(domain + ".enable")
        self.resize(width, height)
        # A phone's touch screen: touch events, and pointer: coarse for the page's styles.
        self.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def send(self, method, params=None, timeout=60):
        return self.browser.send(method, params, self.session, timeout)

    def resize(self, width, height):
        self.width, self.height = width, height
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})

    def open(self, url):
        self.send("Page.navigate", {"url": url})

    def reload(self):
        self.send("Page.reload", {"ignoreCache": False})

    def evaluate(self, expression, timeout=60):
        """The value of a JavaScript expression (promises are awaited)."""
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True}, timeout)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise ProtocolError("page error: " + details.get("exception", {}).get("description", details.get("text", "")))
        return result["result"].get("value")

    def wait_for(self, expression, timeout, interval=0.05):
        """Waits until the expression is neither null nor false; its value."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value not in (None, False):
                return value
            if time.monotonic() > deadline:
                return None
            time.sleep(interval)

    def read_file(self, path):
        """A file of the game's (in-memory) file system, or None when it is not there."""
        encoded = self.evaluate(
            "(() => { const FS = window.Module && Module.FS; if (!FS) return null;"
            " let bytes; try { bytes = FS.readFile(%s); } catch (e) { return null; }"
            " let text = ''; for (let i = 0; i < bytes.length; i += 32768)"
            " text += String.fromCharCode.apply(null, bytes.subarray(i, i + 32768));"
            " return btoa(text); })()" % json.dumps(path))
        return None if encoded is None else base64.b64decode(encoded)

    def screenshot(self):
        return base64.b64decode(self.send("Page.captureScreenshot", {"format": "png"})["data"])

    def touch(self, kind, points):
        """kind: touchStart, touchMove, touchEnd; points: [(id, x, y)] in CSS pixels, y down."""
        self.send("Input.dispatchTouchEvent", {
            "type": kind,
            "touchPoints": [{"id": i, "x": x, "y": y, "radiusX": 4, "radiusY": 4, "force": 1} for i, x, y in points]})

    def console(self):
        """Lines the page logged since the last call."""
        lines = []
        for event in self.browser.take_events(self.session, "Runtime.consoleAPICalled"):
            lines.append(" ".join(str(a.get("value", a.get("description", ""))) for a in event["params"]["args"]))
        for event in self.browser.take_events(self.session, "Runtime.exceptionThrown"):
            details = event["params"]["exceptionDetails"]
            lines.append("exception: " + details.get("exception", {}).get("description", details.get("text", "")))
        return lines

    def close(self):
        try:
            self.browser.send("Target.closeTarget", {"targetId": self.target})
        except ProtocolError:
            pass
