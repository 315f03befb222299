// The test programs' precompiled header: the common headers and GoogleTest.
#pragma once
#include "CommonHeaders.h"

#include <gtest/gtest.h>

// Test helpers live in curbside::testing, and a test inside namespace curbside names GoogleTest's
// testing::Test. A unity build may put another file's helper header in view of that test, so the
// helpers' namespace shows GoogleTest's names too.
namespace curbside::testing {
using namespace ::testing;
}  // namespace curbside::testing
