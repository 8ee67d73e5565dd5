// The addAction forms of menus, menu bars and tool bars that take a Python callable, called
// after Tarnwick::cleanup: without a runtime to hold the handler they connect nothing, and
// still make and return the action.
#include "Tarnwick.h"
#include "TarnwickClassInfo.h"
#include "TarnwickClassRegistry.h"
#include "TarnwickFullset.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QtTest>

#include <memory>

namespace {

// The wrapper of a class, made by its own maker, which outlives the runtime.
std::unique_ptr<QObject> makeWrapper(TarnwickWrapperMaker* maker)
{
  // The maker is called without a decorated object; the caller owns the wrapper, which is deleted
  // when the test function ends.
  return std::unique_ptr<QObject>(maker());
}

// Calls one addAction overload of a wrapper through the meta-object, so the test needs no wrapper
// header. The signature must name a slot exactly, apart from spacing, because overloads differ
// only in their argument types. The empty d and e mark the end of the argument list for the
// shorter overloads.
QAction* call(QObject* wrapper, const char* signature, QGenericArgument a, QGenericArgument b,
              QGenericArgument c, QGenericArgument d = {}, QGenericArgument e = {})
{
  const QMetaObject* meta = wrapper->metaObject();
  const int index = meta->indexOfMethod(QMetaObject::normalizedSignature(signature));
  if (index < 0) {
    qFatal("no slot %s", signature);
  }
  QAction* action = nullptr;
  // The result of invoke is not looked at: a call that fails leaves action null, which
  // QVERIFY(m.action) reports later.
  meta->method(index).invoke(wrapper, Qt::DirectConnection, Q_RETURN_ARG(QAction*, action), a, b, c, d, e);
  return action;
}

}  // namespace

// Has a single test function, because it ends the runtime and nothing here starts it again.
class CallableActionsAfterCleanup : public QObject
{
  Q_OBJECT

private slots:
  void actionsAreMadeWithoutHandler()
  {
    TarnwickClassRegistry* classes = TarnwickClassRegistry::instance();
    // The registry is asked while the runtime is still up; after cleanup only the three maker
    // pointers are used.
    TarnwickWrapperMaker* menuMaker = classes->getClassInfo("QMenu")->decoratorProviderMaker();
    TarnwickWrapperMaker* barMaker = classes->getClassInfo("QMenuBar")->decoratorProviderMaker();
    TarnwickWrapperMaker* toolBarMaker = classes->getClassInfo("QToolBar")->decoratorProviderMaker();
    Tarnwick::cleanup();
    QVERIFY(!Tarnwick::self());

    QMenu menu;
    QMenuBar bar;
    QToolBar toolBar;
    // The pixmap needs a size: an icon made from a null pixmap is itself null, and the hasIcon
    // check could not tell it from no icon.
    QPixmap pixmap(2, 2);
    pixmap.fill(Qt::red);
    const QIcon icon(pixmap);
    const QKeySequence shortcut(QStringLiteral("Ctrl+K"));
    PyObject* handler = Py_None;
    const QString text = QStringLiteral("text");
    QMenu* menuArgument = &menu;
    QMenuBar* barArgument = &bar;
    QToolBar* toolBarArgument = &toolBar;

    auto menuWrapper = makeWrapper(menuMaker);
    auto barWrapper = makeWrapper(barMaker);
    auto toolBarWrapper = makeWrapper(toolBarMaker);
    struct Made
    {
      QAction* action;
      QWidget* owner;
      bool hasIcon;
      bool hasShortcut;
    };
    // The calls run while the list is built, so all five actions exist before the first check.
    const QList<Made> made = {
        {call(menuWrapper.get(), "addAction(QMenu*,QString,PyObject*)", Q_ARG(QMenu*, menuArgument),
              Q_ARG(QString, text), Q_ARG(PyObject*, handler)),
         &menu, false, false},
        {call(menuWrapper.get(), "addAction(QMenu*,QString,PyObject*,QKeySequence)", Q_ARG(QMenu*, menuArgument),
              Q_ARG(QString, text), Q_ARG(PyObject*, handler), Q_ARG(QKeySequence, shortcut)),
         &menu, false, true},
        {call(menuWrapper.get(), "addAction(QMenu*,QIcon,QString,PyObject*,QKeySequence)",
              Q_ARG(QMenu*, menuArgument), Q_ARG(QIcon, icon), Q_ARG(QString, text), Q_ARG(PyObject*, handler),
              Q_ARG(QKeySequence, shortcut)),
         &menu, true, true},
        {call(barWrapper.get(), "addAction(QMenuBar*,QString,PyObject*)", Q_ARG(QMenuBar*, barArgument),
              Q_ARG(QString, text), Q_ARG(PyObject*, handler)),
         &bar, false, false},
        {call(toolBarWrapper.get(), "addAction(QToolBar*,QIcon,QString,PyObject*)",
              Q_ARG(QToolBar*, toolBarArgument), Q_ARG(QIcon, icon), Q_ARG(QString, text),
              Q_ARG(PyObject*, handler)),
         &toolBar, true, false},
    };
    for (const Made& m : made) {
      QVERIFY(m.action);
      // The widget is the action's parent and so deletes it; the test must not.
      QCOMPARE(m.action->parent(), m.owner);
      QVERIFY(m.owner->actions().contains(m.action));
      QCOMPARE(m.action->text(), text);
      QCOMPARE(!m.action->icon().isNull(), m.hasIcon);
      // An action made without a shortcut has an empty key sequence.
      QCOMPARE(m.action->shortcut(), m.hasShortcut ? shortcut : QKeySequence());
      m.action->trigger();   // no handler to call
    }
  }
};

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  // The runtime comes first, as the bindings register nothing without it. The test function itself
  // calls cleanup, so main does not.
  Tarnwick::init();
  Tarnwick_Fullset::init();
  CallableActionsAfterCleanup test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_callable_actions_after_cleanup.moc"
