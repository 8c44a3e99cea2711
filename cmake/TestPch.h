// Precompiled and included ahead of every source file under tests/.

#include "cmake/ProductPch.h"
#include "tests/support/Printers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>
