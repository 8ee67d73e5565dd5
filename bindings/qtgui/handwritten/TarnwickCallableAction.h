#pragma once
// The addAction forms of menus, menu bars and tool bars that take a Python callable as the
// handler of the new action.
#include "TarnwickGeneratedPattern.h"

#include <QAction>
#include <QWidget>

namespace TarnwickCallableAction {

//! A new action of the widget (its parent, appended to its actions) with the text, whose
//! triggered(bool) calls the callable from then on: without arguments when it takes none, else
//! with the check state. Any object is taken, as Python gave it; one that cannot be called
//! reports a TypeError on each trigger. Without a runtime (after Tarnwick::cleanup) nobody
//! could hold the callable, and the action is made without a handler.
inline QAction* add(QWidget* widget, const QString& text, PyObject* callable)
{
  QAction* action = widget->addAction(text);
  if (Tarnwick* runtime = Tarnwick::self()) {
    runtime->addSignalHandler(action, "2triggered(bool)", callable);
  }
  return action;
}

}  // namespace TarnwickCallableAction
