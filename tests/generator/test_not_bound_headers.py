"""Which headers a module's list of what is not bound reads, on a made-up Qt folder: every public
header, also those its umbrella header leaves out, but not another platform's header nor the
implementation part another header includes; a class the runtime converts itself is listed
with what Python passes for it, and a bound class's member templates that Python has no member
of that name for are listed too."""
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "generator"))

from tarnwickgen import cppmodel, unbound  # noqa: E402
from tarnwickgen.description import ClassRule, Description  # noqa: E402
from tarnwickgen.module import QtFlags  # noqa: E402

FOLDER = {
    # The umbrella header names one header only.
    "QtFake": '#include "qfakeone.h"\n',
    "qfakeone.h": "#pragma once\n#include \"qfakeone_impl.h\"\nclass QFakeOne {};\n"
                  # Templates only: menu and setMenu; show has a plain form, find is the runtime's.
                  "class QFakeBound {\npublic:\n  template <typename T> T menu() const;\n"
                  "  template <typename T> void setMenu(T menu);\n  void show();\n"
                  "  template <typename T> void show(T how);\n  template <typename T> T find() const;\n};\n"
                  "class QKeyCombination {};\n",
    # A user includes it by name: its classes are the module's too.
    "qfaketwo.h": "#pragma once\nclass QFakeTwo {};\nvoid qFakeHelper(int);\n",
    # Read again on its own, it would declare its class twice.
    "qfakeone_impl.h": "struct QFakeImplementationPart {};\n",
    "qt_windows.h": "#error only for Windows\n",
}


class NotBoundHeaders(unittest.TestCase):
    def test_every_public_header_is_read(self):
        flags = QtFlags.read(os.environ["TARNWICK_QT_FLAGS"])
        with tempfile.TemporaryDirectory() as root:
            os.mkdir(os.path.join(root, "QtFake"))
            for name, text in FOLDER.items():
                with open(os.path.join(root, "QtFake", name), "w") as f:
                    f.write(text)
            # As the Qt flags name them: the folder above the module folders, and each module folder.
            include_dirs = [root, os.path.join(root, "QtFake")] + flags.include_dirs
            headers = unbound.public_headers(["QtFake"], include_dirs)
            self.assertEqual(headers, ["QtFake/qfakeone.h", "QtFake/qfaketwo.h"])
            model = cppmodel.parse(headers, include_dirs=include_dirs, defines=flags.defines)
        d = Description(path="fake.toml", module="QtFake", package="QtFake", headers=["QtFake/QtFake"],
                        export_macro="", export_header="",
                        classes={"QFakeBound": ClassRule(name="QFakeBound", runtime_members=["find"])},
                        global_enums=[], polymorphic_handlers=[], list_converters=[], aliases=[])
        nb = unbound.build(d, {"QtFake": d}, model)
        self.assertEqual({e.name: e.reason for e in nb.classes}, {
            "QFakeImplementationPart": unbound.NOT_IN_DESCRIPTION,
            "QFakeOne": unbound.NOT_IN_DESCRIPTION,
            "QFakeTwo": unbound.NOT_IN_DESCRIPTION,
            "QKeyCombination": unbound.CONVERTED % unbound.CONVERTED_CLASSES["QKeyCombination"],
        })
        self.assertEqual([f.name for f in nb.functions], ["qFakeHelper"])
        self.assertEqual([(m.name, m.reason) for m in nb.members],
                         [("QFakeBound::menu", unbound.MEMBER_TEMPLATE), ("QFakeBound::setMenu", unbound.MEMBER_TEMPLATE)])

    def test_a_folder_no_include_folder_holds_is_an_error(self):
        with tempfile.TemporaryDirectory() as root, self.assertRaisesRegex(RuntimeError, "QtNowhere"):
            unbound.public_headers(["QtNowhere"], [root])


if __name__ == "__main__":
    unittest.main()
