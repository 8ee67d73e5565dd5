"""Pages answered from Python: the prompt pair, navigation requests a Python page refuses, a
script run from Python, new windows a Python page makes, and views over pages and profiles."""
import gc
import os
import tempfile
import unittest
import weakref

from engine_support import ProfileCase, RecordingPage, load_html, logged
from event_loop import process_until
from reports import reported

from Tarnwick.QtCore import QUrl
from Tarnwick.QtGui import QPrinter
from Tarnwick.QtNetwork import QNetworkCookie
from Tarnwick.QtWebEngineWidgets import (QWebEngineHistory, QWebEnginePage, QWebEngineProfile, QWebEngineSettings,
                                         QWebEngineView)

PROMPT = "<script>const a = prompt('name?', 'guest'); console.log(a === null ? 'null' : 'got:' + a)</script>"


class PromptPage(RecordingPage):
    answer = (True, "ada")

    def javaScriptPrompt(self, origin, message, default):
        self.asked = (message, default)
        return self.answer(default) if callable(self.answer) else self.answer


class Prompts(ProfileCase, unittest.TestCase):
    def test_the_answer_reaches_the_script(self):
        cases = [((True, "ada"), "got:ada"), ((True, ""), "got:"), ((False, "ignored"), "null"),
                 (lambda default: (True, default.upper()), "got:GUEST")]
        for answer, line in cases:
            with self.subTest(line):
                page = self.page(PromptPage)
                page.answer = answer
                load_html(page, PROMPT)
                self.assertEqual(logged(page), [line])
                self.assertEqual(page.asked, ("name?", "guest"))   # no text pointer for Python

    def test_the_flag_alone_accepts_with_the_empty_text(self):
        page = self.page(PromptPage)
        page.answer = True
        load_html(page, PROMPT)
        self.assertEqual(logged(page), ["got:"])

    def test_the_base_answer_from_python(self):
        page = self.page(QWebEnginePage)
        # Without a view the page answers no prompt: the pair says so, the text stays empty.
        self.assertEqual(page.javaScriptPrompt(QUrl("data:"), "name?", "guest"), (False, ""))
        own = self.page(PromptPage)
        self.assertEqual(own.py_q_javaScriptPrompt(QUrl("data:"), "name?", "guest"), (False, ""))
        self.assertFalse(hasattr(own, "asked"))   # py_q_ bypasses the override


class DialogPage(RecordingPage):
    def javaScriptAlert(self, origin, message):
        self.console.append("alert " + message)

    def javaScriptConfirm(self, origin, message):
        return message == "yes?"


class Dialogs(ProfileCase, unittest.TestCase):
    def test_alert_and_confirm_from_python(self):
        page = self.page(DialogPage)
        load_html(page, "<script>alert('hi'); console.log(confirm('yes?') + ' ' + confirm('no?'))</script>")
        self.assertEqual(logged(page, 2), ["alert hi", "true false"])


class NavigationPage(RecordingPage):
    verdict = True

    def acceptNavigationRequest(self, url, kind, main_frame):
        self.asked = (url.scheme(), kind, main_frame)
        if isinstance(self.verdict, Exception):
            raise self.verdict
        return self.verdict


class Navigation(ProfileCase, unittest.TestCase):
    def test_python_decides(self):
        for verdict, loaded in [(True, True), (False, False)]:
            with self.subTest(verdict=verdict):
                page = self.page(NavigationPage)
                page.verdict = verdict
                self.assertIs(load_html(page, "<p>x</p>"), loaded)
                self.assertEqual(page.asked, ("data", QWebEnginePage.NavigationTypeTyped, True))

    def test_a_raising_override_refuses(self):
        page = self.page(NavigationPage)
        page.verdict = ValueError("no")
        _, report = reported(lambda: self.assertIs(load_html(page, "<p>x</p>"), False))
        self.assertIn("ValueError: no", report)

    def test_the_base_answer_from_python(self):
        page = self.page(NavigationPage)
        url = QUrl("https://example.invalid/")
        self.assertIs(page.py_q_acceptNavigationRequest(url, QWebEnginePage.NavigationTypeLinkClicked, True), True)
        self.assertFalse(hasattr(page, "asked"))


class WindowPage(RecordingPage):
    def createWindow(self, kind):
        self.kinds.append(kind)
        made = RecordingPage(self.profile())   # made in Python, kept by nobody in Python
        self.made.append(weakref.ref(made))
        return made


class Scripts(ProfileCase, unittest.TestCase):
    def test_run_java_script_runs_in_the_page_and_gives_none(self):
        page = self.page()
        self.assertIs(load_html(page, "<title>a</title>"), True)
        self.assertIsNone(page.runJavaScript("document.title = 'b'; console.log('ran'); 42"))
        self.assertTrue(process_until(lambda: page.title == "b", 30))
        self.assertIsNone(page.runJavaScript("console.log('world ' + 1)", 0))
        self.assertEqual(logged(page, 2), ["ran", "world 1"])

    def test_a_new_window_from_python_passes_to_cpp(self):
        page = self.page(WindowPage)
        page.kinds, page.made = [], []
        page.settings().setAttribute(QWebEngineSettings.JavascriptCanOpenWindows, True)
        load_html(page, "<script>console.log(window.open('about:blank') ? 'opened' : 'refused')</script>")
        self.assertEqual(logged(page), ["opened"])
        self.assertEqual(page.kinds, [QWebEnginePage.WebBrowserTab])
        gc.collect()   # Python let go of the new page: C++ owns it and keeps it
        made = page.made[0]()
        self.assertIsInstance(made, RecordingPage)
        self.assertTrue(process_until(lambda: made.loads, 60))
        self.pages.append(made)   # gone before the profile


class HistoryAndCookies(ProfileCase, unittest.TestCase):
    def test_history_items(self):
        page = self.page()
        for title in ("one", "two"):
            load_html(page, "<title>%s</title>" % title)
        history = page.history()
        self.assertEqual((history.count(), history.canGoBack(), history.canGoForward()), (2, True, False))
        self.assertEqual([history.itemAt(0).title(), history.currentItem().title()], ["one", "two"])
        self.assertEqual([bool(history.itemAt(i)) for i in (0, 1, 2, -1)], [True, True, False, False])
        # The properties give models on the object; the class reaches the methods they hide.
        self.assertEqual(history.backItems.rowCount(), 1)
        self.assertEqual([[item.title() for item in QWebEngineHistory.backItems(history, 5)],
                          [item.title() for item in QWebEngineHistory.items(history)]], [["one"], ["one", "two"]])

    def test_cookies_set_from_python_reach_the_store(self):
        load_html(self.page(), "<p>x</p>")   # the store reports once the engine runs for the profile
        store = self.profile.cookieStore()
        added = []
        store.cookieAdded.connect(lambda cookie: added.append((bytes(cookie.name()), bytes(cookie.value()))))
        cookie = QNetworkCookie(b"k", b"v")
        cookie.setDomain("example.invalid")
        cookie.setPath("/")
        store.setCookie(cookie, QUrl("http://example.invalid/"))
        self.assertTrue(process_until(lambda: added, 30))
        self.assertEqual(added, [(b"k", b"v")])


class WindowView(QWebEngineView):
    def createWindow(self, kind):
        made = WindowView(self.page().profile())   # a Python view lives with its C++ object
        self.made.append(weakref.ref(made))
        return made


class Views(ProfileCase, unittest.TestCase):
    def setUp(self):
        super().setUp()
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def test_a_python_view_makes_the_pages_new_windows(self):
        view = WindowView(self.profile)
        view.made = []
        self.addCleanup(view.delete)
        view.page().settings().setAttribute(QWebEngineSettings.JavascriptCanOpenWindows, True)
        titles = []
        view.titleChanged.connect(titles.append)
        view.setHtml("<script>document.title = window.open('about:blank') ? 'opened' : 'refused'</script>")
        self.assertTrue(process_until(lambda: titles and titles[-1] in ("opened", "refused"), 60))
        self.assertEqual(titles[-1], "opened")
        gc.collect()
        made = view.made[0]()   # C++ keeps the view Python made
        self.assertIsInstance(made, WindowView)
        self.addCleanup(made.delete)

    def test_view_over_a_page_and_a_profile(self):
        page = self.page()
        view = QWebEngineView(page)
        self.addCleanup(view.delete)
        self.assertIs(view.page(), page)
        self.assertIs(QWebEngineView.forPage(page), view)
        own = QWebEngineView(self.profile)
        self.addCleanup(own.delete)
        self.assertIs(own.page().profile(), self.profile)
        own.setHtml("<title>t</title>")
        self.assertTrue(process_until(lambda: own.title == "t", 60))

    def test_a_view_keeps_the_printer_it_prints_into(self):
        view = QWebEngineView(self.profile)
        self.addCleanup(view.delete)
        view.setHtml("<p>printed</p>")
        self.assertTrue(process_until(lambda: not view.page().isLoading(), 60))
        finished = []
        view.printFinished.connect(finished.append)
        printer = QPrinter()
        printer.setOutputFileName(os.path.join(self.folder.name, "page.pdf"))
        kept = weakref.ref(printer)
        view.print(printer)   # Qt prints into it later, from the page's PDF
        del printer
        gc.collect()
        self.assertIsNotNone(kept())
        self.assertTrue(process_until(lambda: finished, 60))

    def test_a_page_prints_to_a_pdf_file(self):
        page = self.page()
        load_html(page, "<p>printed</p>")
        printed = []
        page.pdfPrintingFinished.connect(lambda path, ok: printed.append((path, ok)))
        path = os.path.join(self.folder.name, "page.pdf")
        page.printToPdf(path)   # A4, portrait, no margins, all pages
        self.assertTrue(process_until(lambda: printed, 60))
        self.assertEqual(printed, [(path, True)])
        with open(path, "rb") as pdf:
            self.assertEqual(pdf.read(5), b"%PDF-")

    def test_profiles(self):
        named = QWebEngineProfile("named")
        self.assertEqual((named.storageName(), named.isOffTheRecord()), ("named", False))
        self.assertTrue(self.profile.isOffTheRecord())
        self.assertIsNone(self.profile.urlSchemeHandler(b"none"))
        settings = named.settings()
        self.assertTrue(settings.testAttribute(QWebEngineSettings.JavascriptEnabled))
        settings.setAttribute(QWebEngineSettings.JavascriptEnabled, False)
        self.assertFalse(settings.testAttribute(QWebEngineSettings.JavascriptEnabled))
        named.delete()


class OwnParts(unittest.TestCase):
    def test_settings_scripts_and_store_go_with_their_owner(self):
        # A page's, profile's or view's settings, scripts and certificate store are its own: held
        # alone they keep it, and once it is deleted they raise instead of reading freed memory.
        loads_images = lambda settings: settings.testAttribute(QWebEngineSettings.AutoLoadImages)
        parts = [("page settings", QWebEnginePage, lambda p: p.settings(), loads_images, True),
                 ("page scripts", QWebEnginePage, lambda p: p.scripts(), lambda s: s.count(), 0),
                 ("profile settings", QWebEngineProfile, lambda p: p.settings(), loads_images, True),
                 ("profile scripts", QWebEngineProfile, lambda p: p.scripts(), lambda s: s.count(), 0),
                 ("certificate store", QWebEngineProfile, lambda p: p.clientCertificateStore(),
                  lambda s: len(s.certificates()), 0),
                 ("view settings", QWebEngineView, lambda v: v.settings(), loads_images, True)]
        for name, make, part_of, use, used in parts:
            with self.subTest(name):
                part = part_of(make())
                gc.collect()
                self.assertEqual(use(part), used)
                del part
                owner = make()
                part = part_of(owner)
                owner.delete()
                with self.assertRaisesRegex(RuntimeError, "has been deleted"):
                    use(part)

    def test_view_settings_go_with_the_own_page_a_new_page_replaces(self):
        view = QWebEngineView()
        settings = view.settings()
        page = QWebEnginePage()
        view.setPage(page)   # deletes the view's own page
        with self.assertRaisesRegex(ValueError, "destroyed"):
            settings.testAttribute(QWebEngineSettings.AutoLoadImages)
        self.assertIs(view.page(), page)
        self.assertTrue(view.settings().testAttribute(QWebEngineSettings.AutoLoadImages))
        view.delete()
        page.delete()


if __name__ == "__main__":
    unittest.main()
