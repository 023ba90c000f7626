#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Plays the browser build in headless Chromium, driven over the DevTools pipe.

Opens the page from a local server on 127.0.0.1 with a fresh profile, checks the start screen
is drawn and the canvas follows the page's size, clicks Play for the home screen, plays level 1
by its recorded script to a win with the report read from the page, then reloads, finds level 2
unlocked in the kept data folder and opens the home screen with Enter, and opens the page in a
browser that prefers German.
Screenshots go to the output folder: start, home, level1 (mid-run), result, home-after-win and
start-de.
Given a desktop program, it then plays every recorded script unpaced in both and compares their
reports byte for byte.

    python3 tests/web/play_in_browser.py BUILD_WEB_DIR [--out DIR] [--chromium PATH] [--desktop HAULIX]
"""

import argparse
import base64
import fcntl
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WIDTH, HEIGHT = 960, 640
PLAY_BUTTON = (WIDTH / 2, HEIGHT * 350 / 640)
# What a verbose run prints when the start screen's brand picture is hidden.
TITLE_SHOWN = "advertising: none"


class Handler(http.server.SimpleHTTPRequestHandler):
    """The build folder at /, the recorded scripts at /replays/."""

    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def translate_path(self, path):
        if path.startswith("/replays/"):
            return os.path.join(ROOT, "tests", "replays", os.path.basename(path.split("?")[0]))
        return super().translate_path(path)

    def log_message(self, *args):
        pass


class Browser:
    """One headless Chromium; commands go in as NUL-ended JSON on fd 3, answers come on fd 4."""

    def __init__(self, chromium, profile):
        # Above 4 and closed on exec, so that placing them on 3 and 4 in the child cannot
        # overwrite one another and nothing else leaks into it.
        def pipe():
            ends = os.pipe()
            high = tuple(fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10) for fd in ends)
            for fd in ends:
                os.close(fd)
            return high

        to_browser_r, self.to_browser = pipe()
        self.from_browser, from_browser_w = pipe()

        def fds():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        flags = ["--headless=new", "--remote-debugging-pipe", "--user-data-dir=" + profile,
                 "--window-size=%d,%d" % (WIDTH, HEIGHT), "--enable-unsafe-swiftshader",
                 "--use-angle=swiftshader", "--autoplay-policy=no-user-gesture-required",
                 "--no-first-run", "--no-default-browser-check", "about:blank"]
        if os.geteuid() == 0:
            flags.insert(0, "--no-sandbox")
        self.process = subprocess.Popen([chromium] + flags, preexec_fn=fds, close_fds=False,
                                        stdout=subprocess.DEVNULL, stderr=open(os.path.join(profile, "log"), "w"))
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b""
        self.next_id = 0
        self.console = []
        target = next(t for t in self.call("Target.getTargets")["targetInfos"] if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", targetId=target["targetId"], flatten=True)["sessionId"]
        self.page("Page.enable")
        self.page("Runtime.enable")
        # The window's frame would take part of its size: the page gets all of it.
        self.resize(WIDTH, HEIGHT)

    def resize(self, width, height):
        self.page("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1,
                  mobile=False)

    def _read_message(self):
        while b"\0" not in self.buffer:
            chunk = os.read(self.from_browser, 1 << 16)
            if not chunk:
                raise RuntimeError("the browser closed its pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, session=None, **params):
        self.next_id += 1
        request = {"id": self.next_id, "method": method, "params": params}
        if session:
            request["sessionId"] = session
        os.write(self.to_browser, json.dumps(request).encode() + b"\0")
        while True:
            message = self._read_message()
            if message.get("method") == "Runtime.consoleAPICalled":
                self.console.append(" ".join(str(a.get("value", "")) for a in message["params"]["args"]))
            elif message.get("method") == "Runtime.exceptionThrown":
                details = message["params"]["exceptionDetails"]
                self.console.append("exception: %s %s" % (details.get("text"),
                                                          details.get("exception", {}).get("description", "")))
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message["result"]

    def page(self, method, **params):
        return self.call(method, session=self.session, **params)

    def evaluate(self, expression):
        result = self.page("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError("page script failed: %s" % result["exceptionDetails"].get("text"))
        return result["result"].get("value")

    def wait_for(self, expression, seconds, what):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self.evaluate(expression):
                return
            time.sleep(0.1)
        raise TimeoutError("%s: not within %d s" % (what, seconds))

    def wait_for_title(self):
        """Until the start screen hides its brand picture: the host is told to start advertising
        then, which a verbose run prints."""
        self.wait_for("Module.output.some(line => line.includes('%s'))" % TITLE_SHOWN, 10,
                      "the start screen's title")
        # The line is printed inside the frame that hides the picture: one more frame draws it.
        drawn = self.evaluate("Module.animationFrames")
        self.wait_for("Module.animationFrames > %d" % (drawn + 1), 5, "a frame after the title")

    def open(self, url):
        self.page("Page.navigate", url=url)
        self.wait_for("typeof Module !== 'undefined' && !!Module.calledRun", 60, "the program starting at " + url)

    def screenshot(self, path):
        data = base64.b64decode(self.page("Page.captureScreenshot", format="png")["data"])
        with open(path, "wb") as f:
            f.write(data)
        return data

    def click(self, x, y):
        self.page("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
        for kind in ("mousePressed", "mouseReleased"):
            self.page("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)

    def press_enter(self):
        for kind in ("rawKeyDown", "keyUp"):
            self.page("Input.dispatchKeyEvent", type=kind, key="Enter", code="Enter", windowsVirtualKeyCode=13,
                      nativeVirtualKeyCode=13)

    def close(self):
        try:
            self.call("Browser.close")
        except (RuntimeError, OSError):
            pass
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()


def drawn(png):
    """Whether a screenshot shows a picture: a blank or one-colour page packs into a few kilobytes,
    a drawn screen of this game into about a hundred."""
    return len(png) > 20000


def recorded_levels():
    names = os.listdir(os.path.join(ROOT, "tests", "replays"))
    return sorted(int(n[5:-4]) for n in names if n.startswith("level") and n.endswith(".txt") and n[5:-4].isdigit())


def compare_with_desktop(browser, base, desktop, check):
    """One input script is one run: the browser's report of each recorded script, to the byte,
    is the desktop program's."""
    for level in recorded_levels():
        script = os.path.join(ROOT, "tests", "replays", "level%d.txt" % level)
        options = ["--headless", "--level", str(level), "--until-result", "--frames", "36000", "--report"]
        with tempfile.TemporaryDirectory() as data:
            env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
            ran = subprocess.run([desktop] + options + ["--drive", script, "--data-dir", data], env=env,
                                 capture_output=True, text=True, timeout=300)
        on_desktop = [line for line in ran.stdout.splitlines() if line.startswith("{")]
        started = time.monotonic()
        browser.open(base + "?level=%d&drive=/replays/level%d.txt&headless&until-result&frames=36000&report"
                     % (level, level))
        browser.wait_for("Module.ended", 300, "level %d's unpaced run" % level)
        in_browser = [line for line in browser.evaluate("Module.output") if line.startswith("{")]
        print("level %d in %.1f s in the browser: %s" % (level, time.monotonic() - started,
                                                         in_browser[-1] if in_browser else "no report"))
        check(bool(on_desktop) and on_desktop[-1:] == in_browser[-1:],
              "level %d's script: the browser's report is the desktop's (%s)"
              % (level, on_desktop[-1] if on_desktop else "no desktop report"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build", help="the browser build folder (haulix.html and its files)")
    parser.add_argument("--out", default=None, help="where the screenshots go (default: BUILD/browser-test)")
    parser.add_argument("--chromium", default=shutil.which("chromium") or "chromium")
    parser.add_argument("--desktop", default=None,
                        help="a desktop program whose reports the browser's must equal, script by script")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    out = os.path.abspath(args.out or os.path.join(build, "browser-test"))
    os.makedirs(out, exist_ok=True)
    if not os.path.isfile(os.path.join(build, "haulix.html")):
        sys.exit("no haulix.html in %s: run tools/web.sh first" % build)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=build))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = "http://127.0.0.1:%d/haulix.html" % server.server_address[1]
    profile = tempfile.mkdtemp(prefix="haulix-browser-")
    browser = Browser(args.chromium, profile)
    failures = []

    def check(condition, what):
        print(("ok   " if condition else "FAIL ") + what)
        if not condition:
            failures.append(what)

    try:
        started = time.monotonic()
        browser.open(base + "?verbose")
        print("the program started %.1f s after the page was asked for" % (time.monotonic() - started))
        browser.wait_for_title()
        # A blank or single-colour page would be a canvas the game never drew on.
        start = browser.screenshot(os.path.join(out, "start.png"))
        check(drawn(start), "the start screen is drawn")

        browser.resize(1200, 500)
        time.sleep(0.5)
        size = browser.evaluate("[Module.canvas.width, Module.canvas.height]")
        check(size == [1200, 500], "the canvas follows the page to 1200 x 500 (%d x %d)" % tuple(size))
        browser.resize(WIDTH, HEIGHT)
        time.sleep(0.5)

        # Within two seconds of the title: then a first visit opens the help over the home screen.
        browser.click(*PLAY_BUTTON)
        time.sleep(1)
        home = browser.screenshot(os.path.join(out, "home.png"))
        check(home != start and drawn(home), "the home screen is drawn after Play")

        browser.open(base + "?level=1&drive=/replays/level1.txt&until-result&report")
        started = time.monotonic()
        mid_run_taken = False
        last = None
        deadline = started + 180
        while not browser.evaluate("Module.ended") and time.monotonic() < deadline:
            if not mid_run_taken and time.monotonic() - started > 12:
                check(drawn(browser.screenshot(os.path.join(out, "level1.png"))), "level 1 is drawn mid-run")
                mid_run_taken = True
            # The page is taken down at the end, so the result screen is the last picture before it.
            last = browser.screenshot(os.path.join(out, "result-candidate.png"))
            time.sleep(0.5)
        played = time.monotonic() - started
        if last:
            os.replace(os.path.join(out, "result-candidate.png"), os.path.join(out, "result.png"))
        lines = browser.evaluate("Module.output")
        reports = [json.loads(line) for line in lines if line.startswith("{")]
        check(bool(reports), "the page printed a report")
        if reports:
            report = reports[-1]
            print("report after %.1f s: %s" % (played, json.dumps(report)))
            check(report.get("level") == 1 and report.get("result") == "won", "level 1 is won by its script")
        browser.wait_for("!Module.persisting()", 10, "the data folder being kept")

        browser.open(base + "?verbose")
        settings = browser.evaluate("FS.analyzePath('/data/settings.txt').exists ? "
                                    "FS.readFile('/data/settings.txt', {encoding: 'utf8'}) : ''")
        check("bool isLockLevel2 false" in settings.splitlines(), "level 2 is unlocked after a reload")
        # The keyboard this time. While the brand picture covers the start screen its Play button
        # takes no press, so an Enter from the first drawn frame is dropped, not kept for later.
        browser.wait_for("Module.animationFrames > 0", 10, "the first frame")
        browser.press_enter()
        early = browser.evaluate("Module.output.some(line => line.includes('%s'))" % TITLE_SHOWN)
        browser.wait_for_title()
        check(not early and browser.screenshot(os.path.join(out, "start-after-win.png")) == start,
              "Enter pressed under the brand picture is ignored")
        browser.press_enter()
        time.sleep(1)
        home_after_win = browser.screenshot(os.path.join(out, "home-after-win.png"))
        check(home_after_win not in (start, home),
              "Enter on the title opens the home screen, which after the win differs from the first one")
        # Level 1's button has the focus: Enter starts it from there, which decodes its pictures
        # ahead without threads (a browser has none) instead of aborting.
        frames = browser.evaluate("Module.animationFrames")
        browser.press_enter()
        time.sleep(3)
        aborted = browser.evaluate("Module.output.some(line => line.includes('Aborted'))")
        check(not aborted and browser.evaluate("Module.animationFrames") > frames + 30 and
              browser.screenshot(os.path.join(out, "level1-from-home.png")) not in (start, home, home_after_win),
              "Enter on the home screen starts level 1 and it runs")
        # The browser's languages choose the game's: a browser that prefers German gets German.
        german = browser.page("Page.addScriptToEvaluateOnNewDocument", source=
                              "Object.defineProperty(navigator, 'languages', {get: () => ['de-DE', 'de']});")
        browser.open(base + "?verbose")
        browser.wait_for_title()
        in_german = browser.evaluate("Module.output.some(line => line.includes('texts in de'))")
        check(in_german and browser.screenshot(os.path.join(out, "start-de.png")) != start,
              "a browser that prefers German shows the start screen in German")
        browser.page("Page.removeScriptToEvaluateOnNewDocument", identifier=german["identifier"])
        if args.desktop:
            compare_with_desktop(browser, base, os.path.abspath(args.desktop), check)
    finally:
        browser.close()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    print("screenshots in " + out)
    if failures:
        print("page output:\n" + "\n".join(browser.console[-30:]))
        sys.exit(1)


if __name__ == "__main__":
    main()
