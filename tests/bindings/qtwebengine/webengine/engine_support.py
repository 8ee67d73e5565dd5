"""Help for the web engine tests: a profile of the test's own, pages that record their loads
and console lines, and loading with the engine's long start-up in mind."""
from event_loop import process_until

from Tarnwick.QtWebEngineWidgets import QWebEnginePage, QWebEngineProfile

# The engine starts its processes on the first load; under load and sanitizers that is slow.
LOAD_SECONDS = 60


class RecordingPage(QWebEnginePage):
    """A page that keeps its load results and the lines its scripts log."""

    def __init__(self, profile, parent=None):
        super().__init__(profile, parent)
        self.loads = []
        self.console = []
        self.loadFinished.connect(self.loads.append)

    def javaScriptConsoleMessage(self, level, message, line, source):
        self.console.append(message)


def load_html(page, html, seconds=LOAD_SECONDS):
    """Shows html in page and waits for the load's end; its result (None if it never ended)."""
    before = len(page.loads)
    page.setHtml(html)
    process_until(lambda: len(page.loads) > before, seconds)
    return page.loads[before] if len(page.loads) > before else None


def logged(page, count=1, seconds=LOAD_SECONDS):
    """Waits until page's scripts have logged count lines; the lines."""
    process_until(lambda: len(page.console) >= count, seconds)
    return page.console


class ProfileCase:
    """Mixin of a TestCase: an off-the-record profile per test, whose pages (self.pages) are
    deleted before it, as the engine requires."""

    def setUp(self):
        super().setUp()
        self.profile = QWebEngineProfile()
        self.pages = []
        # Cleanups run last registered first: what a test adds (views) goes before this.
        self.addCleanup(self._release)

    def _release(self):
        for page in reversed(self.pages):
            page.delete()
        self.profile.delete()

    def page(self, cls=RecordingPage):
        page = cls(self.profile)
        self.pages.append(page)
        return page
