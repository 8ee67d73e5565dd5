#!/usr/bin/python3
"""docs/refuses-none.md is the list the descriptions' refuses_none entries make."""
import difflib
import os
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "generator"))
from tarnwickgen import refusals  # noqa: E402

DOCS = os.path.join(ROOT, "docs", "refuses-none.md")


class RefusesNoneList(unittest.TestCase):
    def test_committed_list_is_the_descriptions(self):
        with open(DOCS, encoding="utf-8") as f:
            committed = f.read()
        built = refusals.text(ROOT)
        diff = "\n".join(difflib.unified_diff(committed.splitlines(), built.splitlines(), "docs/refuses-none.md",
                                              "from the descriptions", lineterm="", n=0))
        self.assertEqual(committed, built, "%s\nTo update: /usr/bin/python3 generator/generate.py "
                                           "--refuses-none docs/refuses-none.md" % diff[:4000])


if __name__ == "__main__":
    unittest.main()
