#pragma once
// Ownership markers of parameters (TarnwickPassOwnershipToCPP / ToPython) change who owns
// the wrapped object passed. During a slot call they must take effect only when the call
// has actually run: an overload that was tried and rejected, or a call that threw, leaves
// every wrapper as it was. A slot call therefore collects the changes its argument
// conversion asks for and applies them after a successful call; conversions made outside
// a slot call (shell overrides, property reads) apply them at once.
#include "TarnwickThreadContext.h"
#include "TarnwickWrapperRecords.h"

#include <QVarLengthArray>

#include <optional>

class TarnwickOwnershipTransfer
{
public:
  TarnwickOwnershipTransfer() = default;
  ~TarnwickOwnershipTransfer()
  {
    stopCollecting();
    for (const Change& change : qAsConst(_changes)) {
      Py_DECREF(reinterpret_cast<PyObject*>(change.wrapper));
    }
  }
  TarnwickOwnershipTransfer(const TarnwickOwnershipTransfer&) = delete;
  TarnwickOwnershipTransfer& operator=(const TarnwickOwnershipTransfer&) = delete;

  //! From now on, requests of this thread wait for commit().
  void startCollecting() { _collecting.emplace(this); }
  //! Requests made after this (by code the call runs) take effect at once again.
  void stopCollecting() { _collecting.reset(); }

  //! Applies the markers of a parameter to the wrapper, now or when the call has run.
  static void request(TarnwickInstanceWrapper* wrapper, bool toCpp, bool toPython)
  {
    if (!toCpp && !toPython) {
      return;
    }
    if (const Collecting* collecting = Collecting::innermost()) {
      Py_INCREF(reinterpret_cast<PyObject*>(wrapper));
      collecting->transfer->_changes.append(Change{wrapper, toCpp});
    } else {
      apply(wrapper, toCpp);
    }
  }

  //! The call has run: every collected change takes effect.
  void commit()
  {
    for (const Change& change : qAsConst(_changes)) {
      apply(change.wrapper, change.toCpp);
    }
  }

private:
  struct Change
  {
    TarnwickInstanceWrapper* wrapper;
    bool toCpp;
  };

  static void apply(TarnwickInstanceWrapper* wrapper, bool toCpp)
  {
    if (toCpp) {
      wrapper->passOwnershipToCPP();
    } else {
      wrapper->passOwnershipToPython();
    }
  }

  //! The transfer collecting on this thread, a frame of its context: another thread may convert
  //! arguments while this one's call has the lock released.
  struct Collecting : TarnwickFrame<Collecting, TarnwickFrameKind::CollectingOwnership>
  {
    explicit Collecting(TarnwickOwnershipTransfer* transfer) : transfer(transfer) {}
    TarnwickOwnershipTransfer* const transfer;
  };

  QVarLengthArray<Change, 4> _changes;
  std::optional<Collecting> _collecting;
};
