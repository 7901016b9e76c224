#include "import/pipe_advice.h"

#include <gtest/gtest.h>

namespace counterpoint::importer {
namespace {

TEST(PipeAdvice, OnlyForALineLongerThanATerminalPassesThatGoesToATerminal) {
  EXPECT_FALSE(pipeAdvice(terminalLineLimit, true));
  EXPECT_FALSE(pipeAdvice(terminalLineLimit + 1, false));
  const std::optional<std::string> advice = pipeAdvice(terminalLineLimit + 1, true);
  ASSERT_TRUE(advice);
  EXPECT_NE(advice->find("4096 characters"), std::string::npos) << *advice;
  EXPECT_NE(advice->find("| counterpoint"), std::string::npos) << *advice;
  EXPECT_EQ(advice->back(), '\n');
}

}  // namespace
}  // namespace counterpoint::importer
