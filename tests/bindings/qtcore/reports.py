"""Calls that make the runtime report an error (a Python override that fails)."""
import contextlib
import io

from Tarnwick.TestFixtures import TestFixtureReports


def reported(call):
    """Runs call with stderr captured; returns its result and the report. Fails unless the
    runtime reported an error, which it then forgets, so the test runner does not fail."""
    err = io.StringIO()
    with contextlib.redirect_stderr(err):
        result = call()
    assert TestFixtureReports.take(), "nothing was reported"
    return result, err.getvalue()
