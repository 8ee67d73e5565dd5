// Pointers and string views into values that live exactly as long as an argument frame:
// the conversion of a parameter hands out such a pointer for the duration of one call.
#include "TarnwickArgumentFrame.h"
#include "TarnwickStringViews.h"

#include <QStringList>

namespace {

// A view over the characters of the owner held by a frame QVariant. The QVariant shares the
// owner's data, so the characters stay valid as long as that QVariant lives.
QStringView makeView(const QString& owner, QStringView*)
{
  return QStringView(owner.utf16(), owner.size());
}
QAnyStringView makeView(const QString& owner, QAnyStringView*)
{
  // The UTF-16 constructor tags the size as UTF-16.
  return QAnyStringView(reinterpret_cast<const char16_t*>(owner.utf16()), owner.size());
}
QByteArrayView makeView(const QByteArray& owner, QByteArrayView*)
{
  return QByteArrayView(owner.constData(), owner.size());
}

}  // namespace

template <typename T>
void* TarnwickArgumentFrame::establishPersistentPtr(void* storage, const T& value)
{
  if (storage) {
    *static_cast<T*>(storage) = value;
    return storage;
  }
  QVariant* slot = nextVariantPtr();
  *slot = QVariant::fromValue(value);
  return slot->data();
}

template <typename Owner, typename View>
void* TarnwickArgumentFrame::establishPersistentViewPtr(void* storage, const Owner& value)
{
  QVariant* owner = nextVariantPtr();
  *owner = QVariant::fromValue(value);
  const View view = makeView(*static_cast<const Owner*>(owner->constData()), static_cast<View*>(nullptr));
  if (storage) {
    *static_cast<View*>(storage) = view;
    return storage;
  }
  QVariant* viewSlot = nextVariantPtr();
  *viewSlot = QVariant::fromValue(view);
  return viewSlot->data();
}

template TARNWICK_EXPORT void* TarnwickArgumentFrame::establishPersistentPtr<QByteArray>(void*, const QByteArray&);
template TARNWICK_EXPORT void* TarnwickArgumentFrame::establishPersistentPtr<QString>(void*, const QString&);
template TARNWICK_EXPORT void* TarnwickArgumentFrame::establishPersistentPtr<QStringList>(void*, const QStringList&);
template TARNWICK_EXPORT void* TarnwickArgumentFrame::establishPersistentViewPtr<QString, QStringView>(void*,
                                                                                               const QString&);
template TARNWICK_EXPORT void* TarnwickArgumentFrame::establishPersistentViewPtr<QString, QAnyStringView>(void*,
                                                                                                  const QString&);
template TARNWICK_EXPORT void* TarnwickArgumentFrame::establishPersistentViewPtr<QByteArray, QByteArrayView>(
  void*, const QByteArray&);
