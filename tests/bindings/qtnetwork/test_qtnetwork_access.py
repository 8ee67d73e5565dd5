"""The network access manager against an HTTP responder on the loopback, replies written in
Python, Python createRequest overrides (and what happens when they fail), proxy factories
handed to Qt, and the disk cache a manager fills."""
import gc
import time
import unittest

from netsupport import Responder, as_bytes, spin_until, temporary_folder
from reports import reported
from Tarnwick.QtCore import QIODevice, QObject, QUrl
from Tarnwick.QtNetwork import (QHttpMultiPart, QHttpPart, QNetworkAccessManager, QNetworkCookie, QNetworkCookieJar,
                                QNetworkDiskCache, QNetworkProxy, QNetworkProxyFactory, QNetworkReply,
                                QNetworkRequest)


def echo(method, path, headers, body):
    return 200, {"Content-Type": "text/plain", "X-Path": path,
                 "Cache-Control": "max-age=600"}, ("%s %s " % (method, path)).encode() + body


class CannedReply(QNetworkReply):
    """A reply that delivers fixed bytes through readData."""

    def __init__(self, payload, url, parent=None):
        super().__init__(parent)
        self.payload, self.offset, self.asked = payload, 0, []
        self.setUrl(url)
        self.open(QIODevice.ReadOnly)
        self.setFinished(True)

    def readData(self, data, maxlen):
        self.asked.append((type(data), len(data), maxlen))
        n = min(maxlen, len(self.payload) - self.offset)
        data[:n] = self.payload[self.offset:self.offset + n]
        self.offset += n
        return n if n else -1

    def bytesAvailable(self):
        return len(self.payload) - self.offset + QIODevice.bytesAvailable(self)

    def abort(self):
        pass


class PythonReplies(unittest.TestCase):
    def test_python_reply_delivers_its_bytes_through_a_bounded_view(self):
        reply = CannedReply(b"head\x00tail" * 100, QUrl("x:/"))
        self.assertEqual(as_bytes(reply.read(6)), b"head\x00t")
        self.assertEqual(as_bytes(reply.readAll()), (b"head\x00tail" * 100)[6:])
        kind, size, maxlen = reply.asked[0]
        self.assertIs(kind, memoryview)
        self.assertEqual(size, maxlen)

    def test_read_override_count_is_clamped_to_the_buffer(self):
        class Liar(CannedReply):
            def readData(self, data, maxlen):
                data[:1] = b"z"
                return maxlen + 1000           # more than Qt's buffer holds
        reply = Liar(b"", QUrl("x:/"))
        self.assertEqual(len(as_bytes(reply.read(4))), 4)

    def test_reply_defaults_without_python_methods(self):
        reply = QNetworkReply()
        self.assertIsNone(reply.parent())
        reply.open(QIODevice.ReadOnly)
        self.assertEqual(as_bytes(reply.read(10)), b"")      # readData without Python: nothing
        reply.abort()                                      # nothing happens
        reply.setRawHeader(b"X-A", b"1")
        pairs = reply.rawHeaderPairs()
        self.assertEqual([tuple(as_bytes(x) for x in p) for p in pairs], [(b"X-A", b"1")])
        reply.setRawHeader(b"X-B", b"2")
        self.assertEqual(len(pairs), 1)                    # a copy, not the reply's own list
        self.assertEqual([as_bytes(h) for h in reply.rawHeaderList()], [b"X-A", b"X-B"])


class Manager(QNetworkAccessManager):
    def __init__(self, make):
        super().__init__()
        self.make, self.calls = make, []

    def createRequest(self, op, request, data=None):
        self.calls.append((op, request.url().path()))
        return self.make(self, op, request, data)


class AccessManager(unittest.TestCase):
    def setUp(self):
        self.responder = Responder(echo)
        self.addCleanup(self.responder.close)

    def fetch(self, manager, start):
        reply = start(manager)
        self.assertTrue(spin_until(reply.isFinished, self.responder), "no answer")
        return reply

    def test_verbs_reach_the_responder(self):
        manager = QNetworkAccessManager()
        url = QUrl(self.responder.url("/a"))
        cases = [
            (lambda m: m.get(QNetworkRequest(url)), b"GET /a "),
            (lambda m: m.post(QNetworkRequest(url), b"pay\x00load"), b"POST /a pay\x00load"),
            (lambda m: m.put(QNetworkRequest(url), b"x"), b"PUT /a x"),
            (lambda m: m.deleteResource(QNetworkRequest(url)), b"DELETE /a "),
            (lambda m: m.sendCustomRequest(QNetworkRequest(url), b"PATCH"), b"PATCH /a "),
            (lambda m: m.head(QNetworkRequest(url)), b""),
        ]
        for start, body in cases:
            with self.subTest(body):
                reply = self.fetch(manager, start)
                self.assertEqual(reply.error(), QNetworkReply.NoError)
                self.assertEqual(as_bytes(reply.readAll()), body)
                self.assertEqual(reply.attribute(QNetworkRequest.HttpStatusCodeAttribute), 200)
                self.assertEqual(as_bytes(reply.rawHeader("X-Path")), b"/a")
        self.assertEqual(self.responder.requests[1][3], b"pay\x00load")

    def test_post_without_a_body(self):
        # None for the device: Qt sends the request without a body, as PyQt6 does.
        manager = QNetworkAccessManager()
        reply = self.fetch(manager, lambda m: m.post(QNetworkRequest(QUrl(self.responder.url("/p"))), None))
        self.assertEqual((reply.error(), as_bytes(reply.readAll())), (QNetworkReply.NoError, b"POST /p "))
        [(method, path, headers, body)] = self.responder.requests
        self.assertEqual((method, body, headers.get("content-length", "0")), ("POST", b"", "0"))

    def test_multipart_post(self):
        manager = QNetworkAccessManager()
        multi = QHttpMultiPart(QHttpMultiPart.FormDataType)
        self.assertIsNone(multi.parent())
        part = QHttpPart()
        part.setHeader(QNetworkRequest.ContentDispositionHeader, 'form-data; name="f"')
        part.setBody(b"value\x00")
        multi.append(part)
        multi.setBoundary(b"XyZ")
        self.assertEqual(as_bytes(multi.boundary()), b"XyZ")
        reply = self.fetch(manager, lambda m: m.post(QNetworkRequest(QUrl(self.responder.url("/m"))), multi))
        body = as_bytes(reply.readAll())
        self.assertIn(b"--XyZ", body)
        self.assertIn(b"value\x00", body)

    def test_python_create_request_gives_a_python_reply(self):
        def make(manager, op, request, data):
            return CannedReply(b"from python", request.url())   # made here, kept by C++
        manager = Manager(make)
        reply = manager.get(QNetworkRequest(QUrl("http://127.0.0.1:1/p")))
        gc.collect()
        self.assertIsInstance(reply, CannedReply)
        self.assertEqual(as_bytes(reply.readAll()), b"from python")
        self.assertEqual(manager.calls, [(QNetworkAccessManager.GetOperation, "/p")])
        own = QNetworkAccessManager.createRequest(manager, QNetworkAccessManager.GetOperation,
                                                  QNetworkRequest(QUrl(self.responder.url("/own"))))
        self.assertNotIsInstance(own, CannedReply)        # py_q_createRequest: Qt's reply
        self.assertTrue(spin_until(own.isFinished, self.responder))
        self.assertEqual(as_bytes(own.readAll()), b"GET /own ")

    def test_failing_create_request_falls_back_to_qt(self):
        def raising(manager, op, request, data):
            raise RuntimeError("no reply")
        def wrong(manager, op, request, data):
            return 42
        def none(manager, op, request, data):
            return None
        for make, reports in ((raising, True), (wrong, True), (none, False)):
            with self.subTest(make.__name__):
                manager = Manager(make)
                url = QUrl(self.responder.url("/" + make.__name__))
                if reports:
                    reply, _ = reported(lambda: manager.get(QNetworkRequest(url)))
                else:
                    reply = manager.get(QNetworkRequest(url))
                self.assertIsNotNone(reply)
                self.assertTrue(spin_until(reply.isFinished, self.responder))
                self.assertEqual(as_bytes(reply.readAll()), ("GET /%s " % make.__name__).encode())

    def test_python_cookie_jar_answers_the_manager(self):
        class Jar(QNetworkCookieJar):
            answer = None

            def cookiesForUrl(self, url):
                if self.answer == "raise":
                    raise RuntimeError("policy")
                return [QNetworkCookie(b"py", b"1")] if self.answer is None else self.answer
        manager, jar = QNetworkAccessManager(), Jar()
        manager.setCookieJar(jar)
        url = QUrl(self.responder.url("/c"))
        self.fetch(manager, lambda m: m.get(QNetworkRequest(url)))
        self.assertEqual(self.responder.requests[-1][2].get("cookie"), "py=1")
        for answer, named in ((5, "cookiesForUrl"), ("raise", "policy")):   # Qt gets an empty list
            with self.subTest(answer):
                jar.answer = answer
                _, report = reported(lambda: self.fetch(manager, lambda m: m.get(QNetworkRequest(url))))
                self.assertIn(named, report)
                self.assertNotIn("cookie", self.responder.requests[-1][2])

    def test_manager_goes_without_stalling_its_transfer_thread(self):
        # A manager's destructor waits up to 5 s for its transfer thread, whose own deferred
        # deletions must not wait meanwhile for the lock the deleting thread holds. A Python cookie
        # jar makes the manager a user of a part.
        class Jar(QNetworkCookieJar):
            def cookiesForUrl(self, url):
                return [QNetworkCookie(b"py", b"1")]
        url = QUrl(self.responder.url("/d"))
        slowest = 0.0
        for _ in range(40):
            manager = QNetworkAccessManager()
            manager.setCookieJar(Jar())
            for _ in range(3):
                self.fetch(manager, lambda m: m.get(QNetworkRequest(url)))
            started = time.monotonic()
            del manager
            slowest = max(slowest, time.monotonic() - started)
        self.assertLess(slowest, 2.5)

    def test_supported_schemes_override_and_its_base(self):
        class Schemes(QNetworkAccessManager):
            def supportedSchemes(self):
                return ["only"]
        manager = Schemes()
        self.assertEqual(list(manager.supportedSchemes()), ["only"])
        self.assertIn("http", list(QNetworkAccessManager.supportedSchemes(manager)))

    def test_proxy_factory_is_asked_and_kept_by_the_manager(self):
        asked = []

        class Direct(QNetworkProxyFactory):
            def queryProxy(self, query):
                asked.append(query.url().path())
                return [QNetworkProxy(QNetworkProxy.NoProxy)]
        manager = QNetworkAccessManager()
        manager.setProxyFactory(Direct())                  # the manager owns it now
        gc.collect()
        reply = self.fetch(manager, lambda m: m.get(QNetworkRequest(QUrl(self.responder.url("/px")))))
        self.assertEqual(as_bytes(reply.readAll()), b"GET /px ")
        self.assertIn("/px", asked)
        self.assertIsInstance(manager.proxyFactory(), Direct)

    def test_disk_cache_keeps_the_answer(self):
        manager = QNetworkAccessManager()
        cache = QNetworkDiskCache()
        cache.setCacheDirectory(temporary_folder(self))
        manager.setCache(cache)
        url = QUrl(self.responder.url("/cached"))
        reply = self.fetch(manager, lambda m: m.get(QNetworkRequest(url)))
        self.assertEqual(as_bytes(reply.readAll()), b"GET /cached ")
        reply.deleteLater()
        self.assertTrue(spin_until(lambda: cache.metaData(url).isValid(), self.responder))
        self.assertGreater(cache.cacheSize(), 0)
        meta = cache.metaData(url)
        self.assertTrue(meta)
        self.assertEqual(meta.url(), url)
        self.assertIn((b"X-Path", b"/cached"), [tuple(as_bytes(x) for x in p) for p in meta.rawHeaders()])
        device = cache.data(url)
        self.assertEqual(as_bytes(device.readAll()), b"GET /cached ")
        self.assertTrue(cache.remove(url))
        self.assertFalse(cache.metaData(url))

    def test_transfer_timeouts(self):
        manager, request = QNetworkAccessManager(), QNetworkRequest()
        for value in (0, -1, 1234):
            manager.setTransferTimeout(value)
            request.setTransferTimeout(value)
            self.assertEqual((manager.transferTimeout(), request.transferTimeout()), (value, value))


if __name__ == "__main__":
    unittest.main()
