"""QtMultimedia's audio from Python: the module's classes and QAudio, audio formats, devices
and buffers, the machine's devices (none in CI: empty lists are accepted), sinks and sources
that keep the device they run on, and a decoder reading a WAV file or device made with
Python's wave module."""
import gc
import io
import os
import struct
import tempfile
import unittest
import wave

import Tarnwick.Qt
import Tarnwick.QtMultimedia
from Tarnwick.QtCore import QBuffer, QUrl
from Tarnwick.QtMultimedia import (QAudio, QAudioBuffer, QAudioDecoder, QAudioDevice, QAudioFormat, QAudioInput,
                                   QAudioOutput, QAudioSink, QAudioSource, QMediaDevices, QSoundEffect)

from event_loop import process_until

RATE = 8000


def wav_bytes(frames=RATE // 2):
    """Half a second of a mono 16-bit saw tooth."""
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", (i * 300) % 20000 - 10000) for i in range(frames)))
    return out.getvalue()


def mono16(rate=RATE):
    f = QAudioFormat()
    f.setSampleRate(rate)
    f.setChannelCount(1)
    f.setSampleFormat(QAudioFormat.Int16)
    return f


class Registration(unittest.TestCase):
    def test_classes_and_qaudio(self):
        self.assertIs(Tarnwick.QtMultimedia.QSoundEffect, Tarnwick.Qt.QSoundEffect)
        self.assertIs(Tarnwick.QtMultimedia.QMediaTimeRange.Interval, Tarnwick.Qt.QMediaTimeRange.Interval)
        self.assertFalse(hasattr(Tarnwick.QtMultimedia, "Interval"))
        self.assertEqual((int(QAudio.StoppedState), int(QAudio.IOError), int(QAudio.DecibelVolumeScale)), (2, 2, 3))
        self.assertEqual(QAudio.convertVolume(0.5, QAudio.LinearVolumeScale, QAudio.LinearVolumeScale), 0.5)
        self.assertAlmostEqual(QAudio.convertVolume(1.0, QAudio.LinearVolumeScale, QAudio.DecibelVolumeScale), 0.0)
        with self.assertRaises(ValueError) as caught:
            QAudio()
        self.assertEqual(str(caught.exception), "No constructors available for QAudio")


class Formats(unittest.TestCase):
    def test_format_truth_sizes_and_equality(self):
        empty = QAudioFormat()
        self.assertFalse(empty)
        self.assertEqual((empty.sampleFormat(), empty.bytesPerFrame()), (QAudioFormat.Unknown, 0))
        f = QAudioFormat()
        f.setSampleRate(48000)
        f.setChannelConfig(QAudioFormat.ChannelConfigSurround5Dot1)
        f.setChannelCount(2)   # resets the channel configuration
        f.setSampleFormat(QAudioFormat.Int16)
        self.assertTrue(f)
        self.assertEqual((f.bytesPerFrame(), f.channelConfig(), f.bytesForDuration(1000000)),
                         (4, QAudioFormat.ChannelConfigUnknown, 192000))
        other = QAudioFormat()
        other.setSampleRate(48000)
        other.setChannelCount(2)
        other.setSampleFormat(QAudioFormat.Int16)
        other.setChannelConfig(QAudioFormat.ChannelConfigStereo)
        self.assertTrue(f == other and not f != other)   # the channel configuration is not compared
        other.setSampleFormat(QAudioFormat.Float)
        self.assertTrue(f != other)
        self.assertEqual(str(f), "QAudioFormat( 48000 Hz,  2 Channels,  Int16 Format ) ")
        self.assertEqual(QAudioFormat.defaultChannelConfigForChannelCount(1), QAudioFormat.ChannelConfigMono)
        self.assertEqual(int(QAudioFormat.ChannelConfigSurround7Dot1), 3198)

    def test_a_null_sample_is_refused(self):
        with self.assertRaises(ValueError):
            mono16().normalizedSampleValue(None)   # Qt reads the sample there

    def test_devices_and_buffers(self):
        device = QAudioDevice()
        self.assertFalse(device)
        self.assertEqual((device.mode(), device.supportedSampleFormats(), device.description()),
                         (QAudioDevice.Null, (), ""))
        # No audio device in CI: the lists may be empty; whatever they hold are copies.
        for devices in (QMediaDevices.audioOutputs(), QMediaDevices.audioInputs()):
            self.assertIsInstance(devices, tuple)
            for d in devices:
                self.assertIsInstance(d, QAudioDevice)
                self.assertTrue(all(isinstance(s, int) for s in d.supportedSampleFormats()))
        self.assertIsInstance(QMediaDevices.defaultAudioOutput(), QAudioDevice)
        buffer = QAudioBuffer(b"\x00\x01" * 80, mono16())
        self.assertTrue(buffer)
        self.assertEqual((buffer.frameCount(), buffer.byteCount(), buffer.startTime(), buffer.duration()),
                         (80, 160, -1, 10000))
        sized = QAudioBuffer(10, mono16(), 500)
        self.assertEqual((sized.byteCount(), sized.startTime()), (20, 500))
        empty = QAudioBuffer()
        self.assertFalse(empty)
        empty.swap(sized)
        self.assertEqual((empty.frameCount(), bool(sized)), (10, False))


class Streams(unittest.TestCase):
    def test_sinks_and_sources_keep_their_device(self):
        for cls in (QAudioSink, QAudioSource):
            with self.subTest(cls.__name__):
                stream = cls(mono16())
                self.assertEqual(bool(stream), not stream.isNull())   # no audio device in CI: null
                device = QBuffer()
                stream.start(device)
                gone = []
                device.destroyed.connect(gone.append)
                del device
                gc.collect()
                self.assertFalse(gone)   # the stream may read or write it until it stops
                stream.stop()
                del stream
                gc.collect()
                self.assertTrue(gone)
                with self.assertRaises(ValueError):
                    cls(mono16()).start(None)
        self.assertTrue(hasattr(QAudioSource, "bytesAvailable") and not hasattr(QAudioSource, "bytesFree"))
        self.assertTrue(hasattr(QAudioSink, "bytesFree") and not hasattr(QAudioSink, "bytesAvailable"))

    def test_inputs_outputs_and_sound_effects(self):
        output = QAudioOutput()
        output.setVolume(0.25)
        output.setMuted(True)
        self.assertEqual((output.volume, output.isMuted()), (0.25, True))
        self.assertIsInstance(QAudioInput(QAudioDevice()).device, QAudioDevice)   # the property
        types = QSoundEffect.supportedMimeTypes()   # on the class; none without an audio device
        self.assertTrue(isinstance(types, tuple) and all(isinstance(t, str) for t in types))
        effect = QSoundEffect()
        effect.setLoopCount(3)
        self.assertEqual((effect.loopCount(), effect.status, effect.isPlaying()), (3, QSoundEffect.Null, False))


class Decoding(unittest.TestCase):
    def decode(self, decoder):
        buffers = []
        decoder.bufferReady.connect(lambda: buffers.append(decoder.read()))
        finished = []
        decoder.finished.connect(lambda: finished.append(True))
        decoder.start()
        self.assertTrue(process_until(lambda: finished or decoder.errorString(), 10), "the decoder never finished")
        self.assertEqual(decoder.errorString(), "")
        return buffers

    def test_a_file(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "saw.wav")
            with open(path, "wb") as f:
                f.write(wav_bytes())
            decoder = QAudioDecoder()
            decoder.setSource(QUrl.fromLocalFile(path))
            self.assertTrue(decoder.isSupported())
            buffers = self.decode(decoder)
            self.assertEqual(sum(b.frameCount() for b in buffers), RATE // 2)
            self.assertEqual(buffers[0].format().sampleRate(), RATE)
            self.assertFalse(decoder.read())   # nothing ready any more: an invalid buffer

    def test_a_device_that_is_kept(self):
        decoder = QAudioDecoder()
        device = QBuffer()
        device.setData(wav_bytes())
        decoder.setSourceDevice(device)
        gone = []
        device.destroyed.connect(gone.append)
        del device
        gc.collect()
        self.assertFalse(gone)   # the decoder reads it
        self.assertIsInstance(decoder.sourceDevice(), QBuffer)
        self.assertEqual(sum(b.frameCount() for b in self.decode(decoder)), RATE // 2)
        decoder.setSourceDevice(None)
        self.assertIsNone(decoder.sourceDevice())


if __name__ == "__main__":
    unittest.main()
