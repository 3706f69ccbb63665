// A field registered through its member is saved under the member's own name, whatever shape of
// class holds it.
#include "engine/reflect/member_name.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

struct Plain {
    int _hitPoints = 0;
};
template <class T>
struct Boxed {
    T value{};
};
namespace deeper {
struct Outer {
    struct Inner {
        float speed = 0.f;
    };
};
}  // namespace deeper
struct Base {
    bool paused = false;
};
struct Derived : Base {};

TEST(MemberNameTest, IsTheDeclaredName) {
    struct Case {
        std::string_view got;
        std::string_view want;
    };
    const Case cases[] = {
        {engine::memberName<&Plain::_hitPoints>(), "_hitPoints"},
        {engine::memberName<&Boxed<deeper::Outer::Inner>::value>(), "value"},
        {engine::memberName<&Boxed<int[3]>::value>(), "value"},
        {engine::memberName<&deeper::Outer::Inner::speed>(), "speed"},
        {engine::memberName<&Derived::paused>(), "paused"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

}  // namespace
