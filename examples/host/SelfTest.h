#pragma once
// The example host's --self-test, which the project's tests run headless: once the event loop
// runs, it checks that the start-up script's job ran on Qt's thread pool while the loop waited,
// types a line at the console's prompt, where the script's and the job's output arrived
// meanwhile, and quits with the result.
#include "Tarnwick.h"
#include "TarnwickScriptingConsole.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QTimer>

#include <cstdio>

namespace ExampleSelfTest {

// Types a line into the console and presses Return, as a user would.
inline void typeLine(QWidget* console, const QString& line)
{
  for (QChar c : line) {
    QKeyEvent key(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
    QApplication::sendEvent(console, &key);
  }
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(console, &enter);
}

// --self-test, once the event loop runs: the host looks for the job's result (looking runs no
// Python code, which would give the job the lock by itself), then types at the console's
// prompt, where the script's and the job's output arrived meanwhile.
inline void run(TarnwickObjectPtr& main, TarnwickScriptingConsole* console)
{
  auto* poll = new QTimer(console);
  const QDeadlineTimer deadline(10000);
  QObject::connect(poll, &QTimer::timeout, console, [&main, console, poll, deadline] {
    bool jobRan;
    {
      TarnwickGILScope lock;   // a call into Python from the host's own code
      jobRan = main.getVariable("warm_up_total").toInt() == 499500;
    }
    if (!jobRan && !deadline.hasExpired()) {
      return;
    }
    poll->stop();
    typeLine(console, "print(6*7)");
    const bool answered = console->toPlainText().contains("py> print(6*7)\n42\n");
    std::printf("self-test: the pool job %s; the console %s\n", jobRan ? "ran" : "never ran",
                answered ? "answered 42" : "did not answer");
    QApplication::exit(jobRan && answered ? 0 : 1);
  });
  poll->start(10);
}

}  // namespace ExampleSelfTest
