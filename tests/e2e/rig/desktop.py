"""The X desktop: Xvfb on a display of its own choosing, openbox managing its windows, and
xdotool, xprop and ImageMagick on it."""

import os
import select
import subprocess
import time

from rig.checks import SETUP_SECONDS, wait_until

OPENBOX_RC = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "openbox-rc.xml")


class Desktop:
    """Xvfb on a display number of its own choosing, with openbox managing its windows."""

    def __init__(self, processes, work, size="1024x768"):
        __tracebackhide__ = True
        self.processes = processes
        self.work = work
        self.log = open(os.path.join(work, "x.log"), "ab")
        read_fd, write_fd = os.pipe()
        self.xvfb = processes.start(["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                                             size + "x24", "-nolisten", "tcp"],
                                    os.environ.copy(), self.log, pass_fds=(write_fd,))
        os.close(write_fd)
        number = b""
        deadline = time.monotonic() + SETUP_SECONDS
        try:
            # Each read waits only for the time left, so an Xvfb that never answers cannot hang it.
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([read_fd], [], [], left)[0]:
                    break
                chunk = os.read(read_fd, 64)
                if not chunk:
                    break
                number += chunk
        finally:
            os.close(read_fd)
        assert number.strip().isdigit(), "Xvfb did not report its display within %d s" % SETUP_SECONDS
        self.display = ":" + number.decode().strip()
        home = os.path.join(work, "home")
        os.makedirs(home, exist_ok=True)
        env = self.env()
        env.update(HOME=home, XDG_CONFIG_HOME=home, XDG_CACHE_HOME=home)
        self.openbox = processes.start(["openbox", "--sm-disable", "--config-file",
                                                   OPENBOX_RC], env, self.log)
        wait_until(self._wm_ready, SETUP_SECONDS, "openbox to manage display %s" % self.display)

    def env(self):
        env = os.environ.copy()
        env["DISPLAY"] = self.display
        return env

    def _wm_ready(self):
        return "window id" in self._query("xprop", "-root", "_NET_SUPPORTING_WM_CHECK")

    def screenshot(self, path):
        subprocess.run(["import", "-display", self.display, "-window", "root", path], env=self.env(),
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=20)
        return path

    def grab(self, rect, path=None):
        """The screen's pixels in rect (left, top, right, bottom) as raw RGB bytes; with path, also
        saved there as an image."""
        __tracebackhide__ = True
        left, top, right, bottom = rect
        shot = subprocess.run(["import", "-display", self.display, "-window", "root", "-depth", "8", "-crop",
                               "%dx%d+%d+%d" % (right - left, bottom - top, left, top), "+repage", "rgb:-"],
                              env=self.env(), stdin=subprocess.DEVNULL, capture_output=True, timeout=20)
        assert shot.returncode == 0 and len(shot.stdout) == 3 * (right - left) * (bottom - top), (
            "a grab of the screen at %s" % (rect,))
        if path:
            subprocess.run(["convert", "-size", "%dx%d" % (right - left, bottom - top), "-depth", "8", "rgb:-",
                            path], input=shot.stdout, check=True, timeout=20)
        return shot.stdout

    def window_screenshot(self, title, path):
        """The window titled title with its frame, cropped from the screen, without metadata."""
        (left, top, right, bottom), _ = self.frame(title)
        subprocess.run(["import", "-display", self.display, "-window", "root", "-crop",
                        "%dx%d+%d+%d" % (right - left, bottom - top, left, top), "+repage", "-strip", path],
                       env=self.env(), stdin=subprocess.DEVNULL, check=True, timeout=20)
        return path

    def xdotool(self, *args):
        subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env(), stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=self.log, check=True, timeout=10)

    def _query(self, *argv):
        out = subprocess.run(list(argv), env=self.env(), stdin=subprocess.DEVNULL, capture_output=True,
                             text=True, timeout=10)
        return out.stdout

    def frame(self, title):
        """The window manager's frame around the window titled title: (left, top, right, bottom)
        and the height of its title bar, from the client's geometry and openbox's frame extents."""
        __tracebackhide__ = True
        ids = self._query("xdotool", "search", "--onlyvisible", "--name", "^%s$" % title).split()
        assert ids, "no X window titled %r" % title
        info = self._query("xwininfo", "-id", ids[-1])
        geometry = {k.strip(): int(v) for k, v in (line.split(":", 1) for line in info.splitlines()
                                                   if line.strip().startswith(("Absolute", "Width", "Height")))}
        extents = self._query("xprop", "-id", ids[-1], "_NET_FRAME_EXTENTS").split("=")[-1]
        left, right, top, bottom = (int(v) for v in extents.split(","))
        x, y = geometry["Absolute upper-left X"], geometry["Absolute upper-left Y"]
        return (x - left, y - top, x + geometry["Width"] + right, y + geometry["Height"] + bottom), top

    def close_box(self, title):
        """The close button, at the right end of the title bar (title layout NLIMC)."""
        (_, top, right, _), title_height = self.frame(title)
        return right - 11, top + title_height // 2

    def click(self, x, y):
        self.xdotool("mousemove", x, y, "click", 1)

    def key(self, *keys):
        self.xdotool("key", "--delay", 50, *keys)
