// The pooled argument frames: slot hand-out, stable addresses past the reserved size,
// the warnings, and the free list.
#include "Tarnwick.h"
#include "TarnwickArgumentFrame.h"
#include "TestFixtures.h"

#include <QtTest>

// Exercises the frame pool through its own calls: each test takes a frame with newFrame, draws
// slots from it and hands it back with deleteFrame. The tests share one static pool, so a frame
// one test returns may be handed to the next; that is why each test returns what it took and
// compares only frames it took itself.
class TestArgumentFrame : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { Tarnwick::init(Tarnwick::CaptureOutput); }

  void framesComeBackLastInFirstOut()
  {
    TarnwickArgumentFrame* a = TarnwickArgumentFrame::newFrame();
    TarnwickArgumentFrame* b = TarnwickArgumentFrame::newFrame();
    QVERIFY(a != b);
    TarnwickArgumentFrame::deleteFrame(a);
    TarnwickArgumentFrame::deleteFrame(b);
    // b went back last, so it is on top of the free list and comes out before a.
    TarnwickArgumentFrame* again = TarnwickArgumentFrame::newFrame();
    QCOMPARE(again, b);
    TarnwickArgumentFrame::deleteFrame(again);
  }

  void slotsStartEmptyAndStayInPlacePastTheReservedSize()
  {
    TarnwickArgumentFrame* frame = TarnwickArgumentFrame::newFrame();
    quint64* first = frame->nextPODPtr();
    QCOMPARE(*first, quint64(0));
    *first = 0xdeadbeef;
    QVariant* firstVariant = frame->nextVariantPtr();
    QVERIFY(!firstVariant->isValid());
    *firstVariant = QStringLiteral("kept");

    QList<quint64*> pods{first};
    QList<QVariant*> variants{firstVariant};
    // Declared outside the block because the capture ends with it, while the text is checked
    // afterwards.
    std::string warnings;
    {
      CaptureStdErr capture;
      // Slot 0 of each kind was taken above, so index i in both lists holds the value i, and this
      // loop ends with 64 slots in use.
      for (int i = 1; i < 64; i++) {
        pods << frame->nextPODPtr();
        *pods.last() = quint64(i);
        variants << frame->nextVariantPtr();
        *variants.last() = i;
      }
      QVERIFY(capture.text().empty());  // the first 64 of each kind are silent
      for (int i = 64; i < 200; i++) {
        pods << frame->nextPODPtr();
        QCOMPARE(*pods.last(), quint64(0));
        *pods.last() = quint64(i);
        variants << frame->nextVariantPtr();
        *variants.last() = i;
      }
      warnings = capture.text();
    }
    const QString text = QString::fromStdString(warnings);
    // One warning per slot past the 64th, counted for each kind apart: 200 - 64 = 136.
    QCOMPARE(text.count("TARNWICK_MAX_ARGUMENT_FRAME_SIZE PODs exceeded, use less complex slots or increase size!\n"),
             136);
    QCOMPARE(text.count("TARNWICK_MAX_ARGUMENT_FRAME_SIZE QVariants exceeded, use less complex slots or increase size!\n"),
             136);

    // Read through the pointers handed out before the frame grew: storage that moved on growth
    // would leave them dangling.
    QCOMPARE(*first, quint64(0xdeadbeef));
    QCOMPARE(firstVariant->toString(), QString("kept"));
    for (int i = 1; i < 200; i++) {
      QCOMPARE(*pods.at(i), quint64(i));
      QCOMPARE(variants.at(i)->toInt(), i);
    }
    // The set drops duplicates, so 200 entries mean no slot was handed out twice.
    QCOMPARE(QSet<quint64*>(pods.begin(), pods.end()).size(), 200);

    TarnwickArgumentFrame::deleteFrame(frame);
    TarnwickArgumentFrame* reused = TarnwickArgumentFrame::newFrame();
    QCOMPARE(reused, frame);
    QCOMPARE(reused->podSlotsInUse(), 0);
    QCOMPARE(reused->variantSlotsInUse(), 0);
    // This slot held 0xdeadbeef before the frame was returned.
    QCOMPARE(*reused->nextPODPtr(), quint64(0));
    QVERIFY(!reused->nextVariantPtr()->isValid());
    TarnwickArgumentFrame::deleteFrame(reused);
  }

  void returningAFrameReleasesItsValues()
  {
    QString text = QStringLiteral("shared text");
    // A literal's static data never counts as detached; the string needs a heap buffer of its own
    // for isDetached() to show who shares it.
    text.detach();
    TarnwickArgumentFrame* frame = TarnwickArgumentFrame::newFrame();
    *frame->nextVariantPtr() = text;
    QString viewed = QStringLiteral("viewed text");
    viewed.detach();
    frame->establishPersistentViewPtr<QString, QAnyStringView>(nullptr, viewed);
    QVERIFY(!text.isDetached());  // the frame holds a second reference
    QVERIFY(!viewed.isDetached());
    TarnwickArgumentFrame::deleteFrame(frame);
    // The references are gone as soon as the frame is back, not when it is next used.
    QVERIFY(text.isDetached());
    QVERIFY(viewed.isDetached());
  }

  void cleanupEmptiesThePool()
  {
    TarnwickArgumentFrame* frame = TarnwickArgumentFrame::newFrame();
    TarnwickArgumentFrame::deleteFrame(frame);
    TarnwickArgumentFrame::cleanupFreeList();
    TarnwickArgumentFrame* fresh = TarnwickArgumentFrame::newFrame();
    // The address is not compared with the old one, since the allocator may hand out the same
    // memory again.
    QVERIFY(fresh);
    QCOMPARE(fresh->podSlotsInUse(), 0);
    TarnwickArgumentFrame::deleteFrame(fresh);
  }
};

QTEST_MAIN(TestArgumentFrame)
#include "test_argument_frame.moc"
