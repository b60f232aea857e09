#pragma once
// Name tables of enumerations, for content files and snapshots: an enumeration E gets
// one by declaring `content::EnumNames<E> enumNames(E)` beside it. Kept apart from the
// field reader so the tables can be declared without pulling in the JSON library.
#include <concepts>
#include <span>
#include <string_view>
#include <type_traits>

namespace content {

template <class E>
struct EnumName {
    std::string_view name;
    E value;
};
template <class E>
using EnumNames = std::span<const EnumName<E>>;

// An enumeration with a name table: `EnumNames<E> enumNames(E)` declared beside it.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { enumNames(e) } -> std::convertible_to<EnumNames<E>>;
};

// The value's name, or empty when the table lacks it.
template <NamedEnum E>
std::string_view enumName(E value) {
    for (const EnumName<E>& entry : enumNames(E{}))
        if (entry.value == value) return entry.name;
    return {};
}

}  // namespace content
