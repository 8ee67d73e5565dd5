// A file that asks a wrapper's life word itself: both lines are faults.
// wrapper->life in a comment is no fault
bool going(const TarnwickInstanceWrapper* wrapper) { return wrapper->life.load() != 0; }
bool without(quint8 word) { return word & TarnwickObjectLife::DestroyedWithoutLock; }
