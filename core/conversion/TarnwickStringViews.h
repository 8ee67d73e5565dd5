#pragma once
// The Qt string view types as meta types (registered at start-up by
// TarnwickConv::registerStringViewTypes under their own names).
#include <QAnyStringView>
#include <QByteArrayView>
#include <QMetaType>
#include <QStringView>

Q_DECLARE_METATYPE(QStringView)
Q_DECLARE_METATYPE(QAnyStringView)
Q_DECLARE_METATYPE(QByteArrayView)
