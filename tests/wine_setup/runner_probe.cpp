// A test program that ends in the ways a crashed one can: the runner's own
// test (runner_tests.sh) checks which of them the runner lets pass.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Probe, Passes)
{
    EXPECT_EQ(1 + 1, 2);
}

TEST(Probe, Fails)
{
    EXPECT_EQ(1 + 1, 3);
}

// As a crash under emulation may look: gone midway, exit code 0.
TEST(Probe, EndsMidway)
{
    ExitProcess(0);
}

TEST(Probe, Crashes)
{
    volatile int* nowhere = nullptr;
    *nowhere = 1;
}

// Ends the program with exit code 0 once GoogleTest has printed its summary,
// as a crash while tearing down would.
class ExitZeroAtEnd : public testing::EmptyTestEventListener {
    void OnTestProgramEnd(const testing::UnitTest&) override { ExitProcess(0); }
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--exit-zero-at-end") == 0)
            testing::UnitTest::GetInstance()->listeners().Append(new ExitZeroAtEnd);
    }
    return RUN_ALL_TESTS();
}
