// Memory views over image pixels: they see the pixels, honour read-only access, stay over the
// image's own buffer while it is written, and keep that buffer alive when the image goes away or
// is given another.
#include "Tarnwick.h"
#include "builtins/TarnwickImageMemory.h"

#include <QImage>
#include <QtTest>

#include <memory>

class TestBuiltinsImageMemory : public QObject
{
  Q_OBJECT

  // view[index] = value, as Python code writes it.
  static int assign(PyObject* view, long index, long value)
  {
    PyObject* key = PyLong_FromLong(index);
    PyObject* item = PyLong_FromLong(value);
    const int result = PyObject_SetItem(view, key, item);
    Py_DECREF(key);
    Py_DECREF(item);
    return result;
  }

  static QByteArray bytesOf(PyObject* view)
  {
    Py_buffer* buffer = PyMemoryView_GET_BUFFER(view);
    return QByteArray(static_cast<const char*>(buffer->buf), buffer->len);
  }

private Q_SLOTS:
  void initTestCase() { Tarnwick::init(Tarnwick::CaptureOutput); }

  void viewsSeeAndChangeThePixels()
  {
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(0xff102030);
    uchar* data = image.bits();
    PyObject* view = TarnwickImageMemory::view(image, data, qint64(image.bytesPerLine()) * image.height(), true);
    QVERIFY(view && PyMemoryView_Check(view));
    QCOMPARE(PyObject_Length(view), Py_ssize_t(16));
    QVERIFY(!PyMemoryView_GET_BUFFER(view)->readonly);
    // The first pixel's blue byte (little-endian ARGB) becomes 0x7f.
    QCOMPARE(assign(view, 0, 0x7f), 0);
    QCOMPARE(image.pixel(0, 0), 0xff10207fu);
    Py_DECREF(view);
  }

  void readOnlyViewsRefuseWrites()
  {
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(Qt::black);
    PyObject* view = TarnwickImageMemory::view(image, image.constBits(), image.sizeInBytes(), false);
    QVERIFY(view);
    QCOMPARE(assign(view, 0, 1), -1);
    QVERIFY(PyErr_ExceptionMatches(PyExc_TypeError));
    PyErr_Clear();
    QCOMPARE(image.pixel(0, 0), 0xff000000u);
    Py_DECREF(view);
  }

  // The image is written after the view was taken: the view is still over the image's pixels.
  void viewsStayOverTheImage()
  {
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(0xff102030);
    PyObject* view = TarnwickImageMemory::view(image, image.bits(), image.sizeInBytes(), true);
    QVERIFY(view);
    image.setPixel(1, 1, 0xff000000);
    image.fill(0xff445566);
    QCOMPARE(bytesOf(view).left(4), QByteArray("\x66\x55\x44\xff", 4));
    QCOMPARE(assign(view, 0, 0x7f), 0);
    QCOMPARE(image.pixel(0, 0), 0xff44557fu);
    Py_DECREF(view);
  }

  // The image is destroyed, or assigned another image: the view still reads the pixels it was
  // made over (valid memory, the old contents).
  void viewsOutliveTheirImage_data()
  {
    QTest::addColumn<bool>("destroy");
    QTest::newRow("image destroyed") << true;
    QTest::newRow("image assigned another") << false;
  }

  void viewsOutliveTheirImage()
  {
    QFETCH(bool, destroy);
    auto image = std::make_unique<QImage>(4, 4, QImage::Format_RGB32);
    image->fill(0xff112233);
    const QByteArray before(reinterpret_cast<const char*>(image->constBits()), image->sizeInBytes());
    PyObject* view = TarnwickImageMemory::view(*image, image->bits(), image->sizeInBytes(), true);
    QVERIFY(view);
    if (destroy) {
      image.reset();
    } else {
      *image = QImage(8, 8, QImage::Format_ARGB32);
      image->fill(0xff445566);
      QCOMPARE(image->pixel(0, 0), 0xff445566u);
    }
    QCOMPARE(bytesOf(view), before);
    Py_DECREF(view);
  }

  void nullImagesGiveEmptyViews()
  {
    QImage image;
    PyObject* view = TarnwickImageMemory::view(image, image.constBits(), image.sizeInBytes(), false);
    QVERIFY(view);
    QCOMPARE(PyObject_Length(view), Py_ssize_t(0));
    Py_DECREF(view);
  }
};

QTEST_MAIN(TestBuiltinsImageMemory)
#include "test_builtins_image_memory.moc"
