#!/usr/bin/env python3
"""Builds the Debian package from an existing build tree into a temporary folder
and checks it without installing it: control fields, the file list, lintian, the
desktop entry and metainfo validators, the icon sizes, and the packaged program
itself, extracted and started offscreen with --version and --help.

Usage: tst_package.py <build dir> <package version> <AppStream id>
"""

import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest

BUILD_DIR, VERSION, APPSTREAM_ID = sys.argv[1:4]
# The About box's text; the program prints it beside the package version.
ABOUT_VERSION = "Version 05052017_2a"


def run(*args, **kw):
    return subprocess.run(args, capture_output=True, text=True, timeout=120, check=True, **kw).stdout


class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="quillmar-package-")
        out = os.path.join(cls.tmp.name, "out")
        run("cpack", "--config", os.path.join(BUILD_DIR, "CPackConfig.cmake"), "-B", out)
        cls.debs = sorted(f for f in os.listdir(out) if f.endswith(".deb"))
        cls.deb = os.path.join(out, cls.debs[0]) if cls.debs else None
        cls.root = os.path.join(cls.tmp.name, "root")
        if cls.deb:
            run("dpkg-deb", "-x", cls.deb, cls.root)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def setUp(self):
        self.assertEqual(len(self.debs), 1, self.debs)

    def field(self, name):
        return run("dpkg-deb", "--field", self.deb, name).strip()

    def test_control_fields(self):
        arch = run("dpkg", "--print-architecture").strip()
        self.assertEqual(self.debs[0], f"quillmar_{VERSION}_{arch}.deb")
        self.assertEqual(self.field("Package"), "quillmar")
        self.assertEqual(self.field("Version"), VERSION)
        self.assertEqual(self.field("Architecture"), arch)
        self.assertRegex(self.field("Maintainer"), r"^[^<>]+ <[^@<>]+@[^<>]+>$")
        self.assertEqual(self.field("Section"), "science")
        description = self.field("Description")
        self.assertIn("multibeam", description.splitlines()[0])
        self.assertIn("hydrographic surveyors", description)
        # Shared libraries come from dpkg-shlibdeps, with versions; the rest by hand.
        depends = [d.strip() for d in self.field("Depends").split(",")]
        names = {re.match(r"[\w.+-]+", d).group(0) for d in depends}
        for lib in ("libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6svg6"):
            self.assertIn(lib, names)
        self.assertTrue(any(d.startswith("libqt6widgets6 (>=") for d in depends), depends)
        self.assertIn("fonts-liberation", names)
        self.assertIn("xdg-utils", self.field("Recommends"))

    def test_contents(self):
        listing = run("dpkg-deb", "--contents", self.deb)
        files = {line.split()[-1] for line in listing.splitlines() if not line.startswith("d")}
        icons = "./usr/share/icons/hicolor/"
        wanted = {
            "./usr/bin/quillmar",
            "./usr/share/applications/quillmar.desktop",
            f"./usr/share/metainfo/{APPSTREAM_ID}.metainfo.xml",
            icons + "scalable/apps/quillmar.svg",
            icons + "48x48/apps/quillmar.png",
            icons + "128x128/apps/quillmar.png",
            icons + "256x256/apps/quillmar.png",
            "./usr/share/man/man1/quillmar.1.gz",
            "./usr/share/doc/quillmar/copyright",
            "./usr/share/doc/quillmar/changelog.gz",
        }
        self.assertEqual(files, wanted)
        self.assertRegex(listing, r"-rwxr-xr-x root/root .* \./usr/bin/quillmar\n")

    def test_lintian(self):
        done = subprocess.run(["lintian", "--fail-on", "error,warning", self.deb],
                              capture_output=True, text=True, timeout=120)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)

    def test_desktop_entry_and_metainfo(self):
        desktop = os.path.join(self.root, "usr/share/applications/quillmar.desktop")
        metainfo = os.path.join(self.root, f"usr/share/metainfo/{APPSTREAM_ID}.metainfo.xml")
        run("desktop-file-validate", desktop)
        run("appstreamcli", "validate", "--no-net", metainfo)
        with open(desktop, encoding="utf-8") as f:
            entry = f.read()
        self.assertIn("\nExec=quillmar\n", entry)
        self.assertIn("\nIcon=quillmar\n", entry)
        with open(metainfo, encoding="utf-8") as f:
            meta = f.read()
        self.assertIn('<launchable type="desktop-id">quillmar.desktop</launchable>', meta)
        self.assertIn(f'<release version="{VERSION}" date="2017-05-05"/>', meta)

    def test_icon_sizes(self):
        for size in (48, 128, 256):
            path = os.path.join(self.root, f"usr/share/icons/hicolor/{size}x{size}/apps/quillmar.png")
            with open(path, "rb") as f:
                head = f.read(24)
            self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n")
            self.assertEqual(struct.unpack(">II", head[16:24]), (size, size))

    def test_packaged_program_answers_without_a_window(self):
        program = os.path.join(self.root, "usr/bin/quillmar")
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        # A window would keep the event loop running: the time-out catches that.
        done = subprocess.run([program, "--version"], capture_output=True, text=True, timeout=20, env=env)
        self.assertEqual((done.returncode, done.stdout, done.stderr),
                         (0, f"quillmar {VERSION} ({ABOUT_VERSION})\n", ""))
        done = subprocess.run([program, "--help"], capture_output=True, text=True, timeout=20, env=env)
        self.assertEqual((done.returncode, done.stderr), (0, ""))
        self.assertTrue(done.stdout.startswith("Usage: quillmar [--version | --help]\n"), done.stdout)
        self.assertNotIn("not stripped", run("file", "--brief", program))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
