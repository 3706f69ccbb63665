#pragma once

#include <string_view>

namespace engine {

namespace member_name_detail {
// GCC spells a pointer to member in its function signatures as
//   "... [with auto Member = &ns::Class::name; ...]"  and Clang as  "... [Member =
//   &ns::Class::name]".
template <auto Member>
constexpr std::string_view signature() {
    return __PRETTY_FUNCTION__;
}

constexpr std::string_view nameIn(std::string_view signature) {
    constexpr std::string_view marker = "Member = &";
    const std::size_t at = signature.find(marker);
    if (at == std::string_view::npos) return {};
    std::string_view spelled = signature.substr(at + marker.size());
    // A template argument of the class may hold brackets (an array type); ';' cannot.
    const std::size_t end = spelled.find(';');
    spelled = spelled.substr(0, end != std::string_view::npos ? end : spelled.rfind(']'));
    const std::size_t scope = spelled.rfind("::");
    return scope == std::string_view::npos ? std::string_view{} : spelled.substr(scope + 2);
}
}  // namespace member_name_detail

// The declared name of a data member, from a pointer to it, worked out by the compiler: a
// field registered through its member is saved under the member's own name and cannot drift.
template <auto Member>
constexpr std::string_view memberName() {
    constexpr std::string_view name =
        member_name_detail::nameIn(member_name_detail::signature<Member>());
    static_assert(!name.empty(), "this compiler spells pointers to members in an unknown way");
    return name;
}

}  // namespace engine
