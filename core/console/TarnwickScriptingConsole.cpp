#include "TarnwickScriptingConsole.h"
#include "TarnwickThreadContext.h"

#include "Tarnwick.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStringListModel>
#include <QTextBlock>

#include <cstdio>

namespace {

const char* const NormalPrompt = "py> ";
const char* const ContinuationPrompt = "...> ";

// Characters of a dotted Python name, the part of the text that completion looks at.
bool isNameCharacter(QChar c)
{
  if (c.unicode() < 0x80) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.');
  }
  return c.isLetterOrNumber();
}

// Shows each whole line of the text added to the buffer, and writes it to a standard stream of
// the process too; the rest waits for its line's end.
void showLines(TarnwickScriptingConsole* console, QString& buffer, const QString& text, FILE* stream)
{
  buffer += text;
  qsizetype index;
  while ((index = buffer.indexOf(QLatin1Char('\n'))) != -1) {
    const QString line = buffer.left(index);
    console->consoleMessage(line);
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
    buffer = buffer.mid(index + 1);
  }
}

}  // namespace

TarnwickScriptingConsole::TarnwickScriptingConsole(QWidget* parent, const TarnwickObjectPtr& context,
                                                   Qt::WindowFlags windowFlags)
  : QTextEdit(parent)
{
  setWindowFlags(windowFlags);
  baseCharFormat = currentCharFormat();
  {
    TarnwickGILScope gil;
    contextModule = context;
  }
  historyIndex = 0;

  nameCompleter = new QCompleter(this);
  nameCompleter->setWidget(this);
  connect(nameCompleter, QOverload<const QString&>::of(&QCompleter::activated), this,
          &TarnwickScriptingConsole::insertCompletion);

  QTextEdit::clear();
  appendCommandPrompt(false);

  // Every console shows all Python output of the process.
  if (Tarnwick* runtime = Tarnwick::self()) {
    connect(runtime, &Tarnwick::pythonStdOut, this, &TarnwickScriptingConsole::stdOut);
    connect(runtime, &Tarnwick::pythonStdErr, this, &TarnwickScriptingConsole::stdErr);
  }
}

TarnwickScriptingConsole::~TarnwickScriptingConsole()
{
  // A console the host destroys after cleanup ended the interpreter forgets its module
  // (the handle's own destructor), with no lock to take.
  TarnwickGILScope gil;
  if (TarnwickThreadContext::python() == TarnwickPythonState::Runs) {
    contextModule = nullptr;
  }
}

// ---------------------------------------------------------------- prompt and input

void TarnwickScriptingConsole::appendCommandPrompt(bool storeOnly)
{
  promptText = QLatin1String(storeOnly ? ContinuationPrompt : NormalPrompt);
  append(promptText);
  QTextCursor cursor = textCursor();
  cursor.movePosition(QTextCursor::End);
  setTextCursor(cursor);
}

int TarnwickScriptingConsole::commandPromptPosition()
{
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  // A line break typed after the prompt (keypad Enter) leaves a last line shorter than the
  // prompt; the position never lies past the end of the text.
  return qMin(cursor.block().position() + int(promptText.length()), cursor.position());
}

void TarnwickScriptingConsole::clear()
{
  QTextEdit::clear();
  appendCommandPrompt(false);
}

void TarnwickScriptingConsole::executeLine(bool storeOnly)
{
  QTextCursor cursor = textCursor();
  cursor.movePosition(QTextCursor::End);
  cursor.setPosition(commandPromptPosition());
  cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  QString line = cursor.selectedText();
  if (line.endsWith(QLatin1Char(' '))) {
    line.chop(1);
  }
  // An empty line keeps stored lines waiting: they run with the next non-empty line.
  if (!line.isEmpty()) {
    commandHistory << line;
    historyIndex = commandHistory.size();
    pendingCode += line + QLatin1Char('\n');
    if (!storeOnly) {
      executeCode(pendingCode);
      pendingCode.clear();
    }
  }
  appendCommandPrompt(storeOnly);
}

void TarnwickScriptingConsole::executeCode(const QString& code)
{
  QTextCursor cursor = textCursor();
  cursor.movePosition(QTextCursor::End);
  setTextCursor(cursor);
  const int cursorPosition = cursor.position();

  outputLineBuffer.clear();
  errorLineBuffer.clear();

  // Output from here on belongs to the command and follows its line (also when the command
  // runs an event loop in which the user enters another).
  const bool outerCommandRuns = runningCode;
  runningCode = true;
  runCode(code);
  flushStdOut();
  runningCode = outerCommandRuns;

  if (textCursor().position() != cursorPosition) {
    append(QString());
  }
}

void TarnwickScriptingConsole::runCode(const QString& code)
{
  // The host may have given the lock up around its event loop.
  TarnwickGILScope gil;
  Tarnwick* runtime = Tarnwick::self();
  if (runtime && contextModule) {
    // Single-statement input prints the value of an expression through sys.displayhook; an
    // error is reported through the runtime's error output.
    runtime->evalScript(contextModule, code, Py_single_input);
  }
}

// ---------------------------------------------------------------- output

void TarnwickScriptingConsole::stdOut(const QString& s)
{
  showLines(this, outputLineBuffer, s, stdout);
}

void TarnwickScriptingConsole::stdErr(const QString& s)
{
  showLines(this, errorLineBuffer, s, stderr);
}

void TarnwickScriptingConsole::flushStdOut()
{
  if (!outputLineBuffer.isEmpty()) {
    stdOut(QStringLiteral("\n"));
  }
  if (!errorLineBuffer.isEmpty()) {
    stdErr(QStringLiteral("\n"));
  }
}

void TarnwickScriptingConsole::consoleMessage(const QString& message)
{
  QTextCursor cursor(document());
  if (runningCode) {
    // Below the command that printed it, wherever the user left the cursor.
    append(QString());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(message, currentCharFormat());
  } else {
    // Output that arrives while the prompt waits (a timer's, another thread's) goes above the
    // prompt line, which keeps what the user has typed so far, and the user's cursor in it.
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.insertText(message, currentCharFormat());
    cursor.insertBlock();
  }
  setCurrentCharFormat(baseCharFormat);
}

void TarnwickScriptingConsole::setCurrentFont(const QColor& color, bool bold)
{
  QTextCharFormat format(baseCharFormat);
  QFont font = format.font();
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  format.setFont(font);
  QBrush brush = format.foreground();
  // A format without a foreground brush would draw nothing in the new colour.
  if (brush.style() == Qt::NoBrush) {
    brush.setStyle(Qt::SolidPattern);
  }
  brush.setColor(color);
  format.setForeground(brush);
  setCurrentCharFormat(format);
}

// ---------------------------------------------------------------- history

void TarnwickScriptingConsole::setHistory(const QStringList& h)
{
  commandHistory = h;
  historyIndex = commandHistory.size();
}

void TarnwickScriptingConsole::changeHistory()
{
  QTextCursor cursor = textCursor();
  cursor.setPosition(commandPromptPosition());
  cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  cursor.insertText(historyIndex < commandHistory.size() ? commandHistory.at(historyIndex) : QString());
  cursor.movePosition(QTextCursor::End);
  setTextCursor(cursor);
}

// ---------------------------------------------------------------- keys and editing

bool TarnwickScriptingConsole::verifySelectionBeforeDeletion()
{
  QTextCursor cursor = textCursor();
  const int promptPosition = commandPromptPosition();
  if (cursor.hasSelection()) {
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    if (start < promptPosition || end < promptPosition) {
      if (end < promptPosition) {
        QApplication::beep();
        return false;
      }
      // Keep only the part after the prompt.
      cursor.setPosition(promptPosition);
      cursor.setPosition(end, QTextCursor::KeepAnchor);
      setTextCursor(cursor);
    }
    return true;
  }
  if (cursor.position() < promptPosition) {
    QApplication::beep();
    return false;
  }
  return true;
}

void TarnwickScriptingConsole::cut()
{
  if (verifySelectionBeforeDeletion()) {
    QTextEdit::cut();
  }
}

void TarnwickScriptingConsole::keyPressEvent(QKeyEvent* e)
{
  if (nameCompleter && nameCompleter->popup()->isVisible()) {
    // The completer's popup handles these itself.
    switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Enter:
      e->ignore();
      return;
    case Qt::Key_Return:
      if (!nameCompleter->popup()->currentIndex().isValid()) {
        insertCompletion(nameCompleter->currentCompletion());
        nameCompleter->popup()->hide();
      }
      e->ignore();
      return;
    default:
      break;
    }
  }

  bool handled = false;
  const QTextCursor cursor = textCursor();
  const int key = e->key();
  switch (key) {
  case Qt::Key_Backspace:
    if (cursor.hasSelection()) {
      cut();
      handled = true;
    } else if (cursor.position() <= commandPromptPosition()) {
      QApplication::beep();
      handled = true;
    }
    break;
  case Qt::Key_Return:
    executeLine(e->modifiers() & Qt::ShiftModifier);
    handled = true;
    break;
  case Qt::Key_Delete:
    // Only cuts an allowed selection; never deletes the character after the cursor.
    cut();
    handled = true;
    break;
  case Qt::Key_Left:
    if (cursor.position() <= commandPromptPosition()) {
      QApplication::beep();
      handled = true;
    }
    break;
  case Qt::Key_Up:
    if (historyIndex > 0) {
      historyIndex--;
      changeHistory();
    }
    handled = true;
    break;
  case Qt::Key_Down:
    if (historyIndex + 1 < commandHistory.size()) {
      historyIndex++;
      changeHistory();
    }
    handled = true;
    break;
  default:
    if (key >= Qt::Key_Space && key <= Qt::Key_division) {
      if (cursor.hasSelection() && !verifySelectionBeforeDeletion()) {
        handled = true;
      } else if (textCursor().position() < commandPromptPosition()) {
        // Typing in the output above goes to the input line.
        QTextCursor moved = textCursor();
        moved.setPosition(commandPromptPosition());
        setTextCursor(moved);
      }
    }
    break;
  }

  if (handled) {
    if (nameCompleter) {
      nameCompleter->popup()->hide();
    }
    e->accept();
    return;
  }
  QTextEdit::keyPressEvent(e);
  if (!e->text().isEmpty()) {
    handleTabCompletion();
  } else if (nameCompleter) {
    nameCompleter->popup()->hide();
  }
}

// ---------------------------------------------------------------- completion

QStringList TarnwickScriptingConsole::completionCandidates(const QString& lookupObject)
{
  // Every member of the object named left of the last dot (of the context itself when there
  // is no dot), as the runtime's introspection lists it.
  Tarnwick* runtime = Tarnwick::self();
  if (!runtime || !contextModule) {
    return QStringList();
  }
  TarnwickGILScope gil;
  return runtime->introspection(contextModule, lookupObject, Tarnwick::AllMembers);
}

void TarnwickScriptingConsole::handleTabCompletion()
{
  if (!nameCompleter) {
    return;
  }
  const int position = textCursor().position();
  QTextCursor line = textCursor();
  line.setPosition(commandPromptPosition());
  line.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  const int start = line.selectionStart();
  const QString text = line.selectedText();

  // The dotted name left of the cursor.
  QString word;
  for (int i = qMin(position - start, int(text.length())) - 1; i >= 0; --i) {
    const QChar c = text.at(i);
    if (!isNameCharacter(c)) {
      break;
    }
    word.prepend(c);
  }
  QString lookupObject;
  QString compareText = word;
  const int dot = word.lastIndexOf(QLatin1Char('.'));
  if (dot >= 0) {
    lookupObject = word.left(dot);
    compareText = word.mid(dot + 1);
  }
  if ((lookupObject.isEmpty() && compareText.isEmpty()) || !contextModule) {
    nameCompleter->popup()->hide();
    return;
  }

  compareText = compareText.toLower();
  QStringList found;
  for (const QString& name : completionCandidates(lookupObject)) {
    if (name.toLower().startsWith(compareText)) {
      found << name;
    }
  }
  if (found.isEmpty()) {
    nameCompleter->popup()->hide();
    return;
  }

  nameCompleter->setCompletionPrefix(compareText);
  nameCompleter->setCompletionMode(QCompleter::PopupCompletion);
  nameCompleter->setModel(new QStringListModel(found, nameCompleter));
  nameCompleter->setCaseSensitivity(Qt::CaseInsensitive);
  QTextCursor wordStart = textCursor();
  wordStart.movePosition(QTextCursor::StartOfWord);
  QRect rect = cursorRect(wordStart);
  QAbstractItemView* popup = nameCompleter->popup();
  rect.setWidth(popup->sizeHintForColumn(0) + popup->verticalScrollBar()->sizeHint().width());
  rect.translate(0, 8);
  nameCompleter->complete(rect);
}

void TarnwickScriptingConsole::insertCompletion(const QString& completion)
{
  QTextCursor cursor = textCursor();
  cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor);
  if (cursor.selectedText() == QLatin1String(".")) {
    cursor.insertText(QLatin1Char('.') + completion);
    return;
  }
  cursor = textCursor();
  cursor.movePosition(QTextCursor::StartOfWord);
  cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
  cursor.insertText(completion);
  setTextCursor(cursor);
}
