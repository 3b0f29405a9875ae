// Expects `statement` to be refused as an index outside a fixed table: an assertion in debug
// builds, std::out_of_range in release builds (see store/checked_index.h).
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>

#ifdef NDEBUG
#define EXPECT_OUT_OF_RANGE(statement) EXPECT_THROW((void)(statement), std::out_of_range)
#else
#define EXPECT_OUT_OF_RANGE(statement) EXPECT_DEATH((void)(statement), "table index out of range")
#endif
