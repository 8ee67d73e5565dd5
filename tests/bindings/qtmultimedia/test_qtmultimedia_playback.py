"""Media playback from Python: a player loading a WAV file made with Python's wave module (no
audio device in CI, so playing it may fail: the tests accept that), a Python subclass of the
player getting its timer events, and the value classes around it: metadata, media formats
with their colliding enum keys, and time ranges with their intervals; the audio outputs and
inputs a player or a capture session is given in place of another."""
import gc
import itertools
import os
import struct
import subprocess
import tempfile
import unittest
import wave

from Tarnwick.QtCore import QBuffer, QCoreApplication, QEvent, QIODevice, QUrl
from Tarnwick.QtMultimedia import QAudioInput, QAudioOutput, QMediaCaptureSession, QMediaFormat, QMediaMetaData, \
    QMediaPlayer, QMediaTimeRange, QVideoSink

from event_loop import process_until

RATE = 8000

PLAY_TO_THE_END = """
from Tarnwick.QtCore import QCoreApplication, QTimer, QUrl
from Tarnwick.QtMultimedia import QAudioOutput, QMediaPlayer
player, output = QMediaPlayer(), QAudioOutput()
player.setAudioOutput(output)
player.setSource(QUrl.fromLocalFile(%r))
player.mediaStatusChanged.connect(lambda status: status == QMediaPlayer.EndOfMedia and QCoreApplication.quit())
player.play()
QTimer.singleShot(20000, QCoreApplication.quit)
QCoreApplication.exec()
print("device null:", output.device.isNull(), "ended at", player.position, "of", player.duration, player.mediaStatus)
"""

# Each owner is given a second output or input, made for the call alone, and is then left to the
# script's end; the first session and player go before the objects they were given.
REPLACED_AT_THE_END = """
from Tarnwick.QtMultimedia import QAudioInput, QAudioOutput, QMediaCaptureSession, QMediaPlayer
player, session, early_player, early_session = QMediaPlayer(), QMediaCaptureSession(), QMediaPlayer(), QMediaCaptureSession()
for owner in (player, early_player):
    owner.setAudioOutput(QAudioOutput())
    owner.audioOutput = QAudioOutput()
for owner in (session, early_session):
    owner.setProperty("audioOutput", QAudioOutput())
    owner.setAudioOutput(QAudioOutput())
    owner.audioInput = QAudioInput()
    owner.setProperty("audioInput", QAudioInput())
kept = early_session.audioInput
early_player.deleteLater()
early_session.delete()
print(type(player.audioOutput).__name__, type(session.audioOutput).__name__, type(session.audioInput).__name__,
      type(kept).__name__)
"""

# The owners of audio outputs and inputs, the Qt property each sets, and the class it takes.
AUDIO_ENDPOINTS = [(QMediaPlayer, "audioOutput", QAudioOutput), (QMediaCaptureSession, "audioOutput", QAudioOutput),
                   (QMediaCaptureSession, "audioInput", QAudioInput)]


def run_script(text, environment):
    """Runs text with tarnwick-run in a process of its own; its result."""
    runner = os.path.join(os.path.dirname(QCoreApplication.applicationFilePath()), "tarnwick-run")
    with tempfile.TemporaryDirectory() as folder:
        script = os.path.join(folder, "script.py")
        with open(script, "w") as f:
            f.write(text)
        return subprocess.run([runner, script], env=environment, capture_output=True, text=True, timeout=60)


def set_by(route, owner, name, value):
    if route == "call":
        getattr(owner, "set" + name[0].upper() + name[1:])(value)
    elif route == "attribute":
        setattr(owner, name, value)
    else:
        assert owner.setProperty(name, value)


class Player(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.path = os.path.join(cls.folder.name, "tone.wav")
        with wave.open(cls.path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(b"".join(struct.pack("<h", (i * 500) % 30000 - 15000) for i in range(RATE)))

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_loading_and_playing_a_file(self):
        player = QMediaPlayer()
        output, sink = QAudioOutput(), QVideoSink()
        player.setAudioOutput(output)
        player.setVideoSink(sink)
        self.assertIs(player.audioOutput, output)   # Qt properties
        self.assertIs(player.videoSink(), sink)
        player.setSource(QUrl.fromLocalFile(self.path))
        self.assertTrue(process_until(lambda: player.mediaStatus != QMediaPlayer.LoadingMedia))
        self.assertEqual(player.mediaStatus, QMediaPlayer.LoadedMedia)
        self.assertEqual((player.duration, player.hasAudio, player.hasVideo), (1000, True, False))
        tracks = player.audioTracks   # a Qt property
        self.assertEqual(len(tracks), 1)
        self.assertIsInstance(tracks[0], QMediaMetaData)
        self.assertIsInstance(player.bufferedTimeRange(), QMediaTimeRange)
        if output.device.isNull() and os.environ.get("QT_MEDIA_BACKEND") == "ffmpeg":
            # No audio device (as in CI): the FFmpeg backend would crash playing into the output.
            with self.assertRaises(RuntimeError) as refused:
                player.play()
            self.assertTrue(str(refused.exception).startswith(
                "play(): Qt's FFmpeg media backend crashes playing through an audio output without an audio device"),
                str(refused.exception))
            player.setAudioOutput(None)
        player.play()
        self.assertTrue(process_until(lambda: player.playbackState == QMediaPlayer.PlayingState))
        player.stop()
        self.assertEqual(player.playbackState, QMediaPlayer.StoppedState)

    def test_an_output_written_as_the_property_is_kept(self):
        player = QMediaPlayer()
        player.audioOutput = QAudioOutput()   # the setter's call: the player keeps the output
        player.audioOutput.volume = 0.25
        gc.collect()
        self.assertIsInstance(player.audioOutput, QAudioOutput)
        self.assertEqual(player.audioOutput.volume, 0.25)

    def test_playing_to_the_end_without_an_audio_device(self):
        # Qt's default backend here (GStreamer) plays through an audio output without a device,
        # silently, to the end; in a process of its own, since this one runs the FFmpeg backend.
        environment = dict(os.environ)
        environment.pop("QT_MEDIA_BACKEND", None)
        done = run_script(PLAY_TO_THE_END % self.path, environment)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("ended at 1000 of 1000", done.stdout, done.stderr)

    def test_a_source_device_is_kept_while_set(self):
        def opened(data):
            device = QBuffer()
            device.setData(data)
            device.open(QIODevice.ReadOnly)
            return device

        with open(self.path, "rb") as f:
            data = f.read()
        player = QMediaPlayer()
        player.setSourceDevice(opened(data))                  # no other reference
        gc.collect()
        self.assertTrue(process_until(lambda: player.mediaStatus != QMediaPlayer.LoadingMedia))
        self.assertEqual((player.mediaStatus, player.duration), (QMediaPlayer.LoadedMedia, 1000))
        self.assertEqual(player.sourceDevice().size(), len(data))
        player.setSourceDevice(None)
        self.assertIsNone(player.sourceDevice())

    def test_a_subclass_gets_its_timer_events(self):
        class Ticking(QMediaPlayer):
            ticks = []

            def timerEvent(self, event):
                self.ticks.append(event.timerId())
                self.killTimer(event.timerId())

        player = Ticking()
        timer = player.startTimer(1)
        self.assertTrue(process_until(lambda: player.ticks))
        self.assertEqual(player.ticks, [timer])


class ReplacedAudioEndpoints(unittest.TestCase):
    """Qt 6.4 alone clears an output (or input) given while another is set as it sets it, answers
    None and leaves it pointing back at its owner, whose setter its destruction then calls after
    the owner is gone."""

    def test_the_last_one_given_is_set_and_outlives_its_owner(self):
        routes, endings = ("call", "attribute", "setProperty"), ("delete", "deleteLater")
        for (owner_class, name, endpoint_class), route, ending in itertools.product(AUDIO_ENDPOINTS, routes, endings):
            with self.subTest(owner=owner_class.__name__, property=name, route=route, ending=ending):
                owner = owner_class()
                first_gone, second_gone = [], []
                first = endpoint_class()
                first.destroyed.connect(first_gone.append)
                set_by(route, owner, name, first)
                del first
                second = endpoint_class()
                second.destroyed.connect(second_gone.append)
                set_by(route, owner, name, second)
                gc.collect()
                self.assertTrue(first_gone)   # let go of as it was replaced
                answered = getattr(owner, name) is second
                # Without an audio device the FFmpeg backend would crash playing through it.
                refusal_expected = owner_class is QMediaPlayer and second.device.isNull() and \
                    os.environ.get("QT_MEDIA_BACKEND") == "ffmpeg"
                refused = False
                if refusal_expected:
                    try:
                        owner.play()
                    except RuntimeError:
                        refused = True
                getattr(owner, ending)()
                QCoreApplication.sendPostedEvents(None, QEvent.DeferredDelete)
                del owner   # its wrapper lets go of what it kept
                second.volume = 0.5
                self.assertEqual(second.volume, 0.5)
                del second
                gc.collect()
                self.assertTrue(second_gone)
                self.assertEqual((answered, refused), (True, refusal_expected))   # the one the owner uses

    def test_replaced_ones_at_the_script_end(self):
        done = run_script(REPLACED_AT_THE_END, dict(os.environ, MALLOC_PERTURB_="165"))   # freed memory filled
        self.assertEqual((done.returncode, done.stdout), (0, "QAudioOutput QAudioOutput QAudioInput QAudioInput\n"), done.stderr)


class MetaData(unittest.TestCase):
    def test_map_truth_and_subscript(self):
        data = QMediaMetaData()
        self.assertFalse(data)
        self.assertIsNone(data.value(QMediaMetaData.Title))
        self.assertEqual(data.keys(), ())   # value() of an absent key adds nothing
        # The subscript gives a copy of the value, adding the key as Qt's subscript does.
        self.assertIsNone(data.operator_subscript(QMediaMetaData.Title))
        self.assertTrue(data)
        self.assertEqual(data.keys(), (int(QMediaMetaData.Title),))
        data.insert(QMediaMetaData.Genre, "drone")
        self.assertEqual((data.operator_subscript(QMediaMetaData.Genre), data.stringValue(QMediaMetaData.Genre)),
                         ("drone", "drone"))
        other = QMediaMetaData()
        other.insert(QMediaMetaData.Genre, "drone")
        self.assertTrue(data != other)
        data.remove(QMediaMetaData.Title)
        self.assertTrue(data == other)
        self.assertEqual(QMediaMetaData.metaDataKeyToString(QMediaMetaData.AlbumTitle), "Album title")
        self.assertEqual(QMediaMetaData.keyType(QMediaMetaData.Duration).name(), "qlonglong")
        self.assertFalse(hasattr(QMediaMetaData, "HasHdrContent"))   # newer than Qt 6.4


class Formats(unittest.TestCase):
    def test_enum_keys_two_enums_share(self):
        """On the class a shared key is the unscoped FileFormat's, as in C++; between the two
        scoped enums it is the later one's (ASCII order of the enum names); through its enum
        type each key is its own."""
        FileFormat = QMediaFormat.FileFormat
        expected = {"AAC": FileFormat.AAC, "WMA": FileFormat.WMA, "MP3": FileFormat.MP3, "FLAC": FileFormat.FLAC,
                    "Wave": FileFormat.Wave, "WMV": FileFormat.WMV, "MPEG4": FileFormat.MPEG4,
                    "Unspecified": QMediaFormat.VideoCodec.Unspecified}
        for key, value in expected.items():
            with self.subTest(key=key):
                self.assertIs(type(getattr(QMediaFormat, key)), type(value))
                self.assertEqual(int(getattr(QMediaFormat, key)), int(value))
        self.assertEqual((int(QMediaFormat.AudioCodec.AAC), int(QMediaFormat.FileFormat.WMV)), (1, 0))

    def test_formats(self):
        f = QMediaFormat()
        self.assertEqual(f.fileFormat(), QMediaFormat.UnspecifiedFormat)
        f.setFileFormat(QMediaFormat.Wave)
        f.setAudioCodec(QMediaFormat.AudioCodec.Wave)
        self.assertTrue(f == QMediaFormat(f) and f != QMediaFormat())
        self.assertEqual(f.mimeType().name(), "audio/x-wav")
        formats = QMediaFormat().supportedFileFormats(QMediaFormat.Decode)
        self.assertTrue(isinstance(formats, tuple) and all(isinstance(v, int) for v in formats))
        self.assertIn(int(QMediaFormat.Wave), formats)
        self.assertEqual(QMediaFormat.fileFormatName(QMediaFormat.Matroska), "Matroska")
        self.assertEqual(QMediaFormat.videoCodecName(QMediaFormat.VideoCodec.H264), "H264")


class TimeRanges(unittest.TestCase):
    def test_operators(self):
        r = QMediaTimeRange()
        self.assertFalse(r)
        same = r
        r += QMediaTimeRange.Interval(10, 20)
        self.assertIs(r, same)
        self.assertTrue(r)
        other = QMediaTimeRange(30, 40)
        union = r + other
        self.assertEqual([(i.start(), i.end()) for i in union.intervals()], [(10, 20), (30, 40)])
        self.assertEqual([(i.start(), i.end()) for i in r.intervals()], [(10, 20)])   # r is unchanged
        self.assertTrue((union - other) == r)
        union -= QMediaTimeRange.Interval(15, 35)
        self.assertEqual([(i.start(), i.end()) for i in union.intervals()], [(10, 14), (36, 40)])
        self.assertEqual(str(r), "QMediaTimeRange( (10, 20)  ) ")
        self.assertFalse(union.isContinuous())

    def test_intervals(self):
        backwards = QMediaTimeRange.Interval(20, 10)
        self.assertTrue(backwards.contains(15) and backwards.contains(20) and not backwards.contains(21))
        self.assertFalse(backwards.isNormal())
        normal = backwards.normalized()
        self.assertEqual((normal.start(), normal.end()), (10, 20))
        moved = normal.translated(5)
        self.assertEqual((moved.start(), moved.end()), (15, 25))
        self.assertEqual((QMediaTimeRange.Interval().start(), QMediaTimeRange.Interval().end()), (0, 0))
        # Intervals compare by their bounds, as in C++.
        self.assertTrue(QMediaTimeRange.Interval(1, 2) == QMediaTimeRange.Interval(1, 2))
        self.assertTrue(QMediaTimeRange.Interval(1, 2) != QMediaTimeRange.Interval(1, 3))
        self.assertEqual(str(normal), "QMediaTimeRange::Interval( 10, 20 ) ")


if __name__ == "__main__":
    unittest.main()
