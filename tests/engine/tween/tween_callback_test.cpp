#include "engine/tween/tween_callback.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

using engine::TweenCallback;

// What a callback holds is released exactly once, wherever it was kept: inside for a small
// capture, on the heap for a large one, and through moves and resets of either.
TEST(TweenCallbackTest, HoldsAndReleasesItsCaptureOnceInsideOrOnTheHeap) {
    struct Case {
        const char* what;
        bool large;
    };
    for (const Case c : {Case{"a capture that fits", false}, Case{"a larger capture", true}}) {
        SCOPED_TRACE(c.what);
        auto token = std::make_shared<int>(0);
        std::array<char, 200> ballast{};
        TweenCallback<int(int)> fn;
        if (c.large)
            fn = [token, ballast](int v) { return *token += v + ballast[0]; };
        else
            fn = [token](int v) { return *token += v; };
        EXPECT_EQ(token.use_count(), 2);

        TweenCallback<int(int)> moved = std::move(fn);
        EXPECT_FALSE(fn);
        ASSERT_TRUE(moved);
        EXPECT_EQ(moved(2), 2);
        EXPECT_EQ(moved(3), 5);
        EXPECT_EQ(token.use_count(), 2);

        TweenCallback<int(int)> other = [](int v) { return v; };
        other = std::move(moved);
        EXPECT_EQ(other(1), 6);
        EXPECT_EQ(token.use_count(), 2);
        other = nullptr;
        EXPECT_FALSE(other);
        EXPECT_EQ(token.use_count(), 1);
    }
}

// An empty std::function or a null pointer passed on by a caller stays empty, so a tween skips
// it instead of throwing when the time comes.
TEST(TweenCallbackTest, AnEmptyFunctionOrNullPointerMakesAnEmptyCallback) {
    std::function<void()> none;
    void (*nothing)() = nullptr;
    EXPECT_FALSE(TweenCallback<void()>(none));
    EXPECT_FALSE(TweenCallback<void()>(nothing));
    EXPECT_FALSE(TweenCallback<void()>(nullptr));
    int calls = 0;
    std::function<void()> some = [&calls] { ++calls; };
    TweenCallback<void()> wrapped(some);
    ASSERT_TRUE(wrapped);
    wrapped();
    EXPECT_EQ(calls, 1);
    EXPECT_THROW(TweenCallback<void()>()(), std::bad_function_call);
}

}  // namespace
