"""Tarnwick_init_QtUiTools and the form loader's wrapper against their reference binding: one
row, the slot list, and the four create virtuals whose Python results pass to C++."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "..", "generator"), HERE]

from fidelity import bound_in, build, registration_rows, slot_list_problems  # noqa: E402

EXPECTED = {
    "QUiLoader": [
        "new_QUiLoader (2)", "delete_QUiLoader", "addPluginPath", "availableLayouts", "availableWidgets",
        "clearPluginPaths", "createAction (3)", "py_q_createAction (3)", "createActionGroup (3)",
        "py_q_createActionGroup (3)", "createLayout (3)", "py_q_createLayout (3)", "createWidget (3)",
        "py_q_createWidget (3)", "errorString", "isLanguageChangeEnabled", "isTranslationEnabled", "load (2)",
        "pluginPaths", "setLanguageChangeEnabled", "setTranslationEnabled", "setWorkingDirectory",
        "workingDirectory",
    ],
}

CREATE = {"createWidget", "createLayout", "createActionGroup", "createAction"}


class QtUiToolsFidelity(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tools = build("bindings/qtuitools/qtuitools.toml")
        cls.loader = bound_in([cls.tools], "QUiLoader")

    def test_one_row(self):
        init = self.tools.files()["Tarnwick_init_QtUiTools.cpp"]
        rows = registration_rows(init, "QtUiTools")
        self.assertEqual([(m["qobject"], m["binder"], int(m["flags"], 16)) for m in rows],
                         [("QUiLoader", "TarnwickSetInstanceWrapperOnShell<TarnwickShell_QUiLoader>", 0)])

    def test_slot_list(self):
        problems = slot_list_problems(EXPECTED, [], lambda name: self.loader)
        self.assertFalse(problems, "\n".join(problems))

    def test_create_results_pass_to_cpp(self):
        overrides = {o.name: o for o in self.loader.shell_overrides}
        self.assertTrue(CREATE <= set(overrides))
        self.assertEqual({name for name, o in overrides.items() if o.result_to_cpp}, CREATE)
        self.assertFalse(any(s.result.ownership for s in self.loader.slots))   # no marker on the slots


if __name__ == "__main__":
    unittest.main()
