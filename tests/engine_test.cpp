#include <gtest/gtest.h>

#include "engine/roll_cycle.h"

TEST(Smoke, Builds) { SUCCEED(); }
