// A Python updatePaintNode on Qt's render thread: with thread support off it never enters
// Python (one error line naming the method, then Qt's own implementation); with it on it runs
// there, holding the interpreter lock.
#include "Tarnwick.h"
#include "TarnwickFullset.h"
#include "TarnwickObjectPtr.h"
#include "TestFixtureCapturedStdErr.h"

#include <QApplication>
#include <QtTest>

#include <cstdio>

namespace {

const char* const script = R"(
import threading
from Tarnwick.QtCore import QSize, QSizeF
from Tarnwick.QtQuick import QQuickItem, QQuickWindow

calls = []

class Item(QQuickItem):
    def __init__(self, parent):
        super().__init__(parent)
        self.setFlag(QQuickItem.ItemHasContents)

    def updatePaintNode(self, old, data):
        calls.append(threading.get_ident() != threading.main_thread().ident)
        return old

window = QQuickWindow()
window.resize(QSize(20, 20))
item = Item(window.contentItem)
item.setSize(QSizeF(10, 10))
window.show()
)";


}  // namespace

class RenderThread : public QObject
{
  Q_OBJECT

private:
  TarnwickObjectPtr _module;

  void showAndWaitForFrames()
  {
    _module.evalScript(script);
    // The render thread needs the interpreter lock that this thread holds between calls.
    TarnwickThreadStateSaver unlocked;
    QTest::qWait(500);
  }

  // Qt deletes the window while the render thread may still call into the item: this thread
  // must not hold the interpreter lock then. The window is deleted without hiding it first: Qt
  // 6.4's threaded software render loop, hiding a window and then deleting it, at times waits
  // forever for a render thread that waits for it.
  void deleteWindow()
  {
    _module.evalScript("window.deleteLater()\n");
    {
      TarnwickThreadStateSaver unlocked;
      QTest::qWait(200);
    }
    _module.evalScript("window = item = None\n");
  }

private slots:
  void initTestCase() { _module = Tarnwick::self()->createModuleFromScript("render_thread"); }

  void withoutThreadSupportPythonIsNotEntered()
  {
    Tarnwick::setEnableThreadSupport(false);
    TestFixtureCapturedStdErr err;
    showAndWaitForFrames();
    const QString text = err.take();
    QVERIFY2(text.contains("override of updatePaintNode was called on a thread other than the interpreter's"),
             qPrintable(text));
    QCOMPARE(_module.evalScript("len(calls)", Py_eval_input).toInt(), 0);
    deleteWindow();
  }

  void withThreadSupportPythonRunsOnTheRenderThread()
  {
    Tarnwick::setEnableThreadSupport(true);
    showAndWaitForFrames();
    QVERIFY(_module.evalScript("len(calls) > 0 and all(calls)", Py_eval_input).toBool());
    deleteWindow();
    Tarnwick::setEnableThreadSupport(false);
  }
};

int main(int argc, char** argv)
{
  // The scene graph's render thread (the software scene graph draws on the GUI thread unless
  // asked for its own).
  qputenv("QSG_RENDER_LOOP", "threaded");
  QApplication app(argc, argv);
  Tarnwick::init();
  Tarnwick_Fullset::init();
  RenderThread test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_qtquick_render_thread.moc"
