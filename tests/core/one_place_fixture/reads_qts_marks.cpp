// A file that reads Qt's own mark of a deferred deletion: the line is a fault.
#include <QtCore/private/qobject_p.h>
// deleteLaterCalled in a comment is no fault
bool waits(QObject* o) { return QObjectPrivate::get(o)->deleteLaterCalled; }
