// Headers of every Qt Test program.
#include "qt_widgets.h"

#include <QSignalSpy>
#include <QTest>
