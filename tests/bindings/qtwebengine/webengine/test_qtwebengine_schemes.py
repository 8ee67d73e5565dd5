"""URL schemes served from Python and requests a Python interceptor changes. Its own process:
a scheme is registered before the engine's first profile exists."""
import os
import tempfile
import unittest

from engine_support import ProfileCase, load_html, logged
from event_loop import process_until
from reports import reported

from Tarnwick.QtCore import QBuffer, QUrl
from Tarnwick.QtWebEngineWidgets import (QWebEngineDownloadRequest, QWebEngineUrlRequestInfo,
                                         QWebEngineUrlRequestInterceptor, QWebEngineUrlRequestJob, QWebEngineUrlScheme,
                                         QWebEngineUrlSchemeHandler)

scheme = QWebEngineUrlScheme(b"tarn")
scheme.setSyntax(QWebEngineUrlScheme.Syntax.Path)
scheme.setFlags(QWebEngineUrlScheme.SecureScheme | QWebEngineUrlScheme.CorsEnabled)
QWebEngineUrlScheme.registerScheme(scheme)


class Handler(QWebEngineUrlSchemeHandler):
    def __init__(self):
        super().__init__()
        self.asked = []

    def requestStarted(self, job):
        path = job.requestUrl().path()
        self.asked.append((path, job.requestMethod()))
        if path == "fail":
            job.fail(QWebEngineUrlRequestJob.UrlNotFound)
            return
        if path == "raise":
            raise RuntimeError("handler")
        # The device is given without a parent and dropped here: the job keeps it.
        device = QBuffer()
        device.setData(b"<title>served " + path.encode() + b"</title>")
        job.reply(b"text/html", device)


class Interceptor(QWebEngineUrlRequestInterceptor):
    def __init__(self, action):
        super().__init__()
        self.action = action
        self.seen = []

    def interceptRequest(self, info):
        self.seen.append((info.requestUrl().toString(), info.navigationType(), info.resourceType()))
        self.action(info)


class Schemes(ProfileCase, unittest.TestCase):
    def test_registered_scheme(self):
        found = QWebEngineUrlScheme.schemeByName(b"tarn")
        self.assertEqual(found.name(), b"tarn")
        self.assertEqual(found, scheme)
        self.assertEqual(int(found.flags()), int(QWebEngineUrlScheme.SecureScheme | QWebEngineUrlScheme.CorsEnabled))
        self.assertEqual(QWebEngineUrlScheme.schemeByName(b"none").name(), b"")

    def test_handler_serves_pages(self):
        handler = Handler()
        self.profile.installUrlSchemeHandler(b"tarn", handler)
        del handler   # the profile keeps it
        page = self.page()
        page.load(QUrl("tarn:one"))
        self.assertTrue(process_until(lambda: page.loads, 60))
        self.assertEqual((page.loads, page.title), ([True], "served one"))
        installed = self.profile.urlSchemeHandler(b"tarn")
        self.assertEqual(installed.asked, [("one", b"GET")])
        page.load(QUrl("tarn:fail"))
        self.assertTrue(process_until(lambda: len(page.loads) == 2, 60))
        self.assertEqual(page.loads[1], False)
        # A raising handler leaves the job open: the report is what shows.
        _, report = reported(lambda: (page.load(QUrl("tarn:raise")),
                                      process_until(lambda: len(installed.asked) == 3, 60)))
        self.assertIn("RuntimeError: handler", report)
        self.profile.removeUrlSchemeHandler(installed)
        self.assertIsNone(self.profile.urlSchemeHandler(b"tarn"))


class Downloads(ProfileCase, unittest.TestCase):
    def test_a_download_python_accepts_is_saved(self):
        self.profile.installUrlSchemeHandler(b"tarn", Handler())
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.profile.setDownloadPath(folder.name)
        downloads = []

        def requested(download):
            downloads.append(download)
            download.accept()

        self.profile.downloadRequested.connect(requested)
        page = self.page()
        load_html(page, "<p>x</p>")
        page.download(QUrl("tarn:file"), "saved.html")
        self.assertTrue(process_until(lambda: downloads and downloads[0].isFinished, 60))
        download = downloads[0]
        self.assertEqual((download.state, download.downloadFileName, download.mimeType),
                         (QWebEngineDownloadRequest.DownloadCompleted, "saved.html", "text/html"))
        with open(os.path.join(folder.name, "saved.html"), "rb") as saved:
            self.assertEqual(saved.read(), b"<title>served file</title>")


class Interception(ProfileCase, unittest.TestCase):
    def test_the_interceptor_acts_on_the_live_request(self):
        self.profile.installUrlSchemeHandler(b"tarn", Handler())
        cases = [
            ("block", lambda info: info.block(True), False, None),
            ("redirect", lambda info: info.redirect(QUrl("tarn:moved"))
             if info.requestUrl().scheme() == "http" else None, True, "served moved"),
            ("header", lambda info: info.setHttpHeader(b"X-Tarn", b"1"), None, None),
        ]
        for name, action, loaded, title in cases:
            with self.subTest(name):
                interceptor = Interceptor(action)
                self.profile.setUrlRequestInterceptor(interceptor)
                page = self.page()
                if name == "header":
                    # Headers only go to the network: the call reaches the live request without error.
                    load_html(page, "<p>x</p>")
                    self.assertTrue(interceptor.seen)
                    continue
                page.load(QUrl("http://example.invalid/"))
                self.assertTrue(process_until(lambda: page.loads, 60))
                self.assertEqual(page.loads[0], loaded)
                self.assertEqual(interceptor.seen[0][1:], (QWebEngineUrlRequestInfo.NavigationTypeTyped,
                                                           QWebEngineUrlRequestInfo.ResourceTypeMainFrame))
                if title:
                    self.assertEqual(page.title, title)
        self.profile.setUrlRequestInterceptor(None)


if __name__ == "__main__":
    unittest.main()
