"""What the network tests share: a one-thread HTTP responder on the loopback that the Qt event
loop drives, a wait that spins that loop, and a self-signed certificate made at test time."""
import os
import select
import shutil
import socket
import subprocess
import tempfile
import time

from Tarnwick.QtCore import QCoreApplication, QEventLoop


class Responder:
    """Answers HTTP requests on 127.0.0.1 from the thread that spins the event loop (no second
    thread: the interpreter lock stays where Qt runs). answer(method, path, headers, body)
    gives (status, headers dict, body bytes); requests records what arrived."""

    def __init__(self, answer):
        self.answer = answer
        self.requests = []
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(8)
        self.listener.setblocking(False)
        self.port = self.listener.getsockname()[1]
        self.clients = {}

    def url(self, path="/"):
        return "http://127.0.0.1:%d%s" % (self.port, path)

    def close(self):
        for c in list(self.clients):
            c.close()
        self.listener.close()

    def step(self):
        readable, _, _ = select.select([self.listener] + list(self.clients), [], [], 0)
        for s in readable:
            if s is self.listener:
                conn, _ = s.accept()
                conn.setblocking(False)
                self.clients[conn] = b""
                continue
            chunk = s.recv(65536)
            if not chunk:
                del self.clients[s]
                s.close()
                continue
            self.clients[s] += chunk
            self._serve(s)

    def _serve(self, s):
        data = self.clients[s]
        head, sep, rest = data.partition(b"\r\n\r\n")
        if not sep:
            return
        lines = head.decode("latin-1").split("\r\n")
        method, path, _ = lines[0].split(" ", 2)
        headers = {k.strip().lower(): v.strip() for k, _, v in (l.partition(":") for l in lines[1:])}
        length = int(headers.get("content-length", "0"))
        if len(rest) < length:
            return
        body, self.clients[s] = rest[:length], rest[length:]
        self.requests.append((method, path, headers, body))
        status, out_headers, out_body = self.answer(method, path, headers, body)
        out = "HTTP/1.1 %d X\r\n" % status
        out_headers = dict(out_headers)
        out_headers.setdefault("Content-Length", str(len(out_body)))
        out += "".join("%s: %s\r\n" % kv for kv in out_headers.items()) + "\r\n"
        s.sendall(out.encode("latin-1") + (b"" if method == "HEAD" else out_body))


def as_bytes(value):
    """The bytes of a QByteArray result (its text is its bytes literal), or bytes as given."""
    return value if isinstance(value, bytes) else eval(str(value))


def spin_until(done, responder=None, seconds=30):
    """Runs the event loop (and the responder) until done() is true; False on time-out."""
    deadline = time.monotonic() + seconds
    while not done():
        if time.monotonic() > deadline:
            return False
        if responder is not None:
            responder.step()
        QCoreApplication.processEvents(QEventLoop.AllEvents, 20)
    return True


def self_signed(folder):
    """A self-signed certificate for 127.0.0.1 and its RSA key (PEM paths), or None without
    the openssl command."""
    if shutil.which("openssl") is None:
        return None
    cert, key = os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                    "-subj", "/CN=127.0.0.1/O=Tarnwick tests", "-keyout", key, "-out", cert],
                   check=True, capture_output=True)
    return cert, key


def temporary_folder(test):
    folder = tempfile.mkdtemp(prefix="tarnwick-net-")
    test.addCleanup(shutil.rmtree, folder, True)
    return folder
