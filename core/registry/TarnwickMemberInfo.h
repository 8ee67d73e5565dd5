#pragma once
// The meaning of one Python attribute name on a wrapped class, as member lookup found it.
#include "TarnwickObjectPtr.h"

#include <QMetaProperty>

class TarnwickSlotInfo;

struct TARNWICK_EXPORT TarnwickMemberInfo
{
  enum MemberKind {
    NoMember = 0,
    MethodMember = 1,       //!< slot: the first overload of a method chain
    SignalMember = 2,       //!< slot: the first overload of a chain that starts with a signal
    EnumValueMember = 3,    //!< enumValue
    EnumTypeMember = 4,     //!< pythonType: an enum type
    PropertyMember = 5,     //!< property
    NestedClassMember = 6,  //!< pythonType: the nested class
    MissingMember = 7       //!< a cached negative answer
  };

  TarnwickMemberInfo() = default;
  explicit TarnwickMemberInfo(TarnwickSlotInfo* info);
  explicit TarnwickMemberInfo(const TarnwickObjectPtr& enumValueObject);
  explicit TarnwickMemberInfo(const QMetaProperty& prop);

  //! A new reference to the Python object an enum value, enum type or nested class member
  //! stands for, the same on the class and its instances; null for the other kinds.
  PyObject* newPythonObjectReference() const;

  MemberKind kind = NoMember;
  TarnwickSlotInfo* slot = nullptr;  //!< owned by the class info that cached it, freed with it
  PyObject* pythonType = nullptr;    //!< borrowed
  TarnwickObjectPtr enumValue;
  QMetaProperty property;
};
