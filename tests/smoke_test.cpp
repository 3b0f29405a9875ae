/*
 * Checks that a category table lookup for 1 returns a non-null pointer.
 */
#include <gtest/gtest.h>

#include "control/category_table.h"

TEST(Smoke, CategoryTableKnowsCategoryOne) { EXPECT_NE(dotdrill::FindCategory(1), nullptr); }
