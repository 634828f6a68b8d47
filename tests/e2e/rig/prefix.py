"""A Wine prefix with its own warm wineserver, in the environment scripts/wine-env.sh gives."""

import os
import shutil
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
SCRIPTS = os.path.join(ROOT, "scripts")


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def wine_env(arch, prefix):
    """The variables scripts/wine-env.sh sets for this architecture and prefix."""
    out = subprocess.run(["bash", os.path.join(SCRIPTS, "wine-env.sh"), arch, prefix], stdin=subprocess.DEVNULL,
                         capture_output=True, text=True, check=True, timeout=10)
    return dict(line.split("=", 1) for line in out.stdout.splitlines())


class WinePrefix:
    """A Wine prefix with its own warm wineserver: made by the project's prefix script, or, given
    a template, a private copy of that one."""

    def __init__(self, env, prefix, arch, log_path, template=None):
        self.arch = arch
        self.prefix = prefix
        self.log = open(log_path, "ab")
        self.started = False
        make = [os.path.join(SCRIPTS, "wine-prefix.sh"), template or prefix, arch, "x11"]
        subprocess.run(make, env=env, stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log, check=True,
                       timeout=180)
        if template:
            shutil.rmtree(prefix, ignore_errors=True)
            # drive_c is hundreds of megabytes that Wine only reads: hard links make the copy instant.
            # Directories and the registry files (rewritten whole by the server) are real copies.
            os.makedirs(prefix)
            for name in os.listdir(template):
                link = ["-l"] if name == "drive_c" else []
                subprocess.run(["cp", "-a"] + link + [os.path.join(template, name), prefix], check=True)
        self.base_env = dict(env)
        self.base_env.update(wine_env(arch, prefix))
        self.started = True
        subprocess.run([os.path.join(SCRIPTS, "wine-warm.sh")], env=self.base_env, stdin=subprocess.DEVNULL,
                       stdout=self.log, stderr=self.log, check=True, timeout=90)

    def install_system_dll(self, path):
        """Puts a DLL into the prefix's system folder, where Wine looks first (a DLL on WINEPATH
        loses to the system's own copy). Unlinked first: drive_c is hard-linked to the template."""
        target = os.path.join(self.prefix, "drive_c", "windows", "system32", os.path.basename(path))
        if os.path.lexists(target):
            os.remove(target)
        shutil.copy2(path, target)

    def drive_c(self, *parts):
        """A path on the prefix's C: drive."""
        return os.path.join(self.prefix, "drive_c", *parts)

    def env(self, **extra):
        env = dict(self.base_env)
        env.update(extra)
        return env

    def run(self, argv, timeout=30, **extra):
        return subprocess.run(["wine"] + argv, env=self.env(**extra), stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=timeout)

    def stop(self):
        if self.started:
            subprocess.run(["wineserver", "-k"], env=self.base_env, stdin=subprocess.DEVNULL,
                           stdout=self.log, stderr=self.log, timeout=30)
            subprocess.run(["wineserver", "-w"], env=self.base_env, stdin=subprocess.DEVNULL,
                           stdout=self.log, stderr=self.log, timeout=30)
            self.started = False
