// Style options handed to Python by C++, as a shell hands a style function's argument to its
// Python override: each arrives as its most derived class by type and version, with the
// fields C++ wrote; what the handler does not name keeps its static class, and a complex
// option of no known kind still offers QStyleOption's members through its base's entry. An
// option Python made arrives as the class it was made as, and not at all once its fields name
// a class it is not.
#include "Tarnwick.h"
#include "TarnwickFullset.h"
#include "TarnwickMethodInfo.h"
#include "TarnwickObjectPtr.h"
#include "TarnwickPythonEntry.h"
#include "TarnwickWrapperRecords.h"

#include <QApplication>
#include <QStyleOption>
#include <QtTest>

#include <memory>

class StyleOptionDownCasts : public QObject
{
  Q_OBJECT

  TarnwickObjectPtr main;

  // What the Python callable saw of the option, passed as the parameter type given.
  QString seen(QStyleOption* option, const char* parameterType)
  {
    const char* types[] = {"", parameterType};
    const TarnwickMethodInfo* info = TarnwickMethodInfo::getCachedMethodInfoFromArgumentList(2, types);
    void* arguments[] = {nullptr, &option};
    TarnwickObjectPtr callable;
    callable.setNewRef(PyObject_GetAttrString(main, "describe"));
    TarnwickPythonEntry entry;
    PyObject* result = entry.call(nullptr, TarnwickQtGoesOn::Nothing, callable, info, arguments);
    if (!result) {
      // The argument did not reach Python: the error it raised.
      PyObject* error = PyErr_GetRaisedException();
      TarnwickObjectPtr text;
      text.setNewRef(error ? PyObject_Str(error) : nullptr);
      Py_XDECREF(error);
      return QStringLiteral("failed: ") + (text ? QString::fromUtf8(PyUnicode_AsUTF8(text)) : QString());
    }
    const QString text = QString::fromUtf8(PyUnicode_AsUTF8(result));
    Py_DECREF(result);
    return text;
  }

private slots:
  void initTestCase()
  {
    main = Tarnwick::self()->getMainModule();
    main.evalScript("def describe(option):\n"
                    "    return '%s %d %d %d' % (type(option).__name__, option.version, option.type,\n"
                    "                            option.rect.width())\n");
  }

  void optionsArriveAsTheirClass_data()
  {
    QTest::addColumn<std::shared_ptr<QStyleOption>>("option");
    QTest::addColumn<QString>("expected");
    // Each option is deleted as the class it was made as: options have no virtual destructor.
    auto row = [](const char* name, auto* option) {
      option->rect = QRect(0, 0, 7, 1);
      QTest::newRow(name) << std::shared_ptr<QStyleOption>(option)
                          << QStringLiteral("%1 %2 %3 7").arg(QLatin1String(name)).arg(option->version).arg(option->type);
    };
    row("QStyleOption", new QStyleOption);
    row("QStyleOptionFocusRect", new QStyleOptionFocusRect);
    row("QStyleOptionButton", new QStyleOptionButton);
    row("QStyleOptionTab", new QStyleOptionTab);
    row("QStyleOptionMenuItem", new QStyleOptionMenuItem);
    row("QStyleOptionFrame", new QStyleOptionFrame);
    row("QStyleOptionProgressBar", new QStyleOptionProgressBar);
    row("QStyleOptionToolBox", new QStyleOptionToolBox);
    row("QStyleOptionHeader", new QStyleOptionHeader);
    row("QStyleOptionHeaderV2", new QStyleOptionHeaderV2);
    row("QStyleOptionDockWidget", new QStyleOptionDockWidget);
    row("QStyleOptionViewItem", new QStyleOptionViewItem);
    row("QStyleOptionTabWidgetFrame", new QStyleOptionTabWidgetFrame);
    row("QStyleOptionTabBarBase", new QStyleOptionTabBarBase);
    row("QStyleOptionRubberBand", new QStyleOptionRubberBand);
    row("QStyleOptionToolBar", new QStyleOptionToolBar);
    row("QStyleOptionGraphicsItem", new QStyleOptionGraphicsItem);
    row("QStyleOptionSlider", new QStyleOptionSlider);
    row("QStyleOptionSpinBox", new QStyleOptionSpinBox);
    row("QStyleOptionToolButton", new QStyleOptionToolButton);
    row("QStyleOptionComboBox", new QStyleOptionComboBox);
    row("QStyleOptionTitleBar", new QStyleOptionTitleBar);
    row("QStyleOptionGroupBox", new QStyleOptionGroupBox);
    row("QStyleOptionSizeGrip", new QStyleOptionSizeGrip);
  }

  void optionsArriveAsTheirClass()
  {
    QFETCH(std::shared_ptr<QStyleOption>, option);
    QFETCH(QString, expected);
    QCOMPARE(seen(option.get(), "const QStyleOption*"), expected);
    if (option->type > QStyleOption::SO_Complex) {
      // A complex control's function takes QStyleOptionComplex; the handler serves it too.
      QCOMPARE(seen(option.get(), "const QStyleOptionComplex*"), expected);
    }
  }

  void unknownPairsKeepTheStaticClass()
  {
    QStyleOption button(7, QStyleOption::SO_Button);   // a version the handler does not know
    QCOMPARE(seen(&button, "const QStyleOption*"), QStringLiteral("QStyleOption 7 2 0"));
    QStyleOption custom(1, QStyleOption::SO_CustomBase + 1);
    QCOMPARE(seen(&custom, "const QStyleOption*"), QStringLiteral("QStyleOption 1 3841 0"));
    QStyleOption between(1, 16);
    QCOMPARE(seen(&between, "const QStyleOption*"), QStringLiteral("QStyleOption 1 16 0"));
    // A spin box of version 2 and a plain complex option stay complex options, which reach
    // QStyleOption's fields through the base's entry.
    QStyleOptionSpinBox spin;
    spin.version = 2;
    QCOMPARE(seen(&spin, "const QStyleOptionComplex*"), QStringLiteral("QStyleOptionComplex 2 983042 0"));
    QStyleOptionComplex complex;
    complex.rect = QRect(0, 0, 3, 3);
    QCOMPARE(seen(&complex, "const QStyleOptionComplex*"), QStringLiteral("QStyleOptionComplex 1 983040 3"));
  }

  void optionsMadeInPythonArriveAsMade()
  {
    main.evalScript("from Tarnwick.QtGui import QStyleOption, QStyleOptionHeader\n"
                    "plain, header = QStyleOption(), QStyleOptionHeader()\n");
    auto made = [this](const char* name) {
      TarnwickObjectPtr object;
      object.setNewRef(PyObject_GetAttrString(main, name));
      return static_cast<QStyleOption*>(TarnwickInstanceWrapper_Cast(object)->plainObject);
    };
    QStyleOption* plain = made("plain");
    QStyleOption* header = made("header");
    QCOMPARE(seen(plain, "const QStyleOption*"), QStringLiteral("QStyleOption 1 0 0"));
    QCOMPARE(seen(header, "const QStyleOption*"), QStringLiteral("QStyleOptionHeader 1 8 0"));
    // Fields a call changed meanwhile: no handler reads the larger class from them.
    plain->type = QStyleOption::SO_Button;
    QCOMPARE(seen(plain, "const QStyleOption*"),
             QStringLiteral("failed: this QStyleOption has the fields of a QStyleOptionButton, which it is not: Qt "
                            "would read it as one"));
    header->version = 2;
    QVERIFY(seen(header, "const QStyleOption*").startsWith("failed: this QStyleOptionHeader has the fields of a "
                                                          "QStyleOptionHeaderV2"));
    header->version = 1;
    QCOMPARE(seen(header, "const QStyleOption*"), QStringLiteral("QStyleOptionHeader 1 8 0"));
  }
};

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  Tarnwick::init();
  Tarnwick_Fullset::init();
  int failed = 0;
  {
    StyleOptionDownCasts test;
    failed = QTest::qExec(&test, argc, argv);
  }
  Tarnwick::cleanup();
  return failed;
}

#include "test_style_option_down_casts.moc"
