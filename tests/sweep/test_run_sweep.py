#!/usr/bin/env python3
"""The sweep's batches: a batch's process that stops in one target leaves the targets before
it done, reports the stop against that target, and sweeps the targets after it. The parts of the
runtime's table taken from a user of a class in each way, and the deferred deletions the runtime
refuses as they come due, which are no findings.

  test_run_sweep.py RUNNER
"""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run_sweep  # noqa: E402

RUNNER = None


class SweepBatches(unittest.TestCase):
    def sweep(self, batch):
        with tempfile.TemporaryDirectory() as work:
            return {r["target"]: r for r in run_sweep.sweep_batch(RUNNER, work, batch, 120, False, 2)}

    def test_stopped_batch_is_resumed_per_target(self):
        # A target the process cannot find ends it as a crash would, before its first call.
        results = self.sweep(["QtCore.QPoint", "QtCore.NoSuchClass", "QtCore.QLine"])
        self.assertEqual(list(results), ["QtCore.QPoint", "QtCore.NoSuchClass", "QtCore.QLine"])
        self.assertEqual(results["QtCore.QPoint"]["findings"], [])
        self.assertGreater(results["QtCore.QPoint"]["calls"], 100)
        self.assertTrue(results["QtCore.NoSuchClass"]["findings"])
        self.assertEqual(results["QtCore.QLine"]["findings"], [])
        self.assertGreater(results["QtCore.QLine"]["calls"], 100)

    def test_batch_makes_the_calls_of_separate_processes(self):
        together = self.sweep(["QtCore.QPoint", "QtCore.QLine"])
        alone = self.sweep(["QtCore.QLine"])
        self.assertEqual(together["QtCore.QLine"]["calls"], alone["QtCore.QLine"]["calls"])
        self.assertEqual(together["QtCore.QLine"]["findings"], [])

    def test_part_kinds_are_taken_from_their_users(self):
        with tempfile.TemporaryDirectory() as work:
            found, _, _, done = run_sweep.run_once(RUNNER, work, 0, "QtGui.QMovie", 0, 120)
            with open(os.path.join(work, "run0-trace.txt")) as f:
                trace = f.read()
        self.assertEqual(found, [])
        self.assertTrue(done)
        missing = [shape for shape in ("user_gone", "shared_part", "holder_gone", "let_go", "both_later")
                   if "\tused(%s(lambda: QMovie(), ('setDevice', [...]), QBuffer()" % shape not in trace]
        self.assertEqual(missing, [])

    def test_only_refused_deferred_deletions_leave_a_process_clean(self):
        refused = "RuntimeError: deleteLater(): QHeaderView cannot be deleted while a QTreeView uses it"
        cases = [
            ("test_sweep (sweep_driver.SweepTarget.test_sweep) ... " + refused + "\nok\n\nOK\n", True),
            (refused + "\n" + refused + "\nTarnwick: QObject::connect() signal is empty.\nOK\n", True),
            (refused + "\nTraceback (most recent call last):\n  File \"x.py\", line 1\nZeroDivisionError: "
             "division by zero\nOK\n", False),
            ("ZeroDivisionError: division by zero\nOK\n", False),
            ("ok\nOK\n", False),
        ]
        for text, clean in cases:
            with self.subTest(text=text):
                self.assertEqual(run_sweep.only_refused_deletions(text), clean)

    def test_batches_keep_web_engine_targets_apart(self):
        groups = run_sweep.batches(["QtCore.A", "QtCore.B", "QtWebEngineWidgets.C", "QtWebEngineWidgets.D",
                                    "QtGui.E", "QtGui.F", "QtGui.G"], 2)
        self.assertEqual(groups, [["QtCore.A", "QtCore.B"], ["QtWebEngineWidgets.C", "QtWebEngineWidgets.D"],
                                  ["QtGui.E", "QtGui.F"], ["QtGui.G"]])


if __name__ == "__main__":
    RUNNER = os.path.abspath(sys.argv.pop(1))
    unittest.main()
