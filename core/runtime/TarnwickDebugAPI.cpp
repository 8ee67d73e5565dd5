#include "TarnwickDebugAPI.h"

#include "TarnwickClassWrapper.h"
#include "TarnwickInstanceWrapper.h"

namespace {

TarnwickInstanceWrapper* wrapperOf(PyObject* object)
{
  return object && TarnwickInstanceWrapper_Check(object) ? reinterpret_cast<TarnwickInstanceWrapper*>(object)
                                                         : nullptr;
}

}  // namespace

bool TarnwickDebugAPI::isOwnedByPython(PyObject* object)
{
  TarnwickInstanceWrapper* wrapper = wrapperOf(object);
  return wrapper ? wrapper->ownedByRuntime : true;
}

bool TarnwickDebugAPI::isDerivedShellInstance(PyObject* object)
{
  TarnwickInstanceWrapper* wrapper = wrapperOf(object);
  return wrapper && wrapper->isShellObject;
}

bool TarnwickDebugAPI::hasExtraShellRefCount(PyObject* object)
{
  TarnwickInstanceWrapper* wrapper = wrapperOf(object);
  return wrapper && wrapper->shellHoldsWrapper;
}

bool TarnwickDebugAPI::passOwnershipToCPP(PyObject* object)
{
  TarnwickInstanceWrapper* wrapper = wrapperOf(object);
  if (!wrapper) {
    return false;
  }
  wrapper->passOwnershipToCPP();
  return true;
}

bool TarnwickDebugAPI::passOwnershipToPython(PyObject* object)
{
  TarnwickInstanceWrapper* wrapper = wrapperOf(object);
  if (!wrapper) {
    return false;
  }
  wrapper->passOwnershipToPython();
  return true;
}

bool TarnwickDebugAPI::isTarnwickInstanceWrapper(PyObject* object)
{
  return wrapperOf(object) != nullptr;
}

bool TarnwickDebugAPI::isTarnwickClassWrapper(PyObject* object)
{
  return object && TarnwickClassWrapper_Check(object);
}
