#pragma once
// An interactive Python console widget: a prompt, lines run in a context module or
// dictionary, all Python output of the process shown line by line, a command history and
// name completion.
//
// The console connects itself to the runtime's pythonStdOut and pythonStdErr signals and
// shows every line Python prints, its own commands' and anyone else's; output that arrives
// while the prompt waits appears above the prompt line. It also writes each line it shows to
// the process's standard output or error: a host that connects those signals to its own
// printing as well sees every line there twice, so such a host prints Python's output itself
// only where no console shows it.
//
// The console lives on the GUI thread and takes the interpreter lock itself whenever it runs
// or completes code, so it works as well in a host that gives the lock up around its event
// loop (with thread support on).
#include "TarnwickExport.h"
#include "TarnwickObjectPtr.h"

#include <QStringList>
#include <QTextCharFormat>
#include <QTextEdit>

class QCompleter;

// It lives on the GUI thread and runs Python there: make it, and call its slots, where the
// interpreter lock can be taken (the thread that ran Tarnwick::init). Errors of the code typed
// are reported by Tarnwick::handleError and shown like all other output; none of its calls
// fails otherwise.
class TARNWICK_EXPORT TarnwickScriptingConsole : public QTextEdit
{
  Q_OBJECT

public:
  //! context: the module or dictionary in which lines run (getMainModule(), say); anything else
  //! runs nothing. Needs a running runtime: it shows every pythonStdOut and pythonStdErr text.
  TarnwickScriptingConsole(QWidget* parent = nullptr, const TarnwickObjectPtr& context = TarnwickObjectPtr(),
                           Qt::WindowFlags windowFlags = Qt::WindowFlags());
  ~TarnwickScriptingConsole() override;

  //! Makes text typed or inserted next appear in this colour and weight, until the next message.
  void setCurrentFont(const QColor& color = QColor(0, 0, 0), bool bold = false);

public Q_SLOTS:
  //! Takes the text after the prompt; runs it with the stored lines unless storeOnly.
  void executeLine(bool storeOnly);
  void keyPressEvent(QKeyEvent* e) override;
  //! Shows message as a paragraph of its own.
  void consoleMessage(const QString& message);
  //! The lines entered, oldest first, to keep between sessions.
  QStringList history() { return commandHistory; }
  //! Replaces the history (Up and Down browse it).
  void setHistory(const QStringList& h);
  //! Clears the text and shows a new prompt; history and stored lines stay.
  void clear();
  //! Cuts the selection, but only the part after the prompt.
  virtual void cut();
  //! Shows Python's output (connected to pythonStdOut and pythonStdErr): each full line as a
  //! paragraph, also echoed to the process's stdout and stderr.
  void stdOut(const QString& s);
  void stdErr(const QString& s);
  //! Puts a completion chosen in the popup in place of the word at the cursor.
  void insertCompletion(const QString& completion);
  //! Shows a new prompt: "py> ", or "...> " for a line stored to run with the next one.
  void appendCommandPrompt(bool storeOnly = false);

private:
  void executeCode(const QString& code);
  void runCode(const QString& code);
  void flushStdOut();
  int commandPromptPosition();
  void changeHistory();
  bool verifySelectionBeforeDeletion();
  void handleTabCompletion();
  QStringList completionCandidates(const QString& lookupObject);

  TarnwickObjectPtr contextModule;
  QStringList commandHistory;
  int historyIndex = 0;
  QString promptText;
  QString pendingCode;
  QString outputLineBuffer;
  QString errorLineBuffer;
  QTextCharFormat baseCharFormat;
  QCompleter* nameCompleter = nullptr;
  //! While a command runs, its output follows it; otherwise output goes above the prompt.
  bool runningCode = false;
};
