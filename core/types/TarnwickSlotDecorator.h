#pragma once
// Slot(*types, result=type): marks a method of a Python subclass of a wrapped QObject
// class as a Qt slot. Applying it appends "<result> <name>(<types>)" to the function's
// "_qtSlots" list, which the class's dynamic meta object reads.
#include "TarnwickExport.h"

#include <QByteArray>

struct TarnwickSlotDecoratorObject
{
  PyObject_HEAD
  QByteArray* args;        //!< parameter type names joined by ","; owned
  QByteArray* resultType;  //!< return type name, "void" without result; owned
};

extern TARNWICK_EXPORT PyTypeObject TarnwickSlotDecorator_Type;
