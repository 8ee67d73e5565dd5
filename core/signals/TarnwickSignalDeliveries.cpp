// The deliveries of signals to Python methods running on each thread, innermost last.
#include "TarnwickSignalDeliveries.h"

#include <QObject>

#include <vector>

namespace {

struct Delivery
{
  const QObject* receiver;   // null once the receiver is deleted
  const QObject* owner;
};

thread_local std::vector<Delivery> deliveries;

// Qt tells the receiver it calls which signal it delivers.
struct QObjectSenderAccess : QObject
{
  using QObject::sender;
  using QObject::senderSignalIndex;
};

}  // namespace

TarnwickSignalDeliveries::Scope::Scope(const QObject* receiver, const QObject* owner)
{
  deliveries.push_back({receiver, owner});
}

TarnwickSignalDeliveries::Scope::~Scope()
{
  deliveries.pop_back();
}

void TarnwickSignalDeliveries::forget(const QObject* receiver)
{
  for (Delivery& delivery : deliveries) {
    if (delivery.receiver == receiver) {
      delivery.receiver = nullptr;
    }
  }
}

bool TarnwickSignalDeliveries::current(const QObject* object, QObject** sender, int* signalIndex)
{
  for (auto it = deliveries.rbegin(); it != deliveries.rend(); ++it) {
    if (it->receiver && it->owner == object) {
      *sender = (it->receiver->*&QObjectSenderAccess::sender)();
      *signalIndex = (it->receiver->*&QObjectSenderAccess::senderSignalIndex)();
      return true;
    }
  }
  return false;
}
