"""The web engine's registration as the host calls it: every class in one package, the
cookie filter's request nested in its store, the enums, and script lists crossing as tuples."""
import unittest

import Tarnwick.Qt
import Tarnwick.QtWebEngineWidgets as engine
from engine_support import ProfileCase

from Tarnwick.QtCore import QJsonObject, QObject, QUrl
from Tarnwick.QtWebEngineWidgets import (QWebChannel, QWebChannelAbstractTransport, QWebEngineCookieStore,
                                         QWebEnginePage, QWebEngineQuotaRequest,
                                         QWebEngineRegisterProtocolHandlerRequest, QWebEngineScript,
                                         QWebEngineHttpRequest, QWebEngineSettings, QWebEngineUrlScheme,
                                         QWebEngineView)


class Registration(unittest.TestCase):
    def test_one_package_for_the_engine_and_the_channel(self):
        for name in ("QWebEngineView", "QWebChannel", "QWebChannelAbstractTransport", "QWebEngineUrlScheme"):
            with self.subTest(name):
                self.assertIs(getattr(Tarnwick.Qt, name), getattr(engine, name))
        self.assertFalse(hasattr(engine, "FilterRequest"))
        self.assertIs(QWebEngineCookieStore.FilterRequest, getattr(QWebEngineCookieStore, "FilterRequest"))
        request = QWebEngineCookieStore.FilterRequest()
        self.assertFalse(request.thirdParty)

    def test_enums(self):
        for value, number in [(QWebEngineSettings.AutoLoadImages, 0), (QWebEngineSettings.JavascriptEnabled, 1),
                              (QWebEngineSettings.AllowAllUnknownUrlSchemes, 3), (QWebEngineSettings.FantasyFont, 5),
                              (QWebEngineSettings.NavigateOnDropEnabled, 31),
                              (QWebEngineScript.ApplicationWorld, 1), (QWebEngineScript.DocumentReady, 1)]:
            with self.subTest(value=value):
                self.assertEqual(int(value), number)
        self.assertFalse(hasattr(QWebEngineSettings, "ReadingFromCanvasEnabled"))   # newer than Qt 6.4
        flags = QWebEnginePage.FindBackward | QWebEnginePage.FindCaseSensitively
        self.assertIsInstance(flags, QWebEnginePage.FindFlags)
        self.assertEqual(int(flags), 3)


class WithoutTheEngine(unittest.TestCase):
    def test_values(self):
        request = QWebEngineCookieStore.FilterRequest()
        self.assertEqual((request.thirdParty, request._reservedType, request.origin.isEmpty()), (False, 0, True))
        request._reservedType = 65535   # an unsigned 16-bit field
        self.assertEqual(request._reservedType, 65535)
        http = QWebEngineHttpRequest(QUrl("http://example.invalid/"))
        self.assertEqual((http.method(), http.url().host()), (QWebEngineHttpRequest.Get, "example.invalid"))
        named = script("n")
        for a, b, equal in [(QWebEngineHttpRequest(), QWebEngineHttpRequest(), True), (http, QWebEngineHttpRequest(), False),
                            (named, QWebEngineScript(named), True), (named, QWebEngineScript(), False),
                            (QWebEngineUrlScheme(b"x"), QWebEngineUrlScheme(b"x"), True),
                            (QWebEngineUrlScheme(b"x"), QWebEngineUrlScheme(b"y"), False)]:
            with self.subTest(a=str(a), b=str(b)):
                self.assertIs(a == b, equal)
                self.assertIs(a != b, not equal)
        self.assertEqual(str(named), 'QWebEngineScript("n", QWebEngineScript::Deferred, 1, false, "void 0") ')

    def test_requests_made_in_python_refuse_their_members(self):
        # They refer to no request of the engine; Qt would read through a null reference.
        for cls, members in [(QWebEngineQuotaRequest, ("accept", "reject", "origin", "requestedSize")),
                             (QWebEngineRegisterProtocolHandlerRequest, ("accept", "reject", "origin", "scheme"))]:
            for member in members:
                with self.subTest(cls=cls.__name__, member=member):
                    with self.assertRaises(RuntimeError):
                        getattr(cls(), member)()
            self.assertTrue(cls() == cls())
            self.assertFalse(cls() != cls())

    def test_no_standard_menu_before_the_page_asks_for_one(self):
        view = QWebEngineView()
        self.addCleanup(view.delete)
        self.assertIsNone(view.lastContextMenuRequest())
        with self.assertRaises(RuntimeError):
            view.createStandardContextMenu()


def script(name):
    made = QWebEngineScript()
    made.setName(name)
    made.setSourceCode("void 0")
    return made


class ScriptLists(ProfileCase, unittest.TestCase):
    def test_lists_cross_as_tuples_of_copies(self):
        scripts = self.profile.scripts()
        self.assertEqual(scripts.toList(), ())
        scripts.insert([script("a"), script("b")])
        listed = scripts.toList()
        self.assertIsInstance(listed, tuple)
        self.assertEqual([s.name() for s in listed], ["a", "b"])
        listed[0].setName("changed")   # a copy: the collection keeps its own
        self.assertEqual(sorted(s.name() for s in scripts.find("a")), ["a"])
        self.assertTrue(scripts.remove(listed[1]))
        self.assertEqual([s.name() for s in scripts.toList()], ["a"])
        scripts.insert([])
        self.assertEqual(scripts.count(), 1)

    def test_foreign_elements_are_refused(self):
        scripts = self.profile.scripts()
        for bad in ([script("a"), 1], ["void 0"], [QWebChannel()], [script("a"), None]):
            with self.subTest(bad=repr(bad)):
                with self.assertRaises(ValueError):   # no overload takes it
                    scripts.insert(bad)
        self.assertEqual(scripts.count(), 0)


class Transport(QWebChannelAbstractTransport):
    def __init__(self):
        super().__init__()
        self.sent = []

    def sendMessage(self, message):
        self.sent.append(message)


class Channel(ProfileCase, unittest.TestCase):
    def test_a_python_transport_carries_the_channel(self):
        import gc
        channel = QWebChannel()
        shared = QObject()
        shared.setObjectName("shared one")
        channel.registerObject("shared", shared)
        del shared
        gc.collect()   # the channel keeps what it publishes
        transport = Transport()
        channel.connectTo(transport)
        transport.messageReceived.emit(QJsonObject.fromVariantMap({"type": 3, "id": 1}), transport)   # init
        self.assertEqual(len(transport.sent), 1)
        answer = transport.sent[0].toVariantMap()
        self.assertEqual(answer["id"], 1)
        self.assertIn((0, "objectName", (1, 2), "shared one"), answer["data"]["shared"]["properties"])

    def test_page_and_view_keep_what_they_use(self):
        import gc
        page = self.page()
        page.setWebChannel(QWebChannel())
        gc.collect()
        self.assertIsInstance(page.webChannel(), QWebChannel)
        # The page reads the channel through a raw pointer when it loads or saves: it lets go
        # of a channel Python deletes.
        channel = page.webChannel()
        channel.delete()
        self.assertFalse(channel)
        self.assertIsNone(page.webChannel())
        page.setWebChannel(QWebChannel(page))
        self.assertIsInstance(page.webChannel(), QWebChannel)
        view = QWebEngineView()
        view.setPage(self.page())
        self.assertIs(view.page(), self.pages[-1])
        view.delete()


if __name__ == "__main__":
    unittest.main()
