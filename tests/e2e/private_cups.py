"""A private CUPS spooler for the end-to-end print tests: its own cupsd on a
configuration in a temporary folder (a Unix socket of its own, named to the
program through CUPS_SERVER; FileDevice Yes), queues on file: devices. One
kind of queue is raw (no driver: the job reaches the device unchanged), the
other a PDF printer whose text jobs CUPS's own filters render."""

import os
import shutil
import signal
import socket
import subprocess
import sys
import time
import unittest

CUPSD = "/usr/sbin/cupsd"

PDF_PPD = """*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "ORBPDF.PPD"
*Manufacturer: "Orbanex"
*Product: "(Orbanex PDF)"
*ModelName: "Orbanex PDF"
*ShortNickName: "Orbanex PDF"
*NickName: "Orbanex PDF"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*OpenUI *PageSize/Page Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "18 18 577 824"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
"""


def run_skipping_without_cups(skipped):
    """unittest.main for the tests of a private spooler: the exit status 1
    on a failure, 77 (ctest's skip) when every test was skipped for want of
    cupsd, whose reasons the tests gathered in skipped."""
    result = unittest.main(exit=False).result
    if not result.wasSuccessful():
        sys.exit(1)
    if skipped and result.testsRun == len(result.skipped):
        print("skipped: " + skipped[0])
        sys.exit(77)


class CupsUnavailable(Exception):
    """cupsd is not installed or did not come up: the reason."""


def poll(ready, timeout=120.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if ready():
            return True
        time.sleep(0.02)
    return ready()


class PrivateCups:
    def __init__(self, root):
        self.root = root
        self.socket = os.path.join(root, "cups.sock")
        self.proc = None

    def path(self, name):
        return os.path.join(self.root, name)

    def env(self):
        """What a client of this spooler needs (lp, lpstat, the program)."""
        return {"CUPS_SERVER": self.socket}

    def start(self):
        if not os.path.exists(CUPSD):
            raise CupsUnavailable("cupsd (package cups) is not installed")
        for tool in ("lp", "lpstat", "lpadmin"):
            if shutil.which(tool) is None:
                raise CupsUnavailable("%s (package cups-client) is not installed" % tool)
        os.chmod(self.root, 0o755)
        for d in ("spool", "tmp", "cache", "state", "logs", "ppd", "out"):
            os.makedirs(self.path(d), exist_ok=True)
            os.chmod(self.path(d), 0o777)
        with open(self.path("cupsd.conf"), "w") as f:
            f.write("Listen %s\nLogLevel warn\nPreserveJobFiles Yes\nBrowsing No\nWebInterface No\n"
                    "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                    "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n"
                    "</Policy>\n" % self.socket)
        with open(self.path("cups-files.conf"), "w") as f:
            f.write("ServerRoot %s\nRequestRoot %s\nTempDir %s\nStateDir %s\nCacheDir %s\nErrorLog %s\n"
                    "AccessLog %s\nPageLog %s\nFileDevice Yes\n" %
                    (self.root, self.path("spool"), self.path("tmp"), self.path("state"), self.path("cache"),
                     self.path("logs/error_log"), self.path("logs/access_log"), self.path("logs/page_log")))
        self.proc = subprocess.Popen([CUPSD, "-f", "-c", self.path("cupsd.conf"), "-s",
                                      self.path("cups-files.conf")],
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        if not poll(lambda: self.listening() or self.proc.poll() is not None) or \
                self.proc.poll() is not None:
            log = ""
            if os.path.exists(self.path("logs/error_log")):
                with open(self.path("logs/error_log"), errors="replace") as f:
                    log = f.read()[-2000:]
            self.stop()
            raise CupsUnavailable("cupsd did not start: " + log)
        return self

    def listening(self):
        """Whether cupsd takes a connection on its socket: the file is there
        from its bind on, a moment before it listens."""
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
            try:
                s.connect(self.socket)
                return True
            except OSError:
                return False

    def stop(self):
        if self.proc is not None:
            if self.proc.poll() is None:
                self.proc.send_signal(signal.SIGTERM)
                try:
                    self.proc.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    self.proc.kill()
                    self.proc.wait()
            self.proc = None

    def run(self, argv):
        env = dict(os.environ)
        env.update(self.env())
        return subprocess.run(argv, env=env, capture_output=True, text=True, timeout=30)

    def add_queue(self, name, device, ppd=None):
        """A queue on the file `device`; raw without a PPD."""
        with open(device, "wb"):
            pass
        os.chmod(device, 0o666)
        argv = ["lpadmin", "-p", name, "-E", "-v", "file:" + device]
        argv += ["-P", ppd] if ppd else ["-m", "raw"]
        r = self.run(argv)
        if r.returncode != 0:
            raise AssertionError("lpadmin: " + r.stderr)

    def add_raw_queue(self, name):
        device = self.path("out/%s.prn" % name.lower())
        self.add_queue(name, device)
        return device

    def add_pdf_queue(self, name):
        ppd = self.path("pdf.ppd")
        with open(ppd, "w") as f:
            f.write(PDF_PPD)
        device = self.path("out/%s.pdf" % name.lower())
        self.add_queue(name, device, ppd)
        return device

    def spooled_jobs(self):
        """The data files of the jobs the spooler holds, in job order."""
        return sorted(os.path.join(self.path("spool"), n) for n in os.listdir(self.path("spool"))
                      if n.startswith("d"))

    def job_data(self, index):
        with open(self.spooled_jobs()[index], "rb") as f:
            return f.read()
