/*
 * Tests that twinOf returns nullptr for a name the table lacks.
 */
#include "script_twins/twin_table.h"

#include <gtest/gtest.h>

namespace varnelo {
namespace {

TEST(TwinTable, AnUnknownEntryHasNoTwin) { EXPECT_EQ(twinOf("noSuchEntry"), nullptr); }

}  // namespace
}  // namespace varnelo
