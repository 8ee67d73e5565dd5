// A file that asks a wrapper's life word itself or names its bits: each line below is a fault.
// wrapper->life in a comment is no fault
bool going(const TarnwickInstanceWrapper* wrapper) { return wrapper->life.load() != 0; }
bool without(quint8 word) { return word & TarnwickObjectLife::DestroyedWithoutLock; }
bool destroying(quint8 word) { return word & TarnwickObjectLife::Destroying; }
