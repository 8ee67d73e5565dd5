#pragma once
// The values a C++ enum can hold, kept beside its Python type: a call never hands C++ an
// enum value the enum does not have, since Qt indexes tables and switches on them.
#include "TarnwickExport.h"
#include "TarnwickPythonInclude.h"

#include <QMetaEnum>

class TARNWICK_EXPORT TarnwickEnumRange
{
public:
  //! Declares an enum that takes any value of its underlying type ("QEvent::Type"): Qt
  //! leaves room for user values beside the declared ones. Module inits call it. An enum
  //! whose underlying type is not spelled out holds only low..high (C++ gives it the smallest
  //! bit-field that holds its keys; a value beyond is undefined behaviour).
  static void addOpenEnum(const char* qualifiedName);
  static void addOpenEnum(const char* qualifiedName, qint64 low, qint64 high);
  //! Declares a flags type over several enums of its class ("QUrl::FormattingOptions", Qt's
  //! QUrlTwoFlags): besides its own enum it takes the values of the enum named enumName
  //! ("ComponentFormattingOption") and of that enum's flags type, and "|" of values of the two
  //! gives it. Module inits call it before the types are made.
  static void addFlagsEnum(const char* qualifiedFlagsName, const char* enumName);

  //! Records the values of the enumerator that the Python type stands for; scope is the
  //! name of the class that declares it.
  static void add(PyObject* type, const QByteArray& scope, const QMetaEnum& enumerator);
  //! Pairs every flags type of a class with the type of its enum (both already added), so
  //! that each takes the other's values and "|" of them gives the flags type; a flags type over
  //! several enums with its further enums too (addFlagsEnum).
  static void pairFlags(const QList<PyObject*>& typesOfOneClass);
  //! Whether type is a flags type whose enum (named enumName) has no Python type of its own:
  //! Qt's meta object knows Qt::MouseButton only through Q_FLAG(MouseButtons).
  static bool standsForItsEnum(PyObject* type, const char* enumName);
  //! Drops the record of a type about to be released.
  static void forget(PyObject* type);

  //! Whether a value of the type's enum (32 bits, signed or not) may reach C++: one of its
  //! values, for flags any combination of their bits, for an open enum anything.
  static bool accepts(PyObject* type, qint64 value);
  //! Whether a Python value of type valueType passes, without conversion, as a value of
  //! parameterType: the same type, or the enum of a flags type.
  static bool sameFamily(PyObject* parameterType, PyTypeObject* valueType);
  //! Whether valueType is the type of an enum (or flags) other than parameterType's, told by
  //! the enum's name: the types of one enum (Qt's meta object's and a wrapper's re-declared
  //! one) are the same enum.
  static bool ofAnotherEnum(PyObject* parameterType, PyTypeObject* valueType);
  //! Whether type is the Python type of a C++ enum or flags type.
  static bool isEnumType(PyTypeObject* type);
};
