"""Video from Python: frames (mapped, rotated, compared, painted with their paint options) and
their formats, sinks and their Python subclasses, the video widget and the graphics video item
with Python overrides of their virtual functions, and the capture classes, which CI (without
cameras) only constructs."""
import gc
import unittest

from Tarnwick.QtCore import QCoreApplication, QEvent, QPointF, QRectF, QSize, QSizeF
from Tarnwick.QtGui import QColor, QGraphicsRectItem, QGraphicsScene, QImage, QPainter, QWidget
from Tarnwick.QtMultimedia import (QCamera, QCameraDevice, QCameraFormat, QGraphicsVideoItem, QImageCapture,
                                   QMediaCaptureSession, QMediaDevices, QMediaRecorder, QVideoFrame,
                                   QVideoFrameFormat, QVideoSink, QVideoWidget)

from event_loop import process_until
from graphics_item_changes import check_item_changes
from reports import reported


def argb_frame(width=4, height=4):
    return QVideoFrame(QVideoFrameFormat(QSize(width, height), QVideoFrameFormat.Format_ARGB8888))


class Frames(unittest.TestCase):
    def test_mapping_and_planes(self):
        empty = QVideoFrame()
        self.assertFalse(empty)
        self.assertIsNone(empty.bits(0))
        frame = argb_frame()
        self.assertTrue(frame)
        self.assertIsNone(frame.bits(0))   # not mapped
        self.assertTrue(frame.map(QVideoFrame.ReadOnly))
        self.assertEqual((frame.mapMode(), frame.planeCount(), frame.mappedBytes(0), frame.bytesPerLine(0)),
                         (QVideoFrame.ReadOnly, 1, 64, 16))
        self.assertIsNotNone(frame.bits(0))   # the address only: no view of the bytes
        self.assertIsNone(frame.bits(1))      # no such plane
        frame.unmap()
        self.assertIsNone(frame.bits(0))
        self.assertEqual(frame.toImage().size(), QSize(4, 4))

    def test_values_and_comparison(self):
        frame = argb_frame()
        frame.setRotationAngle(QVideoFrame.Rotation90)
        self.assertEqual((frame.rotationAngle(), int(frame.rotationAngle())), (QVideoFrame.Rotation90, 90))
        frame.setStartTime(100)
        frame.setSubtitleText("words")
        copy = QVideoFrame(frame)
        self.assertTrue(copy == frame and not copy != frame)
        self.assertTrue(QVideoFrame() == QVideoFrame())
        self.assertEqual((copy.startTime(), copy.subtitleText()), (100, "words"))
        self.assertEqual(str(QVideoFrame()), "QVideoFrame(QSize(-1, -1), Format_Invalid, NoHandle, NotMapped, "
                                             "[no timestamp]) ")
        other = QVideoFrame()
        other.swap(frame)
        self.assertEqual((bool(frame), other.subtitleText()), (False, "words"))

    def test_painting(self):
        options = QVideoFrame.PaintOptions()
        self.assertEqual((options.aspectRatioMode, options.paintFlags, options.backgroundColor.alpha()), (1, 0, 0))
        options.paintFlags = QVideoFrame.PaintOptions.DontDrawSubtitles
        options.backgroundColor = QColor(1, 2, 3)
        self.assertEqual((int(options.paintFlags), options.backgroundColor.blue()), (1, 3))
        image = QImage(8, 8, QImage.Format_ARGB32)
        image.fill(0)
        painter = QPainter(image)
        frame = argb_frame()
        with self.assertRaises(ValueError):
            frame.paint(painter, QRectF(0, 0, 8, 8))   # the options have no default
        frame.paint(painter, QRectF(0, 0, 8, 8), options)
        QVideoFrame().paint(painter, QRectF(0, 0, 8, 8), options)   # no picture: the background
        painter.end()
        self.assertEqual(image.pixelColor(0, 0).blue(), 3)

    def test_formats(self):
        empty = QVideoFrameFormat()
        self.assertFalse(empty)
        self.assertEqual(empty.pixelFormat(), QVideoFrameFormat.Format_Invalid)
        sized = QVideoFrameFormat(QSize(1, 1), QVideoFrameFormat.Format_NV12)
        other = QVideoFrameFormat(sized)
        sized.setFrameSize(640, 480)
        other.setFrameSize(QSize(640, 480))
        self.assertEqual((sized.frameSize(), sized == other), (QSize(640, 480), True))
        self.assertEqual(QVideoFrameFormat.pixelFormatToString(QVideoFrameFormat.Format_NV12), "NV12")
        self.assertEqual(QVideoFrameFormat.imageFormatFromPixelFormat(QVideoFrameFormat.Format_BGRA8888),
                         QImage.Format_ARGB32)
        self.assertEqual(QVideoFrameFormat.pixelFormatFromImageFormat(QImage.Format_ARGB32),
                         QVideoFrameFormat.Format_BGRA8888)
        self.assertEqual(int(QVideoFrameFormat.Format_YUV420P10), 31)


class Sinks(unittest.TestCase):
    def test_frames_and_subtitles(self):
        sink = QVideoSink()
        self.assertEqual(sink.videoSize, QSize(-1, -1))   # a Qt property
        seen = []
        sink.videoFrameChanged.connect(lambda f: seen.append(f.width()))
        sink.setVideoFrame(argb_frame(6, 2))
        sink.setSubtitleText("line")
        self.assertEqual((seen, sink.videoSize, sink.subtitleText), ([6], QSize(6, 2), "line"))
        self.assertTrue(sink.videoFrame() == sink.videoFrame())

    def test_a_python_event_handler(self):
        class Quiet(QVideoSink):
            def event(self, event):
                self.answer_given = True
                return None

        class Talkative(QVideoSink):
            def event(self, event):
                return "yes"

        quiet, talkative = Quiet(), Talkative()
        self.assertFalse(QCoreApplication.sendEvent(quiet, QEvent(QEvent.User)))   # None is false
        self.assertTrue(quiet.answer_given)
        self.assertTrue(QCoreApplication.sendEvent(talkative, QEvent(QEvent.User)))


class Widgets(unittest.TestCase):
    def test_overrides_reach_python_and_qt(self):
        class Sized(QVideoWidget):
            sizes = []

            def resizeEvent(self, event):
                self.sizes.append((event.size().width(), event.size().height()))
                QVideoWidget.resizeEvent(self, event)   # Qt's implementation, no recursion
                self.py_q_resizeEvent(event)

        widget = Sized()
        widget.resize(320, 240)
        widget.show()
        self.assertTrue(process_until(lambda: widget.sizes))
        self.assertEqual(widget.sizes[-1], (320, 240))
        sink = widget.videoSink()
        self.assertIsInstance(sink, QVideoSink)
        del sink
        gc.collect()
        self.assertIsInstance(widget.videoSink(), QVideoSink)   # the widget's, not Python's
        self.assertEqual(widget.aspectRatioMode, 1)

    def test_a_size_hint_that_does_not_convert(self):
        class Odd(QVideoWidget):
            def sizeHint(self):
                return "big"

        widget = Odd()
        self.assertIsInstance(QVideoWidget.sizeHint(widget), QSize)   # Qt's own hint
        _, text = reported(widget.adjustSize)   # C++ asks the Python method
        self.assertIn("Return value 'big' can not be converted to expected C++ type 'QSize' as return value of "
                      "virtual method sizeHint", text)

    def test_a_widget_its_parent_deleted(self):
        parent = QWidget()
        child = QVideoWidget(parent)
        parent.delete()
        with self.assertRaises(ValueError):
            child.videoSink()


class VideoItems(unittest.TestCase):
    def test_type_geometry_and_sink(self):
        item = QGraphicsVideoItem()
        self.assertEqual((item.type(), item.py_q_type()), (14, 14))
        item.setSize(QSizeF(40, 30))
        item.setOffset(QPointF(2, 3))
        self.assertEqual((item.size, item.offset, item.boundingRect()),   # Qt properties
                         (QSizeF(40, 30), QPointF(2, 3), QRectF(2, 3, 40, 30)))
        sink = item.videoSink   # a Qt property
        self.assertIsInstance(sink, QVideoSink)
        del sink
        gc.collect()
        sink = item.videoSink   # the item's, not Python's
        sink.setVideoFrame(argb_frame(8, 6))
        self.assertTrue(process_until(lambda: item.nativeSize == QSizeF(8, 6)))
        scene = QGraphicsScene()
        scene.addItem(item)
        self.assertEqual(scene.items()[0].type(), 14)

    def test_python_overrides(self):
        class Tagged(QGraphicsVideoItem):
            painted = []

            def type(self):
                return 65537

            def paint(self, painter, option, widget=None):
                self.painted.append(widget)
                self.py_q_paint(painter, option)   # Qt's painting, with no widget

        item = Tagged()
        item.setSize(QSizeF(10, 10))
        self.assertEqual((item.type(), QGraphicsVideoItem.type(item), item.py_q_type()), (65537, 14, 14))
        scene = QGraphicsScene()
        scene.addItem(item)
        image = QImage(10, 10, QImage.Format_ARGB32)
        painter = QPainter(image)
        scene.render(painter)
        painter.end()
        self.assertEqual(item.painted, [None])

        class Broken(QGraphicsVideoItem):
            def boundingRect(self):
                return "not a rectangle"

        broken = Broken()
        rect, text = reported(broken.sceneBoundingRect)   # C++ asks the Python method
        self.assertEqual(rect, QRectF())
        self.assertIn("as return value of virtual method boundingRect", text)

    def test_item_changes_keep_the_offered_parent_and_scene(self):
        check_item_changes(self, QGraphicsVideoItem, position=lambda item: item.pos)

    def test_an_item_made_with_a_parent_belongs_to_it(self):
        parent = QGraphicsRectItem()
        QGraphicsVideoItem(parent)
        gc.collect()
        self.assertEqual([c.type() for c in parent.childItems()], [14])
        sink = parent.childItems()[0].videoSink
        del parent
        gc.collect()
        with self.assertRaises(ValueError):   # went with its parent, and its sink with it
            sink.videoSize


class Capture(unittest.TestCase):
    def test_devices_and_values(self):
        inputs = QMediaDevices.videoInputs()
        self.assertTrue(isinstance(inputs, tuple) and all(isinstance(d, QCameraDevice) for d in inputs))
        self.assertFalse(QCameraDevice())
        self.assertFalse(QCameraFormat())
        self.assertEqual(QCameraDevice().videoFormats(), ())
        self.assertEqual(QCameraDevice().position(), QCameraDevice.UnspecifiedPosition)
        self.assertTrue(QCameraDevice() == QCameraDevice())

    def test_sessions_cameras_recorders_and_image_captures(self):
        session = QMediaCaptureSession()
        camera = QCamera(QCameraDevice.FrontFace)
        recorder, capture, sink = QMediaRecorder(), QImageCapture(), QVideoSink()
        session.setCamera(camera)
        session.setRecorder(recorder)
        session.setImageCapture(capture)
        session.setVideoSink(sink)
        self.assertIs(session.camera, camera)
        self.assertIs(recorder.captureSession(), session)
        self.assertIs(camera.captureSession(), session)
        session.setCamera(None)
        self.assertIsNone(camera.captureSession())
        recorder.setVideoResolution(640, 480)
        capture.setResolution(320, 200)
        self.assertEqual((recorder.videoResolution(), capture.resolution()), (QSize(640, 480), QSize(320, 200)))
        self.assertTrue(all(isinstance(f, int) for f in QImageCapture.supportedFormats()))
        self.assertEqual(QImageCapture.fileFormatName(QImageCapture.PNG), "PNG")
        features = QCamera.ColorTemperature | QCamera.FocusDistance
        self.assertIsInstance(features, QCamera.Features)
        self.assertEqual(int(features), 0x21)
        if camera.cameraDevice.isNull():
            for asks_the_device in (camera.isFlashReady, lambda: camera.exposureTime):
                with self.assertRaises(RuntimeError):
                    asks_the_device()   # the backend would ask a device that is not there


if __name__ == "__main__":
    unittest.main()
