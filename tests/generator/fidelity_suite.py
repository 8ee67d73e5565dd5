#!/usr/bin/env python3
"""Runs every fidelity test of one module's folder (test_*.py) in one process, so that the
generator's model of a module, which fidelity.build keeps per process, is built from the Qt
headers once for all of them.

  fidelity_suite.py tests/bindings/qtgui/fidelity [-v]
"""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    folder = os.path.abspath(sys.argv[1])
    # What each test file adds to the path when run alone: the generator, fidelity.py, its folder.
    sys.path[:0] = [os.path.join(HERE, "..", "..", "generator"), HERE, folder]
    suite = unittest.defaultTestLoader.discover(folder, pattern="test_*.py", top_level_dir=folder)
    if suite.countTestCases() == 0:
        print("fidelity_suite: no tests in %s" % folder)
        return 1
    result = unittest.TextTestRunner(verbosity=2 if "-v" in sys.argv[2:] else 1).run(suite)
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
