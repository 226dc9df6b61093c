// Headers of every GoogleTest program.
#include "qt_core.h"

#include <gtest/gtest.h>
