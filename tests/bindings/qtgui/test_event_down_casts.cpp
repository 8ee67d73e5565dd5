// QtGui's down-cast handler for QEvent, row by row: every event type number of its table named
// as its class for an event of that class, the numbers between the rows and beyond its ends
// left alone, and an event whose number belongs to another class's row left alone too.
#include "Tarnwick.h"
#include "TarnwickClassInfo.h"
#include "TarnwickClassRegistry.h"
#include "TarnwickFullset.h"

#include <QApplication>
#include <QGestureEvent>
#include <QGraphicsSceneEvent>
#include <QMimeData>
#include <QScreen>
#include <QtGui>
#include <QtTest>

#include <functional>

namespace {

using MakeEvent = std::function<QEvent*(QEvent::Type)>;

// One row of the expected table: event type numbers, the class the handler should name for them,
// and a maker of such an event. The maker returns a new event that its caller must delete. Several
// makers ignore the type they are given because the class's constructor sets it.
struct Row
{
  QList<int> types;
  const char* className;
  MakeEvent make;
};

// A gesture event carries its type only through the protected field: Qt makes the override
// type by hand as well.
class RetypedGestureEvent : public QGestureEvent
{
public:
  // The base constructor sets type 198 (Gesture); the assignment replaces it, which matters for
  // 202 (GestureOverride).
  explicit RetypedGestureEvent(QEvent::Type type) : QGestureEvent({}) { t = type; }
};

// Drag and drop events only keep a pointer to their mime data and do not own it, so one static
// object serves them all and outlives each.
QMimeData* mimeData()
{
  static QMimeData data;
  return &data;
}

// Builds the whole table on each call, but no event yet: the makers run later. That is why they
// capture the point and the device by value, as both locals are gone by then. It needs the
// application object, which provides the pointing device and the screen.
QList<Row> rows()
{
  const QPointF at(1, 2);
  const QPointingDevice* mouse = QPointingDevice::primaryPointingDevice();
  return {
      {{2, 3, 4, 5},
       "QMouseEvent",
       [=](QEvent::Type t) { return new QMouseEvent(t, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier); }},
      {{6, 7, 51}, "QKeyEvent", [](QEvent::Type t) { return new QKeyEvent(t, Qt::Key_A, Qt::NoModifier); }},
      {{8, 9}, "QFocusEvent", [](QEvent::Type t) { return new QFocusEvent(t); }},
      {{10}, "QEnterEvent", [=](QEvent::Type) { return new QEnterEvent(at, at, at); }},
      {{12}, "QPaintEvent", [](QEvent::Type) { return new QPaintEvent(QRect(0, 0, 1, 1)); }},
      {{13}, "QMoveEvent", [](QEvent::Type) { return new QMoveEvent(QPoint(), QPoint()); }},
      {{14}, "QResizeEvent", [](QEvent::Type) { return new QResizeEvent(QSize(), QSize()); }},
      {{17}, "QShowEvent", [](QEvent::Type) { return new QShowEvent; }},
      {{18}, "QHideEvent", [](QEvent::Type) { return new QHideEvent; }},
      {{19}, "QCloseEvent", [](QEvent::Type) { return new QCloseEvent; }},
      {{31},
       "QWheelEvent",
       [=](QEvent::Type) {
         return new QWheelEvent(at, at, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                                false);
       }},
      {{60},
       "QDragEnterEvent",
       [](QEvent::Type) {
         return new QDragEnterEvent(QPoint(), Qt::CopyAction, mimeData(), Qt::NoButton, Qt::NoModifier);
       }},
      {{61},
       "QDragMoveEvent",
       [](QEvent::Type) {
         return new QDragMoveEvent(QPoint(), Qt::CopyAction, mimeData(), Qt::NoButton, Qt::NoModifier);
       }},
      {{62}, "QDragLeaveEvent", [](QEvent::Type) { return new QDragLeaveEvent; }},
      {{63},
       "QDropEvent",
       [=](QEvent::Type) { return new QDropEvent(at, Qt::CopyAction, mimeData(), Qt::NoButton, Qt::NoModifier); }},
      {{82},
       "QContextMenuEvent",
       [](QEvent::Type) { return new QContextMenuEvent(QContextMenuEvent::Mouse, QPoint()); }},
      {{83}, "QInputMethodEvent", [](QEvent::Type) { return new QInputMethodEvent; }},
      {{87, 92, 93, 171, 172},
       "QTabletEvent",
       [=](QEvent::Type t) {
         return new QTabletEvent(t, mouse, at, at, 0.5, 0, 0, 0, 0, 0, Qt::NoModifier, Qt::NoButton, Qt::NoButton);
       }},
      {{96}, "QIconDragEvent", [](QEvent::Type) { return new QIconDragEvent; }},
      {{105}, "QWindowStateChangeEvent", [](QEvent::Type) { return new QWindowStateChangeEvent(Qt::WindowNoState); }},
      {{110, 111}, "QHelpEvent", [](QEvent::Type t) { return new QHelpEvent(t, QPoint(), QPoint()); }},
      {{112}, "QStatusTipEvent", [](QEvent::Type) { return new QStatusTipEvent(QStringLiteral("tip")); }},
      {{113, 114, 115}, "QActionEvent", [](QEvent::Type t) { return new QActionEvent(t, nullptr); }},
      {{116}, "QFileOpenEvent", [](QEvent::Type) { return new QFileOpenEvent(QStringLiteral("f")); }},
      {{117}, "QShortcutEvent", [](QEvent::Type) { return new QShortcutEvent(QKeySequence(), 1); }},
      {{118}, "QWhatsThisClickedEvent", [](QEvent::Type) { return new QWhatsThisClickedEvent(QStringLiteral("h")); }},
      {{120}, "QToolBarChangeEvent", [](QEvent::Type) { return new QToolBarChangeEvent(true); }},
      {{127, 128, 129}, "QHoverEvent", [=](QEvent::Type t) { return new QHoverEvent(t, at, at); }},
      {{155, 156, 157, 158}, "QGraphicsSceneMouseEvent", [](QEvent::Type t) { return new QGraphicsSceneMouseEvent(t); }},
      {{159},
       "QGraphicsSceneContextMenuEvent",
       [](QEvent::Type t) { return new QGraphicsSceneContextMenuEvent(t); }},
      {{160, 161, 162}, "QGraphicsSceneHoverEvent", [](QEvent::Type t) { return new QGraphicsSceneHoverEvent(t); }},
      {{163}, "QGraphicsSceneHelpEvent", [](QEvent::Type t) { return new QGraphicsSceneHelpEvent(t); }},
      {{164, 165, 166, 167},
       "QGraphicsSceneDragDropEvent",
       [](QEvent::Type t) { return new QGraphicsSceneDragDropEvent(t); }},
      {{168}, "QGraphicsSceneWheelEvent", [](QEvent::Type t) { return new QGraphicsSceneWheelEvent(t); }},
      {{181}, "QGraphicsSceneResizeEvent", [](QEvent::Type) { return new QGraphicsSceneResizeEvent; }},
      {{182}, "QGraphicsSceneMoveEvent", [](QEvent::Type) { return new QGraphicsSceneMoveEvent; }},
      {{194, 195, 196}, "QTouchEvent", [](QEvent::Type t) { return new QTouchEvent(t); }},
      {{197},
       "QNativeGestureEvent",
       [=](QEvent::Type) { return new QNativeGestureEvent(Qt::ZoomNativeGesture, mouse, 2, at, at, at, 1, QPointF()); }},
      {{198, 202}, "QGestureEvent", [](QEvent::Type t) { return new RetypedGestureEvent(t); }},
      {{204}, "QScrollPrepareEvent", [=](QEvent::Type) { return new QScrollPrepareEvent(at); }},
      {{205},
       "QScrollEvent",
       [=](QEvent::Type) { return new QScrollEvent(at, at, QScrollEvent::ScrollStarted); }},
      {{206}, "QExposeEvent", [](QEvent::Type) { return new QExposeEvent(QRegion()); }},
      {{207}, "QInputMethodQueryEvent", [](QEvent::Type) { return new QInputMethodQueryEvent(Qt::ImQueryAll); }},
      {{208},
       "QScreenOrientationChangeEvent",
       [](QEvent::Type) {
         return new QScreenOrientationChangeEvent(QGuiApplication::primaryScreen(), Qt::PortraitOrientation);
       }},
      {{217},
       "QPlatformSurfaceEvent",
       [](QEvent::Type) { return new QPlatformSurfaceEvent(QPlatformSurfaceEvent::SurfaceCreated); }},
  };
}

}  // namespace

// The tests share the handler pointer, which initTestCase sets. Qt Test runs that function first
// and skips the others when it fails, so they may call named() without checking the pointer.
class EventDownCasts : public QObject
{
  Q_OBJECT

  TarnwickDownCastHook* gui = nullptr;

  // The class the handler answers with for the event, or "" when it leaves the event alone
  // (then it must neither return an object nor touch the answer).
  QByteArray named(const QEvent* event)
  {
    // A mark never read through: the handler must leave it or replace it.
    static char mark;
    TarnwickClassInfo* const untouched = reinterpret_cast<TarnwickClassInfo*>(&mark);
    TarnwickClassInfo* info = untouched;
    void* result = gui(event, &info);
    if (!result) {
      // Text such as this matches no class name and is not empty, so every comparison fails and
      // shows what went wrong.
      return info == untouched ? QByteArray() : QByteArray("touched the answer");
    }
    if (!info) {
      return QByteArray("answered no record");
    }
    // The object must come back at the address it was passed in.
    return result == event ? info->className() : QByteArray("moved the object");
  }

  // Rows whose class no module registers yet are not answered: those objects stay QEvents.
  static bool registered(const char* className)
  {
    TarnwickClassInfo* info = TarnwickClassRegistry::instance()->getClassInfo(QByteArray(className));
    // A missing record and a record without a wrapper both count as not registered;
    // everyRowNamesItsClass then expects an empty answer.
    return info && info->classWrapper();
  }

private slots:
  void initTestCase()
  {
    TarnwickClassInfo* event = TarnwickClassRegistry::instance()->getClassInfo(QByteArrayLiteral("QEvent"));
    QVERIFY(event);
    // QtCore's handler first, QtGui's second.
    QCOMPARE(event->downCastHooks().size(), 2);
    // The size check above must come first: it proves that the last hook is the second one, and
    // last() must not be called on an empty list.
    gui = event->downCastHooks().last();
  }

  // Makes a real event for each number in the table and compares the handler's answer with the
  // row. For 51, for example, the maker builds a QKeyEvent of type 51 and named() must return
  // "QKeyEvent".
  void everyRowNamesItsClass()
  {
    int answered = 0;
    for (const Row& row : rows()) {
      for (int type : row.types) {
        QScopedPointer<QEvent> event(row.make(QEvent::Type(type)));
        // Guards the table itself: a maker that ignores its argument must still produce the row's
        // number, as QEnterEvent does for 10.
        QCOMPARE(int(event->type()), type);
        const QByteArray expected = registered(row.className) ? QByteArray(row.className) : QByteArray();
        // QFAIL instead of QCOMPARE, so that the message carries the type number; the two names
        // alone would not tell which number of a row failed.
        if (named(event.get()) != expected) {
          QFAIL(qPrintable(QStringLiteral("type %1: %2 instead of %3")
                               .arg(type)
                               .arg(QString::fromLatin1(named(event.get())), QString::fromLatin1(expected))));
        }
        answered += !expected.isEmpty();
      }
    }
    // Counts numbers, not rows; the table holds 71. Without this bound the test would pass with no
    // class registered, since each expected answer would then be empty.
    QVERIFY(answered >= 50);   // the rows of the classes this part of QtGui binds
  }

  // Qt Test pairs this with the function of the same name without _data and runs that once per
  // row; the column name must match its QFETCH.
  void numbersWithoutRowStayQEvents_data()
  {
    QTest::addColumn<int>("type");
    // The bounds, then the gaps between rows: leave, focus about to change, keyboard layout
    // change, the non-client mouse events, touch cancel, graphics scene leave; user types.
    for (int type : {0, 1, 11, 23, 169, 173, 174, 175, 176, 209, 220, 223, 224, 225, 1000, 65535}) {
      // The number is also the row's tag, so a failure names the type.
      QTest::addRow("%d", type) << type;
    }
  }

  void numbersWithoutRowStayQEvents()
  {
    QFETCH(int, type);
    QEvent plain{QEvent::Type(type)};
    QCOMPARE(named(&plain), QByteArray());
  }

  // Uses real mouse and touch events, because a plain QEvent is left alone even where a row exists
  // (see objectsOfOtherClassesAreNotNamed). Only an object of the fitting class shows that these
  // numbers have no row.
  void classesUnderTypesWithoutRowStayTheirOwn()
  {
    const QPointF at(1, 2);
    for (int type : {173, 174, 175, 176}) {
      QMouseEvent mouse(QEvent::Type(type), at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
      QCOMPARE(named(&mouse), QByteArray());
    }
    // TouchCancel is 209, outside the touch row's 194 to 196.
    QTouchEvent cancel(QEvent::TouchCancel);
    QCOMPARE(named(&cancel), QByteArray());
  }

  // A row names a class only for an object of that class.
  void objectsOfOtherClassesAreNotNamed()
  {
    // Type 2 is in the QMouseEvent row, but the object is a bare QEvent. Named by number alone, it
    // would be read as a class whose fields it does not have.
    QEvent plainPress(QEvent::MouseButtonPress);
    QCOMPARE(named(&plainPress), QByteArray());
    // The same with a real subclass: the number 6 belongs to QKeyEvent, the object is a
    // QMouseEvent, and the answer must be neither.
    QMouseEvent keyTyped(QEvent::KeyPress, QPointF(), QPointF(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCOMPARE(named(&keyTyped), QByteArray());
    QHelpEvent focusTyped(QEvent::FocusIn, QPoint(), QPoint());
    QCOMPARE(named(&focusTyped), QByteArray());
  }
};

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  Tarnwick::init();
  Tarnwick_Fullset::init();
  EventDownCasts test;
  // The result is kept so that Python can be shut down while the application object still exists;
  // it is the number of failed tests, so zero means success.
  const int failed = QTest::qExec(&test, argc, argv);
  Tarnwick::cleanup();
  return failed;
}

#include "test_event_down_casts.moc"
