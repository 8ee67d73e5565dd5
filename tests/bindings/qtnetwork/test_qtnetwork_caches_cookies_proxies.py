"""Caches, cookies, proxies, authenticators and requests from Python: the abstract cache's
defaults and Python caches, cookie jars with Python policies, Python proxy factories reached
through queryProxy and its py_q_ form, and the value classes' compare, truth and text rules."""
import gc
import unittest

from netsupport import as_bytes
from reports import reported
from Tarnwick.QtCore import QBuffer, QDateTime, QIODevice, QUrl
from Tarnwick.QtNetwork import (QAbstractNetworkCache, QAuthenticator, QHstsPolicy, QHttp2Configuration,
                                QHttpPart, QNetworkCacheMetaData, QNetworkCookie, QNetworkCookieJar,
                                QNetworkDiskCache, QNetworkProxy, QNetworkProxyFactory, QNetworkProxyQuery,
                                QNetworkRequest)

URL = QUrl("http://example.invalid/path")


class Caches(unittest.TestCase):
    def test_abstract_cache_defaults(self):
        cache = QAbstractNetworkCache()
        self.assertEqual(cache.cacheSize(), 0)
        self.assertIsNone(cache.data(URL))
        self.assertFalse(cache.metaData(URL))
        self.assertFalse(cache.remove(URL))
        self.assertIsNone(cache.prepare(QNetworkCacheMetaData()))
        cache.insert(QBuffer())
        cache.updateMetaData(QNetworkCacheMetaData())
        cache.clear()

    def test_python_cache_methods_and_failures(self):
        class Sized(QAbstractNetworkCache):
            size = 7

            def cacheSize(self):
                return self.size

            def metaData(self, url):
                raise KeyError(url)
        cache = Sized()
        # Read through the class, the slot's virtual call (the function is pure) reaches Python.
        self.assertEqual(QAbstractNetworkCache.cacheSize(cache), 7)
        cache.size = "seven"
        result, report = reported(lambda: QAbstractNetworkCache.cacheSize(cache))
        self.assertEqual(result, 0)
        self.assertIn("cacheSize", report)
        meta, _ = reported(lambda: QAbstractNetworkCache.metaData(cache, URL))
        self.assertFalse(meta)

    def test_python_data_and_prepare_devices_pass_to_cpp(self):
        class Memory(QAbstractNetworkCache):
            def data(self, url):
                device = QBuffer()
                device.setData(b"cached")
                device.open(QIODevice.ReadOnly)
                return device                  # nothing in Python keeps it: C++ has it now

            def prepare(self, meta):
                device = QBuffer()
                device.open(QIODevice.WriteOnly)
                return device
        cache = Memory()
        device = cache.data(URL)
        gc.collect()
        self.assertEqual(as_bytes(device.readAll()), b"cached")
        sink = cache.prepare(QNetworkCacheMetaData())
        gc.collect()
        self.assertEqual(sink.write(b"abc"), 3)
        sink.deleteLater()
        device.deleteLater()

    def test_disk_cache_base_calls(self):
        class Logged(QNetworkDiskCache):
            removed = []

            def remove(self, url):
                self.removed.append(url)
                return QNetworkDiskCache.remove(self, url)
        cache = Logged()
        self.assertIsNone(cache.parent())
        self.assertFalse(cache.remove(URL))
        self.assertFalse(QNetworkDiskCache.remove(cache, URL))    # py_q_remove: Qt's own code only
        self.assertEqual(cache.removed, [URL])
        self.assertEqual(cache.expire(), 0)

    def test_cache_metadata_values(self):
        meta = QNetworkCacheMetaData()
        self.assertFalse(meta)
        meta.setUrl(URL)
        self.assertEqual(bool(meta), meta.isValid())
        self.assertTrue(meta)
        meta.setAttributes({QNetworkRequest.HttpStatusCodeAttribute: 200})
        self.assertEqual(meta.attributes(), {int(QNetworkRequest.HttpStatusCodeAttribute): 200})
        meta.setRawHeaders([(b"A", b"1"), (b"B", b"2")])
        self.assertEqual([tuple(as_bytes(x) for x in p) for p in meta.rawHeaders()], [(b"A", b"1"), (b"B", b"2")])
        other = QNetworkCacheMetaData(meta)
        self.assertTrue(meta == other and not meta != other)
        other.setSaveToDisk(not meta.saveToDisk())
        self.assertTrue(meta != other and not meta == other)


class Cookies(unittest.TestCase):
    def test_cookie_values(self):
        self.assertEqual((as_bytes(QNetworkCookie().name()), as_bytes(QNetworkCookie().value())), (b"", b""))
        cookie = QNetworkCookie(b"id")
        self.assertEqual((as_bytes(cookie.name()), as_bytes(cookie.value())), (b"id", b""))
        cookie.setValue(b"v")
        self.assertEqual(as_bytes(cookie.toRawForm()), as_bytes(cookie.toRawForm(QNetworkCookie.Full)))
        self.assertEqual(as_bytes(cookie.toRawForm(QNetworkCookie.NameAndValueOnly)), b"id=v")
        cookie.setSameSitePolicy(QNetworkCookie.SameSite.None_)
        self.assertEqual(cookie.sameSitePolicy(), QNetworkCookie.SameSite.None_)
        other = QNetworkCookie(b"x", b"y")
        cookie.swap(other)
        self.assertEqual((as_bytes(cookie.name()), as_bytes(other.name())), (b"x", b"id"))
        self.assertTrue(cookie != other and not cookie == other)
        self.assertIn("QNetworkCookie", str(cookie))

    def test_parse_cookies(self):
        parsed = QNetworkCookie.parseCookies(b"a=1; Path=/\nb=2")
        self.assertIsInstance(parsed, tuple)
        self.assertEqual([as_bytes(c.name()) for c in parsed], [b"a", b"b"])
        self.assertEqual(QNetworkCookie.parseCookies(b""), ())

    def test_jar_storage_and_list_conversion(self):
        jar = QNetworkCookieJar()
        first, second = QNetworkCookie(b"a", b"1"), QNetworkCookie(b"b", b"2")
        jar.setAllCookies([first, second])
        stored = jar.allCookies()
        self.assertEqual(stored, (first, second))
        stored[0].setValue(b"changed")                      # a copy: the jar keeps its own
        self.assertEqual(as_bytes(jar.allCookies()[0].value()), b"1")
        jar.setAllCookies([])
        self.assertEqual(jar.allCookies(), ())
        for bad in ([first, 3], [first, QUrl()]):
            with self.assertRaises(ValueError):
                jar.setAllCookies(bad)

    def test_python_cookie_policy(self):
        class Jar(QNetworkCookieJar):
            def cookiesForUrl(self, url):
                return [QNetworkCookie(b"py", b"1")] + list(self.py_q_cookiesForUrl(url))

            def validateCookie(self, cookie, url):
                return as_bytes(cookie.name()) != b"blocked"
        jar = Jar()
        url = QUrl("http://127.0.0.1/")
        self.assertTrue(jar.setCookiesFromUrl([QNetworkCookie(b"kept", b"1")], url))
        self.assertFalse(jar.setCookiesFromUrl([QNetworkCookie(b"blocked", b"1")], url))
        self.assertEqual([as_bytes(c.name()) for c in jar.cookiesForUrl(url)], [b"py", b"kept"])
        self.assertEqual([as_bytes(c.name()) for c in QNetworkCookieJar.cookiesForUrl(jar, url)], [b"kept"])


class Proxies(unittest.TestCase):
    def test_factory_without_override_gives_empty_lists(self):
        factory = QNetworkProxyFactory()
        self.assertEqual(factory.queryProxy(QNetworkProxyQuery()), ())
        self.assertEqual(factory.queryProxy(), ())

    def test_python_factory_reached_through_both_slots(self):
        class Factory(QNetworkProxyFactory):
            def queryProxy(self, query):
                return [QNetworkProxy(QNetworkProxy.HttpProxy, query.peerHostName(), 3128)]
        factory = Factory()
        query = QNetworkProxyQuery("proxied.invalid", 80)
        for answer in (factory.queryProxy(query), QNetworkProxyFactory.queryProxy(factory, query)):
            self.assertEqual(len(answer), 1)
            self.assertEqual((answer[0].hostName(), answer[0].port()), ("proxied.invalid", 3128))

    def test_failing_factory_gives_empty_list(self):
        class Wrong(QNetworkProxyFactory):
            def queryProxy(self, query):
                return "no proxies"

        class Raising(QNetworkProxyFactory):
            def queryProxy(self, query):
                raise RuntimeError("no")
        result, report = reported(lambda: QNetworkProxyFactory.queryProxy(Wrong(), QNetworkProxyQuery()))
        self.assertEqual(result, ())
        self.assertIn("queryProxy", report)
        self.assertEqual(reported(lambda: QNetworkProxyFactory.queryProxy(Raising()))[0], ())

    def test_application_factory_is_kept_by_qt(self):
        class Local(QNetworkProxyFactory):
            def queryProxy(self, query):
                return [QNetworkProxy(QNetworkProxy.Socks5Proxy, "app.invalid", 1080)]
        QNetworkProxyFactory.setApplicationProxyFactory(Local())
        gc.collect()
        try:
            found = QNetworkProxyFactory.proxyForQuery(QNetworkProxyQuery(QUrl("http://x.invalid/")))
            self.assertEqual([p.hostName() for p in found], ["app.invalid"])
        finally:
            QNetworkProxyFactory.setApplicationProxyFactory(None)

    def test_proxy_and_query_defaults(self):
        proxy = QNetworkProxy(QNetworkProxy.HttpProxy)
        self.assertEqual((proxy.hostName(), proxy.port(), proxy.user(), proxy.password()), ("", 0, "", ""))
        self.assertTrue(proxy.capabilities() & QNetworkProxy.TunnelingCapability)
        self.assertEqual(QNetworkProxyQuery(QUrl("http://h/")).queryType(), QNetworkProxyQuery.UrlRequest)
        by_port = QNetworkProxyQuery(8080)
        self.assertEqual((by_port.queryType(), by_port.protocolTag(), by_port.localPort()),
                         (QNetworkProxyQuery.TcpServer, "", 8080))
        by_host = QNetworkProxyQuery("h", 1)
        self.assertEqual((by_host.queryType(), by_host.protocolTag()), (QNetworkProxyQuery.TcpSocket, ""))
        self.assertTrue(proxy == QNetworkProxy(proxy) and not proxy != QNetworkProxy(proxy))
        self.assertEqual(str(proxy), 'HttpProxy """:0" ["Tunnel Caching NameLookup"] ')
        self.assertIn("ProxyQuery(", str(by_host))

    def test_headers_of_a_proxy_never_set_up_are_refused(self):
        empty = QNetworkProxy()                             # Qt has no data for it yet
        for call in (empty.rawHeaderList, lambda: empty.rawHeader(b"A"), lambda: empty.hasRawHeader(b"A"),
                     lambda: empty.header(QNetworkRequest.ContentTypeHeader)):
            with self.assertRaises(RuntimeError):
                call()
        empty.setRawHeader(b"A", b"1")                      # a setter gives it data
        self.assertEqual(as_bytes(empty.rawHeader(b"A")), b"")   # not an HTTP proxy: no headers
        proxy = QNetworkProxy(QNetworkProxy.HttpProxy, "h", 1)
        proxy.setRawHeader(b"A", b"1")
        self.assertEqual(([as_bytes(h) for h in proxy.rawHeaderList()], proxy.hasRawHeader(b"A")), ([b"A"], True))

    def test_authenticator_truth_and_compare(self):
        auth = QAuthenticator()
        self.assertFalse(auth)
        auth.setUser("u")
        self.assertEqual(bool(auth), not auth.isNull())
        auth.setOption("k", 3)
        self.assertEqual(auth.options(), {"k": 3})
        copy = QAuthenticator(auth)
        self.assertTrue(auth == copy and not auth != copy)


class Requests(unittest.TestCase):
    def test_request_values(self):
        request = QNetworkRequest(QUrl("http://h/a"))
        self.assertIsNone(request.attribute(QNetworkRequest.CacheLoadControlAttribute))
        self.assertEqual(request.attribute(QNetworkRequest.CacheLoadControlAttribute, 5), 5)
        request.setRawHeader(b"X-N", b"v\x00w")
        self.assertEqual(as_bytes(request.rawHeader(b"X-N")), b"v\x00w")
        self.assertTrue(request.hasRawHeader(b"X-N"))
        copy = QNetworkRequest(request)
        self.assertTrue(request == copy and not request != copy)
        other = QNetworkRequest(QUrl("http://h/b"))
        request.swap(other)
        self.assertEqual((request.url().path(), other.url().path()), ("/b", "/a"))
        self.assertEqual(request.priority(), QNetworkRequest.NormalPriority)
        self.assertEqual(int(QNetworkRequest.DefaultTransferTimeoutConstant), 30000)

    def test_hsts_http2_and_part(self):
        policy = QHstsPolicy()
        policy.setHost("Example.COM")
        self.assertEqual(policy.host(), "example.com")
        policy.setExpiry(QDateTime.currentDateTimeUtc().addSecs(60))
        self.assertFalse(policy.isExpired())
        self.assertTrue(policy == QHstsPolicy(policy) and not policy != QHstsPolicy(policy))
        config = QHttp2Configuration()
        config.setServerPushEnabled(True)
        self.assertTrue(config.serverPushEnabled())
        self.assertTrue(config != QHttp2Configuration() and not config == QHttp2Configuration())
        part = QHttpPart()
        part.setBody(b"x")
        self.assertTrue(part == QHttpPart(part) and part != QHttpPart())


if __name__ == "__main__":
    unittest.main()
