#pragma once

#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/io/FieldDecoder.h"
#include "engine/io/Resources.h"

namespace engine {

// How a serialized field of type V is read from a template. A codec is a specialization of
// FieldCodec<V> with:
//   using Stored = ...;  // the decoded value the template keeps
//   static bool Decode(const nlohmann::json& in, Stored& out, FieldDecoder& decoder);
//   static void Assign(V& field, const Stored& value, ObjectTable objects);
// Decode runs once at load time (and reports every problem through decoder.Fail); Assign runs at
// every instantiation and must stay cheap. New field types add a specialization next to their
// type; the registry needs no change.
template <class V>
struct FieldCodec;

template <class V>
concept HasFieldCodec = requires {
    typename FieldCodec<V>::Stored;
};

// Codec base for values stored as they are.
template <class V>
struct PlainFieldCodec {
    using Stored = V;
    static void Assign(V& field, const V& value, ObjectTable) { field = value; }
};

template <>
struct FieldCodec<bool> : PlainFieldCodec<bool> {
    static bool Decode(const nlohmann::json& in, bool& out, FieldDecoder& decoder) {
        if (!in.is_boolean()) {
            return decoder.Fail("expected true or false");
        }
        out = in.get<bool>();
        return true;
    }
};

template <std::integral V>
requires(!std::is_same_v<V, bool>) struct FieldCodec<V> : PlainFieldCodec<V> {
    static bool Decode(const nlohmann::json& in, V& out, FieldDecoder& decoder) {
        if (in.is_number_unsigned()) {
            const auto value = in.get<std::uint64_t>();
            if (value <= static_cast<std::uint64_t>(std::numeric_limits<V>::max())) {
                out = static_cast<V>(value);
                return true;
            }
        } else if (in.is_number_integer()) {
            const auto value = in.get<std::int64_t>();
            if (std::in_range<V>(value)) {
                out = static_cast<V>(value);
                return true;
            }
        } else {
            return decoder.Fail("expected an integer");
        }
        return decoder.Fail("integer " + in.dump() + " is out of range");
    }
};

// A JSON number that V holds as a finite value.
template <std::floating_point V>
bool ReadFiniteNumber(const nlohmann::json& in, V& out) {
    if (!in.is_number()) {
        return false;
    }
    const V value = static_cast<V>(in.get<double>());
    if (!std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}

template <std::floating_point V>
struct FieldCodec<V> : PlainFieldCodec<V> {
    static bool Decode(const nlohmann::json& in, V& out, FieldDecoder& decoder) {
        return ReadFiniteNumber(in, out) ||
               decoder.Fail(in.is_number() ? "number " + in.dump() + " is out of range"
                                           : "expected a number");
    }
};

template <>
struct FieldCodec<std::string> : PlainFieldCodec<std::string> {
    static bool Decode(const nlohmann::json& in, std::string& out, FieldDecoder& decoder) {
        if (!in.is_string()) {
            return decoder.Fail("expected a string");
        }
        out = in.get<std::string>();
        return true;
    }
};

// Names for an enum's values, so templates may write "Radial" instead of 2:
//   template <> struct EnumNames<FillMethod> {
//       static constexpr std::pair<std::string_view, FillMethod> values[] = {{"Radial", ..}};
//   };
// Enums without names are written as their integer value.
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = requires {
    EnumNames<E>::values;
};

template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E> : PlainFieldCodec<E> {
    static bool Decode(const nlohmann::json& in, E& out, FieldDecoder& decoder) {
        if constexpr (NamedEnum<E>) {
            if (in.is_string()) {
                const auto name = in.get<std::string>();
                for (const auto& [valueName, value] : EnumNames<E>::values) {
                    if (valueName == name) {
                        out = value;
                        return true;
                    }
                }
                return decoder.Fail("unknown value name \"" + name + "\" of " +
                                    ReadableTypeName(typeid(E)));
            }
        }
        std::underlying_type_t<E> raw{};
        if (!FieldCodec<std::underlying_type_t<E>>::Decode(in, raw, decoder)) {
            return false;
        }
        out = static_cast<E>(raw);
        return true;
    }
};

// Reads exactly N numbers from a JSON array.
template <std::size_t N>
bool DecodeNumbers(const nlohmann::json& in, std::array<float, N>& out, FieldDecoder& decoder) {
    if (!in.is_array() || in.size() != N) {
        return decoder.Fail("expected an array of " + std::to_string(N) + " numbers");
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (!ReadFiniteNumber(in[i], out[i])) {
            return decoder.Fail("expected an array of " + std::to_string(N) + " finite numbers");
        }
    }
    return true;
}

template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> : PlainFieldCodec<glm::vec<N, float>> {
    static bool Decode(const nlohmann::json& in, glm::vec<N, float>& out, FieldDecoder& decoder) {
        std::array<float, N> numbers{};
        if (!DecodeNumbers(in, numbers, decoder)) {
            return false;
        }
        for (glm::length_t i = 0; i < N; ++i) {
            out[i] = numbers[static_cast<std::size_t>(i)];
        }
        return true;
    }
};

// A rotation: [x, y, z] Euler angles in degrees, or a quaternion [x, y, z, w].
bool DecodeRotation(const nlohmann::json& in, glm::quat& out, FieldDecoder& decoder);

template <>
struct FieldCodec<glm::quat> : PlainFieldCodec<glm::quat> {
    static bool Decode(const nlohmann::json& in, glm::quat& out, FieldDecoder& decoder) {
        return DecodeRotation(in, out, decoder);
    }
};

// Any colour type with float members r, g, b, a: "#RRGGBB", "#RRGGBBAA", or [r, g, b(, a)] in
// 0..1.
template <class C>
concept RgbaColor = std::is_class_v<C> && std::is_same_v<decltype(C::r), float> &&
    std::is_same_v<decltype(C::g), float> && std::is_same_v<decltype(C::b), float> &&
    std::is_same_v<decltype(C::a), float>;

bool DecodeColor(const nlohmann::json& in, std::array<float, 4>& rgba, FieldDecoder& decoder);

template <RgbaColor C>
struct FieldCodec<C> : PlainFieldCodec<C> {
    static bool Decode(const nlohmann::json& in, C& out, FieldDecoder& decoder) {
        std::array<float, 4> rgba{};
        if (!DecodeColor(in, rgba, decoder)) {
            return false;
        }
        out.r = rgba[0];
        out.g = rgba[1];
        out.b = rgba[2];
        out.a = rgba[3];
        return true;
    }
};

// An object reference: a path relative to the template root ("." for the root) or null. For a
// component reference the object must carry a component of that type.
template <class T>
requires std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>
struct FieldCodec<Ref<T>> {
    using Stored = int;  // index into the instance's objects; -1 for none

    static bool Decode(const nlohmann::json& in, int& out, FieldDecoder& decoder) {
        if (in.is_null()) {
            out = -1;
            return true;
        }
        if (!in.is_string()) {
            return decoder.Fail("expected an object path or null");
        }
        const auto path = in.get<std::string>();
        if (!decoder.ResolveObject(path, out)) {
            return false;
        }
        if constexpr (!std::is_same_v<T, GameObject> && !std::is_base_of_v<T, Transform>) {
            constexpr FieldDecoder::ComponentTest test = [](const Component& c) {
                return dynamic_cast<const T*>(&c) != nullptr;
            };
            if (!decoder.HasComponent(out, test)) {
                return decoder.Fail("object \"" + path + "\" has no " +
                                    ReadableTypeName(typeid(T)) + " component");
            }
        }
        return true;
    }

    static void Assign(Ref<T>& field, int index, ObjectTable objects) {
        if (index < 0) {
            field = nullptr;
        } else if constexpr (std::is_same_v<T, GameObject>) {
            field = objects[static_cast<std::size_t>(index)];
        } else {
            field = objects[static_cast<std::size_t>(index)]->GetComponent<T>();
        }
    }
};

// An asset by resource path (a template, text, sprite, clip...), or null.
template <class A>
requires(!std::is_same_v<A, GameObject> &&
         !std::is_base_of_v<Component, A>) struct FieldCodec<const A*> : PlainFieldCodec<const A*> {
    static bool Decode(const nlohmann::json& in, const A*& out, FieldDecoder& decoder) {
        if (in.is_null()) {
            out = nullptr;
            return true;
        }
        if (!in.is_string()) {
            return decoder.Fail("expected a resource path or null");
        }
        const auto path = in.get<std::string>();
        out = Resources::Load<A>(path);
        if (!out) {
            return decoder.Fail("resource \"" + path + "\" does not load as " +
                                ReadableTypeName(typeid(A)) + ": " + Resources::lastError());
        }
        return true;
    }
};

template <HasFieldCodec E>
struct FieldCodec<std::vector<E>> {
    using Stored = std::vector<typename FieldCodec<E>::Stored>;

    static bool Decode(const nlohmann::json& in, Stored& out, FieldDecoder& decoder) {
        if (!in.is_array()) {
            return decoder.Fail("expected an array");
        }
        out.clear();
        out.reserve(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            const FieldElementScope scope(decoder, i);
            typename FieldCodec<E>::Stored element{};
            if (!FieldCodec<E>::Decode(in[i], element, decoder)) {
                return false;
            }
            out.push_back(std::move(element));
        }
        return true;
    }

    static void Assign(std::vector<E>& field, const Stored& value, ObjectTable objects) {
        field.resize(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            if constexpr (std::is_same_v<E, bool>) {
                field[i] = value[i];  // std::vector<bool> hands out proxies, not bool&
            } else {
                FieldCodec<E>::Assign(field[i], value[i], objects);
            }
        }
    }
};

// How a setter's argument type maps to the value a template holds: by value or const
// reference as itself, a string view as a string, a component or object pointer as a Ref.
template <class Arg>
struct PropertyArg {
    using Value = std::remove_cvref_t<Arg>;
    static const Value& Pass(const Value& value) { return value; }
};

template <>
struct PropertyArg<std::string_view> {
    using Value = std::string;
    static std::string_view Pass(const std::string& value) { return value; }
};

template <class T>
requires std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>
struct PropertyArg<T*> {
    using Value = Ref<T>;
    static T* Pass(const Ref<T>& value) { return value.Get(); }
};

}  // namespace engine
