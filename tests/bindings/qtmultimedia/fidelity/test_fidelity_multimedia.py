"""The QtMultimedia binding against its reference: the registration rows with their kinds,
shell binders and flag words, the aliases and list converters after them; the re-declared
enums (QMediaFormat's in ASCII order, so that shared keys are the later enum's); every
wrapper's slot list; the shells; and the devices the streams and the decoder keep alive."""
import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "..", "generator"), HERE]

from fidelity import QOBJECT_OVERRIDES, bound_in, build, registration_rows, slot_list_problems  # noqa: E402
from expected_multimedia import (ALIASES, ENUMS, EXPECTED, FLAGS, LIST_CONVERTERS, QOBJECT_ROWS,  # noqa: E402
                                 QT64_ABSENT, QT64_ABSENT_KEYS, QT64_DIFFERENCES, ROWS, SHELL,
                                 VIDEO_ITEM_OVERRIDES, VIDEO_WIDGET_OVERRIDES)


def multimedia():
    return build("bindings/qtmultimedia/qtmultimedia.toml")   # parsed once for every test


def bound(name):
    return bound_in([multimedia()], name)


def bound_names():
    return {b.name for b in multimedia().bound if b.cpp is not None}


class MultimediaFidelity(unittest.TestCase):
    def test_registration_rows(self):
        init = multimedia().files()["Tarnwick_init_QtMultimedia.cpp"]
        rows = registration_rows(init, "QtMultimedia")
        names = [m["qobject"] or m["cpp"] for m in rows]
        self.assertEqual(names, [n for n in ROWS if n in bound_names()])
        self.assertFalse(set(names) & set(QT64_ABSENT))
        for m, name in zip(rows, names):
            with self.subTest(name):
                self.assertEqual(m["w"], name.replace("::", "__"))
                self.assertEqual(bool(m["qobject"]), name in QOBJECT_ROWS)
                self.assertIn(m["base"], (None, ""))
                self.assertEqual(m["binder"] != "nullptr", name in SHELL)
                self.assertEqual(int(m["flags"], 16), FLAGS.get(name, 0))
        report = multimedia().report()
        for name in QT64_ABSENT:
            self.assertIn("class %s: not declared by the installed Qt headers" % name, report)
        self.assertNotIn("addParentClass", init)
        self.assertEqual(re.findall(r'addParameterTypeAlias\("([^"]+)", "([^"]+)"\)', init), ALIASES)
        self.assertEqual(re.findall(r"qRegisterMetaType<QList<([\w:]+)>>", init),
                         [t for t in LIST_CONVERTERS if t not in QT64_ABSENT])
        phases = [init.rindex("TarnwickBindingSupport::register"), init.index("addParameterTypeAlias("),
                  init.index("qRegisterMetaType<")]
        self.assertEqual(phases, sorted(phases))

    def test_enums(self):
        for cls, enums in ENUMS.items():
            if cls in QT64_ABSENT:
                continue
            with self.subTest(cls):
                found = {n: ([k for k, _ in e.keys], f) for n, e, f in bound(cls).enums}
                expected = {n: ([k for k in keys if k not in QT64_ABSENT_KEYS.get((cls, n), [])], flags)
                            for n, (keys, flags) in enums.items()}
                self.assertEqual(found, expected)
                # Declared in this order: the runtime lets a later enum's key win.
                self.assertEqual([n for n, _, _ in bound(cls).enums], list(enums))
        keys = {n: dict(e.keys) for n, e, _ in bound("QMediaFormat").enums}
        self.assertEqual((keys["FileFormat"]["UnspecifiedFormat"], keys["VideoCodec"]["MotionJPEG"]), (-1, 10))
        channels = dict(next(e for n, e, _ in bound("QAudioFormat").enums if n == "ChannelConfig").keys)
        self.assertEqual((channels["ChannelConfigMono"], channels["ChannelConfigSurround7Dot1"]), (8, 3198))
        sample = next(e for n, e, _ in bound("QAudioFormat").enums if n == "SampleFormat")
        self.assertEqual(sample.underlying, "quint16")

    def test_slot_lists(self):
        expected = {n: v for n, v in EXPECTED.items() if n in bound_names()}
        problems = slot_list_problems(expected, QT64_DIFFERENCES, bound)
        self.assertFalse(problems, "\n".join(problems))

    def test_shells(self):
        qobject = [(n, f) for n, _, f in QOBJECT_OVERRIDES]
        for name in sorted(SHELL & bound_names() - {"QVideoWidget", "QGraphicsVideoItem"}):
            with self.subTest(name):
                overrides = [(o.name, o.fallback) for o in bound(name).shell_overrides]
                self.assertEqual(overrides, qobject if name in QOBJECT_ROWS else [])
                # The value classes have no virtual destructor: their shells are made and
                # destroyed as shells.
                self.assertEqual(bound(name).shell_registry, name not in QOBJECT_ROWS)
        widget = [(o.name, o.fallback) for o in bound("QVideoWidget").shell_overrides]
        self.assertEqual(widget, [("event", "QVideoWidget")] + qobject[1:] + VIDEO_WIDGET_OVERRIDES)
        if "QGraphicsVideoItem" in bound_names():
            item = [(o.name, o.fallback) for o in bound("QGraphicsVideoItem").shell_overrides]
            self.assertEqual(item[:9], VIDEO_ITEM_OVERRIDES[:9])
            self.assertEqual(sorted(item[9:]), VIDEO_ITEM_OVERRIDES[9:])

    def test_devices_in_use_are_kept_alive(self):
        """A sink or source keeps the device it was started on, a decoder or player its source
        device (a Qt slot of the player, which its wrapper repeats to keep it); the decoder's and
        player's may be cleared."""
        kept = {(name, s.name, p.name): (p.refuses_none, len(s.params))
                for name in ("QAudioSink", "QAudioSource", "QAudioDecoder", "QMediaPlayer")
                for s in bound(name).slots for p in s.params if p.keep_alive and "Device" in p.type}
        self.assertEqual(kept, {("QAudioSink", "start", "device"): (True, 1),
                                ("QAudioSource", "start", "device"): (True, 1),
                                ("QAudioDecoder", "setSourceDevice", "device"): (False, 1),
                                ("QMediaPlayer", "setSourceDevice", "device"): (False, 2)})
        normalized = next(s for s in bound("QAudioFormat").slots if s.name == "normalizedSampleValue")
        self.assertTrue(normalized.params[0].refuses_none)
        subscript = next(s for s in bound("QMediaMetaData").slots if s.name == "operator_subscript")
        self.assertEqual(subscript.result.handling, "value")   # a copy, not an address into the map


if __name__ == "__main__":
    unittest.main()
