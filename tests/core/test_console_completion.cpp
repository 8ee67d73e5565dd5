// Name completion of the scripting console, driven with real key events: the candidates are
// the members the runtime's introspection lists for the name left of the cursor.
#include "Tarnwick.h"
#include "console/TarnwickScriptingConsole.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QTextBlock>
#include <QtTest>

// Types partial names into a console and reads what its completer then offers. Each test gets a
// new console, while the module that supplies the names is created once with a fixed script. The
// tests look at the popup's visibility and the rows of the completer's model, so they depend on
// the completer being a child object of the console.
class TestConsoleCompletion : public QObject
{
  Q_OBJECT

private:
  TarnwickObjectPtr context;
  TarnwickScriptingConsole* console = nullptr;

  QCompleter* completer() const { return console->findChild<QCompleter*>(); }
  QString inputLine() const { return console->document()->lastBlock().text(); }
  bool popupShown() const { return completer()->popup()->isVisible(); }
  QStringList offered() const
  {
    QStringList names;
    QAbstractItemModel* model = completer()->model();
    // The model may be null, which counts as nothing offered.
    for (int row = 0; model && row < model->rowCount(); row++) {
      names << model->index(row, 0).data().toString();
    }
    return names;
  }

private Q_SLOTS:
  void initTestCase()
  {
    Tarnwick::init(Tarnwick::CaptureOutput);
    context = Tarnwick::self()->createModuleFromScript(
      "completion_context", "import sys\ncompletion_target = 1\ncompiled_value = 2\nclass Holder:\n    member = 3\n");
    QVERIFY(context);
  }

  void init()
  {
    console = new TarnwickScriptingConsole(nullptr, context);
    console->show();
    QVERIFY(completer());
  }

  void cleanup()
  {
    delete console;
    console = nullptr;
  }

  void namesOfTheContext()
  {
    QTest::keyClicks(console, "comp");
    QVERIFY(popupShown());
    // The names come back sorted, not in the order the script assigns them.
    QCOMPARE(offered(), (QStringList{"compiled_value", "completion_target"}));
    // Case does not matter.
    QTest::keyClick(console, Qt::Key_Backspace);
    // The input is now "comPL", which still matches "completion_target" but no longer
    // "compiled_value".
    QTest::keyClicks(console, "PL");
    QVERIFY(popupShown());
    QCOMPARE(offered(), QStringList{"completion_target"});
  }

  void membersAfterADot()
  {
    QTest::keyClicks(console, "sys.pa");
    QVERIFY(popupShown());
    QVERIFY2(offered().contains("path") && offered().contains("path_hooks"), qPrintable(offered().join(",")));
    for (const QString& name : offered()) {
      QVERIFY2(name.toLower().startsWith("pa"), qPrintable(name));
    }
    // Return takes the first candidate while none is chosen in the popup.
    QTest::keyClick(console, Qt::Key_Return);
    // This Return only completes the word: the line is not run, so no new prompt appears.
    QCOMPARE(inputLine(), QString("py> sys.path"));
    QVERIFY(!popupShown());
  }

  void nestedMembers()
  {
    QTest::keyClicks(console, "Holder.mem");
    QVERIFY(popupShown());
    QCOMPARE(offered(), QStringList{"member"});
  }

  void nothingToOffer()
  {
    QTest::keyClicks(console, "zzz");
    QVERIFY(!popupShown());
    // The space ends the word "zzz". A name that cannot be resolved before the dot must give no
    // popup either.
    QTest::keyClicks(console, " no_such_object.x");
    QVERIFY(!popupShown());
  }
};

QTEST_MAIN(TestConsoleCompletion)
#include "test_console_completion.moc"
