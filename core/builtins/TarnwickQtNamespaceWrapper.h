#pragma once
// The wrapper object of the class "Qt" of package "QtCore". It offers no slots of its
// own yet: the Qt helper functions come from the standard decorators.
#include "TarnwickExport.h"

#include <QObject>

class TarnwickQtNamespaceWrapper : public QObject
{
  Q_OBJECT

public:
  TarnwickQtNamespaceWrapper() = default;
};
