#!/usr/bin/python3
"""docs/none-for-pointers.md is the list the descriptions' accepts_none and refuses_none entries make."""
import difflib
import os
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "generator"))
from tarnwickgen import none_for_pointers  # noqa: E402

DOCS = os.path.join(ROOT, "docs", "none-for-pointers.md")


class NoneForPointersList(unittest.TestCase):
    def test_committed_list_is_the_descriptions(self):
        with open(DOCS, encoding="utf-8") as f:
            committed = f.read()
        built = none_for_pointers.text(ROOT)
        diff = "\n".join(difflib.unified_diff(committed.splitlines(), built.splitlines(), "docs/none-for-pointers.md",
                                              "from the descriptions", lineterm="", n=0))
        self.assertEqual(committed, built, "%s\nTo update: /usr/bin/python3 generator/generate.py "
                                           "--none-for-pointers docs/none-for-pointers.md" % diff[:4000])


if __name__ == "__main__":
    unittest.main()
