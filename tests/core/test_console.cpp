// The scripting console, driven with real key events.
#include "Tarnwick.h"
#include "console/TarnwickScriptingConsole.h"

#include <QTemporaryFile>
#include <QTextBlock>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

// Types into a scripting console with simulated key events and compares its whole plain text, so
// expected strings hold prompts, echoed input and output together. A new console is built before
// each test function and data row and deleted after it, which makes the text start at a bare
// prompt. The Python module behind the consoles is created once, so variables set by one test are
// still there in the next. Tests that need another context or a second console build it on the
// stack.
class TestConsole : public QObject
{
  Q_OBJECT

private:
  TarnwickObjectPtr context;
  TarnwickScriptingConsole* console = nullptr;

  // keyClicks sends one key press per character, so the line passes through the console's own key
  // handling, completion included. The modifiers apply to the final Return alone; Shift there
  // stores the line instead of running it.
  void enter(const QString& line, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
  {
    QTest::keyClicks(console, line);
    QTest::keyClick(console, Qt::Key_Return, modifiers);
  }
  QString text() const { return console->toPlainText(); }
  QString inputLine() const { return console->document()->lastBlock().text(); }
  // With an anchor the cursor goes there first and then moves while keeping it, which selects the
  // text between: placeCursor(3, 0) selects the first three characters and leaves the cursor at 3.
  // A negative anchor means no selection.
  void placeCursor(int position, int anchor = -1)
  {
    QTextCursor cursor = console->textCursor();
    cursor.setPosition(anchor < 0 ? position : anchor);
    if (anchor >= 0) {
      cursor.setPosition(position, QTextCursor::KeepAnchor);
    }
    console->setTextCursor(cursor);
  }
  // The 4 is the length of "py> ", so this holds only while the last block has that prompt; "...>
  // " is one character longer.
  int promptEnd() const { return console->document()->lastBlock().position() + 4; }

private Q_SLOTS:
  void initTestCase()
  {
    Tarnwick::init(Tarnwick::CaptureOutput);
    context = Tarnwick::self()->createModuleFromScript("console_context");
    QVERIFY(context);
  }

  void init()
  {
    console = new TarnwickScriptingConsole(nullptr, context);
    console->show();
  }

  void cleanup()
  {
    delete console;
    console = nullptr;
  }

  void startsWithPrompt() { QCOMPARE(text(), QString("py> ")); }

  void runsLinesAndShowsOutput_data()
  {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("shown");
    // Shown output is followed by an empty line before the next prompt; a statement that prints
    // nothing gets the prompt directly, as in the row below.
    QTest::newRow("expression value") << "1+1" << "py> 1+1\n2\n\npy> ";
    QTest::newRow("statement without output") << "quiet = 3" << "py> quiet = 3\npy> ";
    QTest::newRow("output without newline") << "print('a', end='')" << "py> print('a', end='')\na\n\npy> ";
    QTest::newRow("two lines") << "print('b\\nc')" << "py> print('b\\nc')\nb\nc\n\npy> ";
    QTest::newRow("trailing space dropped") << "'x' " << "py> 'x' \n'x'\n\npy> ";
  }
  void runsLinesAndShowsOutput()
  {
    QFETCH(QString, line);
    QFETCH(QString, shown);
    enter(line);
    QCOMPARE(text(), shown);
  }

  void errorsShowTheirTraceback()
  {
    enter("1/0");
    QVERIFY2(text().contains("ZeroDivisionError: division by zero"), qPrintable(text()));
    QVERIFY(text().endsWith("\n\npy> "));
    // The console goes on.
    enter("2*3");
    QVERIFY(text().endsWith("py> 2*3\n6\n\npy> "));
  }

  // A line holding a NUL character runs nothing, as Python refuses such source.
  void lineWithANulCharacterRunsNothing()
  {
    // The explicit length of 16 keeps the NUL and the " + 1" behind it; without it fromUtf8 would
    // stop after "nul_ran = 1".
    console->insertPlainText(QString::fromUtf8("nul_ran = 1\0 + 1", 16));
    console->executeLine(false);
    QVERIFY2(text().contains("SyntaxError: source code cannot contain null bytes"), qPrintable(text()));
    // The part before the NUL is a valid assignment, so the variable would exist if the source had
    // been cut there and run.
    QVERIFY(!context.getVariable("nul_ran").isValid());
  }

  void outputIsEchoedToTheProcessStreams()
  {
    QTemporaryFile capture;
    QVERIFY(capture.open());
    // Text still buffered from earlier output has to leave for the real stdout now, or it would
    // end up in the capture file.
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(capture.handle(), STDOUT_FILENO);
    enter("print('echoed')");
    // Flushed before the descriptor is restored; otherwise the echoed text could stay in the
    // buffer and miss the file.
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    // The duplicated descriptor shares its offset with the file, which therefore stands behind the
    // written text.
    capture.seek(0);
    QCOMPARE(capture.readAll(), QByteArray("echoed\n"));
  }

  void continuationLines()
  {
    enter("for i in range(2):", Qt::ShiftModifier);
    QCOMPARE(inputLine(), QString("...> "));
    enter("  print(i)");
    QCOMPARE(text(), QString("py> for i in range(2):\n...>   print(i)\n0\n1\n\npy> "));

    // An empty line keeps stored lines waiting for the next non-empty one.
    enter("if True:", Qt::ShiftModifier);
    // Return on an empty line does not run the stored "if True:". The indented print that follows
    // is joined to it, which is why it runs without an indentation error.
    enter("");
    QCOMPARE(inputLine(), QString("py> "));
    enter("  print(6)");
    QVERIFY2(text().endsWith("py> if True:\n...> \npy>   print(6)\n6\n\npy> "), qPrintable(text()));
  }

  void history()
  {
    // With no history yet, Up leaves the prompt line empty.
    QTest::keyClick(console, Qt::Key_Up);
    QCOMPARE(text(), QString("py> "));
    enter("h1 = 1");
    enter("h2 = 2");
    enter("h3 = 3");
    QTest::keyClick(console, Qt::Key_Up);
    QCOMPARE(inputLine(), QString("py> h3 = 3"));
    QTest::keyClick(console, Qt::Key_Up);
    QCOMPARE(inputLine(), QString("py> h2 = 2"));
    QTest::keyClick(console, Qt::Key_Down);
    QCOMPARE(inputLine(), QString("py> h3 = 3"));
    QTest::keyClick(console, Qt::Key_Down);  // at the newest entry: nothing
    QCOMPARE(inputLine(), QString("py> h3 = 3"));
    QCOMPARE(console->history(), QStringList({"h1 = 1", "h2 = 2", "h3 = 3"}));

    console->clear();
    QCOMPARE(text(), QString("py> "));
    console->setHistory({"restored"});
    QTest::keyClick(console, Qt::Key_Up);
    QCOMPARE(inputLine(), QString("py> restored"));
  }

  void textBeforeThePromptIsProtected()
  {
    enter("1+1");  // "py> 1+1", "2", "", "py> "
    QTest::keyClicks(console, "abc");
    const QString before = text();

    placeCursor(promptEnd());
    QTest::keyClick(console, Qt::Key_Backspace);
    QTest::keyClick(console, Qt::Key_Left);
    QCOMPARE(console->textCursor().position(), promptEnd());
    QTest::keyClick(console, Qt::Key_Delete);
    QCOMPARE(text(), before);

    // A selection wholly in the output: nothing is deleted.
    placeCursor(3, 0);
    // Here even a typed character is dropped, while typing in the output without a selection is
    // sent to the input line.
    QTest::keyClick(console, Qt::Key_Backspace);
    QTest::keyClick(console, Qt::Key_Delete);
    QTest::keyClick(console, Qt::Key_X);
    QCOMPARE(text(), before);

    // A selection over the prompt and part of the input: only the input part goes.
    placeCursor(promptEnd() + 2, promptEnd() - 6);
    // The last block starts at 11, so the prompt ends at 15 and the selection runs from 9 to 17:
    // two line breaks, the prompt and "ab". Only "ab" may go, which leaves "c".
    QTest::keyClick(console, Qt::Key_Backspace);
    QCOMPARE(inputLine(), QString("py> c"));
    QVERIFY(text().startsWith("py> 1+1\n2\n"));
  }

  void typingInTheOutputGoesToTheInput()
  {
    enter("1+1");
    placeCursor(1);
    QTest::keyClick(console, Qt::Key_Z);
    QCOMPARE(inputLine(), QString("py> z"));
    QVERIFY(text().startsWith("py> 1+1\n2\n"));
  }

  void keypadEnterBreaksTheLine()
  {
    QTest::keyClicks(console, "ab");
    // Qt reports the keypad's Enter as a key other than Return. It breaks the line without running
    // it, so no prompt follows and the history stays empty.
    QTest::keyClick(console, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(text(), QString("py> ab\n"));
    QVERIFY(console->history().isEmpty());
  }

  void everyConsoleShowsAllOutput()
  {
    TarnwickScriptingConsole other(nullptr, context);
    enter("print('shared')");
    QVERIFY(text().contains("\nshared\n"));
    // The other console gets the output above its waiting prompt, but neither the echoed input nor
    // the empty line that follows a run.
    QCOMPARE(other.toPlainText(), QString("shared\npy> "));
  }

  void outputWhileThePromptWaitsGoesAboveIt()
  {
    // Printed by code the console did not run (a start-up script, a timer, another thread)
    // while the user has begun to type: the prompt line and the cursor in it stay as they were.
    TarnwickObjectPtr main = Tarnwick::self()->getMainModule();
    main.evalScript("print('loaded my start-up script')\n");
    QTest::keyClicks(console, "print(6");
    // The first print ends without a line break, so the second has to continue the same line above
    // the prompt: "tick 1".
    main.evalScript("print('tick', end='')\nprint(' 1')\n");
    QCOMPARE(inputLine(), QString("py> print(6"));
    QTest::keyClicks(console, "*7)");
    QTest::keyClick(console, Qt::Key_Return);
    QCOMPARE(text(), QString("loaded my start-up script\ntick 1\npy> print(6*7)\n42\n\npy> "));
    // The same at a continuation prompt.
    enter("for i in (1,):", Qt::ShiftModifier);
    main.evalScript("print('between')\n");
    QCOMPARE(inputLine(), QString("...> "));
    enter("  print(i)");
    QVERIFY2(text().endsWith("py> for i in (1,):\nbetween\n...>   print(i)\n1\n\npy> "), qPrintable(text()));
  }

  void takesTheLockItselfWhenTheHostGaveItUp()
  {
    // A host that gives the lock up around its event loop: typing (completion) and Return
    // enter Python from the console alone.
    Tarnwick::setEnableThreadSupport(true);
    {
      // The scope sets the order: the second console is destroyed while the lock is still given
      // up, and the saver ends before thread support is switched off.
      TarnwickThreadStateSaver released;
      QTest::keyClicks(console, "locked_value = 6*7");
      QTest::keyClick(console, Qt::Key_Return);
      enter("print(locked_value)");
      TarnwickScriptingConsole other(nullptr, context);
      QTest::keyClicks(&other, "lock");
    }
    Tarnwick::setEnableThreadSupport(false);
    QVERIFY2(text().endsWith("py> print(locked_value)\n42\n\npy> "), qPrintable(text()));
  }

  void contexts()
  {
    // A dictionary is a context too.
    TarnwickObjectPtr dict;
    // PyDict_New returns a new reference, which the handle is to own.
    dict.setNewRef(PyDict_New());
    TarnwickScriptingConsole inDict(nullptr, dict);
    QTest::keyClicks(&inDict, "in_dict = 7");
    QTest::keyClick(&inDict, Qt::Key_Return);
    QVERIFY(PyDict_GetItemString(dict, "in_dict"));

    // Without a context nothing runs, and nothing breaks.
    TarnwickScriptingConsole empty(nullptr, TarnwickObjectPtr());
    QTest::keyClicks(&empty, "sys.pa");
    QTest::keyClick(&empty, Qt::Key_Return);
    QCOMPARE(empty.toPlainText(), QString("py> sys.pa\npy> "));
  }

  void insertingACompletion()
  {
    QTest::keyClicks(console, "sys.pa");
    // The completion replaces the part typed after the dot, giving "sys.path" and not
    // "sys.papath"; with nothing after the dot it is just added.
    console->insertCompletion("path");
    QCOMPARE(inputLine(), QString("py> sys.path"));
    console->clear();
    QTest::keyClicks(console, "sys.");
    console->insertCompletion("path");
    QCOMPARE(inputLine(), QString("py> sys.path"));
  }

  void messagesTakeTheCurrentFontOnce()
  {
    console->setCurrentFont(Qt::red, true);
    console->consoleMessage("marked");
    console->consoleMessage("plain");
    // Messages go above the waiting prompt, so the first one is block 0 and the second block 1.
    QTextBlock block = console->document()->findBlockByNumber(0);
    QCOMPARE(block.text(), QString("marked"));
    QTextCharFormat marked = block.begin().fragment().charFormat();
    QCOMPARE(marked.foreground().color(), QColor(Qt::red));
    QCOMPARE(marked.fontWeight(), int(QFont::Bold));
    QTextCharFormat plain = block.next().begin().fragment().charFormat();
    QVERIFY(plain.foreground().color() != QColor(Qt::red));
  }
};

QTEST_MAIN(TestConsole)
#include "test_console.moc"
